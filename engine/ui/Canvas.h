// The root of a tree of widgets: where it is drawn (over the whole screen after every camera, or in the plane of
// a camera so that 3D objects can stand in front of it) and the scale factor that fits a reference layout to the
// window. A canvas under another canvas only groups drawing: it can be switched off with its whole subtree.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/ObjRef.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How the reference resolution is fitted: blend the width and height ratios (in log space) by
// MatchWidthOrHeight, take the smaller ratio (Expand: the whole layout stays visible) or the larger (Shrink).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Renderer {
public:
    void Awake() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    // The camera of a camera-space canvas; without one it draws like an overlay.
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    // Distance in front of the camera of a camera-space canvas's plane.
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }
    // Root canvases draw in increasing order (ties in creation order) and the last drawn takes the pointer.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    ScreenMatchMode MatchMode() const { return _matchMode; }
    void SetMatchMode(ScreenMatchMode mode) { _matchMode = mode; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    // The factor of ConstantPixelSize.
    void SetConstantScaleFactor(float factor) { _constantScale = factor; }

    // Screen pixels per layout unit, for the area this canvas covers now.
    float ScaleFactor() const;
    static float ComputeScaleFactor(glm::vec2 pixels, glm::vec2 reference, ScreenMatchMode mode, float match);

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    // The pixels the root canvas covers: the screen, or its camera's rectangle.
    UiRect PixelRect() const;
    static UiRect ScreenPixelRect();
    // The layout frame of a root canvas: its area in units of ScaleFactor() pixels, pivot in the middle.
    RectTransform::Frame RootFrame() const;

    void CollectDraws(DrawList& list) override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    ObjRef<Camera> _worldCamera;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode _matchMode = ScreenMatchMode::Expand;
    float _match = 0.5f;
    float _constantScale = 1.0f;
};

}  // namespace engine
