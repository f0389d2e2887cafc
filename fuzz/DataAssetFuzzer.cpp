// Any bytes as a data asset: parsing, then every typed read on every value, as the game's
// loaders do. Nothing may crash, throw or trip a sanitizer; errors are values.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/storage/DataDocument.h"

namespace {

void ReadEverything(const engine::DataNode& node, int depth) {
    (void)node.AsFloat(1.0f);
    (void)node.AsInt(1);
    (void)node.AsBool(false);
    (void)node.AsString("");
    if (node.IsArray()) {
        (void)node.AsVec2();
        (void)node.AsVec3();
        (void)node.AsVec4();
        (void)node.AsFloats();
        (void)node.AsInts();
        for (size_t i = 0; i <= node.Size() && depth < 16; ++i) ReadEverything(node[i], depth + 1);
        (void)node[-1].AsFloat();
    }
    if (node.IsObject() && depth < 16)
        for (const auto& name : node.MemberNames()) ReadEverything(node[name], depth + 1);
    (void)node["missing"].AsFloat();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::DataDocument doc = engine::DataDocument::Parse("resources/fuzz.json", text);
    ReadEverything(doc.Root(), 0);
    (void)doc.Error();
    return 0;
}
