/*
 * Prints one line per listed parameter: its id, title, normalized value and the plain value the
 * controller converts that to, separated by tabs. Returns 0, or Open's own code when the plug-in
 * is refused.
 */
#include "ValuesReport.h"

#include "CheckOptions.h"
#include "CheckedPlugIn.h"
#include "PlainInstance.h"

#include <cstdio>

int RunValuesReport(const CheckOptions& options)
{
    CheckedPlugIn plugIn(options.Bundle(), nullptr);
    PlainInstance& instance = plugIn.Instance();
    if (const int refused = plugIn.Open("VALUES"))
        return refused;
    for (const auto& parameter : instance.Parameters()) {
        const double normalised = instance.Controller().getParamNormalized(parameter.id);
        std::printf("VALUE %u\t%s\t%.6f\t%.6f\n", static_cast<unsigned>(parameter.id), parameter.title.c_str(), normalised,
                    instance.Controller().normalizedParamToPlain(parameter.id, normalised));
    }
    plugIn.Close();
    return 0;
}
