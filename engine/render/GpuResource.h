// The backend's copy of a mesh, texture or shader, kept inside the resource it mirrors and never copied with it.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class GpuResource {
public:
    virtual ~GpuResource() = default;
};

// Copying a mesh or texture gives the copy an empty slot: it uploads its own data when first drawn.
class GpuSlot {
public:
    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) { return *this; }

    GpuResource* Get() const { return _resource.get(); }
    void Set(std::unique_ptr<GpuResource> resource) { _resource = std::move(resource); }
    void Reset() { _resource.reset(); }

private:
    std::unique_ptr<GpuResource> _resource;
};

// A process-wide increasing stamp: every change of a resource takes a new one, so that a backend that
// uploaded stamp n knows whether its copy is current even after the resource was assigned from another.
uint64_t NextResourceVersion();

}  // namespace engine
