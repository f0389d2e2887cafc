/*
 * Turns the list of bikes in a data asset into BikeEntry records. Load goes bike by bike:
 * ReadBike, ReadSettings and ReadLook each fill their part from the bike's node, then Check
 * compares fields that only make sense together. Errors are kept in the one document, so the first
 * of them ends the loop and the whole list is dropped. Bikes keeps the result of a single Load for
 * the rest of the run.
 */
#include "content/bikes/BikeCatalog.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace content {

namespace {

// Figures the garage and the ride can still show and play; prices up to a billion coins.
constexpr int kMostCoins = 1'000'000'000;
constexpr int kMostFigure = 100'000;
constexpr float kMostRating = 10'000;

// Reads a list of whole numbers with the limits 0 and `most`. For an absent list the comma
// expression calls AsInts only for its effect, drops what it returns and yields 0, so the loop
// does not run and the result is empty.
std::vector<int> ReadFigures(const engine::DataNode& list, int most) {
    std::vector<int> out;
    const size_t n = list.Exists() ? list.Size() : (list.AsInts(), 0);
    for (size_t i = 0; i < n; ++i) out.push_back(list[i].AsIntIn(0, most));
    return out;
}

game::PlayerBike ReadBike(const engine::DataNode& n, int index) {
    game::PlayerBike b;
    b.bikeName = n["bikeName"].AsString();
    b.baseCost = n["baseCost"].AsIntIn(0, kMostCoins);
    b.baseSpeed = n["baseSpeed"].AsIntIn(0, kMostFigure);
    b.baseAcceleration = n["baseAcceleration"].AsIntIn(0, kMostFigure);
    b.upgradeCosts = ReadFigures(n["upgradeCosts"], kMostCoins);
    b.upgradeSpeeds = ReadFigures(n["upgradeSpeeds"], kMostFigure);
    b.upgradeAccelerations = ReadFigures(n["upgradeAccelerations"], kMostFigure);
    b.powerBase = n["powerBase"].AsFloatIn(0, kMostRating);
    b.handlingBase = n["handlingBase"].AsFloatIn(0, kMostRating);
    b.brakingBase = n["brakingBase"].AsFloatIn(0, kMostRating);
    b.perUpgradeIncrement = n["perUpgradeIncrement"].AsFloatIn(0, kMostRating, 5.0f);
    b.maxSpeedForUI = n["maxSpeedForUI"].AsIntIn(1, kMostFigure);
    b.maxAccelerationForUI = n["maxAccelerationForUI"].AsIntIn(1, kMostFigure);
    // The bike's position is the default: the third entry may leave the field out and gets 2. A
    // value given in the asset is taken as it stands here and compared with the position in Check.
    b.bikeIndex = n["bikeIndex"].AsInt(index);
    b.menuSelectionSprite = n["menuSelectionSprite"].AsString("");
    return b;
}

// Every engine field but GearRatio is optional and keeps the BikeEngine default.
game::BikeEngine ReadEngine(const engine::DataNode& n) {
    game::BikeEngine e;
    const engine::DataNode gears = n["GearRatio"];
    const size_t count = gears.Exists() ? gears.Size() : (gears.AsFloats(), 0);
    for (size_t i = 0; i < count; ++i) e.GearRatio.push_back(gears[i].AsFloatIn(0, 100));
    e.MaxEngineRPM = n["MaxEngineRPM"].AsFloatIn(1, 100'000, e.MaxEngineRPM);
    e.MinEngineRPM = n["MinEngineRPM"].AsFloatIn(0, 100'000, e.MinEngineRPM);
    e.MaxEngineTorque = n["MaxEngineTorque"].AsFloatIn(0, 100'000, e.MaxEngineTorque);
    e.EngineTorqueConstant = n["EngineTorqueConstant"].AsFloatIn(0, 10'000, e.EngineTorqueConstant);
    e.EngineFriction = n["EngineFriction"].AsFloatIn(0, 1'000, e.EngineFriction);
    e.FinalGearRatio = n["FinalGearRatio"].AsFloatIn(0.01f, 100, e.FinalGearRatio);
    e.GearRpmRatio = n["GearRpmRatio"].AsFloatIn(0, 1, e.GearRpmRatio);
    e.mSpeedTorqueCoeff = n["mSpeedTorqueCoeff"].AsFloatIn(0, 1, e.mSpeedTorqueCoeff);
    return e;
}

game::BikeSettings ReadSettings(engine::DataDocument& doc, const engine::DataNode& n) {
    game::BikeSettings s;
    s.engine = ReadEngine(n["engine"]);
    // An absent gearType reads as "Auto", and "Auto" assigns nothing: it leaves the default that
    // BikeSettings gives the field.
    const std::string gearType = n["gearType"].AsString("Auto");
    if (gearType == "Manual")
        s.gearType = game::GearType::Manual;
    else if (gearType != "Auto")
        doc.AddError(n["gearType"], "must be \"Auto\" or \"Manual\"");
    return s;
}

// Style names as the asset spells them, in BikeStyle order.
constexpr std::array<std::string_view, 6> kStyleNames{"sport",  "naked",     "cruiser",
                                                      "tourer", "supermoto", "hyper"};

BikeLook ReadLook(engine::DataDocument& doc, const engine::DataNode& n) {
    BikeLook look;
    // A bike without a look keeps the defaults of BikeLook. Once the node is there, paint is read
    // with no fallback, while trim, length and style may each be left out.
    if (!n.Exists()) return look;
    look.paint = n["paint"].AsVec4();
    if (n.Has("trim")) look.trim = n["trim"].AsVec4();
    look.length = n["length"].AsFloatIn(0.5f, 10, look.length);
    const std::string style = n["style"].AsString("sport");
    // The position in the table becomes the enum value, so a style added to one must go to the
    // same place in the other: "cruiser" is found at 2 and gives BikeStyle::Cruiser.
    const auto found = std::find(kStyleNames.begin(), kStyleNames.end(), style);
    if (found == kStyleNames.end())
        doc.AddError(n["style"],
                     "must be one of sport, naked, cruiser, tourer, supermoto or hyper");
    else
        look.style = static_cast<BikeStyle>(found - kStyleNames.begin());
    return look;
}

void Check(engine::DataDocument& doc, const engine::DataNode& bike, const BikeEntry& e, int index) {
    if (e.bike.bikeIndex != index)
        doc.AddError(bike["bikeIndex"], "must equal the bike's position in the list");
    const game::BikeEngine& engine = e.settings.engine;
    if (engine.GearRatio.size() < 3)
        doc.AddError(bike["engine"]["GearRatio"],
                     "needs indices 0 and 1 and at least one driving gear");
    // Four upgradeCosts need four figures in both tables. Three empty lists agree as well and give
    // a bike without upgrades.
    for (const char* table : {"upgradeSpeeds", "upgradeAccelerations"})
        if (bike[table].Size() != e.bike.upgradeCosts.size())
            doc.AddError(bike[table], "must list one figure per entry of upgradeCosts");
    if (engine.MaxEngineRPM <= engine.MinEngineRPM)
        doc.AddError(bike["engine"]["MaxEngineRPM"], "must be above MinEngineRPM");
}

}  // namespace

bool BikeCatalog::Load(std::string_view name, std::vector<BikeEntry>& out, std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode list = doc.Root()["bikes"];
    std::vector<BikeEntry> entries;
    if (doc.Ok() && list.Size() == 0) doc.AddError(list, "lists no bikes");
    for (size_t i = 0; doc.Ok() && i < list.Size(); ++i) {
        const engine::DataNode n = list[i];
        BikeEntry e{.bike = ReadBike(n, static_cast<int>(i)),
                    .settings = ReadSettings(doc, n),
                    .look = ReadLook(doc, n["look"])};
        if (doc.Ok()) Check(doc, n, e, static_cast<int>(i));
        entries.push_back(std::move(e));
    }
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    out = std::move(entries);
    return true;
}

const std::vector<BikeEntry>& BikeCatalog::Bikes() {
    // The vector is built on the first call and is const, so references to its entries stay valid
    // until the program shuts down. A failed Load leaves it empty, so callers must not take a
    // first bike for granted.
    static const std::vector<BikeEntry> bikes = [] {
        std::vector<BikeEntry> loaded;
        std::string error;
        if (!Load(assetName, loaded, error))
            engine::Log::Error("content", "The bikes could not be loaded: {}", error);
        return loaded;
    }();
    return bikes;
}

}  // namespace content
