/*
 * RaycastAll collects the outermost enabled canvases in drawing order and walks each object tree
 * from parent to child, adding the graphics that contain the point. The walk hands the rectangle,
 * mapping, clip area and blocking flag down the tree, so each object is tested with what its
 * ancestors set. The finished list is reversed to put the topmost graphic first, which RaycastTop
 * and IsPointerOverUi rely on.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// An inactive object ends its whole branch, while a disabled canvas does not: the search goes on
// among its children.
void FindCanvases(SceneObject& object, std::vector<Canvas*>& out) {
    if (!object.ActiveSelf()) return;
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        out.push_back(canvas);
        return;  // a canvas inside a canvas is drawn as part of the outer one
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) FindCanvases(*object.Child(i), out);
}

struct Walk {
    glm::vec2 point;
    Canvas* canvas;
    std::vector<UiHit>& out;

    // The clip and the flag are passed by value, so a mask or group affects its own object and
    // everything below it, but not its siblings.
    void Visit(SceneObject& object, const UiRect& parentRect, const UiMapping& parentMapping,
               UiRect clip, bool blocks) {
        if (!object.ActiveSelf()) return;
        UiRect rect = parentRect;
        UiMapping mapping = parentMapping;
        // The canvas object sets the frame for the walk, with an identity mapping. An object
        // without a RectTransform passes its parent's frame on unchanged.
        if (&object == &canvas->GetObject()) {
            rect = canvas->Rect();
            mapping = UiMapping{};
        } else if (auto* rt = object.GetComponent<RectTransform>()) {
            rt->ComputeFromParent(parentRect, parentMapping, rect, mapping);
        }
        const UiRect world = mapping.Apply(rect);
        if (auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled())
            clip = clip.Intersect(world);
        // Nothing below sets the flag back to true, so a nested group cannot undo an outer one.
        if (auto* group = object.GetComponent<CanvasGroup>();
            group && group->Enabled() && !group->blocksRaycasts)
            blocks = false;
        // The object's own graphics are added before its children's, so the reversal puts the
        // children on top. The children are visited even when the point misses this rectangle,
        // since they may reach outside it.
        if (blocks && world.Contains(point) && clip.Contains(point))
            for (size_t i = 0; i < object.ComponentCount(); ++i)
                if (auto* g = dynamic_cast<Graphic*>(object.ComponentAt(i));
                    g && g->Enabled() && g->raycastTarget)
                    out.push_back({g, canvas, point});
        for (size_t i = 0; i < object.ChildCount(); ++i)
            Visit(*object.Child(i), rect, mapping, clip, blocks);
    }
};

}  // namespace

// Canvases with equal sort orders keep their tree order, so the later one counts as drawn on top.
void UiRaycaster::CanvasesInOrder(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (size_t i = 0; i < world.RootCount(); ++i) FindCanvases(*world.RootAt(i), out);
    // Insertion sort: stable, and unlike std::stable_sort it never asks for a buffer (this runs
    // every frame, and there are only a few canvases).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortOrder > out[j]->sortOrder; --j)
            std::swap(out[j - 1], out[j]);
}

void UiRaycaster::RaycastAll(const World& world, glm::vec2 screenPixels,
                             std::vector<UiHit>& results) {
    results.clear();
    thread_local std::vector<Canvas*> canvases;
    CanvasesInOrder(world, canvases);
    for (Canvas* canvas : canvases) {
        if (!canvas->GetObject().ActiveInHierarchy()) continue;
        Walk walk{canvas->ScreenToCanvas(screenPixels), canvas, results};
        // The canvas rectangle is also the first clip area, so parts of a graphic outside the
        // canvas cannot be hit. The starting flag comes from BlocksRaycastsAt, as the walk does
        // not visit the objects above the canvas.
        const UiRect all = canvas->Rect();
        walk.Visit(canvas->GetObject(), all, UiMapping{}, all,
                   CanvasGroup::BlocksRaycastsAt(canvas->GetObject()));
    }
    std::reverse(results.begin(), results.end());  // drawn last is hit first
}

UiHit UiRaycaster::RaycastTop(const World& world, glm::vec2 screenPixels) {
    thread_local std::vector<UiHit> hits;
    RaycastAll(world, screenPixels, hits);
    return hits.empty() ? UiHit{} : hits.front();
}

bool UiRaycaster::IsPointerOverUi(const World& world, glm::vec2 screenPixels) {
    return RaycastTop(world, screenPixels).graphic != nullptr;
}

}  // namespace engine
