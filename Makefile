# Every target sets itself up: dependencies, configure, build. See README.md.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)

FUZZ_SECONDS ?= 300
SOAK_MINUTES ?= 60
SOAK_KILLS ?= 250

.PHONY: deps configure build play test bench asan soak fuzz clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/lanesplit

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@./scripts/run-benchmarks.sh $(BUILD_DIR)

# The .deb of the release build, as build/release/lanesplit_VERSION_ARCH.deb.
.PHONY: package
package: build
	@cd $(BUILD_DIR) && cpack

asan:
	@$(MAKE) test PRESET=asan

# The long probes on the sanitizer build: the preference store killed SOAK_KILLS times in the
# middle of the game's writes, and the autopilot riding SOAK_MINUTES of game time in each mode.
soak:
	@$(MAKE) build PRESET=asan
	@./build/asan/soak/prefs_durability --kills $(SOAK_KILLS)
	@./scripts/soak.sh build/asan/lanesplit $(SOAK_MINUTES)

# libFuzzer targets (clang, its own build in build/fuzz), each run for FUZZ_SECONDS.
fuzz:
	@./scripts/install-deps.sh --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/fuzz.sh

clean:
	rm -rf build
