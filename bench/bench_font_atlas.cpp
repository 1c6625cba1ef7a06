// What the interface's font atlas costs. One text ("Level 12 最高分 2048 ×3", Latin, CJK and digits) is
// animated through every size from 6 to 160 px in quarter pixels, up and down, as a pop or a pulse does; the
// UiFontAtlas bakes it against the scheme it replaced, a face per whole pixel size holding every character
// asked for so far, each face with its own copy of the font file. No window: ImGui bakes on the CPU; the upload
// to the GPU is not part of these figures.
//
// Timed: a cold sweep (every rebuild it causes), a warm frame of three texts (Require, BuildIfNeeded and Find with
// nothing new to bake), one rebuild of the swept atlas, and the old scheme's build of its 155 faces. Printed after
// the table: faces, texture size and the bytes each scheme holds.
//
//   bench_font_atlas
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiFontAtlas.h"
#include "engine/ui/Utf8.h"

namespace {

const std::string kText = "Level 12 最高分 2048 ×3";

struct Figures {
    int faces = 0, builds = 0, width = 0, height = 0;
    double fontCopyBytes = 0;
};
Figures g_new, g_old;

void SweepFrame(engine::UiFontAtlas& atlas, float px) {
    atlas.NextFrame();
    atlas.Require(engine::UiFont::Default(), px, kText);
    atlas.BuildIfNeeded();
    benchmark::DoNotOptimize(atlas.Find(engine::UiFont::Default().get(), px));
}

void Sweep(engine::UiFontAtlas& atlas) {
    for (int q = 24; q <= 640; ++q) SweepFrame(atlas, static_cast<float>(q) * 0.25f);
    for (int q = 640; q >= 24; --q) SweepFrame(atlas, static_cast<float>(q) * 0.25f);
}

void ColdSweep(benchmark::State& state) {
    for (auto _ : state) {
        engine::UiFontAtlas atlas;
        Sweep(atlas);
        g_new = {atlas.FaceCount(), atlas.BuildCount(), atlas.Texture()->Width(), atlas.Texture()->Height(), 0.0};
    }
    state.counters["builds"] = g_new.builds;
    state.counters["faces"] = g_new.faces;
}

void WarmFrame(benchmark::State& state) {
    engine::UiFontAtlas atlas;
    Sweep(atlas);
    const auto& font = engine::UiFont::Default();
    float px = 6.0f;
    for (auto _ : state) {
        atlas.NextFrame();
        px = px >= 160.0f ? 6.0f : px + 0.25f;
        atlas.Require(font, px, kText);
        atlas.Require(font, 42.0f, "最高分: 2048");
        atlas.Require(font, 33.0f, "140");
        atlas.BuildIfNeeded();
        benchmark::DoNotOptimize(atlas.Find(font.get(), px));
        benchmark::DoNotOptimize(atlas.Find(font.get(), 42.0f));
        benchmark::DoNotOptimize(atlas.Find(font.get(), 33.0f));
    }
}

void Rebuild(benchmark::State& state) {
    engine::UiFontAtlas atlas;
    Sweep(atlas);
    int limit = 0;
    for (auto _ : state) {
        // A new device limit makes it rebuild; both are above the atlas's own cap, so it bakes the same thing.
        limit = limit == 8192 ? 16384 : 8192;
        atlas.SetDeviceLimit(limit);
        atlas.BuildIfNeeded();
    }
}

// The scheme before: a face for every whole pixel size 6..160 the sweep passes, every face with the whole
// character set and its own copy of the font file.
void PerPixelSize(benchmark::State& state) {
    const auto& font = engine::UiFont::Default();
    ImFontGlyphRangesBuilder builder;
    for (char32_t c = 0x20; c < 0x7F; ++c) builder.AddChar(static_cast<ImWchar>(c));
    for (char32_t c : engine::utf8::Decode(kText)) builder.AddChar(static_cast<ImWchar>(c));
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    for (auto _ : state) {
        ImFontAtlas atlas;
        atlas.TexDesiredWidth = 2048;
        for (int size = 6; size <= 160; ++size) {
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;
            config.FontNo = font->FaceIndex();
            config.OversampleH = 2;
            config.OversampleV = 1;
            config.SizePixels = static_cast<float>(size);
            if (font->IsBuiltin()) {
                atlas.AddFontDefault(&config);
            } else {
                atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(font->Data().data()),
                                           static_cast<int>(font->Data().size()), static_cast<float>(size), &config,
                                           ranges.Data);
            }
        }
        atlas.Build();
        g_old = {atlas.Fonts.Size, 1, atlas.TexWidth, atlas.TexHeight,
                 font->IsBuiltin() ? 0.0 : static_cast<double>(font->Data().size()) * atlas.ConfigData.Size};
    }
    state.counters["faces"] = g_old.faces;
}

void PrintSummary() {
    const double mb = 1024.0 * 1024.0;
    // Texels: the new atlas keeps the texture's RGBA copy (the GPU holds another); the old kept ImGui's alpha and
    // RGBA copies besides.
    const double newPixels = static_cast<double>(g_new.width) * g_new.height;
    const double oldPixels = static_cast<double>(g_old.width) * g_old.height;
    std::printf("\nfont: %s\n", engine::UiFont::Default()->Path().c_str());
    std::printf("scheme              faces  rebuilds  texture       texels MB (CPU+GPU)  font copies MB\n");
    std::printf("size ladder + held  %5d  %8d  %5dx%-6d  %19.1f  %14.1f\n", g_new.faces, g_new.builds, g_new.width,
                g_new.height, newPixels * 8 / mb, 0.0);
    std::printf("face per px size    %5d  %8s  %5dx%-6d  %19.1f  %14.1f\n", g_old.faces, "-", g_old.width,
                g_old.height, oldPixels * 13 / mb, g_old.fontCopyBytes / mb);
    std::printf("(a texture taller than the device's GL_MAX_TEXTURE_SIZE, 16384 on llvmpipe, is refused by the GPU)\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ColdSweep", &ColdSweep)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WarmFrame", &WarmFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rebuild", &Rebuild)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PerPixelSize", &PerPixelSize)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
