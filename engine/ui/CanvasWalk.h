// One top-down pass over every enabled canvas: the graphics in draw order with their screen frames, the
// canvas groups' combined state and the clipping of rect masks. Drawing and pointer hits both use it.
#pragma once

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;

struct CanvasItem {
    Graphic* graphic = nullptr;
    Canvas* rootCanvas = nullptr;
    RectTransform::Frame frame;
    GroupState group;
    bool clipped = false;
    UiRect clip;  // screen pixels, when clipped
};

// Root canvases in drawing order (sorting order, then creation order).
void CollectRootCanvases(std::vector<Canvas*>& out);
// Appends the items of one root canvas in drawing order; layout groups on the way lay out their children first.
void WalkCanvas(Canvas& root, std::vector<CanvasItem>& out);
// All root canvases, in drawing order; `roots` is the caller's scratch for the root list.
void WalkAllCanvases(std::vector<CanvasItem>& out, std::vector<Canvas*>& roots);

}  // namespace engine
