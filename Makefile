# Every target sets itself up: dependencies, configure, build. See README.md.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)

.PHONY: deps configure build play test bench asan clean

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

clean:
	rm -rf build
