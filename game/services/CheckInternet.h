#pragma once
// The no-internet watch: when remote configuration switches it on, checks the network at
// intervals of real time (2 s after a start, every 10 s while online, 0.1 s after a retry) and,
// offline, freezes game time and shows a blocking panel whose retry button checks again.
// Coming back online lifts the freeze unless the settings panel has paused the game. Lives in
// the splash scene's services object and survives scene changes.
//
// The panel showing and going is a `connectivity_panel` game event (`state`: shown, hidden).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "game/services/InternetConnection.h"

namespace engine {
class SceneObject;
}

namespace game {

class CheckInternet : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::SceneObject> PanelToShow;  ///< the blocking no-internet panel

    // ---- running ----
    InternetConnection CurrentConnection = InternetConnection::Connected;
    bool firstEvent = false;
    float waitTime = 2.0f;       ///< s of real time before the next check
    float waitTimeFirst = 2.0f;  ///< s of real time before the first check of a start
    bool retryClicked = false;
    bool Running = false;  ///< a check cycle is under way

    static CheckInternet* Instance();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Time runs; the start-of-life reading of the network; the watch starts 4 s on.
    void OnStart() override;

    void FirstEvent();
    bool IsNetConnected() const { return CurrentConnection == InternetConnection::Connected; }
    /// Restarts the cycle when the remote switch is on (and ads are not removed).
    void StartCheckingInternet();
    void StopCheckingInternet();
    /// The panel's retry button; ignored while a cycle is under way.
    void Retry();

  private:
    engine::Routine CheckInternetConnection(bool isFirst);
    void OnOnline();
    void OnOffline();
    void ShowPanel(bool show);

    inline static engine::StaticValue<engine::Ref<CheckInternet>> instance{};
};

}  // namespace game
