// On a virtual camera: adds the running impulses of its channels to the view it gives (never to its placement).
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class ImpulseListener final : public Component {
public:
    uint32_t ChannelMask() const { return _channelMask; }
    void SetChannelMask(uint32_t mask) { _channelMask = mask; }
    float Gain() const { return _gain; }
    void SetGain(float gain) { _gain = gain; }

    // Camera-space offset now; exactly zero when no impulse of its channels runs.
    glm::vec3 CurrentOffset() const;

private:
    uint32_t _channelMask = 0xffffffffu;
    float _gain = 1.0f;
};

}  // namespace engine
