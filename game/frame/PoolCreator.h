// Warms one pool from the scene: its template's copies live under the creator's own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"

namespace Ostrel {

class PoolCreator : public engine::Component {
public:
    PoolCreator() = default;
    PoolCreator(engine::GameObject* templateObject, int poolSize) : _template(templateObject), _poolSize(poolSize) {}

    engine::GameObject* Template() const { return _template.Get(); }
    void SetTemplate(engine::GameObject* templateObject) { _template = templateObject; }
    int PoolSize() const { return _poolSize; }
    void SetPoolSize(int size) { _poolSize = size; }

    void Awake() override;

private:
    engine::ObjRef<engine::GameObject> _template;
    int _poolSize = 5;
};

}  // namespace Ostrel
