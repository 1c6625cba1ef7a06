/*
 * Draws the aiming line through whichever renderer the last Show picked. Both Show overloads
 * choose and colour that renderer, then start a routine that lays out a line of fixed length and
 * keeps _updatePoints false while it animates. After the wait the flag turns true, and each
 * UpdateAimingLine call fits the line to what a sphere cast finds below. Colour scrolling does not
 * wait for the flag; it runs whenever the gradient offset has changed since it was last applied.
 */
#include "game/shooter/AimingLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Gradient.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "game/base/Layers.h"
#include "game/base/Tags.h"

namespace Tierfall {

void AimingLine::SetLineRenderers(engine::LineRenderer* lineRenderer, engine::LineRenderer* boostersLineRenderer) {
    _lineRenderer = lineRenderer;
    _boostersLineRenderer = boostersLineRenderer;
    if (!_currentLineRenderer) _currentLineRenderer = lineRenderer;
}

engine::LineRenderer* AimingLine::CurrentLineRenderer() const { return _currentLineRenderer.Get(); }

// Zero is the floor so that SetPositions has at least two points and divides by at least 1.
void AimingLine::SetVertexDensity(int vertexDensity) { _vertexDensity = std::max(vertexDensity, 0); }

void AimingLine::Awake() { _lastColorGradientOffset = _colorGradientOffset; }

void AimingLine::UpdateAimingLine() {
    // A hidden line has nothing to follow.
    if (!GetGameObject().ActiveInHierarchy()) return;
    if (_updatePoints) UpdatePositions();
    UpdateColorGradientKeys();
}

void AimingLine::Show(const engine::Gradient& colorGradient) {
    if (engine::LineRenderer* normal = _lineRenderer.Get()) normal->SetEnabled(false);
    engine::LineRenderer* booster = _boostersLineRenderer.Get();
    if (booster) {
        booster->SetEnabled(true);
        booster->SetColorGradient(colorGradient);
    }
    // Null when there is no booster renderer; the position and colour updates then do nothing
    // instead of working on the hidden normal line.
    _currentLineRenderer = booster;
    StartShowRoutine();
}

void AimingLine::Show(const glm::vec4& lineColor) {
    if (engine::LineRenderer* booster = _boostersLineRenderer.Get()) booster->SetEnabled(false);
    engine::LineRenderer* normal = _lineRenderer.Get();
    if (normal) {
        normal->SetEnabled(true);
        const engine::Gradient& old = normal->ColorGradient();
        std::vector<engine::GradientColorKey> colorKeys = old.ColorKeys();
        // Key times stay as they are, and the alpha of lineColor is dropped, since transparency
        // comes from the alpha keys.
        for (engine::GradientColorKey& key : colorKeys) key.color = glm::vec3(lineColor);
        engine::Gradient tinted = old;
        tinted.SetKeys(std::move(colorKeys), old.AlphaKeys());
        normal->SetColorGradient(std::move(tinted));
    }
    _currentLineRenderer = normal;
    StartShowRoutine();
}

void AimingLine::Hide() {
    // Switching the object off also ends a running show routine.
    GetGameObject().SetActive(false);
}

void AimingLine::StartShowRoutine() {
    GetGameObject().SetActive(true);
    // A second Show restarts the appear animation instead of running two of them.
    _showRoutine.Stop();
    engine::LineRenderer* current = _currentLineRenderer.Get();
    engine::Animator* animator = current ? current->GetComponent<engine::Animator>() : nullptr;
    _showRoutine = StartCoroutine(ShowRoutine(animator));
}

engine::Routine AimingLine::ShowRoutine(engine::ObjRef<engine::Animator> animator) {
    _updatePoints = false;
    const engine::Transform& self = GetTransform();
    // The end is worked out in world space and then converted, so the line hangs straight down
    // even if this object is turned or scaled: from y = 5 it reaches y = -6.
    SetPositions(glm::vec3(0.0f), self.InverseTransformPoint(self.Position() - glm::vec3(0.0f, kOffsetPosition, 0.0f)));
    if (engine::Animator* a = animator.Get()) a->SetTrigger(ANIM_TRIGGER_ACTIVATE);
    co_await engine::WaitForSeconds{kShowTime};
    _updatePoints = true;
}

void AimingLine::UpdatePositions() {
    const engine::Transform& self = GetTransform();
    const glm::vec3 origin = self.Position();
    const uint32_t mask = (1u << Layers::PIECE_INT) | (1u << Layers::BORDER_INT);
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(origin, kCastRadius, glm::vec3(0.0f, -1.0f, 0.0f), hit, kCastDistance, mask))
        return;
    const engine::GameObject& other = hit.collider->GetGameObject();
    if (!other.CompareTag(Tags::PIECE) && !other.CompareTag(Tags::BORDER)) return;
    // Only the height comes from the hit. The sphere may touch off centre, so with the origin at
    // (1, 8, 0) and a contact at (1.1, 3, 0) the line ends at (1, 3, 0) and stays vertical.
    const glm::vec3 below(origin.x, hit.point.y, origin.z);
    SetPositions(glm::vec3(0.0f), self.InverseTransformPoint(below));
}

void AimingLine::SetPositions(const glm::vec3& start, const glm::vec3& end) {
    engine::LineRenderer* line = _currentLineRenderer.Get();
    if (!line) return;
    // The points are given in this object's space; the renderer may draw in world space or sit on a child.
    const engine::Transform& self = GetTransform();
    const engine::Transform& drawn = line->GetTransform();
    auto place = [&](const glm::vec3& local) {
        const glm::vec3 world = self.TransformPoint(local);
        return line->UseWorldSpace() ? world : drawn.InverseTransformPoint(world);
    };
    // Written in place: the point array keeps its size from frame to frame.
    const int count = _vertexDensity + 2;
    if (line->PositionCount() != count) line->SetPositionCount(count);
    for (int i = 0; i < count; ++i) {
        // The default density of 10 gives 12 points with t = i / 11, so i = 0 falls on start and i
        // = 11 on end.
        const float t = static_cast<float>(i) / static_cast<float>(_vertexDensity + 1);
        line->SetPosition(i, place(glm::mix(start, end, t)));
    }
}

void AimingLine::UpdateColorGradientKeys() {
    if (_colorGradientOffset == _lastColorGradientOffset) return;
    engine::LineRenderer* line = _currentLineRenderer.Get();
    if (!line) return;
    const engine::Gradient& old = line->ColorGradient();
    std::vector<engine::GradientColorKey> colorKeys = old.ColorKeys();
    // The keys already hold the earlier shifts, so only the change since then is added. Going from
    // 0.2 to 0.5 moves a key at 0.9 to 1.2, wrapped to 0.2; going back moves a key at 0.1 to -0.2,
    // wrapped to 0.8.
    const float shift = _colorGradientOffset - _lastColorGradientOffset;
    for (engine::GradientColorKey& key : colorKeys) {
        float time = std::fmod(key.time + shift, 1.0f);
        if (time < 0.0f) time += 1.0f;
        key.time = time;
    }
    engine::Gradient scrolled = old;
    scrolled.SetKeys(std::move(colorKeys), old.AlphaKeys());
    line->SetColorGradient(std::move(scrolled));
    _lastColorGradientOffset = _colorGradientOffset;
}

}  // namespace Tierfall
