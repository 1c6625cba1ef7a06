// A fading ribbon behind a moving object: points are dropped as the object moves and expire after `Time` seconds.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Ribbon.h"

namespace engine {

class TrailRenderer final : public Renderer {
public:
    // Seconds a point lives (game time).
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    // A new point is dropped once the object is this far from the last one.
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { _widthMultiplier = multiplier; }

    // t = 0 at the object (the newest end), 1 at the oldest end of a full-length trail.
    const Gradient& ColorGradient() const { return _gradient; }
    void SetColorGradient(Gradient gradient) { _gradient = std::move(gradient); }

    // While not emitting no points are added; the existing ones still expire.
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    void Clear() { _points.clear(); }

    // The recorded points, oldest first (the object's current position is not among them).
    int PositionCount() const { return static_cast<int>(_points.size()); }
    glm::vec3 GetPosition(int index) const;
    void AddPosition(const glm::vec3& position);

    // The ribbon's points: the recorded ones, then the object while emitting, with width and colour by age.
    void GetRibbonPoints(std::vector<RibbonPoint>& out) const;

    void LateUpdate() override;
    // A pooled object that comes back elsewhere must not draw a streak from where it was.
    void OnDisable() override { Clear(); }
    void CollectDraws(DrawList& list) override;

protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override;

private:
    struct Point {
        glm::vec3 position;
        double time;
    };
    void Expire(double now);

    float _time = 5.0f;
    float _minVertexDistance = 0.1f;
    float _startWidth = 0.5f;
    float _endWidth = 0.0f;
    float _widthMultiplier = 1.0f;
    bool _emitting = true;
    Gradient _gradient = Gradient::Linear(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    std::vector<Point> _points;
    mutable std::vector<RibbonPoint> _scratch;
};

}  // namespace engine
