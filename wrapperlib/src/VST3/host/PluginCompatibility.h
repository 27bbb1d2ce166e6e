#pragma once

#include "VST3/SdkAdditions/IPluginCompatibility.h"
#include "base/source/fobject.h"

#include <string>

namespace Ondrel::WrapperLib {

// Tells a host which VST 3 class replaces the VST2 form of the instrument.
class PluginCompatibility : public Steinberg::FObject, public Steinberg::IPluginCompatibility {
public:
    static Steinberg::FUnknown* CreateInstance(void* context);

    // The text written by getCompatibilityJSON (JSON5: it keeps trailing commas).
    static std::string CompatibilityText();

    Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)
};

} // namespace Ondrel::WrapperLib
