/*
 * Edits one limit of a controller slot's range and shows it as parameter text. SetValue rounds to
 * the store's steps, writes the limit together with the untouched opposite one and keeps the
 * rounded value, so cell and store agree. RefreshFromStore goes the other way, and both end by
 * rebuilding the text with FormatValueText.
 */
#include "Midi/MidiMinMaxSlider.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiAssignementWidgetBase.h"
#include "mapping/PotardMappingVariant.h"
#include "stlutils/float_to_string.h"

#include <cmath>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr float kRangeSteps = 127.0f;
} // namespace

MidiMinMaxSlider::MidiMinMaxSlider(const std::string& name, IMidiAssignmentManager* store,
                                   const DeclarativeUI::IParameterController* controller, int ccNumber, int channel,
                                   int limit, bool controllerEditMode)
    : IUncontrolledSlider(name),
      mStore(store),
      mController(controller),
      mCCNumber(ccNumber),
      mChannel(channel),
      mLimit(limit),
      mControllerEditMode(controllerEditMode)
{
    // The store is dereferenced already here, so it must not be null; the controller may be.
    RefreshFromStore();
}

float MidiMinMaxSlider::GetValue()
{
    return mValue;
}

void MidiMinMaxSlider::SetValue(float value)
{
    // Both limits are written together, so the opposite one is read afresh and passed back
    // unchanged.
    const auto range = MidiAssignementWidgetBase::ReadSlot(*mStore, mCCNumber, mChannel, mControllerEditMode);
    // The store keeps 128 steps; the low byte as it keeps it.
    const auto steps = static_cast<uint8_t>(static_cast<int>(std::lround(value * kRangeSteps)) & 0xFF);
    // A value of 0.5 is 63.5 steps, rounds to 64 and is kept as 64/127, about 0.504.
    const float stored = static_cast<float>(steps) / kRangeSteps;
    if (mLimit == kMinimum)
        mStore->SetControllerRange(mCCNumber, mChannel, mControllerEditMode, stored, range.max);
    else
        mStore->SetControllerRange(mCCNumber, mChannel, mControllerEditMode, range.min, stored);
    mValue = stored;
    SetText(FormatValueText());
}

void MidiMinMaxSlider::RefreshFromStore()
{
    const auto range = MidiAssignementWidgetBase::ReadSlot(*mStore, mCCNumber, mChannel, mControllerEditMode);
    // Every limit value other than kMinimum counts as the maximum, as in SetValue.
    mValue = mLimit == kMinimum ? range.min : range.max;
    SetText(FormatValueText());
}

std::string MidiMinMaxSlider::FormatValueText() const
{
    if (mController == nullptr)
        return {};
    const MappingTools::PotardMappingVariant& mapping = mController->GetMapping();
    const std::string value = stlutils::float_to_string(mapping.PositionToValue(mValue), mapping.GetPrecision());
    // The unit after a space, as the panel's own value texts print it.
    const std::string unit = mController->GetUnit();
    return unit.empty() || unit.front() == ' ' ? value + unit : value + " " + unit;
}

} // namespace Ondrel::JuceOndrelLib
