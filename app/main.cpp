// tierfall: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "game/scenes/Boot.h"
#include "game/scenes/RenderDemo.h"

int main(int argc, char** argv) {
    // First of all: a stop signal that comes while the game starts must still end it with the quit save.
    Tierfall::InstallStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    Tierfall::CommandLineResult parsed = Tierfall::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tierfall: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(Tierfall::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (parsed.options->version) {
        std::printf("%s\n", Tierfall::VersionLine().c_str());
        return 0;
    }
    if (parsed.options->demo == "render") return Tierfall::RunRenderDemo(*parsed.options);
    return Tierfall::RunGame(*parsed.options);
}
