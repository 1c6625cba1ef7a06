/*
 * Fills a pool with inactive copies of one template. The constructor passes a factory to the base
 * class, which calls it for the initial items and again when GetItem finds every copy out.
 */
#include "game/frame/SceneObjectPool.h"

#include "engine/core/Transform.h"

namespace Ostrel {

namespace {
// The factory carries its own handles: the base class warms the pool before our members exist.
std::function<engine::ObjRef<engine::GameObject>()> CopyFactory(engine::GameObject* templateObject,
                                                                 engine::Transform* parent) {
    return [templ = engine::ObjRef<engine::GameObject>(templateObject),
            parentRef = engine::ObjRef<engine::Transform>(parent)]() -> engine::ObjRef<engine::GameObject> {
        engine::GameObject* source = templ.Get();
        // With the template gone the item is an empty handle, which SpawnPlaced reports as an
        // error and returns as null.
        if (!source) return {};
        engine::Transform* under = parentRef.Get();
        engine::GameObject* copy = engine::Instantiate(*source, under);
        copy->GetTransform().SetParent(under);
        copy->SetActive(false);
        return copy;
    };
}
}  // namespace

SceneObjectPool::SceneObjectPool(engine::GameObject* templateObject, engine::Transform* parent, int initialSize)
    : ObjectPool(CopyFactory(templateObject, parent), initialSize), _template(templateObject), _parent(parent) {}

void SceneObjectPool::ItemReleased(const engine::ObjRef<engine::GameObject>& item) {
    // Spawn may have moved the copy under another parent; this brings it back.
    if (engine::GameObject* copy = item.Get()) copy->GetTransform().SetParent(_parent.Get());
}

}  // namespace Ostrel
