// Timings of the board animations (configuration record of the configuration root). Seconds unless noted.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "game/data/MergePieceData.h"  // the curve's JSON form
#include "game/data/SerializableData.h"

namespace Tierfall {

// One phase pair of a ball's flight at the start or the end of a board.
struct EndLevelPieceAnimData {
    float waitTime = 1.0f;
    float transitionTime = 1.0f;
    // Maps the phase's progress 0..1 to the interpolation factor.
    engine::AnimationCurve ballAnimCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    template <class V>
    void Fields(V& v) {
        v("waitTime", waitTime);
        v("transitionTime", transitionTime);
        v("ballAnimCurve", ballAnimCurve);
    }
};

struct BoardDeathAnimData {
    float boardDeathAnimTime = 0.5f;
    engine::AnimationCurve boardDeathAnimCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    template <class V>
    void Fields(V& v) {
        v("boardDeathAnimTime", boardDeathAnimTime);
        v("boardDeathAnimCurve", boardDeathAnimCurve);
    }
};

struct DeathAndCotinueAnimData {  // spelled so
    float percentageBallsToDelete = 0.0f;
    float timeBetweenExplosions = 0.2f;
    float explosionForce = 1000.0f;
    float explosionRadius = 2.0f;

    template <class V>
    void Fields(V& v) {
        v("percentageBallsToDelete", percentageBallsToDelete);
        v("timeBetweenExplosions", timeBetweenExplosions);
        v("explosionForce", explosionForce);
        v("explosionRadius", explosionRadius);
    }
};

class VisualsLevelData : public SerializableDataOf<VisualsLevelData> {
public:
    static constexpr const char* CLASS_NAME = "VisualsLevelData";

    float holeLength = 2.0f;  // units between one board's floor and the next board's top
    EndLevelPieceAnimData startLevelBallFirstAnim;
    EndLevelPieceAnimData startLevelBallLastAnim;
    EndLevelPieceAnimData endLevelBallFirstAnim;
    EndLevelPieceAnimData endLevelBallLastAnim;
    float timeToDestroyTarget = 1.0f;
    float destroyPiecesLowerThanTier = 5.0f;
    float endLevelCameraWaitTime = 1.0f;
    float cameraTransitionToNextLevelTime = 1.0f;  // not read: the virtual cameras' blend decides
    BoardDeathAnimData boardDeathAnimData;
    DeathAndCotinueAnimData deathAndCotinueAnimData;
    float timeBetweenExplosions = 0.2f;

    template <class V>
    void Fields(V& v) {
        v("holeLength", holeLength);
        v("startLevelBallFirstAnim", startLevelBallFirstAnim);
        v("startLevelBallLastAnim", startLevelBallLastAnim);
        v("endLevelBallFirstAnim", endLevelBallFirstAnim);
        v("endLevelBallLastAnim", endLevelBallLastAnim);
        v("timeToDestroyTarget", timeToDestroyTarget);
        v("destroyPiecesLowerThanTier", destroyPiecesLowerThanTier);
        v("endLevelCameraWaitTime", endLevelCameraWaitTime);
        v("cameraTransitionToNextLevelTime", cameraTransitionToNextLevelTime);
        v("boardDeathAnimData", boardDeathAnimData);
        v("deathAndCotinueAnimData", deathAndCotinueAnimData);
        v("timeBetweenExplosions", timeBetweenExplosions);
    }
};

}  // namespace Tierfall
