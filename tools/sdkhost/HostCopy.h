#pragma once

#include "PlainInstance.h"

#include <map>
#include <string>
#include <vector>

// A host's copy of the parameters, held against what the plug-in answers now.
struct CopyDifference {
    int differing = 0;
    std::string firstFew; // the first of them, described
};

CopyDifference CompareWithPlugIn(Steinberg::Vst::IEditController& controller,
                                 const std::vector<PlainInstance::ParameterSeen>& listed,
                                 const std::map<Steinberg::Vst::ParamID, double>& copy, int described);
