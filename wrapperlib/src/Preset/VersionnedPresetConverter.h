#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {
class PresetData;
class PresetDataId;
} // namespace Ondrel

namespace Ondrel::WrapperLib {

class ParameterDescriptors;

// What a conversion sees of one part of a preset.
struct PresetConversionContext {
    const ParameterDescriptors* descriptors = nullptr; // the part's instrument
    std::string keyPrefix;                              // "" for part 0, "_Slot<n>_" for part n
    uint32_t part = 0;
    PresetData* preset = nullptr;
    const PresetDataId* identity = nullptr; // the preset's own for part 0, its slot's for part n
};

// Brings a preset saved by an older version of an instrument up to the
// current one. This product's presets need no conversion: the base converter
// changes nothing. The preset parameter wrapper runs it on each part of a
// loaded preset.
class VersionnedPresetConverter {
public:
    virtual ~VersionnedPresetConverter() = default;

    // 0 when the part is current (nothing changed).
    virtual int Convert(const PresetConversionContext& context);

    // The one converter of the process, shared by every controller.
    static VersionnedPresetConverter& ProcessInstance();
};

} // namespace Ondrel::WrapperLib
