/*
 * Assembles the object tree of a ball template from a skin: a root carrying tag and scale, a
 * visual child with animation and PieceRenderer, and below that the mesh and the number as
 * siblings. Build makes one tier in a strict order: objects, wiring, look, then the caller's hook.
 * BuildAll repeats it for the tiers of the skin. Tier indices count from 0 here, while names and
 * values count from 1.
 */
#include "game/board/render/PieceTemplateFactory.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/Tags.h"
#include "game/board/render/AnimatorWrapper.h"
#include "game/board/render/PieceAnimations.h"
#include "game/board/render/PieceNumbers.h"
#include "game/board/render/PieceRenderer.h"
#include "game/board/render/PieceSkin.h"
#include "game/board/render/RotationHelper.h"

namespace Tierfall {

PieceTemplateParts PieceTemplateFactory::Build(const PieceSkin& skin, int tierIndex, engine::Transform* parent,
                                               const PieceTemplateHook& hook) {
    const int tierCount = static_cast<int>(skin.tiers.size());
    // The inner max keeps the upper limit from falling to -1 for a skin without tiers, which would
    // make the clamp's range invalid. Such a skin gets tier 0 at scale 1.
    const int tier = std::clamp(tierIndex, 0, std::max(tierCount - 1, 0));
    const float scale = tierCount > 0 ? skin.tiers[static_cast<size_t>(tier)].scale : 1.0f;

    engine::GameObject* root = engine::GameObject::Create("Piece " + skin.name + " " + std::to_string(tier + 1));
    // Inactive from the start: no component of a template ever wakes up.
    root->SetActive(false);
    root->SetTag(Tags::PIECE);
    if (parent) root->GetTransform().SetParent(parent, false);
    // The scale sits on the root, so mesh and number grow together.
    root->GetTransform().SetLocalScale(glm::vec3(scale));

    engine::GameObject* visual = engine::GameObject::Create("Renderer");
    visual->GetTransform().SetParent(&root->GetTransform(), false);
    visual->AddComponent<engine::Animator>(PieceAnimations::SharedController());
    visual->AddComponent<AnimatorWrapper>();
    auto* rotationHelper = visual->AddComponent<RotationHelper>();
    auto* renderer = visual->AddComponent<PieceRenderer>();

    engine::GameObject* meshObject = engine::GameObject::Create("Mesh");
    meshObject->GetTransform().SetParent(&visual->GetTransform(), false);
    auto* filter = meshObject->AddComponent<engine::MeshFilter>(skin.mesh);
    auto* meshRenderer = meshObject->AddComponent<engine::MeshRenderer>();

    engine::GameObject* numberObject = engine::GameObject::Create("Number");
    numberObject->GetTransform().SetParent(&visual->GetTransform(), false);
    auto* numbers = numberObject->AddComponent<PieceNumbers>();

    // Must come before SetRenderdata, which skips the material and the number colours when these
    // references are empty.
    renderer->_mesh = filter;
    renderer->_meshRenderer = meshRenderer;
    renderer->_pieceNumbers = numbers;

    // The template starts with the look of its own tier's value; the pieces manager sets the real one per ball.
    const PieceValue ownValue = PieceValue::CreatePieceValueFromGlobalTier(tier + 1);
    // If the skin has no look for this value, the renderer keeps its initial white particle colour
    // and the mesh gets no material here.
    if (const PieceRenderData* look = skin.renderData.GetRenderData(ownValue)) {
        renderer->SetRenderdata(*look);
        const glm::vec4 c = look->ParticlesColor();
        // One colour along the whole line; only the alpha changes, from 0.9 at the start to 0 at
        // the end.
        renderer->_aimingLineGradientColor =
            engine::Gradient({{glm::vec3(c), 0.0f}, {glm::vec3(c), 1.0f}}, {{0.9f, 0.0f}, {0.0f, 1.0f}});
    }

    PieceTemplateParts parts{root, renderer, rotationHelper};
    // Runs last so that the hook sees a finished template; it receives the clamped index, not the
    // one passed in.
    if (hook) hook(parts, tier);
    return parts;
}

std::vector<PieceTemplateParts> PieceTemplateFactory::BuildAll(const PieceSkin& skin, engine::Transform* parent,
                                                               const PieceTemplateHook& hook) {
    std::vector<PieceTemplateParts> all;
    // At least one template is built, even from a skin with an empty tier list.
    const int count = std::max(static_cast<int>(skin.tiers.size()), 1);
    all.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) all.push_back(Build(skin, i, parent, hook));
    return all;
}

}  // namespace Tierfall
