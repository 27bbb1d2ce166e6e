#pragma once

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
// shows the values), so that units are converted once.
class PatchValueConverter {
public:
    using Values = std::map<std::string, float>;

    explicit PatchValueConverter(const WrapperLib::ParameterDescriptors& descriptors);

    // Every parameter the contents file saves in presets, at its default.
    const Values& Defaults() const { return mDefaults; }

    // `base` with the patch's settings applied. Throws PatchError naming the
    // file and line for an unknown name, a value outside the range, an
    // unknown item text, or a momentary button that is not off.
    Values Apply(const PatchFile& patch, const Values& base) const;

    // The normalised value of one setting (throws PatchError).
    float Convert(const PatchFile& patch, const PatchSetting& setting) const;

private:
    const WrapperLib::ParameterDescriptor* Find(const std::string& name) const;

    const WrapperLib::ParameterDescriptors& mDescriptors;
    Values mDefaults;
};

} // namespace Ondrel::PresetGen
