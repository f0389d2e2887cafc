/*
 * Runs a repeating network check and freezes the game behind a panel when the network is gone.
 * StartCheckingInternet begins the cycle, from the delayed call in OnStart or when remote values
 * arrive, and Retry begins it again after a failed check. CheckInternetConnection waits, tests and
 * passes the result to OnOnline or OnOffline, which share waitTime, retryClicked and Running with
 * it.
 */
#include "game/services/CheckInternet.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseCall.h"

namespace game {
namespace {

constexpr float kFirstStartDelay = 4.0f;  // s of game time after the first frame
constexpr float kOnlineInterval = 10.0f;  // s of real time between checks while online
constexpr float kRetryWait = 0.1f;        // s of real time before a retry's check

bool Reachable() {
    return engine::Services::Current().Network().IsReachable();
}

}  // namespace

CheckInternet* CheckInternet::Instance() {
    return instance->Get();
}

void CheckInternet::OnCreate() {
    if (!instance->Get()) instance = engine::Ref<CheckInternet>(this);
    GetWorld().KeepAcrossScenes(GetObject());
}

void CheckInternet::OnEnable() {
    FirebaseCall::onRemoteValuedFetched.Add(this, [this] { StartCheckingInternet(); });
}

void CheckInternet::OnDisable() {
    FirebaseCall::onRemoteValuedFetched.Remove(this);
}

void CheckInternet::OnStart() {
    engine::Time::SetTimeScale(1);
    FirstEvent();
    Invoke("StartCheckingInternet", kFirstStartDelay, [this] { StartCheckingInternet(); });
}

void CheckInternet::FirstEvent() {
    const bool reachable = Reachable();
    CurrentConnection =
        reachable ? InternetConnection::Connected : InternetConnection::NotConnected;
    if (reachable) AnalyticsManager::SendDesignEvent("Internet_Connected_OnStart");
}

void CheckInternet::StartCheckingInternet() {
    if (PrefsManager::removeAds() == 1) return;
    // Stopping first keeps a single cycle alive when the delayed start and a remote fetch both get
    // here. A remote switch other than 1 leaves checking stopped.
    StopCheckingInternet();
    if (PrefsManager::lastNetPanelFetchedValue() == 1) StartRoutine(CheckInternetConnection(true));
}

void CheckInternet::StopCheckingInternet() {
    StopAllRoutines();
}

void CheckInternet::Retry() {
    if (Running) return;
    retryClicked = true;
    waitTime = kRetryWait;
    // Passing false makes the first wait use waitTime, just set to 0.1 s, instead of the 2 s of a
    // fresh start.
    StartRoutine(CheckInternetConnection(false));
}

// One routine runs the whole cycle: each check that finds the network starts the next, until
// one finds none, which ends the cycle until a retry.
engine::Routine CheckInternet::CheckInternetConnection(bool isFirst) {
    Running = true;
    for (bool first = isFirst;; first = false) {
        // Real seconds are needed because a retry runs while the time scale is 0, where a wait in
        // game time would not end. A start that stays online checks after 2 s, then every 10 s.
        co_await engine::WaitRealSeconds{first ? waitTimeFirst : waitTime};
        if (!Reachable()) {
            OnOffline();
            co_return;
        }
        OnOnline();
    }
}

void CheckInternet::OnOnline() {
    ShowPanel(false);
    if (!GameConstants::isGamePaused) engine::Time::SetTimeScale(1);
    // Also replaces the 0.1 s left by a retry, which would otherwise become the checking interval.
    waitTime = kOnlineInterval;
    CurrentConnection = InternetConnection::Connected;
    if (retryClicked) {
        retryClicked = false;
        AnalyticsManager::SendDesignEvent("Internet_Connected_OnRetry");
    }
}

void CheckInternet::OnOffline() {
    engine::Time::SetTimeScale(0);
    ShowPanel(true);
    CurrentConnection = InternetConnection::NotConnected;
    retryClicked = false;
    Running = false;
    AnalyticsManager::SendDesignEvent("Internet_Not_Connected");
}

void CheckInternet::ShowPanel(bool show) {
    if (!PanelToShow) return;
    const bool shown = PanelToShow->ActiveSelf();
    // Repeated checks with the same result end here, so the event is raised only on a change.
    if (shown == show) return;
    PanelToShow->SetActive(show);
    GameEvents::Raise("connectivity_panel", {{"state", show ? "shown" : "hidden"}});
}


}  // namespace game
