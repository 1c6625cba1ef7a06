// Merge tuning: magnet, approach, placement, entrance timings and the effects of each chain step
// (configuration record of the configuration root).
#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "game/data/ChainReactionData.h"
#include "game/data/SerializableData.h"

namespace engine {

// A curve is written as its keys; the wrap modes stay at their defaults (clamp).
template <>
struct JsonCodec<Keyframe> {
    static void Write(Json& out, const Keyframe& value) {
        out = Json::object();
        JsonCodec<float>::Write(out["time"], value.time);
        JsonCodec<float>::Write(out["value"], value.value);
        JsonCodec<float>::Write(out["inTangent"], value.inTangent);
        JsonCodec<float>::Write(out["outTangent"], value.outTangent);
    }
    static bool Read(const Json& in, Keyframe& value, const std::string& path) {
        if (!in.is_object()) return false;
        JsonReader reader(in, path);
        reader("time", value.time);
        reader("value", value.value);
        reader("inTangent", value.inTangent);
        reader("outTangent", value.outTangent);
        return true;
    }
    static std::string Expected() { return "object {time, value, inTangent, outTangent}"; }
};

template <>
struct JsonCodec<AnimationCurve> {
    static void Write(Json& out, const AnimationCurve& value) { JsonCodec<std::vector<Keyframe>>::Write(out, value.Keys()); }
    static bool Read(const Json& in, AnimationCurve& value, const std::string& path) {
        std::vector<Keyframe> keys;
        if (!JsonCodec<std::vector<Keyframe>>::Read(in, keys, path)) return false;
        value.SetKeys(std::move(keys));
        return true;
    }
    static std::string Expected() { return "array of keyframes"; }
};

}  // namespace engine

namespace Tierfall {

class MergePieceData : public SerializableDataOf<MergePieceData> {
public:
    static constexpr const char* CLASS_NAME = "MergePieceData";

    // Which ball of a pair leads: the higher one, the older one, or the one nearer a ball of the next tier.
    enum class MergeType : int32_t { HEIGHT = 0, OLD_NEW = 1, NEXT_TIER = 2 };

    float magnetSize = 0.3f;             // added to a ball's radius to find partners
    float beforeMergeTime = 0.15f;       // seconds of the "BeforeMerge" state
    float beforeMergeSpeed = 20.0f;      // lowest approach speed, units per second
    float afterMergeTime = 0.15f;        // seconds of the "AfterMerge" state
    float afterMergeScaleUpTime = 0.15f; // seconds in which the merged ball grows to full size
    engine::AnimationCurve mergeAnimCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    MergeType mergeType = MergeType::HEIGHT;
    float mergePositionPoint = 0.25f;    // fraction of the way from the leading ball to the other
    float mergeRotationPoint = 0.25f;
    float maxTimeChainReaction = 1.0f;   // seconds within which the next merge continues a chain
    std::vector<ChainReactionData> _chainReactionsData;

    // The effects of chain step `chainReactionStep` (from 1); past the list the last entry, and the
    // defaults when the list is empty.
    const ChainReactionData& GetChainReactionData(int chainReactionStep) const;

    template <class V>
    void Fields(V& v) {
        v("magnetSize", magnetSize);
        v("beforeMergeTime", beforeMergeTime);
        v("beforeMergeSpeed", beforeMergeSpeed);
        v("afterMergeTime", afterMergeTime);
        v("afterMergeScaleUpTime", afterMergeScaleUpTime);
        v("mergeAnimCurve", mergeAnimCurve);
        v("mergeType", mergeType);
        v("mergePositionPoint", mergePositionPoint);
        v("mergeRotationPoint", mergeRotationPoint);
        v("maxTimeChainReaction", maxTimeChainReaction);
        v("_chainReactionsData", _chainReactionsData);
        if constexpr (V::Reading) {
            const int type = static_cast<int>(mergeType);
            if (type < 0 || type > static_cast<int>(MergeType::NEXT_TIER)) {
                engine::Debug::LogWarning("MergePieceData: unknown mergeType " + std::to_string(type) +
                                          "; HEIGHT is used");
                mergeType = MergeType::HEIGHT;
            }
        }
    }
};

inline const ChainReactionData& MergePieceData::GetChainReactionData(int chainReactionStep) const {
    static const ChainReactionData kDefault;
    if (_chainReactionsData.empty()) return kDefault;
    const int last = static_cast<int>(_chainReactionsData.size()) - 1;
    const int index = chainReactionStep - 1 < 0 ? 0 : (chainReactionStep - 1 > last ? last : chainReactionStep - 1);
    return _chainReactionsData[static_cast<size_t>(index)];
}

}  // namespace Tierfall
