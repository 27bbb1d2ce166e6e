// orvex_presetgen: builds the factory bank from the patch files at build time.
//   orvex_presetgen <contents file> <patch folder> <preset folder>...
// Writes <preset folder>/<instrument folder>/Factory/Factory/<name> for every
// patch file and <preset folder>/<instrument folder>/presets.featured.xml, into
// each preset folder given (the bundle's, and the build tree's for its tests).
#include "FactoryBank.h"
#include "LoadedContents.h"
#include "PatchValueConverter.h"

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: orvex_presetgen <contents file> <patch folder> <preset folder>...\n");
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const Ondrel::PresetGen::LoadedContents contents(argv[1]);
        const Ondrel::PresetGen::PatchValueConverter converter(contents.Descriptors(), contents.Dependent());
        const auto bank = Ondrel::PresetGen::FactoryBank::Build(argv[2], converter);
        for (int folder = 3; folder < argc; ++folder)
            bank.Write(argv[folder]);
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("orvex_presetgen: %zu presets in %.3f s\n", bank.Presets().size(), elapsed);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvex_presetgen: error: %s\n", error.what());
        return 1;
    }
}
