// Where every part of the heads-up display goes in a window, and the part of the window left to the board, so
// that no part covers the shooter's ball, the target slot or the pile. Portrait windows keep the display in
// rows above the board, with the next-ball preview beside the shooter; landscape windows centre the board and
// put the display in the columns beside it, scaled up to read at that size.
#pragma once

#include <initializer_list>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/presentation/BoardFraming.h"

namespace Tierfall {

// One part of the display: its centre in layout units from the display's top-left corner (y down), its size at
// scale 1 and the scale it is drawn at.
struct HudSlot {
    glm::vec2 center{0.0f};
    glm::vec2 size{0.0f};
    float scale = 1.0f;

    glm::vec2 Min() const { return center - size * scale * 0.5f; }
    glm::vec2 Max() const { return center + size * scale * 0.5f; }
    bool Overlaps(const HudSlot& other) const;
};

struct HudLayout {
    // The parts' sizes at scale 1, in layout units (the builder builds them at these sizes).
    static constexpr glm::vec2 COINS{330.0f, 100.0f};
    static constexpr glm::vec2 COINS_GAIN{240.0f, 80.0f};
    static constexpr glm::vec2 BOARD_NUMBER{250.0f, 76.0f};
    static constexpr glm::vec2 PROGRESSION{470.0f, 88.0f};
    static constexpr glm::vec2 SCORE{340.0f, 160.0f};
    static constexpr glm::vec2 SETTINGS{108.0f, 118.0f};
    static constexpr glm::vec2 COMBO{340.0f, 110.0f};
    static constexpr glm::vec2 NEXT_BALL{112.0f, 156.0f};
    // The booster buttons, one above the other.
    static constexpr glm::vec2 BOOSTERS{116.0f, 300.0f};
    static constexpr glm::vec2 SPINNING_WHEEL{120.0f, 172.0f};
    static constexpr glm::vec2 SHOP{108.0f, 118.0f};

    bool landscape = false;
    HudSlot coins, coinsGain, boardNumber, progression, score, settings, combo, nextBall;
    HudSlot boosters;       // beside the board, at the bottom of its left side
    HudSlot spinningWheel;  // the prize wheel's button and countdown
    HudSlot shop;           // the shop button
    // The ad banner's strip at the bottom of the window (not one of the display's parts: the board stays above it).
    HudSlot banner;
    // Where the board goes (viewport, y up) and the camera offset that puts it there.
    FramingArea boardArea;
    float boardAlignY = 0.5f;
    glm::vec3 cameraOffset{0.0f};

    // Every part, for checks that walk them all.
    template <class F>
    void ForEachSlot(F f) const {
        for (const HudSlot* s : {&coins, &coinsGain, &boardNumber, &progression, &score, &settings, &combo, &nextBall,
                                 &boosters, &spinningWheel, &shop})
            f(*s);
    }
};

// The banner strip of a display of `size` layout units: an express banner's 320 x 50 shape, as wide as the window
// up to a portrait window's width for that height, at the bottom edge.
HudSlot BannerStrip(glm::vec2 size);

// The layout for a display of `size` layout units (the window's aspect) around `board` seen through a lens of
// that vertical field of view.
HudLayout ComputeHudLayout(glm::vec2 size, const BoardFrame& board, float fieldOfViewDegrees);

}  // namespace Tierfall
