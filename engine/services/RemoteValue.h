#pragma once
// One remote-configuration value, as the service hands it out: read as the type the caller
// wants; a value that cannot be read so gives nullopt.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine {

enum class RemoteValueSource { Static, Default, Remote };

class RemoteValue {
  public:
    using Data = std::variant<std::monostate, int64_t, double, bool, std::string>;

    RemoteValue() = default;
    RemoteValue(Data data, RemoteValueSource source = RemoteValueSource::Default)
        : data(std::move(data)), source(source) {}

    /// Whole numbers (also "12" and 12.0); nullopt for anything else.
    std::optional<int64_t> LongValue() const;
    /// true/false, 1/0, "true"/"false"; nullopt for anything else.
    std::optional<bool> BooleanValue() const;
    RemoteValueSource Source() const { return source; }
    const Data& Raw() const { return data; }
    /// As JSON text, for the analytics store and messages.
    std::string ToJson() const;

  private:
    Data data;
    RemoteValueSource source = RemoteValueSource::Static;
};

}  // namespace engine
