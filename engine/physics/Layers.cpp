/*
 * Keeps one process-wide table of layer names and, for each layer, a 32-bit mask of the layers it
 * collides with. A change to a pair is written to both rows, so the matrix stays symmetric, and it
 * raises a version that the physics world compares to learn when to refilter. Setters refuse a
 * layer out of range with a warning, while getters answer with an empty name, false or 0.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<int, Layers::kCount> collides;
    uint64_t version = 0;

    LayerTable() { Reset(); }
    void Reset() {
        names.fill(std::string());
        names[Layers::kDefault] = "Default";
        collides.fill(Layers::kAllLayers);
        // Counts on instead of restarting, so a world that saw the matrix before the reset still
        // notices the change.
        ++version;
    }
};

LayerTable& Table() {
    static LayerTable table;
    static const bool registered = [] {
        Statics::OnReset([] { Table().Reset(); });
        return true;
    }();
    (void)registered;
    return table;
}

bool Valid(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

}  // namespace

void Layers::SetName(int layer, std::string name) {
    if (!Valid(layer)) {
        Log::Warning("physics", "layer {} cannot be named '{}': layers run from 0 to 31", layer,
                     name);
        return;
    }
    Table().names[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return Valid(layer) ? Table().names[layer] : none;
}

int Layers::MaskOf(std::string_view name) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
        Log::Warning("physics",
                     "no layer is named '{}', so it adds nothing to the mask; name it "
                     "with Layers::SetName first",
                     name);
        return 0;
    }
    // Shifted as unsigned so that layer 31 reaches the top bit without signed overflow.
    return static_cast<int>(1u << layer);
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) {
        Log::Warning("physics", "layers {} and {} cannot be paired: layers run from 0 to 31", a, b);
        return;
    }
    auto& collides = Table().collides;
    // With a = 2 and b = 5, ignoring clears bit 5 in row 2 and bit 2 in row 5.
    const unsigned bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        collides[a] = static_cast<int>(static_cast<unsigned>(collides[a]) & ~bitB);
        collides[b] = static_cast<int>(static_cast<unsigned>(collides[b]) & ~bitA);
    } else {
        collides[a] = static_cast<int>(static_cast<unsigned>(collides[a]) | bitB);
        collides[b] = static_cast<int>(static_cast<unsigned>(collides[b]) | bitA);
    }
    ++Table().version;
}

void Layers::SetCollisionMask(int layer, int mask) {
    if (!Valid(layer)) {
        Log::Warning("physics",
                     "layer {} cannot be given a collision mask: layers run from 0 to 31", layer);
        return;
    }
    auto& collides = Table().collides;
    const unsigned bit = 1u << layer, touched = static_cast<unsigned>(mask);
    collides[layer] = mask;
    // Brings every row into line with the new mask: for layer 3 and mask 0b10001, rows 0 and 4
    // gain bit 3 and the others lose it.
    for (int other = 0; other < kCount; ++other) {
        const auto row = static_cast<unsigned>(collides[other]);
        const bool touches = (touched & (1u << other)) != 0;
        collides[other] = static_cast<int>(touches ? row | bit : row & ~bit);
    }
    ++Table().version;
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    return (static_cast<unsigned>(Table().collides[a]) & (1u << b)) == 0;
}

int Layers::CollisionMask(int layer) {
    return Valid(layer) ? Table().collides[layer] : 0;
}

uint64_t Layers::MatrixVersion() {
    return Table().version;
}

}  // namespace engine
