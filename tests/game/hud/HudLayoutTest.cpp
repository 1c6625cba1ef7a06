// The display's layout against the board the camera frames, window by window: what the player must see (the
// shooter's ball wherever it slides, the pile up to the death line, the target slot) is covered by no part of the
// display, no two texts of the display overlap, and everything is on the screen.
#include "game/hud/HudLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <imgui.h>

#include "../flow/FlowFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowOffset.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/base/Events.h"
#include "game/hud/BoardNumberUi.h"
#include "game/hud/ComboCounterUi.h"
#include "game/hud/Hud.h"
#include "game/hud/HudFixture.h"
#include "game/hud/HudLayoutUi.h"
#include "game/hud/NextBallPreview.h"
#include "game/data/Strings.h"
#include "game/ui/LanguageFont.h"
#include "support/ScopedLanguage.h"
#include "game/level/BoardTemplateConfig.h"
#include "game/presentation/VirtualCameraController.h"

using namespace Tierfall;

namespace {

struct Viewport {
    int w, h;
    bool landscape;
};
// Phones from 9:16 to 9:21, a small one, a tablet, a square and landscape windows.
const Viewport kWindows[] = {{540, 960, false},  {540, 1170, false}, {540, 1260, false}, {360, 640, false},
                           {1080, 1920, false}, {768, 1024, false}, {800, 800, false},  {1280, 720, true},
                           {960, 540, true},   {1024, 768, true}};

std::string Name(const Viewport& w) { return std::to_string(w.w) + "x" + std::to_string(w.h); }

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    // Touching edges (a pixel's rounding) is not covering.
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
}

std::string Describe(const engine::UiRect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + "," + std::to_string(static_cast<int>(r.min.y)) + ")-(" +
           std::to_string(static_cast<int>(r.max.x)) + "," + std::to_string(static_cast<int>(r.max.y)) + ")";
}

// The screen rectangle a world box covers through the camera.
engine::UiRect ScreenBox(const engine::Camera& camera, const glm::vec3& lo, const glm::vec3& hi) {
    engine::UiRect r{glm::vec2(FLT_MAX), glm::vec2(-FLT_MAX)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const glm::vec2 s(camera.WorldToScreenPoint(p));
        r.min = glm::min(r.min, s);
        r.max = glm::max(r.max, s);
    }
    return r;
}

struct Protected {
    std::string what;
    engine::UiRect rect;
};

// What must stay in view, from the board's origin: the lane the shooter's ball slides in, the pile up to a ball
// above the death line, the target slot under the floor.
std::vector<Protected> MustSee(const engine::Camera& camera, const BoardFrame& f, const glm::vec3& origin) {
    constexpr float r = 0.6f;  // a ball's radius, with room
    return {{"shooter's ball", ScreenBox(camera, origin + glm::vec3(-f.innerHalfWidth, f.shooterY - r, -r),
                                         origin + glm::vec3(f.innerHalfWidth, f.shooterY + r, r))},
            {"pile", ScreenBox(camera, origin + glm::vec3(-f.innerHalfWidth, 0.0f, -r),
                               origin + glm::vec3(f.innerHalfWidth, f.deathLineY + r, r))},
            {"target slot", ScreenBox(camera, origin + glm::vec3(-0.65f, f.targetSlotY - 0.65f, -r),
                                      origin + glm::vec3(0.65f, f.targetSlotY + 0.65f, r))}};
}

// Texts measured as the interface draws them, in its own font.
class TextMeasure {
public:
    explicit TextMeasure(const std::vector<std::string>& texts) {
        const std::shared_ptr<engine::UiFont>& font = engine::UiFont::Default();
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(_atlas.GetGlyphRangesDefault());
        for (const std::string& t : texts) builder.AddText(t.c_str());
        builder.BuildRanges(&_ranges);
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.FontNo = font->FaceIndex();
        if (font->IsBuiltin()) {
            _font = _atlas.AddFontDefault(&config);
        } else {
            auto* data = const_cast<unsigned char*>(font->Data().data());
            _font = _atlas.AddFontFromMemoryTTF(data, static_cast<int>(font->Data().size()), 64.0f, &config,
                                                _ranges.Data);
        }
        _atlas.Build();
    }
    float Width(const std::string& text, float px) const {
        return _font->CalcTextSizeA(px, FLT_MAX, 0.0f, text.c_str()).x;
    }

    // Where a label's text is drawn: its line box placed in its rectangle as Text aligns it, with the outline.
    engine::UiRect Ink(const engine::Text& label) const {
        const engine::RectTransform::Frame frame = label.GetRectTransform()->ComputeFrame();
        const engine::UiRect rect = frame.ScreenRect();
        float px = label.FontSize() * std::abs(frame.scale.y);
        float width = Width(label.GetText(), px);
        if (label.ShrinkToFit() && width > rect.Width()) {
            px *= rect.Width() / width;
            width = rect.Width();
        }
        const int column = static_cast<int>(label.Alignment()) % 3, row = static_cast<int>(label.Alignment()) / 3;
        const float left = column == 1 ? rect.Center().x - width * 0.5f : column == 2 ? rect.max.x - width : rect.min.x;
        const float top = row == 1 ? rect.Center().y + px * 0.5f : row == 2 ? rect.min.y + px : rect.max.y;
        const float outline = label.OutlineWidth() * std::abs(frame.scale.y);
        return {{left - outline, top - px - outline}, {left + width + outline, top + outline}};
    }

private:
    ImFontAtlas _atlas;
    ImVector<ImWchar> _ranges;
    ImFont* _font = nullptr;
};

// The display over the game camera as the main scene wires them, framing a board at the origin.
class HudLayoutTest : public testing_support::HudFixture {
protected:
    void SetUp() override {
        engine::VirtualCamera* cams[4] = {};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Vcam");
            cams[i] = go->AddComponent<engine::VirtualCamera>();
            cams[i]->SetPriority(0);
            cams[i]->MutableLens().fieldOfView = i % 2 == 0 ? 60.0f : 75.0f;
            go->AddComponent<engine::FollowOffset>(glm::vec3(0.0f, 6.4f, -16.0f));
        }
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetActive(false);
        camera = go->AddComponent<engine::Camera>();
        go->AddComponent<engine::CameraBrain>();
        controller = go->AddComponent<VirtualCameraController>();
        controller->_vcGame1 = {cams[0], cams[1]};
        controller->_vcGame2 = {cams[2], cams[3]};
        go->SetActive(true);
        BoardTemplateConfig board;
        board.Load();
        frame = board.Frame();
        controller->SetBoardFrame(frame);
        controller->UpdateCamera(engine::GameObject::Create("CameraTarget"), 0.0f);

        parts = MakeHud();
        parts.hud->InitCamera(controller);
        parts.hud->GetScoreCounterUi()->SetScore(888888);
        parts.hud->GetScoreCounterUi()->SetBestScore(888888);
        parts.hud->GetProgressionCounterUi()->SetInitialLevel(88);
        parts.boardNumberUi->SetBoard(888);
    }

    // Lays the display out for the window, with every passing text on show at its widest.
    void ShowAt(const Viewport& w) {
        engine::Screen::SetSize(w.w, w.h);
        bus->Send(Ostrel::ShooterPieceLoaded(PieceValue(2, 1), false, PieceValue(2048, 1)));
        parts.comboCounterUi->ShowComboCounter(88, glm::vec3(0.0f));
        parts.hud->GetCoinsUi()->AddCoins(8888);
        Seconds(0.4);  // the combo and the gain have popped in
        parts.hud->GetCoinsUi()->SetCoins(888888);
    }

    std::vector<engine::Graphic*> Drawn() const {
        std::vector<engine::Graphic*> all, drawn;
        parts.hud->GetGameObject().GetComponentsInChildren(all);
        for (engine::Graphic* g : all)
            if (g->Enabled() && g->GetGameObject().ActiveInHierarchy()) drawn.push_back(g);
        return drawn;
    }
    std::vector<engine::Text*> Texts() const {
        std::vector<engine::Text*> texts;
        for (engine::Graphic* g : Drawn())
            if (auto* t = dynamic_cast<engine::Text*>(g); t && !t->GetText().empty()) texts.push_back(t);
        return texts;
    }

    engine::Camera* camera = nullptr;
    VirtualCameraController* controller = nullptr;
    BoardFrame frame;
    HudParts parts;
};

TEST_F(HudLayoutTest, NoPartCoversTheShooterThePileOrTheTargetSlotInAnyWindow) {
    for (const Viewport& w : kWindows) {
        ShowAt(w);
        const std::string at = Name(w);
        EXPECT_EQ(parts.layout->Layout().landscape, w.landscape) << at;
        const engine::UiRect screen{glm::vec2(0.0f), glm::vec2(static_cast<float>(w.w), static_cast<float>(w.h))};
        const std::vector<Protected> mustSee = MustSee(*camera, frame, glm::vec3(0.0f));
        for (const Protected& p : mustSee) {
            // Off the screen would cover nothing and show nothing either.
            EXPECT_GE(p.rect.min.x, -0.5f) << at << " " << p.what;
            EXPECT_GE(p.rect.min.y, -0.5f) << at << " " << p.what;
            EXPECT_LE(p.rect.max.x, screen.max.x + 0.5f) << at << " " << p.what;
            EXPECT_LE(p.rect.max.y, screen.max.y + 0.5f) << at << " " << p.what;
        }
        // The board takes at least a third of the window's height (landscape: nearly all of it), centred across.
        const engine::UiRect board = ScreenBox(*camera, frame.min, frame.max);
        EXPECT_GT(board.Height(), w.h * (w.landscape ? 0.85f : 0.55f)) << at;
        EXPECT_NEAR(board.Center().x, w.w * 0.5f, 1.0f) << at;

        const std::vector<engine::Graphic*> drawn = Drawn();
        ASSERT_GT(drawn.size(), 20u) << at;
        for (engine::Graphic* g : drawn) {
            const engine::UiRect r = g->GetRectTransform()->ScreenRect();
            const std::string name = g->GetGameObject().Name();
            for (const Protected& p : mustSee)
                EXPECT_FALSE(Overlap(r, p.rect)) << at << ": " << name << " " << Describe(r) << " covers the "
                                                 << p.what << " " << Describe(p.rect);
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= screen.max.x + 0.5f &&
                        r.max.y <= screen.max.y + 0.5f)
                << at << ": " << name << " " << Describe(r) << " leaves the screen";
        }
    }
}

TEST_F(HudLayoutTest, NoTwoTextsOverlapAndEveryTextFitsItsPlace) {
    // Each language in its own interface font: the Latin one is the wider.
    for (const char* language : {Strings::ENGLISH, Strings::CHINESE}) {
        testsupport::ScopedLanguage shown(language);
        LanguageFont::Follow();
        // The widest texts each label shows, in both languages.
        std::vector<std::string> all = {"888888", "888,888", "+8888", "88", "89", "COMBO", "NEXT", "2048", "Board 888",
                                        "第888关", "下一个", "最高分:888888", "Best: 888,888"};
        for (engine::Text* t : Texts()) all.push_back(t->GetText());
        const TextMeasure measure(all);
        for (const Viewport& w : kWindows) {
            ShowAt(w);
            const std::string at = Name(w) + " " + language;
            const std::vector<engine::Text*> texts = Texts();
            ASSERT_GE(texts.size(), 10u) << at;
            std::vector<engine::UiRect> ink;
            for (engine::Text* t : texts) {
                ink.push_back(measure.Ink(*t));
                // A text wider than its place would run into its neighbours' places.
                const engine::UiRect place = t->GetRectTransform()->ScreenRect();
                EXPECT_LE(ink.back().Width(), place.Width() + 2.0f * t->OutlineWidth() + 1.0f)
                    << at << ": \"" << t->GetText() << "\" does not fit " << t->GetGameObject().Name();
            }
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlap(ink[i], ink[j]))
                        << at << ": \"" << texts[i]->GetText() << "\" " << Describe(ink[i]) << " and \""
                        << texts[j]->GetText() << "\" " << Describe(ink[j]);
        }
    }
}

TEST_F(HudLayoutTest, LandscapeReadsLargerAndPortraitRowsStayAboveTheBoard) {
    ShowAt({540, 960, false});
    const HudLayout portrait = parts.layout->Layout();
    const float portraitBest = parts.hud->GetScoreCounterUi()->_bestScore->GetRectTransform()->ScreenRect().Height();
    ShowAt({960, 540, true});
    const HudLayout landscape = parts.layout->Layout();
    const float landscapeBest = parts.hud->GetScoreCounterUi()->_bestScore->GetRectTransform()->ScreenRect().Height();
    // The same window area: the landscape display is scaled up in its columns so its texts do not shrink.
    EXPECT_GT(landscape.score.scale, 1.4f);
    EXPECT_GT(landscapeBest, portraitBest * 0.85f);
    // Portrait: every part but the preview, the booster buttons and the prize wheel's button sits above the
    // board's area; those stand in the columns beside it.
    const float boardTop = (1.0f - portrait.boardArea.max.y) * 1920.0f;
    portrait.ForEachSlot([&](const HudSlot& s) {
        if (&s != &portrait.nextBall && &s != &portrait.boosters && &s != &portrait.spinningWheel) {
            EXPECT_LE(s.Max().y, boardTop + 0.5f);
        }
    });
    EXPECT_LE(portrait.spinningWheel.Max().x, portrait.boardArea.min.x * 1080.0f + 0.5f);
    EXPECT_GE(portrait.spinningWheel.Min().x, 0.0f);
    // Landscape: the parts sit in the columns, left and right of the board's area.
    const float width = 1920.0f * 960.0f / 540.0f;
    landscape.ForEachSlot([&](const HudSlot& s) {
        EXPECT_TRUE(s.Max().x <= landscape.boardArea.min.x * width + 0.5f ||
                    s.Min().x >= landscape.boardArea.max.x * width - 0.5f);
    });
}

}  // namespace

namespace flow_test {
namespace {

// The real game, headless: the main scene wires the display to the game camera, so the ball in the shooter and
// the target slot of the board in play stay clear of the display as the window goes from portrait to landscape.
class HudInGame : public FlowFixture {
protected:
    void TearDown() override { engine::Screen::Reset(); }  // headless: no window puts the size back
};

TEST_F(HudInGame, TheBallInTheShooterAndTheTargetSlotStayClearOfTheDisplayAsTheWindowChanges) {
    PlayFirstBoard();
    for (const Viewport& w : {Viewport{540, 960, false}, Viewport{1280, 720, true}, Viewport{540, 1260, false}}) {
        engine::Screen::SetSize(w.w, w.h);
        Seconds(1.5);  // laid out again at once; the ball loads after the shot the nudge may have made
        const std::string at = Name(w);
        Tierfall::Shooter* shooter = Board()->GetShooter();
        ASSERT_NE(shooter, nullptr);
        ASSERT_TRUE(RunUntil([&] { return shooter->PieceInShooter() != nullptr; }, 3.0)) << at;
        Tierfall::Hud* hud = Stacked<Tierfall::Hud>();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->CameraController(), nullptr);
        ASSERT_TRUE(hud->CameraController()->HasBoardFrame());
        const engine::Camera& camera = *hud->CameraController()->Camera();
        const glm::vec3 c = shooter->PieceInShooter()->GetTransform().Position();
        const glm::vec3 slot =
            Board()->GetLevelPos() + glm::vec3(0.0f, hud->CameraController()->GetBoardFrame().targetSlotY, 0.0f);
        const Protected mustSee[] = {
            {"ball in the shooter", ScreenBox(camera, c - glm::vec3(0.6f), c + glm::vec3(0.6f))},
            {"target slot", ScreenBox(camera, slot - glm::vec3(0.65f), slot + glm::vec3(0.65f))}};
        for (const Protected& p : mustSee) {
            EXPECT_GT(p.rect.min.y, 0.0f) << at << ": the " << p.what << " is off the screen";
            EXPECT_LT(p.rect.max.y, static_cast<float>(w.h)) << at << ": the " << p.what << " is off the screen";
        }
        std::vector<engine::Graphic*> graphics;
        hud->GetGameObject().GetComponentsInChildren(graphics);
        int checked = 0;
        for (engine::Graphic* g : graphics) {
            if (!g->Enabled() || !g->GetGameObject().ActiveInHierarchy()) continue;
            ++checked;
            const engine::UiRect r = g->GetRectTransform()->ScreenRect();
            for (const Protected& p : mustSee)
                EXPECT_FALSE(Overlap(r, p.rect)) << at << ": " << g->GetGameObject().Name() << " " << Describe(r)
                                                 << " covers the " << p.what << " " << Describe(p.rect);
        }
        EXPECT_GT(checked, 20) << at;
    }
}

}  // namespace
}  // namespace flow_test
