// A camera-facing line through a list of points, with a width from start to end and a colour gradient along it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Ribbon.h"

namespace engine {

class Mesh;

class LineRenderer final : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Keeps the existing points; new ones start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (get answers the origin).
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& position);
    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return _positions; }

    // World points by default; otherwise the points are in the object's space.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { _widthMultiplier = multiplier; }

    const Gradient& ColorGradient() const { return _gradient; }
    void SetColorGradient(Gradient gradient) { _gradient = std::move(gradient); }
    // A two-key gradient from start to end.
    void SetColors(const glm::vec4& start, const glm::vec4& end) { _gradient = Gradient::Linear(start, end); }

    // The gradient is laid along the line's length: t = 0 at the first point, 1 at the last.
    glm::vec4 ColorAt(float t) const { return _gradient.Evaluate(t); }
    float WidthAt(float t) const;
    // The line's points in world space with their width, colour and length fraction.
    void GetRibbonPoints(std::vector<RibbonPoint>& out) const;

    void CollectDraws(DrawList& list) override;

protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override;

private:
    std::vector<glm::vec3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    float _widthMultiplier = 1.0f;
    Gradient _gradient = Gradient::Constant(glm::vec4(1.0f));
    mutable std::vector<RibbonPoint> _scratch;
};

}  // namespace engine
