/*
 * Builds the tables behind a snapshot and answers controller and RPN/NRPN lookups from them.
 * Side::CopyFrom turns a configuration's maps into one flat CC array, shared by content, and two
 * sorted number tables. Find views the same index on both sides and lets ResolveAssignment pick
 * the answer, while FindNumber searches the fallback side alone. Table pointers start at shared
 * empty tables, so lookups dereference them without a null test.
 */
#include "Midi/MidiLookupSnapshot.h"

#include "threads/InternedTable.h"

#include <algorithm>
#include <climits>


namespace Ondrel::JuceOndrelLib {

bool IsGenericOrDefaultLayoutName(const std::string& name)
{
    return name == "Generic 9 Knobs + 9 Faders" || name == "Default";
}

AssignmentInfo ResolveAssignment(const LookupView& current, const LookupView& fallback, bool useFallback,
                                 bool configsLoaded, int32_t defaultTakeoverMode)
{
    if (useFallback && !(configsLoaded && current.info.found) && fallback.hasName) {
        AssignmentInfo info = fallback.info;
        if (info.found) {
            if (!fallback.isGenericOrDefault || !current.hasName) {
                // An ignored fallback entry ends the search as unassigned; the current side is not
                // asked instead.
                if (info.ignore)
                    info.found = false;
                return info;
            }
            // Reached when a generic or default layout assigns the controller and the current
            // configuration has a name: a read-only fallback still answers, an editable one gives
            // way to the current side.
            if (fallback.readOnly)
                return info;
        } else if (fallback.readOnly) {
            return info;
        }
    }
    AssignmentInfo info = current.info;
    // Only answers from the current side take the default take-over mode; the returns above keep
    // the fallback's own value, kTakeoverNone included.
    if (info.takeover == kTakeoverNone)
        info.takeover = defaultTakeoverMode;
    return info;
}

namespace {

size_t Mix(size_t hash, size_t value)
{
    // The multiplication after each XOR makes the hash depend on the order of the values, so the
    // same entries at other controllers generally hash differently.
    return (hash ^ value) * 1099511628211ULL;
}

struct EntriesHash {
    size_t operator()(const MidiLookupSnapshot::Entries& entries) const
    {
        size_t hash = 14695981039346656037ULL;
        for (const CCAssignment& entry : entries) {
            hash = Mix(hash, static_cast<uint32_t>(entry.paramId));
            hash = Mix(hash, static_cast<uint32_t>(entry.isRelative));
            // The two limits share one word: min 0 and max 127 give 127 * 256 = 32512.
            hash = Mix(hash, static_cast<size_t>(entry.min) | static_cast<size_t>(entry.max) << 8);
            hash = Mix(hash, static_cast<uint32_t>(entry.takeover));
            // Each flag gets its own bit, so with values of 0 or 1, editable and nonExclusive
            // alone give 2 + 8 = 10.
            hash = Mix(hash, static_cast<size_t>(entry.ignore) | static_cast<size_t>(entry.editable) << 1 |
                                 static_cast<size_t>(entry.onlyIfChanged) << 2 |
                                 static_cast<size_t>(entry.nonExclusive) << 3);
        }
        return hash;
    }
};

struct CountersHash {
    size_t operator()(const MidiLookupSnapshot::ResetCounters& counters) const
    {
        size_t hash = 14695981039346656037ULL;
        for (const uint32_t counter : counters)
            hash = Mix(hash, counter);
        return hash;
    }
};

using SharedEntries = InternedTable<MidiLookupSnapshot::Entries, EntriesHash>;
using SharedResetCounters = InternedTable<MidiLookupSnapshot::ResetCounters, CountersHash>;

const std::shared_ptr<const MidiLookupSnapshot::Entries>& EmptyEntries()
{
    // The static stays an owner for the whole run, so default snapshots and configurations without
    // CC entries reuse this table instead of building and hashing one each time.
    static const std::shared_ptr<const MidiLookupSnapshot::Entries> empty =
        SharedEntries::Of(std::make_unique<MidiLookupSnapshot::Entries>());
    return empty;
}

const std::shared_ptr<const MidiLookupSnapshot::ResetCounters>& NoResets()
{
    static const std::shared_ptr<const MidiLookupSnapshot::ResetCounters> none =
        SharedResetCounters::Of(std::make_unique<MidiLookupSnapshot::ResetCounters>());
    return none;
}

const std::shared_ptr<const MidiLookupSnapshot::NumberEntries>& NoNumbers()
{
    static const std::shared_ptr<const MidiLookupSnapshot::NumberEntries> none =
        std::make_shared<const MidiLookupSnapshot::NumberEntries>();
    return none;
}

std::shared_ptr<const MidiLookupSnapshot::NumberEntries>
NumberTable(const std::unordered_map<int32_t, RPNAssignment>& assignments)
{
    if (assignments.empty())
        return NoNumbers();
    MidiLookupSnapshot::NumberEntries table;
    table.reserve(assignments.size());
    for (const auto& [key, entry] : assignments)
        if (entry.paramId != -1)
            table.emplace_back(key, entry.paramId);
    // The map iterates in no particular order, and FindNumber's binary search needs the pairs
    // ascending by key.
    std::sort(table.begin(), table.end());
    return std::make_shared<const MidiLookupSnapshot::NumberEntries>(std::move(table));
}

} // namespace

MidiLookupSnapshot::MidiLookupSnapshot() : resetCounters(NoResets())
{
    current.entries = fallback.entries = EmptyEntries();
    current.rpn = current.nrpn = fallback.rpn = fallback.nrpn = NoNumbers();
}

std::shared_ptr<const MidiLookupSnapshot::ResetCounters>
MidiLookupSnapshot::SharedCounters(const ResetCounters& counters)
{
    return SharedResetCounters::Of(std::make_unique<ResetCounters>(counters));
}

void MidiLookupSnapshot::Side::CopyFrom(const MidiAssignmentConfig& config)
{
    if (config.mCCAssignments.empty()) {
        entries = EmptyEntries();
    } else {
        auto table = std::make_unique<Entries>();
        // The key is used directly as array index, so keys outside the table are dropped; slots
        // that no key fills keep a default CCAssignment.
        for (const auto& [key, entry] : config.mCCAssignments)
            if (key >= 0 && key < MidiAssignmentConfig::kNbAssignableControllers)
                (*table)[static_cast<size_t>(key)] = entry;
        entries = SharedEntries::Of(std::move(table));
    }
    hasName = !config.mName.empty();
    isGenericOrDefault = IsGenericOrDefaultLayoutName(config.mName);
    readOnly = config.mReadOnly;
    rpn = NumberTable(config.mRPNAssignments);
    nrpn = NumberTable(config.mNRPNAssignments);
}

LookupView MidiLookupSnapshot::Side::View(int index) const
{
    // The index is not checked here; Find rejects controllers and channels out of range before it
    // forms one.
    return LookupView{MidiAssignmentConfig::InfoOf(&(*entries)[static_cast<size_t>(index)]), hasName,
                      isGenericOrDefault, readOnly};
}

AssignmentInfo MidiLookupSnapshot::Find(int controller, int channel) const
{
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
        return {};
    const int index = MidiAssignmentConfig::CCKey(controller, channel);
    return ResolveAssignment(current.View(index), fallback.View(index), true, configsLoaded, defaultTakeoverMode);
}

} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib {

int32_t MidiLookupSnapshot::FindNumber(bool nrpn, int number, int channel) const
{
    if (!fallback.hasName)
        return -1;
    const NumberEntries& table = nrpn ? *fallback.nrpn : *fallback.rpn;
    const int32_t key = MidiAssignmentConfig::RPNKey(number, channel);
    // INT32_MIN sorts before other parameter ids, so the search stops at the key's own pair. With
    // (200, 4) and (300, 9), key 300 stops at the second pair and gives 9; key 250 stops there
    // too, but the key test turns it into -1.
    const auto found = std::lower_bound(table.begin(), table.end(), std::make_pair(key, INT32_MIN));
    return found != table.end() && found->first == key ? found->second : -1;
}

} // namespace Ondrel::JuceOndrelLib
