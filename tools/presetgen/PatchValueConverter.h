#pragma once

#include "DependentMappings.h"

#include <map>
#include <string>

namespace Ondrel::WrapperLib {
class ParameterDescriptors;
struct ParameterDescriptor;
}

namespace Ondrel::PresetGen {

struct PatchFile;
struct PatchSetting;

// Turns a patch file's values, written in the parameters' own units or item
// texts, into the normalised values a preset stores, with each parameter's
// own mapping or item list from the loaded contents file (the same code that
// shows the values), so that units are converted once. A knob whose curve
// follows another parameter's item is read on the curve that item gives it in
// the preset (the panel's number), whether the patch sets the item or not. A
// rate or time knob whose switch puts it on the host's tempo is written as the
// division the panel shows ("Tempo", "Tempo*3", "Tempo/4"), and only then.
class PatchValueConverter {
public:
    using Values = std::map<std::string, float>;

    explicit PatchValueConverter(const WrapperLib::ParameterDescriptors& descriptors,
                                 DependentMappings dependent = {});

    // Every parameter the contents file saves in presets, at its default.
    const Values& Defaults() const { return mDefaults; }

    // `base` with the patch's settings applied. Throws PatchError naming the
    // file and line for an unknown name, a value outside the range, an
    // unknown item text, a momentary button that is not off, a knob on the
    // tempo written in its own unit (or a free one as a division), or a switch
    // put on the tempo whose divisions the patch leaves unnamed.
    Values Apply(const PatchFile& patch, const Values& base) const;

private:
    const WrapperLib::ParameterDescriptor* Find(const std::string& name) const;
    // The normalised value of one setting, with the preset's other values so
    // far for a dependent curve (throws PatchError).
    float Convert(const PatchFile& patch, const PatchSetting& setting, const Values& values) const;
    void Store(const PatchFile& patch, const PatchSetting& setting, float value, Values& values) const;

    const WrapperLib::ParameterDescriptors& mDescriptors;
    DependentMappings mDependent;
    Values mDefaults;
};

} // namespace Ondrel::PresetGen
