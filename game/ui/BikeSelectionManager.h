#pragma once
// The garage: a row of bike buttons in a horizontal scroll view, the bike on show as a model in
// the menu scene, left and right to step along the row, purchase for a locked bike, start and
// back. Only an owned bike is ever stored as the selected one, so looking at a locked bike keeps
// the last owned one for the next run. The row scrolls linearly to the chosen button, centring it
// as far as the row allows.
//
// Events: `garage_opened` (from main_menu or mode_selection), `garage_closed` (to main_menu,
// mode_selection or loading), `bike_selected` (index, unlocked), `bike_bought` (index, price,
// coins after) and `not_enough_coins` (what bike, price, coins).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class AnimationPlayer;
class Button;
class RectTransform;
class SceneObject;
class ScrollView;
class Text;
}  // namespace engine

namespace game {

class BikeSelectionButton;
class PlayerBikeProperties;
class UpgradePanelManager;

class BikeSelectionManager : public engine::Component {
  public:
    static constexpr float scrollDelay = 0.25f;    ///< s of game time before the row moves
    static constexpr float scrollDuration = 0.5f;  ///< s the row takes to reach the button
    static constexpr const char* boughtText = "Bike Purchased Successfully!.";

    // ---- authored ----
    engine::Ref<engine::SceneObject> bikeSelectionCanvas;
    engine::Ref<UpgradePanelManager> upgradePanelManager;
    engine::Ref<engine::ScrollView> selectionButtonsScrollRect;
    engine::Ref<engine::AnimationPlayer> animationComponent;
    std::string bikeSelectionShowAnimName = "BikeSelectionCanvasShowAnim";
    std::string bikeSelectionHideAnimName = "BikeSelectionCanvasHideAnim";
    /// The bike models of the menu scene, in button order; entry i carries bike index i.
    std::vector<engine::Ref<PlayerBikeProperties>> menuBikes;
    engine::Template bikeSelectionButtonPrefab;
    engine::Ref<engine::SceneObject> selectionButtonsParent;
    engine::Ref<engine::Button> startBttn;
    engine::Ref<engine::Button> purchaseBikeBttn;
    engine::Ref<engine::Text> bikePriceText;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    /// Canvas units from one button's centre to the next along the row, and the row's margin at
    /// either end; the row is made as wide as its buttons. 0 leaves the template's placement.
    float buttonSpacing = 0;
    float rowPadding = 0;

    // ---- running state ----
    int currentSelectedBikeIndex = 0;
    std::vector<engine::Ref<BikeSelectionButton>> bikeSelectionButtonsList;
    engine::RoutineHandle IeScrollToCurrentCoroutine;
    float duration = scrollDuration, elapsed = 0;
    engine::Ref<engine::RectTransform> content, viewport, targetButton;
    float contentWidth = 0, viewportWidth = 0;
    float targetPosX = 0, desiredContentX = 0, targetNormalized = 0, startNormalized = 0, t = 0;

    void OpenBikeSelection();
    void OnBikeSelectionButtonClicked(int index);
    void OnLeftButtonClicked();
    void OnRightButtonClicked();
    void OnPurchaseBikeClicked();
    void OnStartClicked();
    void OnBackClicked();
    void ScrollToCurrentButton(int index);
    void GetScrollRefs();
    void InitButtons();
    void AddListeners();

    int BikeCount() const { return static_cast<int>(menuBikes.size()); }

    void OnStart() override;

  private:
    /// `index` when it names a bike, else bike 0 (with a log line naming `what`).
    int KnownIndex(int index, std::string_view what) const;
    void CheckBikeIndices() const;
    void PlaceInRow(engine::SceneObject& button, int position) const;
    void ShowModel(int index, bool shown) const;
    void ShowOwnedControls(bool owned) const;
    void Deselect(int index) const;
    void NotEnoughCoins(int price) const;
    engine::Routine IeScrollToCurrent(int buttonIndex);
    engine::Routine LeaveRoutine(bool toRun);
};

}  // namespace game
