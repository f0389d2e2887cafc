#include "content/bikes/BikeCatalog.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace content {

namespace {

game::PlayerBike ReadBike(const engine::DataNode& n, int index) {
    game::PlayerBike b;
    b.bikeName = n["bikeName"].AsString();
    b.baseCost = n["baseCost"].AsInt();
    b.baseSpeed = n["baseSpeed"].AsInt();
    b.baseAcceleration = n["baseAcceleration"].AsInt();
    b.upgradeCosts = n["upgradeCosts"].AsInts();
    b.upgradeSpeeds = n["upgradeSpeeds"].AsInts();
    b.upgradeAccelerations = n["upgradeAccelerations"].AsInts();
    b.powerBase = n["powerBase"].AsFloat();
    b.handlingBase = n["handlingBase"].AsFloat();
    b.brakingBase = n["brakingBase"].AsFloat();
    b.perUpgradeIncrement = n["perUpgradeIncrement"].AsFloat(5.0f);
    b.maxSpeedForUI = n["maxSpeedForUI"].AsInt();
    b.maxAccelerationForUI = n["maxAccelerationForUI"].AsInt();
    b.bikeIndex = n["bikeIndex"].AsInt(index);
    b.menuSelectionSprite = n["menuSelectionSprite"].AsString("");
    return b;
}

// Every engine field but GearRatio is optional and keeps the BikeEngine default.
game::BikeEngine ReadEngine(const engine::DataNode& n) {
    game::BikeEngine e;
    e.GearRatio = n["GearRatio"].AsFloats();
    e.MaxEngineRPM = n["MaxEngineRPM"].AsFloat(e.MaxEngineRPM);
    e.MinEngineRPM = n["MinEngineRPM"].AsFloat(e.MinEngineRPM);
    e.MaxEngineTorque = n["MaxEngineTorque"].AsFloat(e.MaxEngineTorque);
    e.EngineTorqueConstant = n["EngineTorqueConstant"].AsFloat(e.EngineTorqueConstant);
    e.EngineFriction = n["EngineFriction"].AsFloat(e.EngineFriction);
    e.FinalGearRatio = n["FinalGearRatio"].AsFloat(e.FinalGearRatio);
    e.GearRpmRatio = n["GearRpmRatio"].AsFloat(e.GearRpmRatio);
    e.mSpeedTorqueCoeff = n["mSpeedTorqueCoeff"].AsFloat(e.mSpeedTorqueCoeff);
    return e;
}

game::BikeSettings ReadSettings(engine::DataDocument& doc, const engine::DataNode& n) {
    game::BikeSettings s;
    s.engine = ReadEngine(n["engine"]);
    const std::string gearType = n["gearType"].AsString("Auto");
    if (gearType == "Manual")
        s.gearType = game::GearType::Manual;
    else if (gearType != "Auto")
        doc.AddError(n["gearType"], "must be \"Auto\" or \"Manual\"");
    return s;
}

void Check(engine::DataDocument& doc, const engine::DataNode& bike, const BikeEntry& e, int index) {
    if (e.bike.bikeIndex != index)
        doc.AddError(bike["bikeIndex"], "must equal the bike's position in the list");
    const game::BikeEngine& engine = e.settings.engine;
    if (engine.GearRatio.size() < 3)
        doc.AddError(bike["engine"]["GearRatio"],
                     "needs indices 0 and 1 and at least one driving gear");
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
        BikeEntry e{
            .bike = ReadBike(n, static_cast<int>(i)), .settings = ReadSettings(doc, n), .look = {}};
        if (n.Has("look")) {
            e.look.paint = n["look"]["paint"].AsVec4();
            e.look.length = n["look"]["length"].AsFloat(e.look.length);
        }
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
