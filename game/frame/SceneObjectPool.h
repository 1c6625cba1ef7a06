// A pool of inactive copies of one template object, parked under a parent object.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "game/frame/ObjectPool.h"

namespace Ostrel {

class SceneObjectPool : public ObjectPool<engine::ObjRef<engine::GameObject>> {
public:
    // Instantiates initialSize inactive copies at once.
    SceneObjectPool(engine::GameObject* templateObject, engine::Transform* parent, int initialSize);

    engine::GameObject* Template() const { return _template.Get(); }
    engine::Transform* Parent() const { return _parent.Get(); }

protected:
    void ItemReleased(const engine::ObjRef<engine::GameObject>& item) override;

private:
    engine::ObjRef<engine::GameObject> _template;
    engine::ObjRef<engine::Transform> _parent;
};

}  // namespace Ostrel
