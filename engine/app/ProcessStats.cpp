/*
 * Reads memory figures from the Linux kernel and measures uptime from a clock value taken during
 * static initialisation.
 */
#include "engine/app/ProcessStats.h"

#include <chrono>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace engine {

namespace {
const auto g_processStart = std::chrono::steady_clock::now();
}

long ResidentKb() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long total = 0, resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &total, &resident);
    std::fclose(file);
    if (read != 2) return 0;
    // statm counts pages, so 250 resident pages of 4096 bytes give 250 * 4 = 1000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // KiB on Linux
}

double SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

}  // namespace engine
