#pragma once

// The plug-in compatibility interface: a host asks it which VST 3 class replaces
// an older plug-in form. Not part of the SDK subset we build on.
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"

namespace Steinberg {

// Category of the factory class that creates IPluginCompatibility objects.
constexpr const char* kPluginCompatibilityClass = "Plugin Compatibility Class";

class IPluginCompatibility : public FUnknown {
public:
    // Writes the compatibility text (UTF-8 JSON) into the stream.
    virtual tresult PLUGIN_API getCompatibilityJSON(IBStream* stream) = 0;

    static const FUID iid;
};

DECLARE_CLASS_IID(IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)

} // namespace Steinberg
