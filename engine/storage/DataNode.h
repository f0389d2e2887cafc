#pragma once
// A reader over one value of a parsed data asset. Typed reads never throw: a missing field or a
// value of the wrong type records an error on the document, naming the file and the field path
// ("resources/bikes.json: bikes[2].gearRatios[1]: expected a number, found a string"), and gives
// the fallback. Read everything, then check DataDocument::Ok once.
//
//   DataDocument doc = Resources::Load("bikes");
//   DataNode bikes = doc.Root()["bikes"];
//   for (size_t i = 0; i < bikes.Size(); ++i) speeds.push_back(bikes[i]["topSpeed"].AsFloat());
//   if (!doc.Ok()) { Log::Error("content", "{}", doc.Error()); return; }
//
// A node is a view: it must not outlive its document.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct DataContents;
class DataDocument;

class DataNode {
  public:
    DataNode() = default;

    /// A member of an object. Reading through a missing member reports it as missing; asking
    /// for a member of something that is not an object reports that.
    DataNode operator[](std::string_view field) const;
    DataNode operator[](const char* field) const { return (*this)[std::string_view(field)]; }
    /// An element of an array; past the end (or below 0) reads as missing.
    template <std::integral I>
    DataNode operator[](I index) const {
        if constexpr (std::is_signed_v<I>)
            if (index < 0) return At(SIZE_MAX);
        return At(static_cast<size_t>(index));
    }
    DataNode At(size_t index) const;

    /// The value is present (it may still be null).
    bool Exists() const { return value != nullptr; }
    bool Has(std::string_view field) const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    /// Number of elements of an array; 0, with an error, for anything else that exists.
    size_t Size() const;
    /// Member names of an object, sorted.
    std::vector<std::string> MemberNames() const;

    // Required values: missing or of another type is an error.
    float AsFloat() const;
    /// Whole numbers only (3 or 3.0); 2.5 or a value beyond int is an error.
    int AsInt() const;
    bool AsBool() const;
    std::string AsString() const;
    /// An array of exactly 2, 3 or 4 numbers.
    glm::vec2 AsVec2() const;
    glm::vec3 AsVec3() const;
    glm::vec4 AsVec4() const;
    std::vector<float> AsFloats() const;
    std::vector<int> AsInts() const;

    // Optional values: missing gives the fallback silently; another type is still an error.
    float AsFloat(float fallback) const;
    int AsInt(int fallback) const;
    bool AsBool(bool fallback) const;
    std::string AsString(std::string fallback) const;

    // Bounded values: as the reads above, and a number outside least..most is an error that
    // names the range. A bound of a tuning value is what the game can still play, not taste.
    float AsFloatIn(float least, float most) const;
    float AsFloatIn(float least, float most, float fallback) const;
    int AsIntIn(int least, int most) const;
    int AsIntIn(int least, int most, int fallback) const;

    /// Where this value sits, as "bikes[2].gearRatios[1]"; empty for the root.
    const std::string& Path() const { return path; }
    /// The parsed value itself, for readers that need more than the typed reads; nullptr when
    /// missing.
    const nlohmann::json* Raw() const { return value; }

  private:
    friend class DataDocument;
    DataNode(DataContents* contents, const nlohmann::json* value, std::string path);

    /// Records "expected X, found Y" (or "missing") unless `ok`; returns `ok`.
    bool Expect(bool ok, const char* expected) const;
    template <int N>
    glm::vec<N, float> AsVec() const;

    DataContents* contents = nullptr;  // owned by the document, stable when it moves
    const nlohmann::json* value = nullptr;
    std::string path;
};

}  // namespace engine
