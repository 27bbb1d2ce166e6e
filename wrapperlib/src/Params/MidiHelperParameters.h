#pragma once

#include "Params/VstParam.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Ondrel::WrapperLib {

class ParameterDescriptors;

// The main instrument's MIDI CC helpers as the host sees them, without a parameter object each: their
// names come from the process's shared descriptor table, their texts and conversions from one helper
// built for this purpose (all helpers share flags, mapping and unit); an instance keeps only their values.
class MidiHelperParameters {
public:
    // The helpers of descriptors, from its first helper to the end of its host list.
    explicit MidiHelperParameters(const ParameterDescriptors& descriptors);
    MidiHelperParameters(const MidiHelperParameters&) = delete;
    MidiHelperParameters& operator=(const MidiHelperParameters&) = delete;

    uint32_t First() const { return mFirst; }
    uint32_t Count() const { return mCount; }
    bool Contains(uint32_t id) const { return id >= mFirst && id - mFirst < mCount; }

    // What the host reads of helper id (Contains(id)).
    void GetInfo(uint32_t id, Steinberg::Vst::ParameterInfo& info) const;
    // Helper id's last value: 0 until one came, -1 once forgotten (no value: the next one applies).
    double GetValue(uint32_t id) const;
    // What the host reads of it: its last value, also once forgotten (forgetting is this side's own
    // matter; a host that re-reads its parameters then keeps the value it set).
    double GetHostValue(uint32_t id) const;
    // A controller's value, kept within 0..1.
    void SetValue(uint32_t id, double value);
    void Forget(uint32_t id);
    // A value the host handed the edit controller while it hands the processor the same values (later,
    // block by block): until the processor's copy of it comes, the processor's older values do not
    // replace it (TakeProcessorValue answers false for those).
    void SetHostValue(uint32_t id, double value);
    bool TakeProcessorValue(uint32_t id, double value);

    const VstParam& Conversions() const { return *mPattern; }

private:
    const ParameterDescriptors& mDescriptors;
    uint32_t mFirst = 0;
    uint32_t mCount = 0;
    std::unique_ptr<VstParam> mPattern;
    std::unique_ptr<std::atomic<float>[]> mValues;
    std::unique_ptr<std::atomic<float>[]> mHostAhead; // NaN: the processor's values are taken
    std::unique_ptr<std::atomic<float>[]> mShown;     // the last value, kept by Forget
};

} // namespace Ondrel::WrapperLib
