// The manager's slot tables: macros, mappable parameters and mapping models built from descriptors.
#include "Mapping/ParamMappingMgr.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

// InitMacroParameters compares the number of items in this parameter's list with the number of
// macros it finds.
constexpr const char* kMacroEditedName = "Macro Edited";

// A mappable parameter with a single mapping is not a macro; it takes two or more.
bool IsMacro(const ParameterDescriptor& descriptor)
{
    return (descriptor.mMappingFlags & MappingFlags::kMappable) != 0 && descriptor.mNbMapping >= 2;
}

// The result is signed, so an id with its top bit set reads as a negative number. DescriptorOfId
// gets back to the plain id by subtracting the slot's stride.
int32_t SlotId(uint32_t slot, uint32_t id)
{
    return static_cast<int32_t>(ParamIds::AddPart(id, slot));
}

// An id outside the catalogue's range gives an empty name and never reaches GetFullName.
std::string InstrumentName(int32_t instrumentId)
{
    return instrumentId >= 0 && static_cast<std::size_t>(instrumentId) < kMappingInstrumentCount
               ? InstrumentCatalogue::GetFullName(static_cast<uint32_t>(instrumentId), true)
               : std::string();
}

// The number written after the trimmed stem of a mapping name (0 when none).
uint64_t TrailingNumber(const std::string& name)
{
    // "Dest12" gives 12. A name without digits and one ending in a lone 0 both give 0.
    const std::string stem = TrimTrailingDigits(name);
    if (stem.size() == name.size())
        return 0;
    // Eighteen digits still fit in 64 bits, so std::stoull cannot go out of range.
    const std::string digits = name.substr(stem.size());
    // More digits than a mapping count can use are clamped rather than overflowing.
    return digits.size() > 18 ? UINT64_MAX : std::stoull(digits);
}

// The ids arrive without an index, so their order alone decides their role: the first of an
// envelope is its last active point index, the next mPointCount are x values and those after them
// y values. With three points that makes 1 + 3 + 3 = 7 ids.
void PlaceEnvelopeParam(MappedParameterModel& model, int32_t id, const ParameterDescriptor& descriptor)
{
    // Only the first envelope parameter of a model sets the point count, from the size of its item
    // list; later envelopes of the model reuse it. Without an item list the count is 0.
    if (model.mEnvelopes.empty())
        model.mEnvelopePointCount = descriptor.mItemList ? descriptor.mItemList->mItemNames.size() : 0;
    if (model.mEnvelopes.empty() || model.mEnvelopes.back().IsComplete()) {
        EnvelopeParamIds& envelope = model.mEnvelopes.emplace_back();
        envelope.mPointCount = static_cast<std::size_t>(model.mEnvelopePointCount);
    }
    EnvelopeParamIds& envelope = model.mEnvelopes.back();
    // Counted before it is placed, so an id that finds no free x or y place below still counts as
    // received.
    ++envelope.mReceivedCount;
    if (envelope.mLastActivePointIndexParamId == -1) {
        envelope.mLastActivePointIndexParamId = id;
        return;
    }
    // The point count comes from a descriptor and is not limited when it is read, so this check
    // keeps the write inside the fixed array.
    const auto add = [&](std::array<int32_t, EnvelopeParamIds::kMaxPoints>& points, std::size_t& count) {
        if (count >= EnvelopeParamIds::kMaxPoints)
            throw CException("Envelope with more than " + std::to_string(EnvelopeParamIds::kMaxPoints) + " points",
                             __FILE__, __LINE__);
        points[count++] = id;
    };
    if (envelope.mPointXCount < envelope.mPointCount)
        add(envelope.mPointXParamIds, envelope.mPointXCount);
    else if (envelope.mPointYCount < envelope.mPointCount)
        add(envelope.mPointYParamIds, envelope.mPointYCount);
}

template <class T>
void ResizeTo(std::vector<T>& list, std::size_t size, const T& filler)
{
    list.resize(size, filler);
}

} // namespace

// A negative id stands for no instrument and gives null, which callers test for.
const ParameterDescriptors* ParamMappingMgr::DescriptorsOf(int32_t instrumentId)
{
    if (instrumentId < 0)
        return nullptr;
    return CSingleton<InstrumentParamDescArray>::GetInstance()->Find(static_cast<uint32_t>(instrumentId));
}

// Missing descriptors, a missing parameter and a missing item list all give 0, which
// InitMacroParameters then takes as "no macros expected".
std::size_t ParamMappingMgr::MacroEditedItemCount(int32_t instrumentId)
{
    const ParameterDescriptors* descriptors = DescriptorsOf(instrumentId);
    if (!descriptors)
        return 0;
    const auto id = descriptors->FindParamId(kMacroEditedName);
    if (!id)
        return 0;
    const ItemList* items = descriptors->GetDescriptor(*id).mItemList;
    return items ? items->mItemNames.size() : 0;
}

// Only the first call does the work: once a preset manager is set, later calls return true and
// ignore their arguments. The result is that of LoadConfig.
bool ParamMappingMgr::Init(IPresetManager* presetManager, int32_t instrumentId)
{
    if (mPresetManager)
        return true;
    mPresetManager = presetManager;
    // Both the live and the pending records get the id and the slot numbers, because ExchangeSlot
    // swaps whole records and ReservedListenedIds reads the live one before any exchange.
    mSlots[0].mInstrumentId = instrumentId;
    mPendingSlots[0].mInstrumentId = instrumentId;
    for (int32_t slot = 0; slot < static_cast<int32_t>(kSlotCount); ++slot) {
        mSlots[slot].mSlotIndex = slot;
        mPendingSlots[slot].mSlotIndex = slot;
    }
    // The tables go into the pending record, so they become live only when slot 0 is exchanged.
    InitMacroParameters(mPendingSlots[0], 0, instrumentId, static_cast<int32_t>(MacroEditedItemCount(instrumentId)));
    const bool ok = LoadConfig();
    // The mappables keep pointers to elements of mFamilies, so this follows LoadConfig, and the
    // vector must not be changed afterwards while those entries are in use.
    InitMappableParameters(mPendingSlots[0], 0, instrumentId, mFamilies);
    for (uint32_t id : ReservedListenedIds())
        ListenTo(id);
    return ok;
}

void ParamMappingMgr::Terminate()
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        ClearSlotMappings(slot, false);
    for (uint32_t id : ReservedListenedIds())
        UnregisterFromParam(id);
    // The staging records' model parameters are listened to as well; none may outlive the shut-down.
    std::vector<uint32_t> remaining;
    // The ids are copied first, so the loop below does not walk the registrations while it removes
    // them.
    for (const auto& registration : GetRegistrations())
        remaining.push_back(registration.first);
    for (uint32_t id : remaining)
        UnregisterFromParam(id);
    // A null manager lets Init run again.
    mPresetManager = nullptr;
}

// Init and Terminate both call this, so the live instrument id of slot 0 must be the same at both
// times for the two lists to match. Names the instrument lacks are skipped.
std::vector<uint32_t> ParamMappingMgr::ReservedListenedIds() const
{
    std::vector<uint32_t> ids;
    const ParameterDescriptors* descriptors = DescriptorsOf(mSlots[0].mInstrumentId);
    if (!descriptors)
        return ids;
    for (const char* name : {"MIDI Assign", "MidiControllerName", "MapAssignModeOn", "MapControllerTab",
                             kMacroEditedName, "CurrentMapAssignTargetParamId"})
        if (const auto id = descriptors->FindParamId(name))
            ids.push_back(*id);
    // The three hardware part buttons follow one another.
    if (const auto first = descriptors->FindParamId("ControllerTabSelect1"))
        for (uint32_t offset = 0; offset < kSlotCount; ++offset)
            ids.push_back(*first + offset);
    return ids;
}

// An id the controller does not know is skipped without an error.
void ParamMappingMgr::ListenTo(uint32_t id)
{
    if (mController && mController->FindParamInterface(id))
        mController->GetParamInterface(id, this);
}

// Whatever the result, the three lists leave here with one entry per macro, so one macro index
// fits them all. False means that the names or the expected count did not match.
bool ParamMappingMgr::InitMacroParameters(MappingSlotData& record, uint32_t slot, int32_t instrumentId,
                                          int32_t expected)
{
    record.mMacroParamIds.clear();
    record.mMacroNameParamIds.clear();
    record.mMacroNames.clear();
    if (const ParameterDescriptors* descriptors = DescriptorsOf(instrumentId)) {
        // Both passes walk the same container in the same order, which is what pairs the nth macro
        // with the nth name parameter.
        for (const auto& [id, descriptor] : descriptors->GetMappingParams())
            if (IsMacro(*descriptor))
                record.mMacroParamIds.push_back(SlotId(slot, id));
        for (const auto& [id, descriptor] : descriptors->GetMappingParams())
            if ((descriptor->mMappingFlags & MappingFlags::kMacroNameParam) != 0)
                record.mMacroNameParamIds.push_back(SlotId(slot, id));
    }
    const std::size_t macroCount = record.mMacroParamIds.size();
    // An instrument without any name parameters is accepted: every macro gets -1 and the check
    // below passes.
    if (record.mMacroNameParamIds.empty())
        record.mMacroNameParamIds.assign(macroCount, -1);
    bool ok = record.mMacroNameParamIds.size() == macroCount;
    if (!ok) {
        OLOG("parameters", CLog::kError, "There is ", macroCount, " macro parameters, but there is ",
             record.mMacroNameParamIds.size(),
             " parameters to give the name of these macros. These numbers should be equal.");
        // Four macros with three names get -1 as the fourth; surplus names are cut off.
        record.mMacroNameParamIds.resize(macroCount, -1);
    }
    record.mMacroNames.resize(macroCount);
    if (static_cast<int64_t>(macroCount) == expected)
        return ok;
    OLOG("parameters", CLog::kError, "The parameter ", kMacroEditedName, " has ", expected,
         " macros, but there are actually ", macroCount, " macro parameters defined in the XML.\n",
         "[LOG] ## (A macro is a param with mappable=\"1\" and nb_mapping=\"X\", X > 1)");
    return false;
}

// Each entry points at its family inside the given vector, which must therefore outlive the
// record's table.
void ParamMappingMgr::InitMappableParameters(MappingSlotData& record, uint32_t slot, int32_t instrumentId,
                                             const std::vector<MappingFamily>& families)
{
    record.mMappables.clear();
    record.mMappingWidgets.clear();
    if (const ParameterDescriptors* descriptors = DescriptorsOf(instrumentId)) {
        for (const auto& [id, descriptor] : descriptors->GetMappingParams()) {
            if ((descriptor->mMappingFlags & MappingFlags::kMappable) == 0)
                continue;
            // The family is found by the name without its number, so "Dest1" belongs to the family
            // "Dest". A parameter without a family is logged and left out of the table.
            const std::string stem = TrimTrailingDigits(descriptor->mMappingParamName);
            const auto family = std::find_if(families.begin(), families.end(),
                                             [&](const MappingFamily& candidate) { return candidate.mName == stem; });
            if (family == families.end()) {
                OLOG("parameters", CLog::kError, "Couldn't find parameter ", stem,
                     " in the list of mapped parameters for instrument ", InstrumentName(instrumentId), ".");
                continue;
            }
            const int32_t paramId = SlotId(slot, id);
            // In slots other than 0 the entry is tied to that slot. In slot 0 the descriptor
            // decides, and a negative value there leaves the entry open to whichever slot is asked
            // for.
            record.mMappables[paramId] = {&*family, descriptor->mName, descriptor->mMappingParamName,
                                          descriptor->mNbMapping,
                                          slot != 0 ? static_cast<int32_t>(slot) : descriptor->mMappedSlot};
            // The bare lookup creates an empty entry, so both tables have the same keys.
            record.mMappingWidgets[paramId];
        }
    }
    // Effects may have no mappable parameters, so the error is kept for other instruments. The
    // range test comes before the catalogue is asked.
    const bool effect = instrumentId >= 0 && static_cast<std::size_t>(instrumentId) < kMappingInstrumentCount
                        && InstrumentCatalogue::IsEffect(static_cast<uint32_t>(instrumentId));
    if (record.mMappables.empty() && !effect)
        OLOG("parameters", CLog::kError, "InitMappableParameters : Couldn't find any mappable parameters.");
}

// Builds the slot's models in its pending record; the live record of the slot stays in use until
// ExchangeSlot swaps the two.
bool ParamMappingMgr::InitializeSlot(uint32_t slot, int32_t instrumentId)
{
    CTiming timing("ParamMappingMgr::InitializeSlot", CLog::kNotice, true, "timing");
    if (slot >= kSlotCount)
        return false;
    // Slot 0 is never empty: id 0 there selects the own instrument, while in another slot it ends
    // below without models.
    const int32_t inst = slot == 0 && instrumentId == 0 ? static_cast<int32_t>(InstrumentCatalogue::kOwnInstrumentId)
                                                        : instrumentId;
    mWorkingSlot = static_cast<int32_t>(slot);
    MappingSlotData& record = mPendingSlots[slot];
    record.mModels.clear();
    if (inst == 0) {
        record.mInstrumentId = 0;
        return true;
    }
    bool ok = true;
    // Init has already built these tables for slot 0.
    if (slot != 0) {
        ok = InitMacroParameters(record, slot, inst, static_cast<int32_t>(MacroEditedItemCount(mSlots[0].mInstrumentId)));
        InitMappableParameters(record, slot, inst, mFamilies);
    }
    // The cache is keyed by name alone, but its results can contain the slot number, so results
    // from another slot must not survive.
    mFamilyCache.clear();
    if (const ParameterDescriptors* descriptors = DescriptorsOf(inst))
        for (const auto& [index, descriptor] : descriptors->GetMappingParams())
            AddModelParameter(record, slot, SlotId(slot, index), *descriptor);
    // The hardware model of another slot shows the value parameters of slot 0. They are copied
    // from the live record, so slot 0 must have been exchanged before for the lists to hold
    // anything. The copy comes before the loop below so that the total values are brought to
    // length as well.
    if (slot != 0) {
        const MappedParameterModel& live = mSlots[0].mModels[MappedParameterModel::kHardwareMappedName];
        MappedParameterModel& hardware = record.mModels[MappedParameterModel::kHardwareMappedName];
        hardware.mTotalValueParamIds = live.mTotalValueParamIds;
        hardware.mMinValueParamIds = live.mMinValueParamIds;
        hardware.mMaxValueParamIds = live.mMaxValueParamIds;
    }
    for (auto& [name, model] : record.mModels) {
        // Compared before the padding, which would make both sizes equal and hide a mismatch. The
        // exception leaves only a half-built pending record for this slot.
        if (model.mAmountParamIds.size() != model.mEnvelopes.size())
            throw CException("Inconsistency between macro amount and envelopes size", "InitializeSlot", __LINE__);
        // One position must index all these lists. With eight model parameters and five amounts,
        // the last three amounts become -1. The minimum and maximum lists keep their length, so
        // they are read through IdAt.
        const std::size_t size = model.mModelParamIds.size();
        ResizeTo(model.mAmountParamIds, size, -1);
        ResizeTo(model.mDestinationIds, size, -1);
        ResizeTo(model.mEnvelopes, size, EnvelopeParamIds{});
        ResizeTo(model.mBaseValueParamIds, size, -1);
        ResizeTo(model.mTotalValueParamIds, size, -1);
    }
    mFamilyCache.clear();
    record.mInstrumentId = inst;
    return ok;
}

// Appends one parameter to the model it belongs to. Positions in the lists follow the order of the
// calls, so descriptors must be passed in their container's order.
void ParamMappingMgr::AddModelParameter(MappingSlotData& record, uint32_t slot, int32_t id,
                                        const ParameterDescriptor& descriptor)
{
    const uint64_t flags = descriptor.mMappingFlags;
    if ((flags & MappingFlags::kIsMappingParam) != 0) {
        const std::string name = TrimTrailingDigits(descriptor.mName);
        MappedParameterModel& model = record.mModels[name];
        model.mModelParamIds.push_back(id);
        const auto [type, destSlot] = GetMappingFamily(name, slot);
        model.mType = type;
        // The references outlive the clearing of the models, so an id already known is not
        // listened to a second time.
        if (type != MappedParameterModel::kTypeWithoutFamily && !record.mModelParamRefs.count(id)) {
            ListenTo(static_cast<uint32_t>(id));
            record.mModelParamRefs[id] = {name, model.mModelParamIds.size() - 1, static_cast<int32_t>(slot), destSlot};
        }
        // A source is pushed even when none is found, as -1, to keep mSourceIds parallel to
        // mModelParamIds. The slot's own new table is searched first, then the live tables of the
        // others.
        int32_t source = -1;
        if (!FindMappableParamByName(record.mMappables, descriptor.mName, static_cast<int32_t>(slot), source))
            for (uint32_t other = 0; other < kSlotCount; ++other)
                if (other != slot
                    && FindMappableParamByName(mSlots[other].mMappables, descriptor.mName, static_cast<int32_t>(slot),
                                               source))
                    break;
        model.mSourceIds.push_back(source);
        return;
    }
    constexpr uint64_t kDisplayFlags = MappingFlags::kMappingAmount | MappingFlags::kMappingAmountEnvelope
                                       | MappingFlags::kMappingBaseValue | MappingFlags::kMappingTotalValue
                                       | MappingFlags::kMappingMinimum | MappingFlags::kMappingMaximum;
    if ((flags & kDisplayFlags) == 0)
        return;
    int32_t owner = -1;
    const int32_t slotNumber = static_cast<int32_t>(slot);
    if (!FindMappableParamInSlot(record.mMappables, descriptor.mMappableParamName, owner, slotNumber, slotNumber)) {
        bool found = false;
        for (uint32_t other = 0; other < kSlotCount && !found; ++other)
            found = other != slot && FindMappableParamInSlot(mSlots[other].mMappables, descriptor.mMappableParamName,
                                                             owner, slotNumber, slotNumber);
        if (!found)
            return;
    }
    // The family is read from this record's own table, so an owner known only to another slot adds
    // nothing.
    const auto entry = record.mMappables.find(owner);
    if (entry == record.mMappables.end())
        return;
    const std::string& familyName = entry->second.mFamily->mName;
    MappedParameterModel& model = record.mModels[familyName];
    model.mType = GetMappingFamily(familyName, slot).first;
    // The first matching flag wins, so a parameter with several flags lands in one list only.
    if ((flags & MappingFlags::kMappingAmount) != 0)
        model.mAmountParamIds.push_back(id);
    else if ((flags & MappingFlags::kMappingAmountEnvelope) != 0)
        PlaceEnvelopeParam(model, id, descriptor);
    else if ((flags & MappingFlags::kMappingBaseValue) != 0)
        model.mBaseValueParamIds.push_back(id);
    else if ((flags & MappingFlags::kMappingTotalValue) != 0)
        model.mTotalValueParamIds.push_back(id);
    else if ((flags & MappingFlags::kMappingMinimum) != 0)
        model.mMinValueParamIds.push_back(id);
    else
        model.mMaxValueParamIds.push_back(id);
}

// Gives the family's type and destination slot, and throws for an unknown name. A destination slot
// of -1 means the slot asked for: with slot 2 it gives 2, while a family fixed to slot 0 gives 0.
std::pair<int32_t, int32_t> ParamMappingMgr::GetMappingFamily(const std::string& name, uint32_t slot)
{
    if (name == MappedParameterModel::kMappedName || name == MappedParameterModel::kHardwareMappedName)
        return {MappedParameterModel::kTypeWithoutFamily, 0};
    if (const auto cached = mFamilyCache.find(name); cached != mFamilyCache.end())
        return cached->second;
    const auto family = std::find_if(mFamilies.begin(), mFamilies.end(),
                                     [&](const MappingFamily& candidate) { return candidate.mName == name; });
    if (family == mFamilies.end())
        throw CException("Can't find mapping family " + name, "operator()", __LINE__);
    const std::pair<int32_t, int32_t> result{family->mType,
                                             family->mDestSlot == -1 ? static_cast<int32_t>(slot) : family->mDestSlot};
    mFamilyCache.emplace(name, result);
    return result;
}

// Also matches names inside a numbered run: an entry starting at "Dest5" with four mappings covers
// "Dest5" to "Dest8". The output is written only on a match.
bool ParamMappingMgr::FindMappableParamByName(const MappableTable& table, const std::string& name, int32_t slot,
                                              int32_t& out)
{
    const std::string stem = TrimTrailingDigits(name);
    for (const auto& [id, entry] : table) {
        if (entry.mSlot >= 0 && entry.mSlot != slot)
            continue;
        bool found = entry.mMappingParam == name;
        if (!found && entry.mNbMapping > 1 && TrimTrailingDigits(entry.mMappingParam) == stem) {
            // Testing number >= first before subtracting keeps the unsigned difference from
            // wrapping round.
            const uint64_t first = TrailingNumber(entry.mMappingParam);
            const uint64_t number = TrailingNumber(name);
            found = number >= first && number - first < entry.mNbMapping;
        }
        if (found) {
            out = id;
            return true;
        }
    }
    return false;
}

// Needs the exact name. An entry with a negative slot counts as being in defaultSlot.
bool ParamMappingMgr::FindMappableParamInSlot(const MappableTable& table, const std::string& name, int32_t& out,
                                              int32_t slot, int32_t defaultSlot)
{
    for (const auto& [id, entry] : table)
        if (entry.mName == name && (entry.mSlot < 0 ? defaultSlot : entry.mSlot) == slot) {
            out = id;
            return true;
        }
    return false;
}

uint32_t ParamMappingMgr::GetCurrentMappingPage(int32_t type) const
{
    switch (type) {
    case kMappingTypeDest: return 0;
    case kMappingTypeInstrument: return static_cast<uint32_t>(mSlots.at(mWorkingSlot).mInstrumentId);
    case kMappingTypeSlot: return static_cast<uint32_t>(mWorkingSlot);
    default:
        OLOG("parameters", CLog::kError, "GetCurrentMappingPage : unknown param mapping type ", type);
        throw std::out_of_range("unknown param mapping type" + std::to_string(type));
    }
}

// The former live record becomes the pending one and keeps its content until the next build. An
// invalid slot throws before anything is swapped.
void ParamMappingMgr::ExchangeSlot(uint32_t slot)
{
    std::swap(mSlots.at(slot), mPendingSlots.at(slot));
    MarkMappingsChanged();
}

} // namespace Ondrel::WrapperLib
