// SettingsFile
//   [1] where the file is
//   [2] reading: each field with its range, unknown fields
//   [3] writing and moving aside
#include "app/SettingsFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/storage/DataDocument.h"
#include "engine/storage/FileAside.h"

namespace app {
namespace {

constexpr const char* kCategory = "settings";

// ---- [2] reading ----

// The reads of one document. A value of the wrong type is named by the document's typed read;
// one out of range is named here; either way the setting keeps the value it had.
class Reader {
  public:
    explicit Reader(engine::DataDocument& doc) : doc(doc) {}

    /// True when `node` held a number in [min, max], now in `value`.
    template <typename T>
    bool Number(engine::DataNode node, T& value, T min, T max) {
        if (!node.Exists()) return false;
        // The typed reads below report a wrong type by adding to the document's error list, so a
        // longer list is how a failed read is noticed. `value` goes in as the fallback and is left
        // as it was.
        const size_t before = doc.Errors().size();
        T v;
        if constexpr (std::is_same_v<T, int>)
            v = node.AsInt(value);
        else
            v = node.AsFloat(value);
        if (doc.Errors().size() != before) return false;
        // Written as "not inside" rather than "below or above" so that a NaN, for which both
        // comparisons are false, is refused too.
        if (!(v >= min && v <= max)) {
            Error(node, fmt::format("must be {} to {}", min, max));
            return false;
        }
        value = v;
        return true;
    }
    /// A number in [min, max], or null for none.
    void OptionalInt(engine::DataNode node, std::optional<int>& value, int min, int max) {
        // An explicit null clears the setting, while a missing field leaves it alone. The test has
        // to come before Number, which would ask for an int.
        if (node.Exists() && node.Raw()->is_null()) {
            value.reset();
            return;
        }
        int v = 0;
        if (Number(node, v, min, max)) value = v;
    }
    void Bool(engine::DataNode node, bool& value) {
        if (node.Exists()) value = node.AsBool(value);
    }
    /// An error for each member of `node` that is not in `known`; false when `node` is there but
    /// is not an object.
    bool Object(engine::DataNode node, std::initializer_list<std::string_view> known) {
        // A missing part counts as fine, so callers go on to read its members and rely on those
        // not existing either. Unknown members are reported further down without a false result,
        // so the known ones beside them are still read.
        if (!node.Exists()) return true;
        if (!node.IsObject()) {
            (void)node.MemberNames();  // names what was found instead
            return false;
        }
        for (const std::string& name : node.MemberNames())
            if (std::find(known.begin(), known.end(), name) == known.end())
                Error(node[name], "not a setting (known here: " + Join(known) + ")");
        return true;
    }
    void Error(const engine::DataNode& node, const std::string& what) {
        // Appends the offending value as JSON, so a "master" of 1.5 gives a message ending in ",
        // not 1.5". The node must exist, since Raw() is dereferenced here.
        doc.AddError(node, what + ", not " + node.Raw()->dump());
    }
    /// An error that says all by itself.
    void Say(const engine::DataNode& node, const std::string& what) { doc.AddError(node, what); }
    /// The controls listed at `node`, or false (with the errors) when any is not one.
    bool Controls(engine::DataNode node, std::vector<engine::InputBinding>& out) {
        if (!node.IsArray()) {
            (void)node.Size();  // names what was found instead
            return false;
        }
        bool ok = true;
        // The loop goes on after a bad entry so that one reading names every bad one. `out` may
        // then hold the good entries although the result is false, and the caller has to drop it.
        // An empty array succeeds with nothing added.
        for (size_t i = 0; i < node.Size(); ++i) {
            const engine::DataNode item = node[i];
            engine::InputBinding binding;
            std::string error;
            // The read is made for the error it records; its result is not needed.
            if (!item.IsString()) {
                (void)item.AsString();
                ok = false;
            } else if (!engine::InputBinding::Parse(item.AsString(), binding, error)) {
                Say(item, error);
                ok = false;
            } else {
                out.push_back(binding);
            }
        }
        return ok;
    }

  private:
    static std::string Join(std::initializer_list<std::string_view> names) {
        std::string out;
        for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
        return out;
    }

    // Held by reference: the document must outlive the Reader, and the errors of all its reads
    // collect there.
    engine::DataDocument& doc;
};

void ReadDisplay(Reader& r, engine::DataNode node, DisplaySettings& d) {
    using D = DisplaySettings;
    if (!r.Object(node, {"width", "height", "x", "y", "fullscreen", "vsync", "frameRateCap",
                         "resolutionScale"}))
        return;
    r.Number(node["width"], d.width, D::kMinSize, D::kMaxSize);
    r.Number(node["height"], d.height, D::kMinSize, D::kMaxSize);
    r.OptionalInt(node["x"], d.x, -D::kMaxPosition, D::kMaxPosition);
    r.OptionalInt(node["y"], d.y, -D::kMaxPosition, D::kMaxPosition);
    r.Bool(node["fullscreen"], d.fullscreen);
    r.Bool(node["vsync"], d.vsync);
    // Read into a local because the allowed values have a gap: Number accepts 0 up to the maximum,
    // and the values from 1 to just below kMinFrameRateCap are refused afterwards. Reading
    // straight into `d` would already have stored such a value.
    int cap = d.frameRateCap;
    if (r.Number(node["frameRateCap"], cap, 0, D::kMaxFrameRateCap)) {
        // a cap below the least frame rate would make the game a slide show
        if (cap != 0 && cap < D::kMinFrameRateCap)
            r.Error(node["frameRateCap"], fmt::format("must be 0 (no cap) or {} to {}",
                                                      D::kMinFrameRateCap, D::kMaxFrameRateCap));
        else
            d.frameRateCap = cap;
    }
    r.Number(node["resolutionScale"], d.resolutionScale, D::kMinResolutionScale, 1.0f);
}

// Each action listed replaces its default controls; one that lists a control another listed
// action has too is an error, since a control works one action.
void ReadControls(Reader& r, engine::DataNode node, engine::ActionBindings& controls) {
    if (!node.Exists()) return;
    if (!node.IsObject()) {
        (void)node.MemberNames();
        return;
    }
    // Holds the actions accepted so far. One that was refused is not added, so it cannot clash
    // with a later one.
    std::vector<std::string> listed;
    for (const std::string& name : node.MemberNames()) {
        const engine::DataNode list = node[name];
        const int index = controls.IndexOf(name);
        std::vector<engine::InputBinding> bound;
        if (index < 0) {
            std::string known;
            for (const auto& a : controls.Actions()) known += (known.empty() ? "" : ", ") + a.name;
            r.Say(list, "not an action (known here: " + known + ")");
            continue;
        }
        if (!r.Controls(list, bound)) continue;
        std::vector<std::string> takenFrom;
        // Binding is tried on a copy, because Bind may take controls away from other actions and a
        // refused entry must leave no trace of that. Taking a control from an action the file has
        // not listed so far is allowed. If "gas" lists W and "brake" then lists W as well, "gas"
        // is in both `takenFrom` and `listed`, so "brake" is refused and `controls` stays as it
        // was.
        engine::ActionBindings tried = controls;
        tried.Bind(static_cast<size_t>(index), bound, &takenFrom);
        const auto clash =
            std::find_first_of(takenFrom.begin(), takenFrom.end(), listed.begin(), listed.end());
        if (clash != takenFrom.end()) {
            r.Say(list,
                  "a control here is also listed for " + *clash + "; one control works one action");
            continue;
        }
        controls = std::move(tried);
        listed.push_back(name);
    }
}

void ReadAudio(Reader& r, engine::DataNode node, AudioSettings& a) {
    if (!r.Object(node, {"master", "music", "effects"})) return;
    r.Number(node["master"], a.master, 0.0f, 1.0f);
    r.Number(node["music"], a.music, 0.0f, 1.0f);
    r.Number(node["effects"], a.effects, 0.0f, 1.0f);
}

// ---- [3] writing and moving aside ----

// Fractions as a player would write them: 0.3, not the float's 0.30000001192092896.
double Tidy(float v) {
    // Rounds to four decimals: 0.3f times 10000 is about 3000.0001, which rounds to 3000 and
    // divides back to 0.3. Finer digits are lost, so 0.123456 is written as 0.1235.
    return std::round(double(v) * 10000.0) / 10000.0;
}

}  // namespace

// ---- [1] where the file is ----

std::filesystem::path SettingsFile::DefaultDir() {
    // A variable that is set but empty is not an absolute path, so it falls through to HOME as an
    // unset one does. With HOME unset or empty too, the folder is .config/lanesplit under the
    // current directory.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && std::filesystem::path(config).is_absolute())
        return std::filesystem::path(config) / "lanesplit";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "lanesplit";
}

SettingsFile::SettingsFile(const std::filesystem::path& dir)
    : path((dir.empty() ? DefaultDir() : dir) / kFileName) {}

// ---- [2] reading ----

GameSettings SettingsFile::Parse(const std::string& fileName, const std::string& text,
                                 std::vector<std::string>& errors) {
    // Starts from the defaults, and each read overwrites a field only with a value it accepted.
    // Text that cannot be parsed therefore gives plain defaults. `errors` is replaced at the end,
    // not added to.
    GameSettings settings;
    engine::DataDocument doc = engine::DataDocument::Parse(fileName, text);
    if (doc.Ok()) {
        Reader r(doc);
        engine::DataNode root = doc.Root();
        if (r.Object(root, {"display", "audio", "controls"})) {
            ReadDisplay(r, root["display"], settings.display);
            ReadAudio(r, root["audio"], settings.audio);
            ReadControls(r, root["controls"], settings.controls);
        }
    }
    errors = doc.Errors();
    return settings;
}

bool SettingsFile::Exists() const {
    std::error_code ec;
    // The error_code form does not throw. When the check itself fails, the answer is false and the
    // file is treated as missing.
    return std::filesystem::exists(path, ec);
}

GameSettings SettingsFile::Load() {
    GameSettings settings = Inspect();
    for (const std::string& e : errors)
        engine::Log::Warning(kCategory, "{}; that setting keeps its default.", e);
    // Any error is enough, including that of a file that could not be opened. `errors` is kept
    // after the move, so the caller can still show what was wrong.
    if (!errors.empty() && Exists()) MoveAside();
    return settings;
}

GameSettings SettingsFile::Inspect() {
    // Both results of the previous read are cleared first, so that Errors() and MovedAsidePath()
    // speak of this one even on the early returns.
    errors.clear();
    movedAside.clear();
    if (!Exists()) return {};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The test is on `in`, which a failed open has marked as failed. Copying an empty file sets
    // the fail bit on `text` instead, so an empty file still goes on to Parse.
    if (!in) {
        errors.push_back(path.string() + ": cannot be read");
        return {};
    }
    return Parse(path.string(), text.str(), errors);
}

// ---- [3] writing and moving aside ----

void SettingsFile::MoveAside() {
    const std::filesystem::path aside = engine::FileAside::FreeName(path, "bad");
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    // On failure `movedAside` stays empty, as Inspect left it, so MovedAsidePath() names a file
    // only after a rename that worked.
    if (ec) {
        engine::Log::Error(kCategory, "The settings file {} could not be moved to {} ({}).",
                           path.string(), aside.string(), ec.message());
        return;
    }
    movedAside = aside;
    engine::Log::Warning(kCategory,
                         "The settings file {} was moved to {} as the player wrote it; the next "
                         "change of a setting writes a clean one.",
                         path.string(), aside.string());
}

std::string SettingsFile::ToJson(const GameSettings& s) {
    // ordered_json keeps the members in the order given here, where plain json would sort them by
    // name. An unset x or y is written as null, which OptionalInt reads back as unset.
    nlohmann::ordered_json display = {
        {"width", s.display.width},
        {"height", s.display.height},
        {"x", s.display.x ? nlohmann::ordered_json(*s.display.x) : nullptr},
        {"y", s.display.y ? nlohmann::ordered_json(*s.display.y) : nullptr},
        {"fullscreen", s.display.fullscreen},
        {"vsync", s.display.vsync},
        {"frameRateCap", s.display.frameRateCap},
        {"resolutionScale", Tidy(s.display.resolutionScale)}};
    nlohmann::ordered_json audio = {{"master", Tidy(s.audio.master)},
                                    {"music", Tidy(s.audio.music)},
                                    {"effects", Tidy(s.audio.effects)}};
    nlohmann::ordered_json controls = nlohmann::ordered_json::object();
    for (const engine::ActionBindings::Action& a : s.controls.Actions()) {
        // Made an array explicitly so that an action without controls is written as [] and not as
        // null, which Reader::Controls would refuse.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const engine::InputBinding& b : a.controls) list.push_back(b.ToString());
        controls[a.name] = list;
    }
    nlohmann::ordered_json root = {{"display", display}, {"audio", audio}, {"controls", controls}};
    return root.dump(2) + "\n";
}

bool SettingsFile::Save(const GameSettings& settings, std::string& error) const {
    std::error_code ec;
    // A failure here is not tested, because opening the temporary file in a missing folder fails
    // just below. `ec` is used again by the later calls.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Sits beside the real file as settings.json.new, so the rename stays within one folder and
    // can replace the old file in one step.
    const std::filesystem::path temporary = path.string() + ".new";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson(settings);
        // Flushed before the test because a full disk may show only when buffered text is written
        // out; left to the destructor, that failure would go unnoticed and a cut-off file would
        // replace the good one.
        out.flush();
        if (!out) {
            error = "cannot write the settings file " + temporary.string();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace the settings file " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace app
