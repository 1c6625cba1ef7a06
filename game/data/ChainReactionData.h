// The effects of one step of a merge chain: its merge particle, the push it gives its neighbours and an
// optional camera shake.
#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/vcam/NoiseSettings.h"
#include "game/base/ParticleTypes.h"

namespace engine {

// A shake signal is written as its octaves; null (or absent) means "no signal".
template <>
struct JsonCodec<NoiseSettings::Octave> {
    static void Write(Json& out, const NoiseSettings::Octave& value) {
        out = Json::object();
        JsonCodec<float>::Write(out["frequency"], value.frequency);
        JsonCodec<glm::vec3>::Write(out["amplitude"], value.amplitude);
    }
    // Only the wrong JSON type makes this fail; what the reader meets in the single fields does
    // not change the result.
    static bool Read(const Json& in, NoiseSettings::Octave& value, const std::string& path) {
        if (!in.is_object()) return false;
        JsonReader reader(in, path);
        reader("frequency", value.frequency);
        reader("amplitude", value.amplitude);
        return true;
    }
    static std::string Expected() { return "object {frequency, amplitude}"; }
};

template <>
struct JsonCodec<std::shared_ptr<const NoiseSettings>> {
    static void Write(Json& out, const std::shared_ptr<const NoiseSettings>& value) {
        // The missing signal is written as an explicit null, which Read turns back into an empty
        // pointer.
        if (!value) {
            out = nullptr;
            return;
        }
        out = Json::object();
        JsonCodec<std::vector<NoiseSettings::Octave>>::Write(out["octaves"], value->octaves);
    }
    static bool Read(const Json& in, std::shared_ptr<const NoiseSettings>& value, const std::string& path) {
        // An explicit null removes a signal the record already had.
        if (in.is_null()) {
            value.reset();
            return true;
        }
        if (!in.is_object()) return false;
        // The pointer's target is const, so the octaves are read into a new, still changeable
        // object. An object without "octaves" therefore gives a signal that is not null.
        auto settings = std::make_shared<NoiseSettings>();
        JsonReader reader(in, path);
        reader("octaves", settings->octaves);
        // The pointer is exchanged only now; other holders of the previous signal keep it
        // unchanged.
        value = std::move(settings);
        return true;
    }
    static std::string Expected() { return "null or object {octaves}"; }
};

}  // namespace engine

namespace Tierfall {

// One step's settings, filled and written through the same Fields list, so both directions use the
// same names.
struct ChainReactionData {
    EMergeType mergeFxStep = EMergeType::MERGE_1;
    float explosionForce = 100.0f;
    float explosionRadius = 1.0f;
    bool _useCameraImpulse = false;
    float _durationCameraImpulse = 0.1f;  // sustain time of the shake, seconds
    std::shared_ptr<const engine::NoiseSettings> _cameraImpulseSettings;

    // The switch and the signal are both needed: a record with _useCameraImpulse true and a null
    // signal has no shake. Test this before dereferencing CameraImpulse(), which may hold null.
    bool HasCameraImpulse() const { return _useCameraImpulse && _cameraImpulseSettings != nullptr; }
    float DurationCameraImpulse() const { return _durationCameraImpulse; }
    const std::shared_ptr<const engine::NoiseSettings>& CameraImpulse() const { return _cameraImpulseSettings; }

    template <class V>
    void Fields(V& v) {
        v("mergeFxStep", mergeFxStep);
        v("explosionForce", explosionForce);
        v("explosionRadius", explosionRadius);
        v("_useCameraImpulse", _useCameraImpulse);
        v("_durationCameraImpulse", _durationCameraImpulse);
        v("_cameraImpulseSettings", _cameraImpulseSettings);
        // Decided at compile time, so writing leaves the record untouched. The check stands after
        // the fields because it needs the number just read.
        if constexpr (V::Reading) {
            // A merge effect past the particles manager's list would index outside it.
            const int fx = static_cast<int>(mergeFxStep);
            // Valid numbers run from 0 to COUNT - 1, so COUNT itself is refused. Force, radius and
            // duration are taken as they are read.
            if (fx < 0 || fx >= static_cast<int>(EMergeType::COUNT)) {
                engine::Debug::LogWarning("ChainReactionData: unknown mergeFxStep " + std::to_string(fx) +
                                          "; MERGE_1 is used");
                mergeFxStep = EMergeType::MERGE_1;
            }
        }
    }
};

}  // namespace Tierfall
