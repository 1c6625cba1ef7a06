// One pair of virtual cameras on the same target: a close view and a wide view.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/vcam/VirtualCamera.h"

namespace Tierfall {

struct CameraGameType {
    engine::ObjRef<engine::VirtualCamera> SmallFov;  // the close camera
    engine::ObjRef<engine::VirtualCamera> BigFov;    // the wide camera
};

}  // namespace Tierfall
