// The manager's destination operations: storing a mapping's destination and choosing a destination's variant.
#include "Mapping/ParamMappingMgr.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "Samples/ISamplesManager.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// Stores the destination of a mapping, picks the parameter that a conditional destination stands
// for, and fills the macros of slot 0 from the hardware mappings of the parts. A stored
// destination is usually relative to its part, while the model's list keeps the full id. Variants
// are decided by testing the present values of up to three parameters, where a threshold of -1
// means "not given". GenerateMacro borrows mCurrentSlot and mWorkingSlot, on which the methods it
// calls depend, and puts both back.
bool IsSet(float threshold)
{
    return threshold != -1.0f;
}

} // namespace

// Writes the destination and returns the value stored, or nothing if the destination lies in the
// wrong part. -1 unmaps. A destSlot of 0 or -2 keeps the full id; for a part, the part's offset is
// taken off first. With destSlot 2, an id of 2 * kPartStride + 37 is stored as 37, and the reader
// has to add the offset back.
std::optional<int32_t> ParamMappingMgr::SetMappingDestination(uint32_t modelParamId, int32_t destSlot,
                                                              int32_t destId, MappedParameterModel& model,
                                                              std::size_t index)
{
    // Published once the destination is stored.
    const PublishScope publish(*this);
    MarkMappingsChanged();
    int32_t stored = destId;
    if (destId != -1 && destSlot != -2 && destSlot != 0) {
        const uint32_t slot = ParamIds::GetPart(static_cast<uint32_t>(destId));
        if (slot >= kSlotCount)
            OLOG("internal", CLog::kError, "out of range slot id ", slot, " ", kSlotCount);
        // Part 0 is accepted for any destSlot and loses nothing, as its offset is 0. A part out of
        // range fails both tests and is refused below along with a part that doesn't match.
        if (slot == 0 || (slot < kSlotCount && static_cast<int32_t>(slot) == destSlot)) {
            stored = destId - static_cast<int32_t>(slot * ParamIds::kPartStride);
        } else {
            OLOG("parameters", CLog::kError, "Can't set mapping: paramid ", destId, " doesn't belong to slot ",
                 destSlot);
            return std::nullopt;
        }
    }
    // The cached list gets the full id, not the stored one. An index past its end skips just the
    // cache; the parameter is still written.
    if (index < model.mDestinationIds.size())
        model.mDestinationIds[index] = destId;
    WriteStoredDestination(static_cast<int32_t>(modelParamId), stored);
    return stored;
}

// Reads what a condition can ask about a parameter: its value, its list item and whether it holds
// a sample. mFound only says that the name exists; if no value can be read, the other fields keep
// their defaults. A negative slot is read as part 0.
ParamMappingMgr::TestedParam ParamMappingMgr::FindTestedParam(const std::string& name, int32_t instrumentId,
                                                              int32_t slot) const
{
    TestedParam tested;
    const ParameterDescriptors* descriptors = DescriptorsOf(instrumentId);
    const auto index = descriptors ? descriptors->FindParamId(name) : std::nullopt;
    if (!index) {
        OLOG("parameters", CLog::kError, "ParamMappingMgr: Can't find parameter '", name, "' in slot ", slot);
        return tested;
    }
    tested.mFound = true;
    const uint32_t id = ParamIds::AddPart(*index, static_cast<uint32_t>(std::max(slot, 0)));
    const ParameterDescriptor& descriptor = descriptors->GetDescriptor(*index);
    const std::size_t items = descriptor.mItemList ? descriptor.mItemList->mItemNames.size() : 0;
    if (const ParamValue* found = ReadParamValue(id)) {
        const ParamValue& value = *found;
        tested.mValue = value.GetFloat();
        if (descriptor.HasFlag(ParamFlags::kAudioSampleObject) && !value.IsFloat()) {
            const auto sample = JuceOndrelLib::ISamplesManager::GetAudioSampleFromData(
                value.GetData(), static_cast<uint32_t>(value.GetSize()));
            tested.mHoldsSample = sample.mPathLength != 0 && sample.mPath[0] != '\0';
        }
    }
    // Turns the value into an item index. With 3 items, 0.5 gives 1.5 and so item 1, while 1.0
    // gives 3 and is held at the last item, 2.
    if (items != 0)
        tested.mItem = static_cast<float>(std::min<long>(static_cast<long>(items) - 1,
                                                         std::max<long>(0, static_cast<long>(tested.mValue * items))));
    return tested;
}

// Goes through the variants in order and returns at the first that decides: its own parameter if
// the conditions hold, or its else parameter, if it has one, when they don't. A variant that fails
// without an else passes to the next. When none decides, the destination's own name and curve are
// used.
ResolvedDestination ParamMappingMgr::SelectDestinationVariant(const MappingDestination& dest, int32_t instrumentId,
                                                              int32_t slot) const
{
    ResolvedDestination result{dest.mName, dest.mCurve};
    for (const DestinationVariant& variant : dest.mVariants) {
        bool ok = true;
        // The name "1" stands for a condition that is always met, so no parameter is looked up.
        if (variant.mIfParam != "1") {
            const TestedParam main = FindTestedParam(variant.mIfParam, instrumentId, slot);
            // A missing main parameter ends the search with the default instead of trying the next
            // variant.
            if (!main.mFound)
                return result;
            // Only the first threshold that is set counts, in this order. The greater and less
            // tests include the limit: with mGreaterThan at 0.5, a value of 0.5 passes. With no
            // threshold set, it is enough that the parameter exists.
            if (variant.mSampleActive)
                ok = main.mHoldsSample;
            else if (IsSet(variant.mDiscreteValue))
                ok = main.mItem == variant.mDiscreteValue;
            else if (IsSet(variant.mNotDiscreteValue))
                ok = main.mItem != variant.mNotDiscreteValue;
            else if (IsSet(variant.mValue))
                ok = main.mValue == variant.mValue;
            else if (IsSet(variant.mGreaterThan))
                ok = main.mValue >= variant.mGreaterThan;
            else if (IsSet(variant.mLessThan))
                ok = main.mValue <= variant.mLessThan;
        }
        bool secondFound = false;
        if (!variant.mAndIfParam.empty()) {
            const TestedParam second = FindTestedParam(variant.mAndIfParam, instrumentId, slot);
            secondFound = second.mFound;
            // Unlike the main parameter, a second one that can't be found is left out of the
            // decision.
            if (second.mFound) {
                if (IsSet(variant.mAndGreaterThan))
                    ok = ok && second.mValue >= variant.mAndGreaterThan;
                else if (IsSet(variant.mAndLessThan))
                    ok = ok && second.mValue <= variant.mAndLessThan;
                else if (IsSet(variant.mAndDiscreteValue))
                    ok = ok && second.mItem == variant.mAndDiscreteValue;
                else if (IsSet(variant.mAndNotDiscreteValue))
                    ok = ok && second.mItem != variant.mAndNotDiscreteValue;
                else if (IsSet(variant.mAndValue))
                    ok = ok && second.mValue == variant.mAndValue;
                else if (IsSet(variant.mAndNotValue))
                    ok = ok && second.mValue != variant.mAndNotValue;
            }
        }
        // The third condition is tested only if the second parameter was found, even when the
        // second condition has already failed.
        if (secondFound && !variant.mAnd2IfParam.empty()) {
            const TestedParam third = FindTestedParam(variant.mAnd2IfParam, instrumentId, slot);
            if (third.mFound) {
                if (IsSet(variant.mAnd2DiscreteValue))
                    ok = ok && third.mItem == variant.mAnd2DiscreteValue;
                else if (IsSet(variant.mAnd2NotDiscreteValue))
                    ok = ok && third.mItem != variant.mAnd2NotDiscreteValue;
                else if (IsSet(variant.mAnd2Value))
                    ok = ok && third.mValue == variant.mAnd2Value;
                else if (IsSet(variant.mAnd2NotValue))
                    ok = ok && third.mValue != variant.mAnd2NotValue;
            }
        }
        // The else parameter shares the variant's curve, since a variant has only one.
        if (ok)
            return {variant.mParam, variant.mCurve};
        if (!variant.mElseParam.empty())
            return {variant.mElseParam, variant.mCurve};
    }
    return result;
}

// Fills one macro of slot 0, or all of them, with what the same-numbered hardware controls of the
// parts drive. Mode 1 or 2 renews that part's share; a macro with no destination yet takes from
// both parts whatever the mode. With mode 2, a mapped macro receives only part 2's destination and
// keeps its name.
bool ParamMappingMgr::GenerateMacro(int32_t mode, std::size_t index, bool single)
{
    const uint32_t currentSlot = mCurrentSlot;
    const int32_t workingSlot = mWorkingSlot;
    mCurrentSlot = 0;
    mWorkingSlot = 0;
    const std::size_t count = mSlots[0].mMacroParamIds.size();
    if (single && index >= count) {
        OLOG("common", CLog::kError, "Trying to generate macro at ", index);
        mCurrentSlot = currentSlot;
        mWorkingSlot = workingSlot;
        return false;
    }
    static const char* const kNames[] = {"Brightness", "Timbre", "Time", "Movement"};
    const std::size_t first = single ? index : 0;
    const std::size_t last = single ? index + 1 : count;
    for (std::size_t i = first; i < last; ++i) {
        // Must precede the assignments, because AssignParamToCurrentMacro works on whichever macro
        // is selected.
        SelectMacro(static_cast<int32_t>(i));
        const std::string name = i < 4 ? kNames[i] : "Macro " + std::to_string(i + 1);
        const MappedParameterModel* model = FindModel(0, "Macro" + std::to_string(i + 1) + "_Mapped");
        // Determined once, before part 1 is assigned. Asked again afterwards, it would report the
        // macro as mapped, and an empty macro would miss part 2.
        const bool mapped = model != nullptr
                            && std::any_of(model->mModelParamIds.begin(), model->mModelParamIds.end(),
                                           [this](int32_t id) { return ReadStoredDestination(id) != -1; });
        const auto assignFrom = [this, i](int32_t slot) {
            // The part is the working slot only for the lookup. It returns to 0 before the
            // assignment, which has to land in slot 0.
            mWorkingSlot = slot;
            const int32_t destination = GetHardwareMappedDestination(static_cast<int32_t>(i));
            mWorkingSlot = 0;
            AssignParamToCurrentMacro(destination == -1 ? ParamIds::kInvalid : static_cast<uint32_t>(destination));
        };
        if (!mapped || mode == 1) {
            assignFrom(1);
            const int32_t nameParam = i < mSlots[0].mMacroNameParamIds.size() ? mSlots[0].mMacroNameParamIds[i] : -1;
            if (nameParam != -1)
                WriteParamValue(2, nameParam, ParamValue::FromData(name.data(), name.size()));
        }
        if (!mapped || mode == 2)
            assignFrom(2);
    }
    mCurrentSlot = currentSlot;
    mWorkingSlot = workingSlot;
    return true;
}

} // namespace Ondrel::WrapperLib
