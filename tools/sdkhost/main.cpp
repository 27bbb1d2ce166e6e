// orvex-sdkhost: a VST 3 host on the SDK's interfaces alone (no JUCE, no editor), for the checks of
// what a plain host relies on. Each mode makes one instance in a fresh process, prints one line and
// ends 0 only when the plug-in did what that line says a host needs (2: a usage error, 3: the module
// did not load, 4: no instance where the mode needs one).
#include "CheckOptions.h"
#include "ExitCheck.h"
#include "FreshCopyCheck.h"
#include "HandbackCheck.h"
#include "MappingCheck.h"
#include "RaceCheck.h"
#include "RunLoopCheck.h"
#include "ValueTextCheck.h"
#include "ValuesReport.h"

#include <cstdio>
#include <string>

namespace {

const char kUsage[] =
    "usage: orvex-sdkhost MODE BUNDLE [options]\n"
    "  race BUNDLE [--flood=all|automatable|hidden|program] [--from=worker|host] [--steps=N] [--defer-ms=N]\n"
    "  exit BUNDLE keep|release\n"
    "  runloop BUNDLE [--no-offer] [--keep-handler]\n"
    "  freshcopy BUNDLE [--from-values]\n"
    "  mapping BUNDLE [--seconds=N] [--process-on=audio|host]\n"
    "  values BUNDLE (what a fresh instance holds, a line per parameter)\n"
    "  handback BUNDLE [--call=handler|terminate] [--from=host|audio] [--set=ID]\n"
    "  valuetext BUNDLE [--switch=TITLE] [--knob=TITLE] [--from=host|other] [--rounds=N]\n";

} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    CheckOptions options;
    if (!options.Parse(argc, argv)) {
        std::fprintf(stderr, "%s\n%s", options.Error().c_str(), kUsage);
        return 2;
    }
    const std::string& mode = options.Mode();
    if (mode == "race")
        return RunRaceCheck(options);
    if (mode == "exit")
        return RunExitCheck(options);
    if (mode == "runloop")
        return RunRunLoopCheck(options);
    if (mode == "freshcopy")
        return RunFreshCopyCheck(options);
    if (mode == "mapping")
        return RunMappingCheck(options);
    if (mode == "handback")
        return RunHandbackCheck(options);
    if (mode == "valuetext")
        return RunValueTextCheck(options);
    if (mode == "values")
        return RunValuesReport(options);
    std::fprintf(stderr, "unknown mode %s\n%s", mode.c_str(), kUsage);
    return 2;
}
