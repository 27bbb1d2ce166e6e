/*
 * Turns the argument vector into a ProbeOptions in one pass, then checks the values and how they
 * combine. Both stages fail alike, with a std::runtime_error that holds the usage text, which main
 * prints before it exits with 2.
 */
#include "ProbeOptions.h"

#include <stdexcept>

namespace {

constexpr const char* kUsage =
    "usage: guiprobe <gui.xml> [--resources DIR] [--params TABLE | --contents FILE] [--slot N]\n"
    "                [--instrument NAME] [--size W H] [--record] [--strict] [--png OUT [--pixel X Y]...]\n"
    "                [--repeat N | --window [--frames N] [--gl-version TEXT|none]]";

// Accepts a number only when it fills the whole text: std::stoi reads "12px" as 12 with used at 2,
// and the comparison with the size of 4 rejects it.
int ToInt(const std::string& text)
{
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size())
        throw std::invalid_argument(text);
    return value;
}

} // namespace

ProbeOptions ParseProbeOptions(int argc, char** argv)
{
    ProbeOptions options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Takes the following argument by advancing the loop's own i, so the loop does not see
            // it again. A leading dash is no obstacle: "--slot -1" gives -1.
            auto next = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(arg);
                return argv[++i];
            };
            if (arg == "--resources")
                options.resources = next();
            else if (arg == "--params")
                options.paramsTable = next();
            else if (arg == "--contents")
                options.contentsFile = next();
            else if (arg == "--window")
                options.window = true;
            else if (arg == "--frames")
                options.frames = ToInt(next());
            else if (arg == "--gl-version")
                options.glVersion = next();
            else if (arg == "--slot")
                options.slot = ToInt(next());
            else if (arg == "--instrument")
                options.instrument = next();
            else if (arg == "--size") {
                options.width = ToInt(next());
                options.height = ToInt(next());
            } else if (arg == "--record")
                options.record = true;
            else if (arg == "--strict")
                options.strict = true;
            else if (arg == "--png")
                options.png = next();
            else if (arg == "--pixel") {
                // Read in a statement of its own, since the evaluation order of two next() calls
                // in one argument list is unspecified and could swap x and y.
                const int x = ToInt(next());
                options.pixels.emplace_back(x, ToInt(next()));
            } else if (arg == "--repeat")
                options.repeat = ToInt(next());
            else if (!arg.empty() && arg[0] != '-' && options.guiFile.empty())
                options.guiFile = arg;
            else
                throw std::invalid_argument(arg);
        }
    } catch (const std::exception&) {
        // Also covers what std::stoi throws for text without digits or a number beyond int.
        throw std::runtime_error(kUsage);
    }
    const bool oneParameterSource = options.paramsTable.empty() || options.contentsFile.empty();
    // Without --window the frame count must still be its default, so "--frames 1" passes there and
    // "--frames 2" does not.
    const bool windowOptions = options.window || (options.frames == 1 && !options.glVersion);
    if (options.guiFile.empty() || options.width < 0 || options.height < 0 || options.repeat < 0 ||
        options.width > 16384 || options.height > 16384 || !oneParameterSource || !windowOptions ||
        options.frames < 0 || options.frames > 10000 || (options.window && options.repeat > 0))
        throw std::runtime_error(kUsage);
    return options;
}
