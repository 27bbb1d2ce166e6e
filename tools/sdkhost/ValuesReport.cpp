#include "ValuesReport.h"

#include "CheckOptions.h"
#include "PlainHostContext.h"
#include "PlainInstance.h"
#include "PlainModule.h"

#include <cstdio>

int RunValuesReport(const CheckOptions& options)
{
    PlainModule module(options.Bundle());
    if (!module.Loaded()) {
        std::printf("VALUES the module does not load: %s\n", module.Failure().c_str());
        return 3;
    }
    PlainHostContext context(nullptr);
    PlainInstance instance(module, context);
    if (instance.Make() != PlainInstance::Made::kMade) {
        std::printf("VALUES the plug-in gave no instance\n");
        return 4;
    }
    for (const auto& parameter : instance.Parameters()) {
        const double normalised = instance.Controller().getParamNormalized(parameter.id);
        std::printf("VALUE %u\t%s\t%.6f\t%.6f\n", static_cast<unsigned>(parameter.id), parameter.title.c_str(), normalised,
                    instance.Controller().normalizedParamToPlain(parameter.id, normalised));
    }
    instance.StopAndTerminate();
    instance.Release();
    module.Release();
    return 0;
}
