/*
 * Runs the garage around one index, currentSelectedBikeIndex, which picks the bike's model, its
 * button in the row and the record that the price and upgrades come from. Clicks on the row, the
 * left and right buttons and a finished purchase go through OnBikeSelectionButtonClicked, which
 * swaps models, updates the controls, stores an owned bike and starts the scroll. OnStart must
 * build the row before measuring it and before making the first selection. Leaving and scrolling
 * are routines that go on after a wait.
 */
#include "game/ui/BikeSelectionManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/BikeSelectionButton.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/ModeSelectionManager.h"
#include "game/ui/UpgradePanelManager.h"

namespace game {
namespace {

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener) {
    if (button) button->AddListener(std::move(listener));
}

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetObject().SetActive(shown);
}

void ShowToast(std::string_view text) {
    engine::Toast::Show(text);
    GameEvents::Raise("toast", {{"text", text}});
}

}  // namespace

// ---- start ----

void BikeSelectionManager::OnStart() {
    CheckBikeIndices();
    currentSelectedBikeIndex =
        KnownIndex(PrefsManager::selectedBike(), "stored selectedPlayerBike");
    InitButtons();
    AddListeners();
    ShowModel(currentSelectedBikeIndex, true);
    // Measures the row after InitButtons has widened it; the scroll started by the selection below
    // uses these widths.
    GetScrollRefs();
    // The first selection takes the same path as a click, so it also plays the tap sound and
    // raises bike_selected.
    OnBikeSelectionButtonClicked(currentSelectedBikeIndex);
}

// The buttons, the unlock keys and the gameplay scene's templates all go by position; a record
// that says otherwise would buy or ride another bike than the one shown.
void BikeSelectionManager::CheckBikeIndices() const {
    for (int i = 0; i < BikeCount(); ++i) {
        const PlayerBikeProperties* bike = menuBikes[static_cast<size_t>(i)].Get();
        if (!bike)
            engine::Log::Error("ui", "BikeSelectionManager: menuBikes[{}] is missing.", i);
        else if (bike->playerBike.bikeIndex != i)
            engine::Log::Error("ui",
                               "BikeSelectionManager: menuBikes[{}] (\"{}\") has bikeIndex {}; "
                               "it must equal its position in the list.",
                               i, bike->playerBike.bikeName, bike->playerBike.bikeIndex);
    }
}

int BikeSelectionManager::KnownIndex(int index, std::string_view what) const {
    if (index >= 0 && index < BikeCount()) return index;
    engine::Log::Warning("ui",
                         "The garage was given {} {}, not one of its {} bikes; showing bike 0.",
                         what, index, BikeCount());
    // Bike 0 is also the answer for an empty list, so callers still have to check that there is a
    // model.
    return 0;
}

void BikeSelectionManager::InitButtons() {
    if (!bikeSelectionButtonPrefab || !selectionButtonsParent) {
        engine::Log::Error("ui",
                           "BikeSelectionManager has no button template or parent; the "
                           "garage shows no row of bikes.");
        return;
    }
    for (int i = 0; i < BikeCount(); ++i) {
        const PlayerBikeProperties* model = menuBikes[static_cast<size_t>(i)].Get();
        if (!model) continue;
        const PlayerBike& r = model->playerBike;
        engine::SceneObject& made =
            GetWorld().Instantiate(bikeSelectionButtonPrefab, selectionButtonsParent.Get());
        made.SetName(bikeSelectionButtonPrefab.name + std::to_string(i));
        PlaceInRow(made, i);
        auto* button = made.GetComponent<BikeSelectionButton>();
        if (!button) {
            engine::Log::Error("ui", "The garage's button template has no BikeSelectionButton.");
            return;
        }
        if (button->bikeName) button->bikeName->SetText(r.bikeName);
        if (button->renderImage) button->renderImage->SetSprite(r.menuSelectionSprite);
        button->bikeIndex = i;
        button->bike = engine::Ref<engine::SceneObject>(model->GetObject());
        bikeSelectionButtonsList.emplace_back(*button);
        button->ShowState(false, PrefsManager::GetIfBikeIsUnlocked(i));
        // i is captured by value, so each button passes its own index after the loop has moved on.
        if (button->button)
            button->button->AddListener([this, i] { OnBikeSelectionButtonClicked(i); });
    }
    const int selected = currentSelectedBikeIndex;
    if (selected < static_cast<int>(bikeSelectionButtonsList.size())) {
        if (BikeSelectionButton* b =
                bikeSelectionButtonsList[static_cast<size_t>(selected)].Get()) {
            b->ShowOutline(true);
            b->ShowState(true, true);
        }
    }
}

// With spacing 200 and padding 20, position 0 is centred at x 120 and position 2 at 520; five
// bikes make the row 1040 wide. The half step puts the button in the middle of its slot. The width
// does not depend on the position, so repeated calls set the same value.
void BikeSelectionManager::PlaceInRow(engine::SceneObject& button, int position) const {
    if (buttonSpacing <= 0) return;
    if (auto* rect = button.GetComponent<engine::RectTransform>())
        rect->anchoredPosition.x =
            rowPadding + buttonSpacing * (static_cast<float>(position) + 0.5f);
    if (auto* row = selectionButtonsParent->GetComponent<engine::RectTransform>())
        row->sizeDelta.x = 2 * rowPadding + buttonSpacing * static_cast<float>(BikeCount());
}

void BikeSelectionManager::AddListeners() {
    Listen(startBttn, [this] { OnStartClicked(); });
    Listen(purchaseBikeBttn, [this] { OnPurchaseBikeClicked(); });
    Listen(leftButton, [this] { OnLeftButtonClicked(); });
    Listen(rightButton, [this] { OnRightButtonClicked(); });
}

// Without a viewport of its own, the scroll view's rectangle serves as the view. The widths are
// copied, not followed, so a row resized later needs another call before its scroll target is
// right.
void BikeSelectionManager::GetScrollRefs() {
    engine::ScrollView* scroll = selectionButtonsScrollRect.Get();
    if (!scroll) return;
    content = scroll->content;
    viewport = scroll->viewport ? scroll->viewport
                                : engine::Ref<engine::RectTransform>(
                                      scroll->GetObject().GetComponent<engine::RectTransform>());
    contentWidth = content ? content->Size().x : 0;
    viewportWidth = viewport ? viewport->Size().x : 0;
}

// ---- selection ----

void BikeSelectionManager::ShowModel(int index, bool shown) const {
    if (index < 0 || index >= BikeCount()) return;
    if (PlayerBikeProperties* bike = menuBikes[static_cast<size_t>(index)].Get())
        bike->GetObject().SetActive(shown);
}

void BikeSelectionManager::Deselect(int index) const {
    ShowModel(index, false);
    if (index < 0 || index >= static_cast<int>(bikeSelectionButtonsList.size())) return;
    if (BikeSelectionButton* b = bikeSelectionButtonsList[static_cast<size_t>(index)].Get()) {
        // The unlock state is read again because the bike may have been bought while it was on
        // show.
        b->ShowState(false, PrefsManager::GetIfBikeIsUnlocked(index));
        b->ShowOutline(false);
    }
}

// Start and purchase are opposites, and the upgrade button goes with start: a locked bike can be
// neither ridden nor upgraded from here.
void BikeSelectionManager::ShowOwnedControls(bool owned) const {
    Show(startBttn, owned);
    Show(purchaseBikeBttn, !owned);
    if (UpgradePanelManager* upgrades = upgradePanelManager.Get())
        Show(upgrades->upgradeButton, owned);
}

void BikeSelectionManager::OnBikeSelectionButtonClicked(int index) {
    MainMenuManager::TapSound();
    // Uses the old index, so it must come before the index is replaced. Choosing the bike already
    // on show hides it and shows it again within the same call.
    Deselect(currentSelectedBikeIndex);
    index = KnownIndex(index, "bike index");
    currentSelectedBikeIndex = index;
    ShowModel(index, true);
    const PlayerBikeProperties* model =
        menuBikes.empty() ? nullptr : menuBikes[static_cast<size_t>(index)].Get();
    // The row can be shorter than the list of bikes, or empty when InitButtons had no template;
    // the selection then goes on without a button.
    BikeSelectionButton* button = static_cast<size_t>(index) < bikeSelectionButtonsList.size()
                                      ? bikeSelectionButtonsList[static_cast<size_t>(index)].Get()
                                      : nullptr;
    const bool unlocked = PrefsManager::GetIfBikeIsUnlocked(index);
    if (button) button->ShowState(true, unlocked);
    ShowOwnedControls(unlocked);
    // Called with an argument selectedBike stores the index, without one it reads it. A locked
    // bike leaves the stored value alone and shows its price instead.
    if (unlocked)
        PrefsManager::selectedBike(index);
    else if (bikePriceText && model)
        bikePriceText->SetText(std::to_string(model->playerBike.baseCost));
    if (button) button->ShowOutline(true);
    if (model && upgradePanelManager) upgradePanelManager->ShowBike(model->playerBike);
    GameEvents::Raise("bike_selected", {{"index", index}, {"unlocked", unlocked ? 1 : 0}});
    ScrollToCurrentButton(index);
}

void BikeSelectionManager::OnLeftButtonClicked() {
    if (currentSelectedBikeIndex > 0) OnBikeSelectionButtonClicked(currentSelectedBikeIndex - 1);
}

void BikeSelectionManager::OnRightButtonClicked() {
    if (currentSelectedBikeIndex < BikeCount() - 1)
        OnBikeSelectionButtonClicked(currentSelectedBikeIndex + 1);
}

// ---- purchase ----

void BikeSelectionManager::NotEnoughCoins(int price) const {
    ShowToast(UpgradePanelManager::notEnoughCoins);
    GameEvents::Raise("not_enough_coins",
                      {{"what", "bike"}, {"price", price}, {"coins", PrefsManager::numOfCoins()}});
}

// Takes the price from the bike on show, checks the coins, pays, unlocks and then selects the bike
// again so the screen catches up. It relies on ShowOwnedControls hiding the purchase button for an
// owned bike; otherwise a second press would pay again.
void BikeSelectionManager::OnPurchaseBikeClicked() {
    MainMenuManager::TapSound();
    const int index = currentSelectedBikeIndex;
    const PlayerBikeProperties* model =
        index < BikeCount() ? menuBikes[static_cast<size_t>(index)].Get() : nullptr;
    if (!model) return;
    const int price = model->playerBike.baseCost;
    // An exact amount is enough: 500 coins buy a bike that costs 500 and leave 0.
    if (PrefsManager::numOfCoins() < price) {
        NotEnoughCoins(price);
        return;
    }
    // the coins reach storage before the bike they paid for
    PrefsManager::AddNumOfCoins(-price);
    PrefsManager::UnlockBike(index);
    PrefsManager::selectedBike(index);
    GameEvents::Raise("bike_bought",
                      {{"index", index}, {"price", price}, {"coins", PrefsManager::numOfCoins()}});
    ShowOwnedControls(true);
    ShowToast(boughtText);
    if (MainMenuManager* menu = MainMenuManager::Instance()) menu->UpdateTopBarTexts();
    // Selecting the same bike again turns its locked background into the selected one and hands
    // the bike to the upgrade panel.
    OnBikeSelectionButtonClicked(index);
}

// ---- opening and leaving ----

void BikeSelectionManager::OpenBikeSelection() {
    if (bikeSelectionCanvas) bikeSelectionCanvas->SetActive(true);
    if (animationComponent) animationComponent->Play(bikeSelectionShowAnimName);
    if (MainMenuManager* menu = MainMenuManager::Instance(); menu && menu->backButton) {
        // The back button belongs to the main menu, so listeners set before are removed first;
        // otherwise one press would run them as well.
        menu->backButton->RemoveAllListeners();
        // A checked reference instead of this, because the menu's button may outlive the garage.
        const engine::Ref<BikeSelectionManager> self(this);
        menu->backButton->AddListener([self] {
            if (self) self->OnBackClicked();
        });
    }
    const int shown = currentSelectedBikeIndex;
    if (shown < BikeCount() && upgradePanelManager)
        if (const PlayerBikeProperties* model = menuBikes[static_cast<size_t>(shown)].Get())
            upgradePanelManager->ShowBike(model->playerBike);
    ScrollToCurrentButton(KnownIndex(PrefsManager::selectedBike(), "stored selectedPlayerBike"));
    AnalyticsManager::SendDesignEvent("Bike_Selection_Opened");
    MainMenuManager::RaisePanel("garage");
    GameEvents::Raise(
        "garage_opened",
        {{"from", *GameConstants::isComingToBikeSelectionFromModeSelection ? "mode_selection"
                                                                           : "main_menu"}});
}

void BikeSelectionManager::OnBackClicked() {
    MainMenuManager::TapSound();
    StartRoutine(LeaveRoutine(false));
}

void BikeSelectionManager::OnStartClicked() {
    const int played = PrefsManager::numOfTimesUserHasPlayed();
    // Until firstPoliceRuns runs have been played, start skips the mode selection and goes to
    // loading with police pursuit stored as the mode; a count equal to the limit already opens the
    // mode selection.
    if (played >= MainMenuManager::firstPoliceRuns) {
        MainMenuManager::TapSound();
        StartRoutine(LeaveRoutine(true));
        return;
    }
    PrefsManager::currentMode(static_cast<int>(ModeEnum::policePursuit));
    MainMenuManager::TapSound();
    GameEvents::Raise("menu_start",
                      {{"mode", static_cast<int>(ModeEnum::policePursuit)}, {"from", "garage"}});
    GameEvents::Raise("garage_closed", {{"to", "loading"}});
    if (MainMenuManager* menu = MainMenuManager::Instance(); menu && menu->loadingPanel)
        menu->loadingPanel->SetActive(true);
    AnalyticsManager::SendDesignEvent(fmt::format("Initially_PoliceMode_Started_Num_{}", played));
}

// Back returns where the garage was opened from; start (after the first runs) always goes on to
// the mode selection, whose back then returns here.
engine::Routine BikeSelectionManager::LeaveRoutine(bool toRun) {
    if (animationComponent) animationComponent->Play(bikeSelectionHideAnimName);
    // Real time keeps the delay the same when game time is slowed or stopped; the canvas stays
    // active meanwhile so the hide animation can be seen.
    co_await engine::WaitRealSeconds{MainMenuManager::panelSwitchDelay};
    if (bikeSelectionCanvas) bikeSelectionCanvas->SetActive(false);
    MainMenuManager* menu = MainMenuManager::Instance();
    const bool toModes = toRun || *GameConstants::isComingToBikeSelectionFromModeSelection;
    GameEvents::Raise("garage_closed", {{"to", toModes ? "mode_selection" : "main_menu"}});
    if (!menu) co_return;
    if (!toModes)
        menu->ShowMainMenu();
    else if (menu->modeSelectionManager)
        menu->modeSelectionManager->OpenModeSelection();
    if (toRun) GameConstants::isComingToModeSelectionFromBikeSelection = true;
}

// ---- the row's scroll ----

void BikeSelectionManager::ScrollToCurrentButton(int index) {
    // Two routines would write the same elapsed and t members and pull the row to different
    // buttons, so the earlier one is stopped first.
    if (IeScrollToCurrentCoroutine) StopRoutine(IeScrollToCurrentCoroutine);
    IeScrollToCurrentCoroutine = StartRoutine(IeScrollToCurrent(index));
}

engine::Routine BikeSelectionManager::IeScrollToCurrent(int buttonIndex) {
    co_await engine::WaitSeconds{scrollDelay};
    engine::ScrollView* scroll = selectionButtonsScrollRect.Get();
    if (!scroll || !content || buttonIndex < 0 ||
        static_cast<size_t>(buttonIndex) >= content->GetObject().ChildCount())
        co_return;
    duration = scrollDuration;
    elapsed = 0;
    engine::SceneObject* child = content->GetObject().Child(static_cast<size_t>(buttonIndex));
    targetButton = engine::Ref<engine::RectTransform>(child->GetComponent<engine::RectTransform>());
    if (!targetButton) co_return;
    // the button's centre from the row's left edge, in the row's own units
    const engine::UiRect row = content->WorldRect();
    // World distance is divided by the row's scale: 600 world units at scale 2 are 300 in the row,
    // the unit the cached widths use.
    const float scale = content->WorldMapping().scale.x;
    targetPosX = std::abs((targetButton->WorldPosition().x - row.min.x) / scale);
    const float range = contentWidth - viewportWidth;
    // Centring a button at 520 in a view 600 wide asks for 220; with a row of 1040 the range is
    // 440 and the normalized target 0.5. A button at 120 would ask for -180 and is held at 0.
    desiredContentX = std::clamp(targetPosX - viewportWidth * 0.5f, 0.0f, std::max(range, 0.0f));
    // a row no wider than its view has nowhere to go: it stays at its start
    targetNormalized = range > 0 ? desiredContentX / range : 0.0f;
    // Starting from the present position keeps the row from jumping when an earlier scroll was cut
    // short.
    startNormalized = scroll->HorizontalNormalizedPosition();
    while (elapsed < duration) {
        t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        scroll->SetHorizontalNormalizedPosition(startNormalized +
                                                (targetNormalized - startNormalized) * t);
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
        // The scroll view may be destroyed while the routine waits for the next frame, so the
        // pointer is fetched again each time.
        scroll = selectionButtonsScrollRect.Get();
        if (!scroll) co_return;
    }
    // The loop ends before it writes t = 1, so this last step sets the exact target.
    scroll->SetHorizontalNormalizedPosition(targetNormalized);
}

}  // namespace game
