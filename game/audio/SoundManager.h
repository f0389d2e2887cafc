#pragma once
// The one place that plays the game's interface and event cues, the music, the rider's engine
// sound (idle, up-shift, running loop) and the traffic indicator ticking. Other parts ask it for a
// named cue; it checks the "sound" and "music" preferences and plays the right clip on the right
// source. Each scene has its own; the first one alive is Instance().
//
// Every cue but PlayCoinsAttract and the music is silent while "sound" is 0. All calls are made on
// the main thread.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

namespace game {

class SoundManager : public engine::Component {
  public:
    // ---- Sources and clips, assigned by the scene ----

    engine::Ref<engine::AudioSource> musicSource;       ///< background music
    engine::Ref<engine::AudioSource> effectsSource;     ///< interface and event cues
    engine::Ref<engine::AudioSource> bikeSource;        ///< rider engine: idle, up-shift, loop
    engine::Ref<engine::AudioSource> camFlashSource;    ///< speed-camera flash and police radio
    engine::Ref<engine::AudioSource> tickingSource;     ///< traffic indicator ticking
    engine::Ref<engine::AudioSource> hornSource;        ///< traffic horns
    engine::Ref<engine::AudioSource> bikeScrapeSource;  ///< impacts and scraping
    engine::ClipPtr bgMusic;                            ///< music of menu and gameplay
    engine::ClipPtr buttonClick;                        ///< button tap
    engine::ClipPtr policeLevelFail;                    ///< caught by the police
    engine::ClipPtr missionComplete;                    ///< level or escape completed
    engine::ClipPtr speedCamFlash;                      ///< speed-camera flash
    engine::ClipPtr ticking;                            ///< indicator ticking
    engine::ClipPtr countdown;                          ///< start countdown
    engine::ClipPtr radio;                              ///< police radio
    engine::ClipPtr crash;                              ///< rider crash
    engine::ClipPtr cashCount;                          ///< counting money up
    engine::ClipPtr carSlowHit;                         ///< slow impact and scrape
    engine::ClipPtr coinAttract;                        ///< coins flying to the counter
    engine::ClipPtr bikeIdle;                           ///< engine idle loop
    engine::ClipPtr bikeUpShifting;                     ///< one up-shift
    engine::ClipPtr bikeLoop;                           ///< engine running loop
    std::vector<engine::ClipPtr> hornClips;             ///< horn variants
    /// The soundtracks a run may pick, found by clip name; set by the gameplay scene.
    std::vector<engine::ClipPtr> gameplaySoundtracks;
    float soundtrackVolume = 1;  ///< 0 to 1, before the music preference applies

    // ---- The running loop's pitch, authored ----

    /// Engine speed at which the running loop plays as recorded, rpm; above it the loop plays
    /// faster and higher, below it slower and lower, by an octave every `engineLoopRpmPerOctave`.
    /// The automatic gearbox keeps the engine within the top sixth of its range from the second
    /// gear on, so the pitch must move further than the rpm does for a shift to be heard.
    float engineLoopRpm = 9000;
    float engineLoopRpmPerOctave = 4000;
    float engineLoopMinPitch = 0.5f;  ///< floor of the loop's playback rate
    float engineLoopMaxPitch = 2.0f;  ///< ceiling of the loop's playback rate

    /// The scene's sound manager, or nullptr when none is alive.
    static SoundManager* Instance();

    /// Raised with the operation's name ("PlayScrape", "PlayBikeIdle", ...) on every call to one
    /// of the cue operations below (all but CancelShift, a step of the idle and up-shift
    /// requests), whichever route the call took and whether or not the preferences let it
    /// sound: where the trace and the tests hear the game.
    inline static engine::Event<std::string_view> OnCue;

    // ---- Music ----

    /// Makes the looping, flat gameplay soundtrack named `clipName` on its own object under
    /// `owner`, playing at once; nullptr, with a warning, when no soundtrack has that name.
    engine::AudioSource* MakeSoundtrack(engine::SceneObject& owner, std::string_view clipName);

    /// With music on, outside the gameplay scene: plays the background music.
    void PlayMusic();
    /// With music on, in any scene (level end, caught by the police).
    void PlayMusicGameplay();
    void StopMusic();
    void MuteUnMuteMusic(bool state);
    /// Mutes the effects source.
    void MuteUnMuteVolume(bool state);

    // ---- Cues (one-shots; silent while "sound" is 0 unless said otherwise) ----

    void PlayButtonTapSound();
    void PlayPolicePursuitFailed();
    void PlayMissionComplete();
    void PlayCamFlash();
    void PlayRadio();
    void PlayCashCount();
    /// Plays even with sound off.
    void PlayCoinsAttract();
    void PlayCountDown();
    void PlayCrash();
    /// The first impact with a road edge, or a slow traffic hit.
    void PlaySlowHit();
    /// Every frame while scraping along a road edge.
    void PlayScrape();
    void StopMetalScrapeLoop();
    void PlayWheelieEnd();
    /// Three requests in ten sound, at a random volume below one half, with a random horn.
    void PlayHorn();

    // ---- Indicator ticking ----

    /// One more car signals; the ticking starts 5 s later (game time) if none is playing or
    /// pending.
    void StartTicking();
    /// One car fewer; the ticking stops when the count was 1 or less.
    void StopTicking();

    // ---- Rider engine ----

    /// Cancels a running up-shift and loops the idle clip (unless it is already playing).
    void PlayBikeIdle();
    /// Plays the up-shift clip from the start, then the running loop once the clip's length has
    /// passed in real time, unless an idle or another up-shift request comes first.
    void PlayBikeUpShifting();
    /// Cancels the running up-shift wait, if any.
    void CancelShift();
    void StopBikeSound();
    /// The engine's speed this frame, rpm, from the rider at the end of each frame: the running
    /// loop's pitch follows it, so that each gear's climb and each up-shift's drop are heard;
    /// the idle and up-shift clips play as recorded. Not a cue: OnCue does not hear it.
    void SetBikeRpm(float rpm);
    /// The running loop's playback rate at `rpm`; 1 for an engine speed that is not a number
    /// above 0.
    float EngineLoopPitch(float rpm) const;

    // ---- Running state, for tests and the trace ----

    int CarsTurning() const { return carsTurning; }
    bool TickingPending() const { return tickingDelayRoutine.IsRunning(); }
    bool ShiftPending() const { return shiftToken.has_value(); }
    /// Length of the last up-shift wait, ms.
    int DelayMs() const { return delayMs; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    enum SourceSlot { Music, Effects, Bike, CamFlash, Ticking, Horn, Scrape, SlotCount };

    static void Observe(std::string_view operation);
    bool SoundOn() const;
    bool MusicOn() const;
    /// The source, or nullptr after one log line per missing source.
    engine::AudioSource* Source(SourceSlot slot);
    void OneShot(SourceSlot slot, const engine::ClipPtr& clip);
    engine::Routine StartTickingAfterDelay(float delay);
    static engine::Task WaitForShift(engine::Ref<SoundManager> self,
                                     engine::CancellationToken token, int milliseconds);
    void ShiftWaitEnded();
    /// The bike source's pitch for what it plays now: the loop's at the last rpm, else 1.
    void ApplyEnginePitch();

    int carsTurning = 0;
    engine::RoutineHandle tickingDelayRoutine;
    std::optional<engine::CancellationSource> shiftToken;
    int delayMs = 0;
    float bikeRpm = 0;           // last engine speed heard from the rider; 0 until then
    unsigned warnedMissing = 0;  // one bit per SourceSlot
};

}  // namespace game
