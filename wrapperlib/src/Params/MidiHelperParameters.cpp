/*
 * Serves a contiguous run of host parameters from arrays of atomic floats, indexed by the id minus
 * the run's first id. One VstParam built from the first record supplies the shared info, and the
 * descriptor table supplies each title. Host edits pass through SetHostValue, which also notes the
 * value as awaited; processor values pass through TakeProcessorValue, which drops them until the
 * awaited one arrives. Methods taking an id do not check it, so the caller must have tested it
 * with Contains.
 */
#include "Params/MidiHelperParameters.h"

#include "Params/ParameterDescriptors.h"
#include "text/StringUtils.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::WrapperLib {
namespace {

float InitialOf(const ParameterDescriptor& descriptor)
{
    return descriptor.mDefaultValue.IsFloat() ? descriptor.mDefaultValue.GetFloat() : 0.0f;
}

} // namespace

MidiHelperParameters::MidiHelperParameters(const ParameterDescriptors& descriptors) : mDescriptors(descriptors)
{
    const auto& host = descriptors.GetVstDescriptors();
    const uint32_t first = descriptors.GetFirstMIDIHelper();
    const uint32_t end = std::min(descriptors.GetReservedEnd(), static_cast<uint32_t>(host.size()));
    // Without helpers the count stays 0 and neither the pattern nor the arrays are created, so
    // Contains is false for every id.
    if (first == ParameterDescriptors::kUnset || first >= end)
        return;
    mFirst = first;
    mCount = end - first;
    const ParameterDescriptor& pattern = host[first];
    mPattern = std::make_unique<VstParam>(first, pattern.mHasItemList ? 1 : 0, pattern.mDisplayName, pattern.mUnit,
                                          pattern.mVstFlags, InitialOf(pattern), pattern.mItemList,
                                          Steinberg::Vst::kRootUnitId, pattern.mMapping, nullptr);
    mValues = std::make_unique<std::atomic<float>[]>(mCount);
    mHostAhead = std::make_unique<std::atomic<float>[]>(mCount);
    mShown = std::make_unique<std::atomic<float>[]>(mCount);
    const float initial = mPattern->GetHostFloat();
    for (uint32_t index = 0; index < mCount; ++index) {
        mValues[index].store(initial, std::memory_order_relaxed);
        mShown[index].store(std::clamp(initial, 0.0f, 1.0f), std::memory_order_relaxed);
        mHostAhead[index].store(std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
    }
}

void MidiHelperParameters::GetInfo(uint32_t id, Steinberg::Vst::ParameterInfo& info) const
{
    info = mPattern->getInfo();
    info.id = id;
    const std::u16string title = StringUtils::Utf8ToUtf16(mDescriptors.GetVstDescriptors()[id].mDisplayName);
    // The VST string holds 128 UTF-16 units, so 127 remain for text before the terminator.
    const size_t length = std::min<size_t>(title.size(), 127);
    std::copy_n(title.begin(), length, info.title);
    info.title[length] = 0;
    std::copy(std::begin(info.title), std::end(info.title), std::begin(info.shortTitle));
}

double MidiHelperParameters::GetValue(uint32_t id) const
{
    return mValues[id - mFirst].load(std::memory_order_relaxed);
}

double MidiHelperParameters::GetHostValue(uint32_t id) const
{
    return mShown[id - mFirst].load(std::memory_order_relaxed);
}

void MidiHelperParameters::SetValue(uint32_t id, double value)
{
    // The negated test also catches NaN, for which every comparison is false; it is stored as 0
    // like a negative value.
    if (!(value >= 0.0))
        value = 0.0;
    mValues[id - mFirst].store(static_cast<float>(std::min(value, 1.0)), std::memory_order_relaxed);
    mShown[id - mFirst].store(static_cast<float>(std::min(value, 1.0)), std::memory_order_relaxed);
}

void MidiHelperParameters::SetHostValue(uint32_t id, double value)
{
    SetValue(id, value);
    // Reads back the stored float, so the awaited value is the clamped one: a host value of 1.2 is
    // awaited as 1.0.
    mHostAhead[id - mFirst].store(mValues[id - mFirst].load(std::memory_order_relaxed), std::memory_order_relaxed);
}

bool MidiHelperParameters::TakeProcessorValue(uint32_t id, double value)
{
    std::atomic<float>& ahead = mHostAhead[id - mFirst];
    const float awaited = ahead.load(std::memory_order_relaxed);
    // A float of a 7-bit step either way: a step is 1/127.
    if (!std::isnan(awaited)) {
        // If the host set 64/127 and an older 63/127 arrives, they differ by about 0.0079 and the
        // older one is refused. The processor's 64/127 differs only by float rounding, ends the
        // wait and is stored.
        if (std::abs(static_cast<double>(awaited) - value) >= 1.0e-5)
            return false;
        ahead.store(std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
    }
    SetValue(id, value);
    return true;
}

void MidiHelperParameters::Forget(uint32_t id)
{
    // SetValue stores only 0 to 1, so -1 cannot be mistaken for a value it set.
    mValues[id - mFirst].store(-1.0f, std::memory_order_relaxed);
}

} // namespace Ondrel::WrapperLib
