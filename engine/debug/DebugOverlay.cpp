#include "engine/debug/DebugOverlay.h"

#include <algorithm>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Dear ImGui keeps one current context; the interface's own draw lists use none, so ours is the only one.
struct ContextScope {
    explicit ContextScope(ImGuiContext* context) : _old(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(context); }
    ~ContextScope() { ImGui::SetCurrentContext(_old); }
    ImGuiContext* _old;
};

}  // namespace

DebugOverlay& DebugOverlay::Install(World& world) { return world.GetOrAddModule<DebugOverlay>(); }

DebugOverlay::~DebugOverlay() {
    if (!_context) return;
    ContextScope scope(_context);
    if (_rendererReady) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(_context);
}

int DebugOverlay::AddWindow(Window window) {
    _windows.emplace_back(_nextWindow, std::move(window));
    return _nextWindow++;
}

void DebugOverlay::RemoveWindow(int id) {
    std::erase_if(_windows, [id](const auto& entry) { return entry.first == id; });
}

void DebugOverlay::SetOpen(bool open) {
    if (open == _open) return;
    _open = open;
    Debug::Log(open ? "debug panel: open" : "debug panel: closed");
    if (!open) {
        _holdsPointer = false;
        _hasFrame = false;
        if (InputModule* input = World::Current().GetModule<InputModule>()) input->SetPointerCaptured(false);
    }
}

void DebugOverlay::EnsureContext() {
    if (_context) return;
    _context = ImGui::CreateContext();
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's layout is not worth a file in the player's folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;

    Graphics* graphics = World::Current().GetModule<Graphics>();
    if (graphics && !graphics->IsNull()) {
        _rendererReady = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!_rendererReady) Debug::LogWarning("debug panel: Dear ImGui's OpenGL renderer did not start; the panel is not drawn");
    }
    if (!_rendererReady) {
        // Without a renderer the atlas is still needed to lay the windows out.
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    }
    if (graphics) _overlayId = graphics->AddTopOverlay([this](Graphics& g) { Draw(g); });
}

void DebugOverlay::BeginFrame() {
    InputModule* input = World::Current().GetModule<InputModule>();
    if (input && (input->KeyDown(kToggleKey) || input->KeyDown(kOtherToggleKey))) SetOpen(!_open);
    if (!_open) return;
    EnsureContext();
    ContextScope scope(_context);

    ImGuiIO& io = ImGui::GetIO();
    const float width = static_cast<float>(std::max(1, Screen::Width()));
    const float height = static_cast<float>(std::max(1, Screen::Height()));
    io.DisplaySize = ImVec2(width, height);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1.0f / 1000.0f);
    // Readable on a phone-sized window and on a large one alike.
    io.FontGlobalScale = std::max(1.0f, std::round(height / 640.0f * 2.0f) / 2.0f);
    if (input) {
        // The engine counts pixels from the bottom left, Dear ImGui from the top left.
        const glm::vec2 mouse = input->MousePosition();
        io.MousePos = ImVec2(mouse.x, height - mouse.y);
        for (int b = 0; b < InputModule::kMouseButtons; ++b) io.MouseDown[b] = input->MouseButton(b);
        io.MouseWheel = input->ScrollDelta().y;
    }

    if (_rendererReady) ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // Index loop: a window's button may add or remove windows.
    for (size_t i = 0; i < _windows.size(); ++i) {
        Window window = _windows[i].second;
        window();
    }
    ImGui::Render();
    _hasFrame = true;
    _holdsPointer = io.WantCaptureMouse;
    if (input) input->SetPointerCaptured(_holdsPointer);
}

void DebugOverlay::Draw(Graphics&) {
    if (!_open || !_hasFrame || !_rendererReady) return;
    ContextScope scope(_context);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
