/*
 * Asks the controller for its present value of each listed parameter and holds it against the
 * host's map, counting those that differ and describing the first few.
 */
#include "HostCopy.h"

#include <cmath>
#include <cstdio>

CopyDifference CompareWithPlugIn(Steinberg::Vst::IEditController& controller,
                                 const std::vector<PlainInstance::ParameterSeen>& listed,
                                 const std::map<Steinberg::Vst::ParamID, double>& copy, int described)
{
    CopyDifference difference;
    for (const auto& parameter : listed) {
        const double held = controller.getParamNormalized(parameter.id);
        const auto shown = copy.find(parameter.id);
        // A parameter absent from the copy gets -1, outside the normalised 0 to 1, so it counts as
        // differing and is printed as host -1.000000.
        const double host = shown != copy.end() ? shown->second : -1.0;
        if (std::fabs(held - host) <= 1e-6)
            continue;
        // The count goes on past the described ones; a long title is cut to fit the line.
        if (difference.differing < described) {
            char line[200];
            std::snprintf(line, sizeof line, "%sid %u \"%s\": host %.6f, plug-in %.6f",
                          difference.differing > 0 ? "; " : "", static_cast<unsigned>(parameter.id),
                          parameter.title.c_str(), host, held);
            difference.firstFew += line;
        }
        ++difference.differing;
    }
    return difference;
}
