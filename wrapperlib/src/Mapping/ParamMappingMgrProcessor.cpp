// Macro evaluation for the processor host: the audio thread turns a source's new
// value into its destinations' values from a snapshot the message thread publishes.
#include "Mapping/ParamMappingMgr.h"

#include "Mapping/SnapshotExchange.h"
#include "VST3/controller/BaseController.h"
#include "VST3/state/SlotValueArrays.h"

#include "log/CLog.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// A destination that is itself a source is evaluated recursively: a looped
// description ends here.
constexpr int kMaxEvaluationDepth = 8;

// A source without an amount parameter: its value becomes the destination's base instead of being
// scaled and added to it.
bool IsDirectMapping(const DestinationMapping& mapping)
{
    return mapping.mSourceId != -1 && mapping.mAmountParamId == -1;
}

// Limits a total to the range 0 to 1. The argument order matters for NaN: both comparisons fail
// and the result is 0.
float ClampedTotal(float value)
{
    return std::max(0.0f, std::min(value, 1.0f));
}

// The audio thread's base-value list: id's value, or fallback appended; false when full.
bool GetOrAddBase(MappingValueList& bases, int32_t id, float fallback, float& out)
{
    for (const auto& entry : bases)
        if (entry.first == id) {
            out = entry.second;
            return true;
        }
    // Set before the list is tried, so the caller has a usable base even when the list is full and
    // false comes back.
    out = fallback;
    return bases.Add({id, fallback});
}

// An id already listed is overwritten in place, so it stays in the list once. False means that the
// id was new and the list had no room for it.
bool SetBase(MappingValueList& bases, int32_t id, float value)
{
    for (auto& entry : bases)
        if (entry.first == id) {
            entry.second = value;
            return true;
        }
    return bases.Add({id, value});
}

// The snapshot's base value of id, else fallback.
float SnapshotBase(const MappingEvaluationSnapshot& snapshot, int32_t id, float fallback)
{
    for (const auto& entry : snapshot.mBaseValues)
        if (entry.first == id)
            return entry.second;
    return fallback;
}

// Adds up what the mappings bring to the destination, reading parameters from the snapshot. The
// sum is not clamped here: the callers add their base first and clamp the total.
float ContributionsTo(const MappingEvaluationSnapshot& snapshot, const DestinationMappingList& mappings,
                      int32_t destination)
{
    const bool twoState = snapshot.mTwoStateIds.count(destination) != 0;
    float sum = 0.0f;
    for (const DestinationMapping& mapping : mappings)
        sum += MappingContribution(mapping, twoState, [&snapshot](int32_t id) { return snapshot.ValueOf(id); });
    return sum;
}

} // namespace

// What the audio thread evaluates with: the exchange hands over snapshots from the message thread,
// and the two caches hold lookups made from the current snapshot, by source and by destination.
// TakeResetFlag clears both caches when the mappings have changed.
struct ParamMappingMgr::AudioEvaluation {
    SnapshotExchange<MappingEvaluationSnapshot> mExchange;
    SourceDestinationsCache mSources;
    DestinationMappingsCache mMappings;
    // Entries the fixed lists could not hold, and evaluations cut at the depth limit.
    std::atomic<uint64_t> mOverflows{0};
    // The caches' pages are mapped in once the first mapping reaches a destination (message thread).
    bool mPopulated = false;

    // Relaxed order is enough: the counter guards no other data and is just read for the log.
    void CountOverflow() { mOverflows.fetch_add(1, std::memory_order_relaxed); }
    void PopulateFor(const MappingEvaluationSnapshot& snapshot)
    {
        // Does its work once, at the first snapshot in which a stored destination is not -1. Until
        // then a manager without mappings does not pay for the caches' memory.
        if (mPopulated || std::none_of(snapshot.mStoredDestinations.begin(), snapshot.mStoredDestinations.end(),
                                       [](const auto& entry) { return entry.second != -1; }))
            return;
        mSources.Populate();
        mMappings.Populate();
        mPopulated = true;
    }
};

ParamMappingMgr::ParamMappingMgr() : mAudio(std::make_unique<AudioEvaluation>())
{
    mBaseValues.reserve(100);
}

// Defaulted here, where AudioEvaluation is a complete type, because the unique_ptr needs that to
// delete it.
ParamMappingMgr::~ParamMappingMgr() = default;

// Null without a controller. MappingsOf then marks the sources as having no engine value, and the
// snapshot's copies are used.
const SlotValueArrays* ParamMappingMgr::EngineValueTables() const
{
    return mController ? &mController->GetSlotValues() : nullptr;
}

// ---- Message thread: publishing ----

ParamMappingMgr::PublishScope::PublishScope(ParamMappingMgr& manager) : mManager(manager)
{
    // Scopes may nest. While the depth is above 0, MarkMappingsChanged just marks the evaluation
    // stale, so a group of changes ends in a single publication.
    ++mManager.mPublishDepth;
}

ParamMappingMgr::PublishScope::~PublishScope()
{
    // An inner scope leaves publishing to the outermost one.
    if (--mManager.mPublishDepth != 0)
        return;
    // A destructor is noexcept by default, so an exception that left it would end the program. It
    // is logged instead.
    try {
        mManager.PublishIfChanged();
    } catch (const std::exception& error) {
        OLOG("parameters", CLog::kError, "[ParamMappingMgr] mapping evaluation not published: ", error.what());
    }
}

// Outside a PublishScope the snapshot goes out at once. Inside one the stale mark makes the
// outermost scope publish it, with a cache reset.
void ParamMappingMgr::MarkMappingsChanged()
{
    mEvaluationStale = true;
    if (mPublishDepth == 0)
        PublishSnapshot(true);
}

// Copies what the audio thread needs into an object of its own, so evaluation there does not read
// the manager's tables while they change. The watched list receives the ids and values that
// PublishedValuesChanged later compares with the current ones.
std::unique_ptr<MappingEvaluationSnapshot>
ParamMappingMgr::BuildEvaluationSnapshot(std::vector<std::pair<int32_t, float>>& watched) const
{
    auto snapshot = std::make_unique<MappingEvaluationSnapshot>();
    snapshot->mFamilies = mFamilies;
    // Sources' and destinations' values are only fallbacks (the engine tables and the
    // base values come first): a change of theirs alone does not publish again.
    const auto copy = [&](int32_t id) {
        if (id != -1)
            snapshot->mValues.emplace(id, ReadFloat(id));
    };
    // An id joins the watched list only when it is new to mValues, so it is compared once however
    // many models use it.
    const auto track = [&](int32_t id) {
        if (id != -1 && snapshot->mValues.emplace(id, ReadFloat(id)).second)
            watched.emplace_back(id, snapshot->mValues[id]);
    };
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        snapshot->mMappables[slot] = mSlots[slot].mMappables;
        for (auto& [id, entry] : snapshot->mMappables[slot]) {
            // The copied entry still points into the manager's family vector. It is moved to the
            // same index in the snapshot's own copy: a pointer to family 3 becomes the address of
            // the snapshot's family 3. A pointer from elsewhere becomes null, and DestinationsOf
            // skips such an entry.
            const bool ownFamily = entry.mFamily >= mFamilies.data() && entry.mFamily < mFamilies.data() + mFamilies.size();
            entry.mFamily = ownFamily ? &snapshot->mFamilies[static_cast<std::size_t>(entry.mFamily - mFamilies.data())]
                                      : nullptr;
            // TranslateParam handles just the sources with one mapping, so the mapped slot is kept
            // for these alone.
            if (entry.mNbMapping == 1)
                if (const ParameterDescriptor* descriptor = DescriptorOfId(id))
                    snapshot->mMappedSlots.emplace(id, descriptor->mMappedSlot);
        }
        snapshot->mModels[slot] = mSlots[slot].mModels;
        for (const auto& [name, model] : mSlots[slot].mModels) {
            for (const int32_t modelParamId : model.mModelParamIds)
                snapshot->mStoredDestinations.emplace(modelParamId, ReadStoredDestination(modelParamId));
            for (const int32_t id : model.mSourceIds)
                copy(id);
            // Amounts and minimum values enter the result directly and have no engine value to
            // override them, so they are watched.
            for (const auto* ids : {&model.mAmountParamIds, &model.mMinValueParamIds})
                for (const int32_t id : *ids)
                    track(id);
            for (const EnvelopeParamIds& envelope : model.mEnvelopes) {
                track(envelope.mLastActivePointIndexParamId);
                // The stored count is capped at kMaxPoints so that the loop stays inside the
                // envelope's fixed arrays.
                for (std::size_t k = 0; k < std::min(envelope.mPointXCount, EnvelopeParamIds::kMaxPoints); ++k)
                    track(envelope.mPointXParamIds[k]);
                for (std::size_t k = 0; k < std::min(envelope.mPointYCount, EnvelopeParamIds::kMaxPoints); ++k)
                    track(envelope.mPointYParamIds[k]);
            }
            for (const int32_t destination : model.mDestinationIds) {
                if (destination == -1)
                    continue;
                copy(destination);
                const ParameterDescriptor* descriptor = DescriptorOfId(destination);
                // A list of exactly two items makes the destination two-state. The audio thread
                // looks this up by id instead of reading descriptors.
                if (descriptor && descriptor->mItemList && descriptor->mItemList->mItemNames.size() == 2)
                    snapshot->mTwoStateIds.insert(destination);
            }
        }
    }
    snapshot->mBaseValues = mBaseValues;
    snapshot->mWorkingSlot = mWorkingSlot;
    snapshot->mCurrentSlot = mCurrentSlot;
    return snapshot;
}

void ParamMappingMgr::PublishEvaluationSnapshot()
{
    PublishSnapshot(true);
}

// Builds and hands over a snapshot. With mappingsChanged the audio thread is also told to clear
// its caches; without it the cached lookups stay in use and just the copied values are new.
void ParamMappingMgr::PublishSnapshot(bool mappingsChanged)
{
    mEvaluationStale = false;
    mPublishedValues.clear();
    std::unique_ptr<MappingEvaluationSnapshot> snapshot = BuildEvaluationSnapshot(mPublishedValues);
    // Copied before the snapshot is moved away, as the state PublishedValuesChanged compares with.
    mPublishedBaseValues = snapshot->mBaseValues;
    mAudio->PopulateFor(*snapshot);
    mAudio->mExchange.Publish(std::move(snapshot));
    // The release order pairs with the exchange in TakeResetFlag: when the audio thread sees the
    // mark, the published snapshot is visible too.
    mSnapshotPublished.store(true, std::memory_order_release);
    // Told only once the snapshot is there: the caches are rebuilt from it.
    if (mappingsChanged)
        mMappingsChanged.exchange(true);
    // The audio thread only counts what it drops, and the message thread logs it here, reporting
    // the increase. With 5 logged before and 7 counted now, the message says 2.
    const uint64_t overflows = GetEvaluationOverflowCount();
    if (overflows > mLoggedOverflows) {
        OLOG("parameters", CLog::kError, "mapping evaluation: ", overflows - mLoggedOverflows,
             " destinations or mappings did not fit the audio thread's tables and were dropped");
        mLoggedOverflows = overflows;
    }
}

// Looks at base values and watched parameters, with exact comparison. A source's new value does
// not count as a change here.
bool ParamMappingMgr::PublishedValuesChanged() const
{
    if (mBaseValues != mPublishedBaseValues)
        return true;
    return std::any_of(mPublishedValues.begin(), mPublishedValues.end(),
                       [this](const auto& entry) { return ReadFloat(entry.first) != entry.second; });
}

// A stale evaluation is published with a cache reset, and changed values without one. When nothing
// has changed, the call is used to free the snapshots the audio thread has given back.
void ParamMappingMgr::PublishIfChanged()
{
    if (mEvaluationStale)
        PublishSnapshot(true);
    else if (PublishedValuesChanged())
        PublishSnapshot(false);
    else
        mAudio->mExchange.FreeRetired();
}

uint64_t ParamMappingMgr::GetEvaluationOverflowCount() const
{
    return mAudio->mOverflows.load(std::memory_order_relaxed) + mAudio->mSources.Overflows()
           + mAudio->mMappings.Overflows();
}

// ---- Audio thread ----

bool ParamMappingMgr::TakeResetFlag()
{
    // Most blocks find neither mark: the flags' line is all they read, and it stays unwritten.
    if (!mSnapshotPublished.load(std::memory_order_relaxed) && !mMappingsChanged.load(std::memory_order_relaxed))
        return false;
    // The load comes first so that the exchange, which writes to the shared line, runs only when
    // the flag is set.
    const bool reset = mMappingsChanged.load(std::memory_order_relaxed) && mMappingsChanged.exchange(false);
    // Taken before the look: a publication after it raises the mark again for the next block.
    if (mSnapshotPublished.load(std::memory_order_relaxed))
        mSnapshotPublished.exchange(false, std::memory_order_acq_rel);
    mAudio->mExchange.TakeNewest();
    // A snapshot that could not be taken yet is taken, with a fresh reset, next time.
    if (mAudio->mExchange.Pending())
        mMappingsChanged.store(true);
    // Cleared after the newest snapshot was taken, so the lists are filled again from that one and
    // not from its predecessor.
    if (reset) {
        mAudio->mSources.Clear();
        mAudio->mMappings.Clear();
    }
    return reset;
}

// Finds the destinations of a source and keeps them in the cache. The reference points into the
// cache, so a later lookup may reuse the entry behind it.
const SourceDestinationList& ParamMappingMgr::DestinationsOf(const MappingEvaluationSnapshot& snapshot,
                                                             int32_t source, SourceDestinationsCache& cache) const
{
    bool inserted = false;
    SourceDestinationList& list = cache.FindOrInsert(source, inserted);
    // An entry found is returned as it is, even when it is empty: a source without destinations is
    // searched once per reset.
    if (!inserted)
        return list;
    for (const MappableTable& table : snapshot.mMappables) {
        const auto found = table.find(source);
        if (found == table.end() || !found->second.mFamily)
            continue;
        const MappableInfo& entry = found->second;
        // A negative slot follows the working slot of the snapshot, not the manager's present one,
        // which may have moved on.
        const int32_t slot = entry.mSlot < 0 ? snapshot.mWorkingSlot : entry.mSlot;
        if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount))
            continue;
        const MappingModelTable& models = snapshot.mModels[static_cast<std::size_t>(slot)];
        const auto model = models.find(entry.mFamily->mName);
        if (model == models.end())
            continue;
        // The j-th occurrence of the source in the model gives the position of the parameter that
        // stores its destination. The first missing occurrence ends the search, while an unused
        // one (-1) is skipped and the next is tried.
        for (uint64_t j = 0; j < entry.mNbMapping; ++j) {
            const auto position = FindSourcePosition(model->second, source, j);
            if (!position)
                break;
            const auto stored = snapshot.mStoredDestinations.find(model->second.mModelParamIds[*position]);
            const int32_t destination = stored == snapshot.mStoredDestinations.end()
                                            ? -1
                                            : WrapperLib::ResolveStoredDestination(entry, stored->second,
                                                                                   snapshot.mWorkingSlot);
            if (destination == -1)
                continue;
            // A full list keeps what it holds and stays cached that way. The overflow is counted
            // once, however many destinations were left.
            if (!list.Add(destination)) {
                mAudio->CountOverflow();
                return list;
            }
        }
    }
    return list;
}

// Collecting the mappings is the costly part and happens once per cache entry. The source values
// are refreshed on each call, because they move without a cache reset.
DestinationMappingList& ParamMappingMgr::MappingsOf(const MappingEvaluationSnapshot& snapshot, int32_t destination,
                                                    const SlotValueArrays* tables,
                                                    DestinationMappingsCache& cache) const
{
    bool inserted = false;
    DestinationMappingList& list = cache.FindOrInsert(destination, inserted);
    if (inserted
        && !CollectMappingsReaching({&snapshot.mModels[0], &snapshot.mModels[1], &snapshot.mModels[2]},
                                    snapshot.mMappables[0], snapshot.mCurrentSlot, destination, list))
        mAudio->CountOverflow();
    // The sources' values as the engine has them; without tables, as the snapshot copied them.
    for (DestinationMapping& mapping : list) {
        // An override of -1 means that the engine has no value for this source.
        const std::optional<float> engineValue =
            tables ? tables->Read(static_cast<uint32_t>(mapping.mSourceId)) : std::nullopt;
        mapping.mSourceValueOverride = engineValue ? *engineValue : -1.0f;
    }
    return list;
}

// Gives the clamped total of one destination. A source of -1 means that nothing is changing and
// the present state is asked for. With bases null the base is taken from the snapshot and nothing
// is recorded; otherwise it is read from and kept in the caller's list.
float ParamMappingMgr::EvaluateDestination(const MappingEvaluationSnapshot& snapshot, int32_t destination,
                                           int32_t source, float value, const SlotValueArrays* tables,
                                           MappingValueList* bases, DestinationMappingsCache& mappingsCache,
                                           float* baseOut) const
{
    DestinationMappingList& mappings = MappingsOf(snapshot, destination, tables, mappingsCache);
    const DestinationMapping* own = nullptr;
    for (DestinationMapping& mapping : mappings)
        if (source != -1 && mapping.mSourceId == source) {
            // The change being evaluated is the source's newest value.
            mapping.mSourceValueOverride = value;
            own = &mapping;
        }
    float base = 0.0f;
    bool stored = true;
    // A direct source replaces the base. With a source value of 0.6 and 0.25 added by the other
    // mappings, the base is 0.6 and the total 0.85.
    if (own != nullptr && own->mAmountParamId == -1) {
        base = value;
        stored = bases == nullptr || SetBase(*bases, destination, value);
    } else {
        // When the changing source has an amount, its minimum parameter stands in for a missing
        // base. Without a changing source it is the destination's own value.
        const float fallback = snapshot.ValueOf(own ? own->mMinValueParamId : destination);
        if (bases == nullptr)
            base = SnapshotBase(snapshot, destination, fallback);
        else
            stored = GetOrAddBase(*bases, destination, fallback, base);
    }
    // The base could not be kept, but this evaluation still goes on with it. A later one starts
    // from the fallback again.
    if (!stored)
        mAudio->CountOverflow();
    const float sum = ContributionsTo(snapshot, mappings, destination);
    if (baseOut)
        *baseOut = base;
    return ClampedTotal(base + sum);
}

// Evaluates what a source drives and appends the results to changes: first the destination's
// total, then the base for its direct sources, then whatever the destination drives in turn. The
// bases list carries the base values from one call to the next.
void ParamMappingMgr::ProcessSourceChange(const MappingEvaluationSnapshot& snapshot, int32_t sourceId, float value,
                                          const SlotValueArrays* tables, MappingValueList& changes,
                                          MappingValueList& bases, DestinationMappingsCache& mappingsCache,
                                          SourceDestinationsCache& destinationsCache, int depth) const
{
    // The first call has depth 0, so depths 0 to 8 are evaluated and the ninth recursion is cut
    // and counted.
    if (depth > kMaxEvaluationDepth) {
        mAudio->CountOverflow();
        return;
    }
    // A copy: the recursion below may reuse the cache's spare entry.
    const SourceDestinationList destinations = DestinationsOf(snapshot, sourceId, destinationsCache);
    for (const int32_t destination : destinations) {
        float base = 0.0f;
        const float total = EvaluateDestination(snapshot, destination, sourceId, value, tables, &bases, mappingsCache,
                                                &base);
        if (!changes.Add({destination, total}))
            mAudio->CountOverflow();
        // Direct sources mirror the base, not the total, so a control does not jump by what other
        // mappings add to its destination.
        if (const DestinationMappingList* mappings = mappingsCache.Find(destination))
            for (const DestinationMapping& mapping : *mappings)
                if (IsDirectMapping(mapping) && !changes.Add({mapping.mSourceId, base}))
                    mAudio->CountOverflow();
        // A destination that is a source itself passes on its clamped total, with the
        // contributions included.
        if (snapshot.FindMappable(destination))
            ProcessSourceChange(snapshot, destination, total, tables, changes, bases, mappingsCache,
                                destinationsCache, depth + 1);
    }
}

// Entry point of the evaluation, at depth 0. Until a first snapshot has been taken, the change has
// no effect here.
void ParamMappingMgr::ProcessSourceChangeForProcessor(int32_t sourceId, const ParamValue& value,
                                                      const SlotValueArrays* tables, MappingValueList& changes,
                                                      MappingValueList& bases,
                                                      DestinationMappingsCache& mappingsCache,
                                                      SourceDestinationsCache& destinationsCache) const
{
    if (const MappingEvaluationSnapshot* snapshot = mAudio->mExchange.Current())
        ProcessSourceChange(*snapshot, sourceId, value.GetFloat(), tables, changes, bases, mappingsCache,
                            destinationsCache, 0);
}

// Fills the audio thread's base list from the current snapshot. When the list is full the rest is
// left out and counted once.
void ParamMappingMgr::CopyBaseValues(MappingValueList& out) const
{
    const MappingEvaluationSnapshot* snapshot = mAudio->mExchange.Current();
    if (snapshot == nullptr)
        return;
    const std::vector<std::pair<int32_t, float>>& values = snapshot->mBaseValues;
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (values.size() != count) {
            OLOG("parameters", CLog::kError, "Base Value size change during the process. Previous size was:'", count,
                 "', new size is:'", values.size(), "'");
            if (values.size() < count)
                return;
        }
        if (!out.Add(values[i])) {
            mAudio->CountOverflow();
            return;
        }
    }
}

bool ParamMappingMgr::IsMappingSource(uint32_t id) const
{
    const MappingEvaluationSnapshot* snapshot = mAudio->mExchange.Current();
    return snapshot && snapshot->FindMappable(static_cast<int32_t>(id));
}

// Here n counts the destinations that were resolved: unused mappings were skipped when the list
// was made. With the first of two mappings unused, the second one's destination is at n = 0.
bool ParamMappingMgr::GetMappedDestinationParamIdAt(uint32_t source, uint32_t& destination, uint32_t n) const
{
    const MappingEvaluationSnapshot* snapshot = mAudio->mExchange.Current();
    if (snapshot == nullptr || !snapshot->FindMappable(static_cast<int32_t>(source)))
        return false;
    const SourceDestinationList& list = DestinationsOf(*snapshot, static_cast<int32_t>(source), mAudio->mSources);
    if (n >= list.Size())
        return false;
    destination = static_cast<uint32_t>(list[n]);
    return true;
}

// Passes no source and no base list, so the question leaves the recorded base values alone.
// Without a snapshot the answer is 0.
float ParamMappingMgr::GetDestinationValue(uint32_t destination) const
{
    const MappingEvaluationSnapshot* snapshot = mAudio->mExchange.Current();
    if (snapshot == nullptr)
        return 0.0f;
    return EvaluateDestination(*snapshot, static_cast<int32_t>(destination), -1, 0.0f, EngineValueTables(), nullptr,
                               mAudio->mMappings, nullptr);
}

// Turns a source with exactly one mapping into its destination and the value to send there. No
// value comes back when the id is no such source or its destination is unset.
std::optional<std::pair<uint32_t, float>> ParamMappingMgr::TranslateParam(uint32_t /*slot*/, uint32_t id, float value)
{
    const MappingEvaluationSnapshot* snapshot = mAudio->mExchange.Current();
    if (snapshot == nullptr)
        return std::nullopt;
    const MappableInfo* entry = snapshot->FindMappable(static_cast<int32_t>(id));
    if (entry == nullptr || entry->mNbMapping != 1)
        return std::nullopt;
    const SourceDestinationList& destinations = DestinationsOf(*snapshot, static_cast<int32_t>(id), mAudio->mSources);
    if (destinations.Empty())
        return std::nullopt;
    const int32_t destination = destinations[0];
    const auto mappedSlot = snapshot->mMappedSlots.find(static_cast<int32_t>(id));
    // Without a mapped slot the value goes through unchanged. Otherwise the contributions are
    // added: 0.9 with 0.3 from other mappings gives 1.0 after clamping.
    if (mappedSlot == snapshot->mMappedSlots.end() || mappedSlot->second == -1)
        return std::make_pair(static_cast<uint32_t>(destination), value);
    // The direct mapping adds nothing itself: the others ride on the source's value.
    const DestinationMappingList& mappings = MappingsOf(*snapshot, destination, EngineValueTables(), mAudio->mMappings);
    return std::make_pair(static_cast<uint32_t>(destination),
                          ClampedTotal(value + ContributionsTo(*snapshot, mappings, destination)));
}

} // namespace Ondrel::WrapperLib
