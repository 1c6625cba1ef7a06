#include "game/hud/HudLayout.h"

#include <algorithm>
#include <cmath>

namespace Tierfall {

namespace {

// Portrait: rows over the whole width, the board below them between two columns that hold the preview.
constexpr float kMargin = 32.0f;
constexpr float kTop = 24.0f;
constexpr float kRowGap = 12.0f;
constexpr float kBottom = 24.0f;
constexpr float kSideColumn = 128.0f;
// Landscape: the board over the whole height; below this column width the rows above it read better.
constexpr float kLandscapeEdge = 40.0f;
constexpr float kMinColumn = 560.0f;
constexpr float kColumnForScale1 = 720.0f;
constexpr float kMaxScale = 1.8f;

using L = HudLayout;

HudSlot Slot(glm::vec2 size, glm::vec2 center, float scale = 1.0f) { return {center, size, scale}; }

// A slot whose top-left corner is given.
HudSlot FromTopLeft(glm::vec2 size, glm::vec2 topLeft, float scale = 1.0f) {
    return {topLeft + size * scale * 0.5f, size, scale};
}

// A slot centred across at x, its top at y.
HudSlot Hanging(glm::vec2 size, float x, float top, float scale) {
    return {{x, top + size.y * scale * 0.5f}, size, scale};
}

// Layout units (y down) of a viewport point (y up).
glm::vec2 ToLayout(glm::vec2 viewport, glm::vec2 size) { return {viewport.x * size.x, (1.0f - viewport.y) * size.y}; }

FramingArea AreaOf(glm::vec2 minLayout, glm::vec2 maxLayout, glm::vec2 size) {
    FramingArea area;
    area.min = {minLayout.x / size.x, 1.0f - maxLayout.y / size.y};
    area.max = {maxLayout.x / size.x, 1.0f - minLayout.y / size.y};
    return area;
}

struct Projected {
    glm::vec2 boardMin, boardMax;  // the front face's corners in layout units (y down)
    glm::vec2 shooter;             // where the shooter's lane leaves the board's frame on the right
};

Projected Project(const HudLayout& layout, glm::vec2 size, const BoardFrame& board, float fov) {
    const float aspect = size.x / size.y;
    auto at = [&](float x, float y) {
        return ToLayout(ProjectFromOffset(layout.cameraOffset, fov, aspect, {x, y, board.min.z}), size);
    };
    const glm::vec2 a = at(board.min.x, board.min.y), b = at(board.max.x, board.max.y);
    return {glm::min(a, b), glm::max(a, b), at(board.max.x, board.shooterY)};
}

// The preview beside the shooter, in the room right of the board (whose frame's margin keeps it off the wall);
// shrunk if the column is narrower than it.
HudSlot NextBallBeside(const Projected& p, glm::vec2 size, float scale, float top) {
    const float room = size.x - 8.0f - p.shooter.x;
    const float s = std::clamp(room / (L::NEXT_BALL.x + 4.0f), 0.3f, scale);
    const float x = p.shooter.x + 4.0f * s + L::NEXT_BALL.x * s * 0.5f;
    const float y = std::max(p.shooter.y, top + L::NEXT_BALL.y * s * 0.5f);
    return Slot(L::NEXT_BALL, {x, y}, s);
}

// The booster buttons in the room left of the board, their foot level with the board's floor; shrunk if the
// column is narrower than they are.
HudSlot BoostersBeside(const Projected& p, float scale, float top) {
    const float room = p.boardMin.x - 8.0f;
    const float s = std::clamp(room / (L::BOOSTERS.x + 8.0f), 0.3f, scale);
    const float x = std::max(4.0f + L::BOOSTERS.x * s * 0.5f, p.boardMin.x - 4.0f * s - L::BOOSTERS.x * s * 0.5f);
    const float y = std::max(p.boardMax.y - L::BOOSTERS.y * s * 0.5f, top + L::BOOSTERS.y * s * 0.5f);
    return Slot(L::BOOSTERS, {x, y}, s);
}

HudLayout Portrait(glm::vec2 size, const BoardFrame& board, float fov) {
    HudLayout l;
    const float w = size.x, h = size.y;
    // Coins, score over best score, settings.
    const float row1 = kTop + L::SCORE.y * 0.5f;
    l.coins = Slot(L::COINS, {kMargin + L::COINS.x * 0.5f, row1});
    l.score = Slot(L::SCORE, {w * 0.5f, row1});
    l.settings = Slot(L::SETTINGS, {w - kMargin - L::SETTINGS.x * 0.5f, row1});

    // The board number and the player level, centred unless that would meet the board number.
    const float row2 = kTop + L::SCORE.y + kRowGap + L::PROGRESSION.y * 0.5f;
    l.boardNumber = Slot(L::BOARD_NUMBER, {kMargin + L::BOARD_NUMBER.x * 0.5f, row2});
    const float progressionX = std::max(w * 0.5f, l.boardNumber.Max().x + kRowGap + L::PROGRESSION.x * 0.5f);
    l.progression = Slot(L::PROGRESSION, {progressionX, row2});
    // The shop button at the row's right end, under the settings.
    l.shop = Slot(L::SHOP, {w - kMargin - L::SHOP.x * 0.5f, row2});

    // The row of passing texts: the coins just won under the coin counter's column, the combo in the middle.
    const float row3 = row2 + L::PROGRESSION.y * 0.5f + kRowGap + L::COMBO.y * 0.5f;
    l.coinsGain = Slot(L::COINS_GAIN, {kMargin + L::COINS_GAIN.x * 0.5f, row3});
    l.combo = Slot(L::COMBO, {std::max(w * 0.5f, l.coinsGain.Max().x + kRowGap + L::COMBO.x * 0.5f), row3});

    const float boardTop = row3 + L::COMBO.y * 0.5f + kRowGap;
    l.banner = BannerStrip(size);
    l.boardArea = AreaOf({kSideColumn, boardTop}, {w - kSideColumn, l.banner.Min().y - kBottom}, size);
    // Spare height goes under the board, where the column goes on down to the next one.
    l.boardAlignY = 1.0f;
    l.cameraOffset = FitBoardOffset(board, l.boardArea, fov, w / h, l.boardAlignY);
    const Projected projected = Project(l, size, board, fov);
    l.nextBall = NextBallBeside(projected, size, 1.0f, boardTop);
    l.boosters = BoostersBeside(projected, 1.0f, boardTop);
    // The prize wheel's button in the left column, level with the top of the board.
    l.spinningWheel = Slot(L::SPINNING_WHEEL, {kSideColumn * 0.5f, boardTop + L::SPINNING_WHEEL.y * 0.5f + kRowGap});
    return l;
}

// Centred board; false when the columns beside it would be too narrow for the display.
bool Landscape(glm::vec2 size, const BoardFrame& board, float fov, HudLayout& l) {
    const float w = size.x, h = size.y;
    l.landscape = true;
    l.banner = BannerStrip(size);
    l.boardArea = AreaOf({kMinColumn, kLandscapeEdge}, {w - kMinColumn, l.banner.Min().y - kLandscapeEdge}, size);
    if (l.boardArea.max.x - l.boardArea.min.x < 0.05f) return false;
    l.boardAlignY = 0.5f;
    l.cameraOffset = FitBoardOffset(board, l.boardArea, fov, w / h, l.boardAlignY);
    const Projected p = Project(l, size, board, fov);
    const float column = std::min(p.boardMin.x, w - p.boardMax.x);
    if (column < kMinColumn - 1.0f) return false;
    // The height limits the board: its area narrows to what it takes, and the columns get the rest.
    l.boardArea.min.x = column / w;
    l.boardArea.max.x = 1.0f - column / w;
    l.cameraOffset = FitBoardOffset(board, l.boardArea, fov, w / h, l.boardAlignY);
    const float s = std::clamp(column / kColumnForScale1, 1.0f, kMaxScale);
    const float e = kLandscapeEdge;

    // Left column, top down: coins and what they just gained, the board number, the player level, the combo.
    const float left = column * 0.5f;
    l.coins = Hanging(L::COINS, left, e, s);
    l.coinsGain = Hanging(L::COINS_GAIN, left, l.coins.Max().y + 8.0f * s, s);
    l.boardNumber = Hanging(L::BOARD_NUMBER, left, l.coinsGain.Max().y + 24.0f * s, s);
    l.progression = Hanging(L::PROGRESSION, left, l.boardNumber.Max().y + 12.0f * s, s);
    l.combo = Hanging(L::COMBO, left, std::max(l.progression.Max().y + 48.0f * s, (h - L::COMBO.y * s) * 0.5f), s);
    // The booster buttons at the foot of the left column, clear of the combo.
    l.boosters = Hanging(L::BOOSTERS, left, std::max(l.combo.Max().y + 24.0f * s, h - e - L::BOOSTERS.y * s), s);

    // Right column: the settings in the corner, the preview beside the shooter, the score clear of both.
    l.settings = FromTopLeft(L::SETTINGS, {w - e - L::SETTINGS.x * s, e}, s);
    l.nextBall = NextBallBeside(p, size, s, e);
    // The shop button left of the settings.
    l.shop = FromTopLeft(L::SHOP, {w - e - (L::SETTINGS.x + 16.0f + L::SHOP.x) * s, e}, s);
    l.score = Hanging(L::SCORE, w - column * 0.5f, e, s);
    for (const HudSlot* other : {&l.settings, &l.shop, &l.nextBall})
        if (l.score.Overlaps(*other)) l.score = Hanging(L::SCORE, l.score.center.x, other->Max().y + 16.0f * s, s);
    // The prize wheel's button at the foot of the right column (the booster buttons hold the left one's).
    l.spinningWheel = Hanging(L::SPINNING_WHEEL, w - column * 0.5f, h - e - L::SPINNING_WHEEL.y * s, s);
    return true;
}

}  // namespace

bool HudSlot::Overlaps(const HudSlot& other) const {
    const glm::vec2 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
}

HudSlot BannerStrip(glm::vec2 size) {
    // Express banners are 320 x 50; a landscape window gets one as wide as a portrait window of its height.
    const float width = std::min(size.x, size.y * 9.0f / 16.0f);
    const float height = width * 50.0f / 320.0f;
    return Slot({width, height}, {size.x * 0.5f, size.y - height * 0.5f});
}

HudLayout ComputeHudLayout(glm::vec2 size, const BoardFrame& board, float fieldOfViewDegrees) {
    // A display with no area yet (a window being made) is laid out as the reference portrait one.
    if (!(size.x >= 1.0f && size.y >= 1.0f) || !std::isfinite(size.x) || !std::isfinite(size.y))
        size = {1080.0f, 1920.0f};
    HudLayout landscape;
    if (size.x > size.y && Landscape(size, board, fieldOfViewDegrees, landscape)) return landscape;
    return Portrait(size, board, fieldOfViewDegrees);
}

}  // namespace Tierfall
