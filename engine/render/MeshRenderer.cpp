/*
 * Looks up the MeshFilter on the same object at each call, so a swapped mesh is picked up without
 * notification. A missing filter or mesh yields no draw and no bounds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::CollectDraws(DrawList& list) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->GetMesh() || filter->GetMesh()->VertexCount() == 0) return;
    list.Add(*filter->GetMesh(), DrawMaterial(), GetTransform().LocalToWorldMatrix(), SortingOrder());
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->GetMesh()) return false;
    const Bounds& local = filter->GetMesh()->GetBounds();
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // The box of a transformed box: centre moves, half-size grows by the absolute rotation-scale.
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    // Absolute values keep the half-sizes from cancelling. Half-size (2, 1, 1) turned 90 degrees
    // about Z becomes (1, 2, 1).
    out.extents = a * local.extents;
    return true;
}

}  // namespace engine
