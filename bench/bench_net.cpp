// The per-frame cost of the request service: an empty headless frame, the same frame with the main-thread
// dispatcher and ten idle channels (and the HTTP client polled at the end of the frame), and with one download
// running from a local server that trickles its file (4 KB every millisecond), whose chunks the frame appends to
// the partial file.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/platform/net/MainThreadCallTools.h"
#include "game/platform/net/NetworkManage.h"

namespace {

using Tierfall::HttpLayerType;
using Tierfall::NetworkManage;

void EmptyFrame(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) world.Frame();
}

void TenIdleChannels(benchmark::State& state) {
    engine::World world;
    Tierfall::MainThreadCallTools::Instance();
    engine::HttpClient::Current();
    for (int i = 0; i < 10; ++i) NetworkManage::Instance().GetLayer(static_cast<HttpLayerType>(i));
    world.Frame();
    for (auto _ : state) world.Frame();
}

// range(0): real milliseconds between frames, outside the timed part (0: frames back to back, most of which find
// nothing new; 4: every frame takes what about four of the server's writes brought).
void OneDownload(benchmark::State& state) {
    const int pauseMs = static_cast<int>(state.range(0));
    engine::Log::SetStderrEnabled(false);
    std::atomic<bool> stop{false};
    httplib::Server server;
    server.Get("/stream/big.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(size_t{1} << 32, "application/octet-stream",
                                 [&](size_t, size_t, httplib::DataSink& sink) {
                                     static const std::string chunk(4096, 'x');
                                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     return !stop && sink.write(chunk.data(), chunk.size());
                                 });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    char pattern[] = "/tmp/tierfall-bench-net-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
    {
        engine::World world;
        auto task = NetworkManage::Instance().DownLoadRes(
            "http://127.0.0.1:" + std::to_string(port) + "/stream/big.bin", folder);
        while (task->nowLength == 0) {
            world.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const int64_t startBytes = task->nowLength;
        for (auto _ : state) {
            if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            const auto begin = std::chrono::steady_clock::now();
            world.Frame();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
        state.counters["bytes_per_frame"] =
            static_cast<double>(task->nowLength - startBytes) / static_cast<double>(state.iterations());
        stop = true;
    }
    server.stop();
    serving.join();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    engine::Log::SetStderrEnabled(true);
}

BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenIdleChannels)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneDownload)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
