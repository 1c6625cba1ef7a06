/*
 * Feeds an ImGui window from two callbacks registered in Awake: a log sink that fills a short tail
 * of lines, and a draw function handed to the overlay. Each draw asks the game for its current
 * values and shortcuts, so only the log tail is kept between draws. A clicked button runs its
 * action at once, in the middle of the draw. Both callbacks hold an ObjRef and test it, and
 * OnDestroy takes them out by the ids kept from Awake.
 */
#include "game/debug/DebugPanel.h"

#include <imgui.h>

#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/board/PiecesManager.h"
#include "game/debug/GameDebugOptions.h"
#include "game/debug/ShortCuts.h"

#ifndef TIERFALL_VERSION
#define TIERFALL_VERSION "0.0.0-unknown"
#endif

namespace Tierfall {

namespace {

// A button that is greyed out, with the reason beside it, when its action cannot run.
bool Button(const char* label, const std::string& unavailable) {
    // The reason doubles as the enabled flag: an empty one means the action can run, and the
    // result is then ImGui's own, true when the button is clicked.
    if (unavailable.empty()) return ImGui::Button(label);
    ImGui::BeginDisabled();
    ImGui::Button(label);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled("(%s)", unavailable.c_str());
    return false;
}

}  // namespace

void DebugPanel::Awake() {
    engine::ObjRef<DebugPanel> self(this);
    // The sink captures an ObjRef rather than the bare pointer, so a line logged when the panel is
    // gone finds null and is dropped.
    _logSink = engine::Log::AddSink([self](const engine::LogLine& line) {
        DebugPanel* panel = self.Get();
        if (!panel) return;
        panel->_logTail.push_back(std::string(engine::LogLevelName(line.level)) + "  " + line.text);
        // One line comes in and at most one goes out, so the tail stays within LOG_LINES: the
        // 201st line pushes out the oldest.
        if (panel->_logTail.size() > LOG_LINES) panel->_logTail.pop_front();
    });
    if (auto* overlay = engine::World::Current().GetModule<engine::DebugOverlay>())
        _windowId = overlay->AddWindow([self] {
            if (DebugPanel* panel = self.Get()) panel->DrawWindow();
        });
}

void DebugPanel::OnDestroy() {
    engine::Log::RemoveSink(_logSink);
    if (auto* overlay = engine::World::Current().GetModule<engine::DebugOverlay>()) overlay->RemoveWindow(_windowId);
}

void DebugPanel::DrawWindow() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x * 0.9f, ImGui::GetIO().DisplaySize.y * 0.6f),
                             ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Tierfall debug (F1 closes)")) {
        DrawStatus();
        DrawOptions();
        DrawShortCuts();
        DrawLog();
    }
    // ImGui wants End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

void DebugPanel::DrawStatus() {
    const std::string commit = engine::BuildCommit();
    ImGui::Text("Version %s%s%s", TIERFALL_VERSION, commit.empty() ? "" : "  commit ", commit.c_str());
    // Unscaled time, so a slowed or stopped game still shows its real frame time; 0.016 s reads as
    // 16.00 ms.
    const float frame = engine::Time::UnscaledDeltaTime() * 1000.0f;
    const double physics = engine::PhysicsWorld::Get().LastStepSeconds() * 1000.0;
    ImGui::Text("Frame %.2f ms   physics step %.3f ms", static_cast<double>(frame), physics);
    const PiecesManager* pieces = _piecesManager.Get();
    ImGui::Text("Balls %d   objects %d", pieces ? static_cast<int>(pieces->GetPieces().size()) : 0,
                static_cast<int>(engine::World::Current().ObjectCount()));
    ImGui::Text("Time scale %.1f", static_cast<double>(engine::Time::TimeScale()));
}

void DebugPanel::DrawOptions() {
    ShortCuts* shortCuts = _shortCuts.Get();
    GameDebugOptions* options = shortCuts ? shortCuts->GetGameDebugOptions() : nullptr;
    if (ImGui::CollapsingHeader(GameDebugOptions::DEBUG_OPTIONS, ImGuiTreeNodeFlags_DefaultOpen)) {
        if (!options) ImGui::TextDisabled("(the game has not started)");
        for (const GameDebugOptions::Button& button : GameDebugOptions::Buttons()) {
            if (!options) break;
            ShortCut* shortCut = button.shortCut(options->Owner());
            // The shortcut itself gives the reason, so a feature without its hook is greyed out
            // here just as in the shortcuts list.
            if (Button(button.label, shortCut ? shortCut->Unavailable() : "no such shortcut"))
                (options->*button.press)();
        }
    }
    if (ImGui::CollapsingHeader(DebugOptions::PLAYER_DATA_CATEGORY)) {
        if (Button("Reset", DebugOptions::GetPlayerData() ? "" : "no player data")) DebugOptions::Reset();
    }
}

void DebugPanel::DrawShortCuts() {
    ShortCuts* shortCuts = _shortCuts.Get();
    if (!shortCuts || !ImGui::CollapsingHeader("Shortcuts")) return;
    int row = 0;
    for (const auto& shortCut : shortCuts->ShortCutsList()) {
        // The row number becomes part of the ImGui id, so buttons with the same key name would
        // still be told apart.
        ImGui::PushID(row++);
        const std::string label = std::string(engine::KeyCodeName(shortCut->Key())) + "##run";
        if (Button(label.c_str(), shortCut->Unavailable())) shortCut->ForceShortCut();
        ImGui::SameLine();
        ImGui::TextUnformatted(shortCut->GetShortCutInfo().c_str());
        ImGui::PopID();
    }
}

void DebugPanel::DrawLog() {
    if (!ImGui::CollapsingHeader("Log")) return;
    ImGui::BeginChild("LogTail", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 12), true);
    for (const std::string& line : _logTail) ImGui::TextUnformatted(line.c_str());
    // Follows new lines only while the view is already at the bottom, so a tester who has scrolled
    // up to read is not pulled down.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

}  // namespace Tierfall
