/*
 * Turns the argument list into the options of a render. Parse walks the list once, lets a repeated
 * option overwrite the earlier one, and checks at the end that both paths were given.
 */
#include "CommandLine.h"

namespace Ondrel::Tools {

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--engine" && hasValue) {
            line.enginePath = arguments[++i];
        } else if (argument == "--out" && hasValue) {
            line.outputPath = arguments[++i];
        } else if (argument == "--float") {
            line.floatSamples = true;
        } else {
            // Also reached when --engine or --out is the last argument, as neither then has a
            // value to take.
            error = "unexpected argument: " + argument;
            return std::nullopt;
        }
    }
    // An empty string passed as a path counts as missing.
    if (line.enginePath.empty() || line.outputPath.empty()) {
        error = "both --engine and --out are required";
        return std::nullopt;
    }
    return line;
}

const char* CommandLine::Usage()
{
    return "usage: orvexrender --engine <libOrvexProcessor.engine> --out <file.wav> [--float]\n"
           "  Plays a short melody through the engine at 44100 Hz and writes a stereo WAV\n"
           "  file (16-bit, or 32-bit float with --float); prints its peak and RMS level.\n";
}

} // namespace Ondrel::Tools
