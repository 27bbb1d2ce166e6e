/*
 * Keeps the old and new value of one parameter and applies either through the target, which is
 * held by reference and must outlive the change. The label is built from the target's texts at
 * construction and again after each merge.
 */
#include "Undo/ParameterUndoableChange.h"

#include "Undo/IUndoParamTarget.h"
#include "mapping/CheckedConversion.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Ondrel::WrapperLib {

ParameterUndoableChange::ParameterUndoableChange(uint32_t paramId, ParamValue oldValue, ParamValue newValue,
                                                 IUndoParamTarget& target)
    : mParamId(paramId), mOldValue(std::move(oldValue)), mNewValue(std::move(newValue)), mTarget(target)
{
    BuildName();
}

bool ParameterUndoableChange::Redo()
{
    mTarget.ApplyValueFromUndo(mParamId, mNewValue);
    return true;
}

bool ParameterUndoableChange::Undo()
{
    mTarget.ApplyValueFromUndo(mParamId, mOldValue);
    return true;
}

// The old value is kept, so one undo returns to the start: 0.2 > 0.5 followed by 0.5 > 0.8 becomes
// 0.2 > 0.8. Other kinds of change and other parameters are refused.
bool ParameterUndoableChange::MergeWith(const UndoableChange& newer)
{
    const auto* other = dynamic_cast<const ParameterUndoableChange*>(&newer);
    if (other == nullptr || other->mParamId != mParamId)
        return false;
    mNewValue = other->mNewValue;
    BuildName();
    return true;
}

bool ParameterUndoableChange::IsNoOp() const
{
    return mNewValue == mOldValue;
}

void ParameterUndoableChange::BuildName()
{
    const IUndoParamTarget::ParamView view = mTarget.ViewParam(mParamId);
    // Only the old value's type is tested; the code below reads both as floats.
    if (!mOldValue.IsFloat()) {
        mName = view.name + " modified";
        return;
    }
    std::string oldText;
    std::string newText;
    if (view.itemNames != nullptr && !view.itemNames->empty()) {
        const auto itemText = [&view](const ParamValue& value) {
            const auto count = static_cast<int>(view.itemNames->size());
            // With four items 0.5 gives index 2; 1.0 gives 4, which the upper bound brings back to
            // 3, the last item.
            const int index = ClampedToInt<int>(value.GetFloat() * static_cast<float>(count), 0, count - 1);
            return (*view.itemNames)[static_cast<size_t>(index)];
        };
        oldText = itemText(mOldValue);
        newText = itemText(mNewValue);
    } else {
        oldText = ValueText(mOldValue, view.units);
        newText = ValueText(mNewValue, view.units);
    }
    mName = view.name + " : " + oldText + " > " + newText;
}

std::string ParameterUndoableChange::ValueText(const ParamValue& value, const std::string& units) const
{
    const float number = value.GetFloat();
    // Internal ids have the top bit set and are formatted here, since the host only has texts for
    // its own parameters.
    if ((mParamId & kInternalIdBit) != 0) {
        // Six decimals of which three are shown: 0.25 reads 0.250.
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(number));
        // Digits are cut, not rounded: 0.9999 prints as 0.999900 and reads 0.999. The clamp turns
        // a failed print into an empty text.
        return std::string(text, static_cast<size_t>(std::clamp(length - 3, 0, static_cast<int>(sizeof text) - 1)));
    }
    std::string text = mTarget.HostDisplayText(mParamId, number);
    if (!units.empty())
        text += " " + units;
    return text;
}

} // namespace Ondrel::WrapperLib
