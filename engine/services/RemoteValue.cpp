/*
 * Converts a loosely typed value on request, giving nullopt instead of a guess when the held type
 * or text does not fit exactly.
 */
#include "engine/services/RemoteValue.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

std::optional<int64_t> RemoteValue::LongValue() const {
    if (const auto* i = std::get_if<int64_t>(&data)) return *i;
    if (const auto* d = std::get_if<double>(&data)) {
        // 3.0 gives 3, but 3.5, NaN and infinity give nothing. The bound lies below the int64_t
        // maximum of about 9.22e18, which keeps the cast defined.
        if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.0e18)
            return static_cast<int64_t>(*d);
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&data)) {
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), value);
        // The whole text must be used: "42" gives 42, while "42x", " 42", an empty string or an
        // overflowing number gives nothing.
        if (ec == std::errc() && end == s->data() + s->size()) return value;
    }
    return std::nullopt;
}

std::optional<bool> RemoteValue::BooleanValue() const {
    if (const auto* b = std::get_if<bool>(&data)) return *b;
    if (const auto* i = std::get_if<int64_t>(&data)) {
        if (*i == 0 || *i == 1) return *i == 1;
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&data)) {
        // Matching is exact, so "True" gives nullopt, as does a held double.
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
    }
    return std::nullopt;
}

std::string RemoteValue::ToJson() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // monostate has no JSON conversion of its own, so it is written out here.
            if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else
                return nlohmann::json(v).dump();
        },
        data);
}

}  // namespace engine
