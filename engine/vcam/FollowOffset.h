// The body of a virtual camera that keeps it at a fixed world-space offset from its follow target.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class FollowOffset final : public Component {
public:
    FollowOffset() = default;
    explicit FollowOffset(const glm::vec3& offset) : _followOffset(offset) {}

    glm::vec3 Offset() const { return _followOffset; }
    void SetOffset(const glm::vec3& offset) { _followOffset = offset; }

private:
    glm::vec3 _followOffset{0.0f, 0.0f, -10.0f};
};

}  // namespace engine
