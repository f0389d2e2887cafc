/*
 * Gives typed access to a JSON value through small nodes that hold a pointer to the value, its
 * path and the document's shared contents. Navigation extends the path and yields a node even when
 * nothing is there; the failure is reported when a required value is read. Expect is the gate for
 * missing values and wrong kinds, while range errors are added by the reads themselves. A failed
 * read returns zero, false or empty, so callers can read a whole file and check the document's
 * errors once at the end.
 */
#include "engine/storage/DataNode.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/storage/DataDocument.h"

namespace engine {
namespace {

const char* KindOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

// JSON numbers written with a point or exponent are stored as floats, so 12.0 and 1e3 must be
// tested by value: both count as whole, 12.5 does not.
bool IsWhole(const nlohmann::json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::floor(d) == d;
}

}  // namespace

DataNode::DataNode(DataContents* contents, const nlohmann::json* value, std::string path)
    : contents(contents), value(value), path(std::move(path)) {}

// Returns `ok` unchanged and records why when it is false. Callers that may have no value pass
// `value && ...`, so a true result also means `value` can be dereferenced. Nodes without contents
// fail silently.
bool DataNode::Expect(bool ok, const char* expected) const {
    // A document that failed to load already says why; reads through it add nothing.
    if (ok || !contents || !contents->json) return ok;
    if (!value)
        contents->AddError(path, "missing");
    else
        contents->AddError(path, std::string("expected ") + expected + ", found " + KindOf(*value));
    return false;
}

// ---- navigation ----

DataNode DataNode::operator[](std::string_view field) const {
    // Paths grow with each step: "mediation" from the root, then "mediation.banner", then
    // "mediation.banner.fillRate".
    std::string childPath = path.empty() ? std::string(field) : path + "." + std::string(field);
    if (!value) return DataNode(contents, nullptr, std::move(childPath));
    // The wrong kind is reported here, at the parent. The child gets no contents, so reads below
    // it fail quietly and do not add a "missing" for each field; reads with a fallback return the
    // fallback.
    if (!Expect(value->is_object(), "an object")) return DataNode(nullptr, nullptr, {});
    auto it = value->find(field);
    return DataNode(contents, it == value->end() ? nullptr : &*it, std::move(childPath));
}

DataNode DataNode::At(size_t index) const {
    std::string childPath = path + "[" + std::to_string(index) + "]";
    if (!value) return DataNode(contents, nullptr, std::move(childPath));
    if (!Expect(value->is_array(), "an array")) return DataNode(nullptr, nullptr, {});
    // An index past the end gives a missing node, not an error; a required read of it then
    // reports, for instance, "bikes[2]: missing".
    return DataNode(contents, index < value->size() ? &(*value)[index] : nullptr,
                    std::move(childPath));
}

// Asks without reporting: a missing node or one that is not an object simply answers false.
bool DataNode::Has(std::string_view field) const {
    return value && value->is_object() && value->contains(field);
}
bool DataNode::IsNumber() const {
    return value && value->is_number();
}
bool DataNode::IsString() const {
    return value && value->is_string();
}
bool DataNode::IsArray() const {
    return value && value->is_array();
}
bool DataNode::IsObject() const {
    return value && value->is_object();
}

// A missing node counts as empty without an error, so optional lists can be looped over directly;
// a value of another kind is reported and also gives 0.
size_t DataNode::Size() const {
    if (!value) return 0;
    return Expect(value->is_array(), "an array") ? value->size() : 0;
}

std::vector<std::string> DataNode::MemberNames() const {
    std::vector<std::string> names;
    if (!value || !Expect(value->is_object(), "an object")) return names;
    // nlohmann::json keeps object members sorted by key, so the names come in that order and not
    // in the order of the file.
    for (auto it = value->begin(); it != value->end(); ++it) names.push_back(it.key());
    return names;
}

// ---- required values ----

// A double beyond float would read as infinity and poison every sum it enters.
float DataNode::AsFloat() const {
    if (!Expect(value && value->is_number(), "a number")) return 0.0f;
    const double d = value->get<double>();
    // For example, 1e39 fits a double but not a float, whose largest value is about 3.4e38; it is
    // reported and read as 0.
    if (!std::isfinite(static_cast<float>(d))) {
        contents->AddError(path, value->dump() + " is out of range for a number");
        return 0.0f;
    }
    return static_cast<float>(d);
}

int DataNode::AsInt() const {
    if (!Expect(value && value->is_number(), "a number")) return 0;
    if (!IsWhole(*value)) {
        contents->AddError(path, "expected a whole number, found " + value->dump());
        return 0;
    }
    // Large 64-bit integers may round in a double, but only beyond 2^53, far outside the int
    // range, so the comparison below is still right. 2147483648 is rejected, 2147483647 accepted.
    const double d = value->get<double>();
    if (d < INT_MIN || d > INT_MAX) {
        contents->AddError(path, value->dump() + " is out of range for an integer");
        return 0;
    }
    // Casting a double outside the int range would be undefined, so this has to follow the range
    // check.
    return value->is_number_float() ? static_cast<int>(d) : value->get<int>();
}

bool DataNode::AsBool() const {
    return Expect(value && value->is_boolean(), "a boolean") ? value->get<bool>() : false;
}

std::string DataNode::AsString() const {
    return Expect(value && value->is_string(), "a string") ? value->get<std::string>()
                                                           : std::string();
}

template <int N>
glm::vec<N, float> DataNode::AsVec() const {
    glm::vec<N, float> out(0.0f);
    // Indexed by N itself; the two empty entries fill the places of the unused sizes 0 and 1.
    static const char* const kinds[] = {"", "", "an array of 2 numbers", "an array of 3 numbers",
                                        "an array of 4 numbers"};
    // The length must match exactly: two numbers where three are wanted give a zero vector and one
    // error.
    if (!Expect(value && value->is_array() && value->size() == N, kinds[N])) return out;
    // Elements are read through At, so a bad one is reported with its index and becomes 0 while
    // the others keep their values.
    for (int i = 0; i < N; ++i) out[i] = At(static_cast<size_t>(i)).AsFloat();
    return out;
}

glm::vec2 DataNode::AsVec2() const {
    return AsVec<2>();
}
glm::vec3 DataNode::AsVec3() const {
    return AsVec<3>();
}
glm::vec4 DataNode::AsVec4() const {
    return AsVec<4>();
}

std::vector<float> DataNode::AsFloats() const {
    std::vector<float> out;
    // Size() is silent about a missing node, but the list is required here, so Expect(false, ...)
    // records "missing" and the comma expression yields a length of 0.
    const size_t n = Exists() ? Size() : (Expect(false, "an array"), 0);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(At(i).AsFloat());
    return out;
}

std::vector<int> DataNode::AsInts() const {
    std::vector<int> out;
    const size_t n = Exists() ? Size() : (Expect(false, "an array"), 0);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(At(i).AsInt());
    return out;
}

// ---- optional values ----

float DataNode::AsFloat(float fallback) const {
    // The fallback covers absence alone. A value that is present but wrong is still reported and
    // reads as 0, not as the fallback; the other overloads here work the same way.
    return value ? AsFloat() : fallback;
}
int DataNode::AsInt(int fallback) const {
    return value ? AsInt() : fallback;
}
bool DataNode::AsBool(bool fallback) const {
    return value ? AsBool() : fallback;
}
std::string DataNode::AsString(std::string fallback) const {
    return value ? AsString() : std::move(fallback);
}

// ---- bounded values ----

float DataNode::AsFloatIn(float least, float most) const {
    const size_t errorsBefore = contents ? contents->errors.size() : 0;
    const float v = AsFloat();
    if (contents && contents->errors.size() == errorsBefore && (v < least || v > most))
        contents->AddError(path,
                           fmt::format("must be {} to {}, found {}", least, most, value->dump()));
    // The result stays within the bounds after an error too: with bounds 1 to 5, text in place of
    // a number reads as 0 and comes back as 1. `least` must not exceed `most`, as std::clamp
    // requires.
    return std::clamp(v, least, most);
}
float DataNode::AsFloatIn(float least, float most, float fallback) const {
    return value ? AsFloatIn(least, most) : fallback;
}
int DataNode::AsIntIn(int least, int most) const {
    const size_t errorsBefore = contents ? contents->errors.size() : 0;
    const int v = AsInt();
    if (contents && contents->errors.size() == errorsBefore && (v < least || v > most))
        contents->AddError(path,
                           fmt::format("must be {} to {}, found {}", least, most, value->dump()));
    return std::clamp(v, least, most);
}
// The fallback is returned as it is, without a check against the bounds.
int DataNode::AsIntIn(int least, int most, int fallback) const {
    return value ? AsIntIn(least, most) : fallback;
}

}  // namespace engine
