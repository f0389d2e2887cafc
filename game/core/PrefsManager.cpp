/*
 * Maps each preference to a fixed key in the engine's store and keeps no copy, so a getter reads
 * the store on each call. The int setters go through SetAndFlush, and the Add methods through
 * AddAndFlush, which reads, adds and writes back. MakePrefs fills in missing keys with the same
 * setters. Each getter carries its own default, so it gives a usable value even before MakePrefs
 * has run.
 */
#include "game/core/PrefsManager.h"

#include <fmt/format.h>

#include "engine/storage/Prefs.h"
#include "game/core/GameConstants.h"
#include "game/core/SaturatingAdd.h"

namespace game {

using engine::Prefs;
using K = GameConstants;

namespace {

void SetAndFlush(std::string_view key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Flush();
}

// The sum stops at the ends of an int but not at zero: 30 with a delta of -50 stores -20, so
// whoever spends has to check the balance first. A missing key counts as 0.
void AddAndFlush(std::string_view key, int delta) {
    SetAndFlush(key, SaturatingAdd(Prefs::GetInt(key, 0), delta));
}

// Tests whether the key exists, not what it holds, so a stored 0, such as sound switched off,
// survives the next start. The type of the setter parameter picks the one-argument overload out of
// each getter and setter pair.
void SetIfAbsent(std::string_view key, int value, void (*setter)(int)) {
    if (!Prefs::HasKey(key)) setter(value);
}

}  // namespace

int PrefsManager::currentMode() {
    // The stored number comes back unchecked, so callers that cast it to ModeEnum must cope with
    // values outside the enum. A missing key reads as 0, which is police pursuit.
    return Prefs::GetInt(K::currentModeKey, 0);
}
void PrefsManager::currentMode(int value) {
    SetAndFlush(K::currentModeKey, value);
}
int PrefsManager::selectedBike() {
    // Not checked against the bike list here; Krel_GamePlayHandler::SpawnPlayer rides bike 0 when
    // the index is out of range.
    return Prefs::GetInt(K::selectedBikeKey, 0);
}
void PrefsManager::selectedBike(int value) {
    SetAndFlush(K::selectedBikeKey, value);
}
int PrefsManager::trafficType() {
    return Prefs::GetInt(K::trafficTypeKey, 0);
}
void PrefsManager::trafficType(int value) {
    SetAndFlush(K::trafficTypeKey, value);
}
int PrefsManager::escapeTimes() {
    return Prefs::GetInt(K::escapeTimesKey, 0);
}
void PrefsManager::escapeTimes(int value) {
    SetAndFlush(K::escapeTimesKey, value);
}
int PrefsManager::numOfCoins() {
    return Prefs::GetInt(K::numOfCoinsKey, 0);
}
void PrefsManager::numOfCoins(int value) {
    SetAndFlush(K::numOfCoinsKey, value);
}
int PrefsManager::numOfDiamonds() {
    return Prefs::GetInt(K::numOfDiamondsKey, 0);
}
void PrefsManager::numOfDiamonds(int value) {
    SetAndFlush(K::numOfDiamondsKey, value);
}
int PrefsManager::currentCareerLevel() {
    return Prefs::GetInt(K::currentCareerLevelKey, 0);
}
void PrefsManager::currentCareerLevel(int value) {
    SetAndFlush(K::currentCareerLevelKey, value);
}
int PrefsManager::currentFakeCareerLevel() {
    return Prefs::GetInt(K::currentFakeCareerLevelKey, 0);
}
void PrefsManager::currentFakeCareerLevel(int value) {
    SetAndFlush(K::currentFakeCareerLevelKey, value);
}
int PrefsManager::endlessHighScore() {
    return Prefs::GetInt(K::endlessHighScoreKey, 0);
}
void PrefsManager::endlessHighScore(int value) {
    SetAndFlush(K::endlessHighScoreKey, value);
}
int PrefsManager::sound() {
    // This default has to agree with the value MakePrefs writes, or the setting would change once
    // the key exists.
    return Prefs::GetInt(K::soundKey, 1);
}
void PrefsManager::sound(int value) {
    SetAndFlush(K::soundKey, value);
}
int PrefsManager::music() {
    return Prefs::GetInt(K::musicKey, 1);
}
void PrefsManager::music(int value) {
    SetAndFlush(K::musicKey, value);
}
int PrefsManager::controlChoice() {
    return Prefs::GetInt(K::controlChoiceKey, 0);
}
void PrefsManager::controlChoice(int value) {
    SetAndFlush(K::controlChoiceKey, value);
}
int PrefsManager::removeAds() {
    return Prefs::GetInt(K::removeAdsKey, 0);
}
void PrefsManager::removeAds(int value) {
    SetAndFlush(K::removeAdsKey, value);
}
float PrefsManager::adRevenue() {
    return Prefs::GetFloat(K::adRevenueKey, 0.0f);
}
// Replaces the stored amount and does not add to it. SetAndFlush takes only ints, so the float is
// written and flushed here.
void PrefsManager::adRevenue(float value) {
    Prefs::SetFloat(K::adRevenueKey, value);
    Prefs::Flush();
}
int PrefsManager::lastNetPanelFetchedValue() {
    return Prefs::GetInt(K::netPanelFetchedKey, 1);
}
void PrefsManager::lastNetPanelFetchedValue(int value) {
    SetAndFlush(K::netPanelFetchedKey, value);
}
int PrefsManager::hasUserConsent() {
    return Prefs::GetInt(K::hasUserConsentKey, 0);
}
void PrefsManager::hasUserConsent(int value) {
    SetAndFlush(K::hasUserConsentKey, value);
}
int PrefsManager::numOfTimesUserHasPlayed() {
    return Prefs::GetInt(K::numOfTimesUserHasPlayedKey, 0);
}
void PrefsManager::numOfTimesUserHasPlayed(int value) {
    SetAndFlush(K::numOfTimesUserHasPlayedKey, value);
}

void PrefsManager::AddEscapeTimes(int delta) {
    AddAndFlush(K::escapeTimesKey, delta);
}
void PrefsManager::AddNumOfCoins(int delta) {
    AddAndFlush(K::numOfCoinsKey, delta);
}
void PrefsManager::AddNumOfDiamonds(int delta) {
    AddAndFlush(K::numOfDiamondsKey, delta);
}
void PrefsManager::AddCurrentFakeCareerLevel(int delta) {
    AddAndFlush(K::currentFakeCareerLevelKey, delta);
}
void PrefsManager::AddNumOfTimesUserHasPlayed(int delta) {
    AddAndFlush(K::numOfTimesUserHasPlayedKey, delta);
}

// Saved progress is found by these exact strings, "bike_3" here and "Bike3_UpgradeLevel" below for
// bike 3. A change of case or layout would make owned bikes read as locked and upgrades as 0.
std::string PrefsManager::UnlockKey(int bikeIndex) {
    return fmt::format("bike_{}", bikeIndex);
}
std::string PrefsManager::UpgradeLevelKey(int bikeIndex) {
    return fmt::format("Bike{}_UpgradeLevel", bikeIndex);
}

bool PrefsManager::GetIfBikeIsUnlocked(int bikeIndex) {
    return Prefs::GetInt(UnlockKey(bikeIndex), 0) == 1;
}
void PrefsManager::UnlockBike(int bikeIndex) {
    SetAndFlush(UnlockKey(bikeIndex), 1);
}
int PrefsManager::GetBikesCurrentUpgradeLevel(int bikeIndex) {
    return Prefs::GetInt(UpgradeLevelKey(bikeIndex), 0);
}
void PrefsManager::SetBikesCurrentUpgradeLevel(int bikeIndex, int upgradeLevel) {
    SetAndFlush(UpgradeLevelKey(bikeIndex), upgradeLevel);
}

void PrefsManager::InitBikes() {
    UnlockBike(0);
}

// A first start makes twelve flushes, one for each of eleven absent keys and one for bike 0; once
// the keys exist, only bike 0 is written. Preferences not listed here, such as controlChoice and
// removeAds, rely on their getter's default.
void PrefsManager::MakePrefs() {
    SetIfAbsent(K::currentModeKey, 0, &PrefsManager::currentMode);
    SetIfAbsent(K::selectedBikeKey, 0, &PrefsManager::selectedBike);
    SetIfAbsent(K::trafficTypeKey, 0, &PrefsManager::trafficType);
    InitBikes();
    SetIfAbsent(K::escapeTimesKey, 0, &PrefsManager::escapeTimes);
    SetIfAbsent(K::numOfCoinsKey, 0, &PrefsManager::numOfCoins);
    SetIfAbsent(K::numOfDiamondsKey, 0, &PrefsManager::numOfDiamonds);
    SetIfAbsent(K::currentCareerLevelKey, 0, &PrefsManager::currentCareerLevel);
    SetIfAbsent(K::currentFakeCareerLevelKey, 0, &PrefsManager::currentFakeCareerLevel);
    SetIfAbsent(K::endlessHighScoreKey, 0, &PrefsManager::endlessHighScore);
    SetIfAbsent(K::soundKey, 1, &PrefsManager::sound);
    SetIfAbsent(K::musicKey, 1, &PrefsManager::music);
}

}  // namespace game
