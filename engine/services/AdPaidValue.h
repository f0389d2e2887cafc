#pragma once
// What the second ad network reports for a paid impression.

#include <cstdint>
#include <string>

namespace engine {

struct AdPaidValue {
    int64_t valueMicros = 0;  ///< the revenue in millionths of the currency
    std::string currencyCode = "USD";
    int precision = 0;
};

}  // namespace engine
