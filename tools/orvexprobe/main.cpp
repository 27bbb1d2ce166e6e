// orvexprobe: a developer's check of the processor host. Loads a contents file
// and the engine library it names, binds slot 0, plays one note through the
// plug-ins mixer at the given block size and prints the peak level.
#include "MixerProbe.h"

#include "log/CLog.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void PrintUsage(std::ostream& out)
{
    out << "usage: orvexprobe <contents file> [--block N] [--rate HZ] [--note N] [--velocity V] [--seconds S] [--log]\n"
           "                  [--set ENGINE_PARAMETER=VALUE]...\n";
}

// Fills the settings in argument order, so a repeated single-value option keeps its last value.
// False means the caller should print the usage. The block size isn't checked here but in
// RunMixerProbe, which also catches text that isn't a number, since strtoul turns that into 0.
bool ParseArguments(int argc, char** argv, Ondrel::Tools::ProbeSettings& settings)
{
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        // Matches the prefix only at position 0. Whatever doesn't start with two dashes is the
        // contents file, and a second one is an error.
        if (argument.rfind("--", 0) != 0) {
            if (!settings.contentsFile.empty())
                return false;
            settings.contentsFile = argument;
        } else if (argument == "--log") {
            // Every category's messages on the console.
            CLog& log = *CSingleton<CLog>::GetInstance();
            // Handled before the check for a following value, because this option takes none and
            // may come last.
            log.SetConsoleOutput(true);
            for (const char* category : {"process", "init", "description", "internal", "parameters", "timing", ""})
                log.SetCategoryLevel(category, CLog::kInfo);
        } else if (!hasValue) {
            // From here on each option needs a value, which its branch consumes by advancing the
            // index.
            return false;
        } else if (argument == "--block") {
            settings.blockSize = static_cast<uint32_t>(std::strtoul(argv[++index], nullptr, 10));
        } else if (argument == "--rate") {
            settings.sampleRate = std::strtod(argv[++index], nullptr);
        } else if (argument == "--note") {
            settings.note = static_cast<int32_t>(std::strtol(argv[++index], nullptr, 10));
        } else if (argument == "--velocity") {
            settings.velocity = std::strtof(argv[++index], nullptr);
        } else if (argument == "--seconds") {
            settings.seconds = std::strtod(argv[++index], nullptr);
        } else if (argument == "--set") {
            const std::string assignment = argv[++index];
            // Split at the first equals sign: Level=0.5 becomes the name Level and the value 0.5.
            // Pairs are appended, and are later applied in the order given.
            const size_t equals = assignment.find('=');
            if (equals == std::string::npos)
                return false;
            settings.engineValues.emplace_back(assignment.substr(0, equals),
                                               std::strtof(assignment.c_str() + equals + 1, nullptr));
        } else {
            return false;
        }
    }
    // Written as positive comparisons, so a NaN rate or duration is refused too.
    return !settings.contentsFile.empty() && settings.sampleRate > 0.0 && settings.seconds > 0.0 &&
           settings.note >= 0 && settings.note <= 127;
}

} // namespace

int main(int argc, char** argv)
{
    Ondrel::Tools::ProbeSettings settings;
    if (!ParseArguments(argc, argv, settings)) {
        PrintUsage(std::cerr);
        // The same exit code that RunMixerProbe returns for a bad block size.
        return 2;
    }
    return Ondrel::Tools::RunMixerProbe(settings, std::cout, std::cerr);
}
