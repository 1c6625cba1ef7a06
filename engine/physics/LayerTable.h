// The project's 32 physics layers: a settable name per slot and the matrix of which layers collide.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A project setting shared by every physics scene. Layer numbers out of 0..31 read as layer 0.
class LayerTable {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    // Names the slot; an empty name clears it. An out-of-range layer asserts (release: refused with a log line).
    static void SetLayerName(int layer, std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // The bits of the named layers; an unknown name asserts (release: adds nothing and is logged).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    // Both layers in 0..31, as for SetLayerName.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static bool LayersCollide(int a, int b);
    // The layers that `layer` collides with, as bits.
    static uint32_t CollisionMask(int layer);

    // Every layer unnamed except 0 ("Default"), every pair colliding.
    static void Reset();
    // Grows with every change of the matrix, so that scenes can refresh their pairs.
    static uint32_t Version();

    static int Clamp(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }
};

}  // namespace engine
