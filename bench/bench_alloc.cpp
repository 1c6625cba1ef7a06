// Heap allocations of the running game in steady play, counted by replacing the global operator new: whole
// headless frames and fixed steps of a board of 200 resting balls, of the same board awake, and of a board of
// 12 balls waiting for the next shot (see support/GameBoard.h). Steady play allocates nothing, so any count
// above zero is a regression: the program then exits 1.
//
//   bench_alloc                  counts per frame and per tick for each board
//   bench_alloc --where=N        also prints the call stacks of the first N allocations counted
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "support/GameBoard.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
int g_where = 0;  // call stacks still to print
bool g_inWhere = false;

void Counted() {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_where <= 0 || g_inWhere) return;
    g_inWhere = true;
    --g_where;
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "allocation:\n");
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    g_inWhere = false;
}

void* Allocate(std::size_t size) {
    Counted();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Counted();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kFrames = 120;  // two seconds of play: 100 fixed steps among them
constexpr int kTicks = 50;
constexpr int kWarmFrames = 60;  // scratch lists and pools reach their size first

struct Count {
    long frames = 0;
    long ticks = 0;
};

template <class Step>
long CountOver(int times, Step&& step) {
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < times; ++i) step();
    g_counting = false;
    return g_allocations.load();
}

Count Measure(bench::GameBoard& board) {
    for (int i = 0; i < kWarmFrames; ++i) board.Frame();
    for (int i = 0; i < kTicks; ++i) board.Tick();  // the ticks' own scratch, first use
    board.CatchUp();
    Count c;
    c.frames = CountOver(kFrames, [&] { board.Frame(); });
    c.ticks = CountOver(kTicks, [&] { board.Tick(); });
    board.CatchUp();
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--where=", 8) == 0) {
            g_where = std::max(0, std::atoi(argv[i] + 8));
        } else {
            std::fprintf(stderr, "usage: bench_alloc [--where=N]\n");
            return 2;
        }
    }
    struct Row {
        const char* name;
        int balls;
        bool awake;
    };
    const Row rows[] = {{"200 balls, resting", 200, false}, {"200 balls, awake", 200, true},
                        {"12 balls, waiting for the shot", 12, false}};
    std::printf("heap allocations in steady play (%d frames, then %d fixed steps, after %d warm-up frames)\n",
                kFrames, kTicks, kWarmFrames);
    std::printf("%-32s %8s %10s %8s %10s\n", "board", "frames", "per frame", "ticks", "per tick");
    bool regressed = false;
    for (const Row& row : rows) {
        auto board = bench::GameBoard::Make(row.balls);
        if (!board) {
            std::printf("%-32s  no game board (see stderr)\n", row.name);
            regressed = true;
            continue;
        }
        board->SettleToRest(8.0);
        if (row.awake) board->KeepAwake();
        const Count c = Measure(*board);
        std::printf("%-32s %8ld %10.2f %8ld %10.2f\n", row.name, c.frames, static_cast<double>(c.frames) / kFrames,
                    c.ticks, static_cast<double>(c.ticks) / kTicks);
        if (c.frames != 0 || c.ticks != 0) regressed = true;
    }
    if (regressed) std::printf("\nsteady play allocated (target 0; --where=N shows where)\n");
    return regressed ? 1 : 0;
}
