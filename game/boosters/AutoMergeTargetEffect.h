// The mark on a ball chosen by the auto-merge booster: a glowing shell of the ball's own mesh in the ray's colour.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace Tierfall {

class AutoMergeTargetEffect final : public engine::Component {
public:
    // Set in the template; a shell is made under the effect when none is set.
    std::vector<engine::ObjRef<engine::MeshRenderer>> _effects;

    // Back to the ball's centre at its size; every renderer takes the ball's mesh and the colour (rayDirection
    // is not used).
    void Init(const std::shared_ptr<engine::Mesh>& mesh, const glm::vec4& color, const glm::vec3& rayDirection = {});

private:
    void MakeShell();
    std::shared_ptr<engine::Material> _material;
};

}  // namespace Tierfall
