#pragma once

#include "Preset/VersionnedPresetConverter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

class InstrumentParamDescProxy;
struct SlotBindingContext;

// The controller's interface that the plug-ins manager keeps (non-audio threads).
class IParametersModifier {
public:
    virtual ~IParametersModifier() = default;

    // The current normalised value of a float parameter; nothing when the
    // parameter does not exist or holds data.
    virtual std::optional<float> GetNormalizedValue(uint32_t id, const SlotBindingContext& context) const = 0;
    // The current data of a data parameter; null when none.
    virtual const void* GetParamData(uint32_t id, size_t& size) const = 0;
    // Whether the unsaved entries of the part's engine output table are refreshed.
    virtual bool ShouldRefreshUnsavedOutputs(uint32_t part) const = 0;
    virtual bool IsPreviewMode() const = 0;
    // The voice limiter's (id, normalised value) pairs of the part; empty without limiter.
    virtual std::vector<std::pair<uint32_t, float>> GetVoiceLimitValues(uint32_t part) const = 0;
    // Entry index of the part's reserved ids, normal or preview set.
    virtual std::optional<uint32_t> GetReservedParamId(uint32_t index, uint32_t part, bool preview) const = 0;
    virtual const InstrumentParamDescProxy& GetParamDescProxy() const = 0;
    // The converter the preset loader runs on presets of older versions:
    // the process-wide one, whichever controller asks.
    virtual VersionnedPresetConverter& GetPresetConverter() const { return VersionnedPresetConverter::ProcessInstance(); }
};

} // namespace Ondrel::WrapperLib
