/*
 * Keeps three assignment tables and an index from parameter to assignments in agreement. Adding
 * first frees the slot, then drops the parameter's other exclusive assignments, and only then
 * writes the index row and the table entry. Removing works the other way round, from the table
 * entry to its index row. The tables and the index are public, so code that changes them directly
 * must keep both sides matching itself.
 */
#include "Midi/MidiAssignmentConfig.h"

#include <cmath>
#include <vector>

namespace Ondrel::JuceOndrelLib {
namespace {

constexpr float kCCStep = 1.0f / 127.0f;

template <typename Table>
void PrepareTable(Table& table, size_t count)
{
    // The load factor is set first because reserve works out its bucket count from it. A count of
    // 0 leaves the buckets as they are.
    table.max_load_factor(1.0f);
    if (count > 0)
        table.reserve(count);
}

uint8_t ToCCStep(float value)
{
    // Adds half a step away from zero and truncates: 0.5 becomes 63.5, then 64. The clamp must
    // come before the cast, since converting an out-of-range float to uint8_t is undefined; 1.2
    // thus ends as 127 and negative values as 0.
    const float scaled = value * 127.0f;
    const float rounded = std::trunc(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
    return static_cast<uint8_t>(rounded < 0.0f ? 0.0f : (rounded > 127.0f ? 127.0f : rounded));
}

} // namespace

MidiAssignmentConfig::MidiAssignmentConfig()
{
    Reserve(0, 0, 0);
}

void MidiAssignmentConfig::SetName(std::string_view name)
{
    mName.assign(name.substr(0, kMaxNameLength));
}

void MidiAssignmentConfig::Clear()
{
    mName.clear();
    mCCAssignments.clear();
    mRPNAssignments.clear();
    mNRPNAssignments.clear();
    mParamIndex.clear();
}

void MidiAssignmentConfig::Reserve(size_t ccCount, size_t rpnCount, size_t nrpnCount)
{
    PrepareTable(mCCAssignments, ccCount);
    PrepareTable(mRPNAssignments, rpnCount);
    PrepareTable(mNRPNAssignments, nrpnCount);
    // Each table entry with a parameter has its own index row, so the index needs room for the
    // three counts together.
    PrepareTable(mParamIndex, ccCount + rpnCount + nrpnCount);
}

CCAssignment* MidiAssignmentConfig::FindCC(int controller, int channel)
{
    const auto found = mCCAssignments.find(CCKey(controller, channel));
    return found != mCCAssignments.end() ? &found->second : nullptr;
}

const CCAssignment* MidiAssignmentConfig::FindCC(int controller, int channel) const
{
    const auto found = mCCAssignments.find(CCKey(controller, channel));
    return found != mCCAssignments.end() ? &found->second : nullptr;
}

RPNAssignment* MidiAssignmentConfig::FindRPN(int number, int channel, bool isNRPN)
{
    auto& table = isNRPN ? mNRPNAssignments : mRPNAssignments;
    const auto found = table.find(RPNKey(number, channel));
    return found != table.end() ? &found->second : nullptr;
}

AssignmentInfo MidiAssignmentConfig::FindAssignment(int controller, int channel) const
{
    return InfoOf(FindCC(controller, channel));
}

AssignmentInfo MidiAssignmentConfig::InfoOf(const CCAssignment* entry)
{
    AssignmentInfo info;
    // The default answer has found false but paramId 0, not -1, so callers have to test found
    // before using the id.
    if (entry == nullptr || entry->paramId == -1)
        return info;
    info.paramId = entry->paramId;
    info.found = true;
    info.min = static_cast<float>(entry->min) * kCCStep;
    info.max = static_cast<float>(entry->max) * kCCStep;
    info.takeover = entry->takeover;
    info.isRelative = entry->isRelative != 0;
    info.ignore = entry->ignore;
    info.onlyIfChanged = entry->onlyIfChanged;
    return info;
}

void MidiAssignmentConfig::EraseIndexEntry(int32_t paramId, int32_t key, int32_t kind)
{
    // Rebuilds the table key from the row's number and channel: CC 7 on channel 2 gives 7 + 2 *
    // 130 = 267. The kind must match too, because a CC and an RPN can have equal keys. Finding no
    // row is normal, as RemoveOtherParamAssignments erases the rows before it removes the entries.
    const int perChannel = kind == kControllerCC ? kNbControllersPerChannel : kNbRPNPerChannel;
    auto [first, last] = mParamIndex.equal_range(paramId);
    for (auto it = first; it != last; ++it)
        if (it->second.kind == kind && it->second.number + it->second.channel * perChannel == key) {
            mParamIndex.erase(it);
            return;
        }
}

void MidiAssignmentConfig::RemoveCCAssignment(int controller, int channel)
{
    const int32_t key = CCKey(controller, channel);
    const auto found = mCCAssignments.find(key);
    if (found == mCCAssignments.end() || found->second.ignore)
        return;
    // The id is copied out because the entry may be erased, or its id overwritten, before the
    // index row is looked up.
    const int32_t paramId = found->second.paramId;
    // A non-exclusive entry is kept without a parameter, just as an editable one is, so that its
    // flags still apply when the slot is assigned again.
    if (found->second.editable || found->second.nonExclusive)
        found->second.paramId = -1;
    else
        mCCAssignments.erase(found);
    EraseIndexEntry(paramId, key, kControllerCC);
}

void MidiAssignmentConfig::RemoveRPNAssignment(int number, int channel, bool isNRPN)
{
    auto& table = isNRPN ? mNRPNAssignments : mRPNAssignments;
    const int32_t key = RPNKey(number, channel);
    const auto found = table.find(key);
    if (found == table.end())
        return;
    const int32_t paramId = found->second.paramId;
    if (found->second.editable || found->second.nonExclusive)
        found->second.paramId = -1;
    else
        table.erase(found);
    EraseIndexEntry(paramId, key, isNRPN ? kControllerNRPN : kControllerRPN);
}

void MidiAssignmentConfig::RemoveOtherParamAssignments(int32_t paramId, int number, int channel, int32_t kind)
{
    const auto nonExclusiveEntry = [this](int entryNumber, int entryChannel, int32_t entryKind) {
        if (entryKind == kControllerCC) {
            const CCAssignment* entry = FindCC(entryNumber, entryChannel);
            return entry != nullptr && entry->nonExclusive;
        }
        const auto& table = entryKind == kControllerNRPN ? mNRPNAssignments : mRPNAssignments;
        const auto found = table.find(RPNKey(entryNumber, entryChannel));
        return found != table.end() && found->second.nonExclusive;
    };
    // A non-exclusive target slot coexists with whatever the parameter already has, so nothing is
    // removed. The check relies on such entries outliving their own removal.
    if (nonExclusiveEntry(number, channel, kind))
        return;
    // Collects first and removes afterwards, because the remove methods erase from mParamIndex
    // themselves and could invalidate the iterator of this loop. Example: parameter 10 sits on CC
    // 7 and on the non-exclusive CC 11; assigning it to the exclusive CC 20 collects CC 7 and
    // leaves CC 11.
    std::vector<ParamAssignmentRef> removed;
    auto [first, last] = mParamIndex.equal_range(paramId);
    for (auto it = first; it != last;) {
        const ParamAssignmentRef ref = it->second;
        if (ref.number == -1 || nonExclusiveEntry(ref.number, ref.channel, ref.kind)) {
            ++it;
            continue;
        }
        removed.push_back(ref);
        it = mParamIndex.erase(it);
    }
    for (const ParamAssignmentRef& ref : removed) {
        if (ref.kind == kControllerCC)
            RemoveCCAssignment(ref.number, ref.channel);
        else
            RemoveRPNAssignment(ref.number, ref.channel, ref.kind == kControllerNRPN);
    }
}

void MidiAssignmentConfig::AddCCAssignment(int controller, int channel, int32_t paramId, bool ignore,
                                           bool onlyIfChanged)
{
    RemoveCCAssignment(controller, channel);
    RemoveOtherParamAssignments(paramId, controller, channel, kControllerCC);
    // The index row is added after the clean-up, which would otherwise remove it along with the
    // parameter's older rows.
    mParamIndex.emplace(paramId, ParamAssignmentRef{controller, channel, kControllerCC});
    // Creates the entry or reuses one kept by the removal. In a reused entry takeover, editable
    // and nonExclusive keep their values, as they are not written here.
    CCAssignment& entry = mCCAssignments[CCKey(controller, channel)];
    entry.paramId = paramId;
    entry.isRelative = 0;
    entry.min = 0;
    entry.max = 127;
    entry.ignore = ignore;
    entry.onlyIfChanged = onlyIfChanged;
}

RPNAssignment& MidiAssignmentConfig::AddRPNAssignment(int number, int channel, int32_t paramId, bool isNRPN)
{
    RemoveRPNAssignment(number, channel, isNRPN);
    const int32_t kind = isNRPN ? kControllerNRPN : kControllerRPN;
    RemoveOtherParamAssignments(paramId, number, channel, kind);
    mParamIndex.emplace(paramId, ParamAssignmentRef{number, channel, kind});
    RPNAssignment& entry = (isNRPN ? mNRPNAssignments : mRPNAssignments)[RPNKey(number, channel)];
    // Only the parameter is written, so a reused entry keeps its earlier range, unlike a CC entry.
    // The returned reference stays valid through rehashing, until the entry itself is erased.
    entry.paramId = paramId;
    return entry;
}

void MidiAssignmentConfig::EraseAssignmentsIf(const std::function<bool(int32_t)>& drop)
{
    // Entries without a parameter stay, and drop is not asked about -1. It can be asked about one
    // id several times, for tables and index alike, and must answer the same each time or they
    // fall out of step.
    const auto dropped = [&](const auto& entry) { return entry.second.paramId != -1 && drop(entry.second.paramId); };
    std::erase_if(mCCAssignments, dropped);
    std::erase_if(mRPNAssignments, dropped);
    std::erase_if(mNRPNAssignments, dropped);
    std::erase_if(mParamIndex, [&](const auto& entry) { return entry.first != -1 && drop(entry.first); });
}

void MidiAssignmentConfig::SetControllerRange(int controller, int channel, float min, float max)
{
    if (CCAssignment* entry = FindCC(controller, channel)) {
        // Each end is converted on its own; a min above max is stored as given, without swapping.
        entry->min = ToCCStep(min);
        entry->max = ToCCStep(max);
    }
}

} // namespace Ondrel::JuceOndrelLib
