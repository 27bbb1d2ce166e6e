/*
 * Turns processor descriptors into running engines held in slot records. Init sizes the slot
 * lists, LoadPlugInsFactories then stores the factories of each library under the descriptor's
 * index, and PutProcessorInstanceInSlot fills a slot from what it already holds, from the cache or
 * from a factory. A handler that initialises ends in SetUpPluginSlot, which brings it to the
 * manager's current sample rate and block size. The audio side shares the active and transition
 * slots through lock words that hold 0 when free, 1 for audio and 2 for the other side.
 */
#include "PlugInsManager.h"

#include "OndrelProcessor/content/CreatePlugInHandler.h"
#include "PlugInHandler.h"
#include "PrePlugInHandler.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Catalogue/InstrumentCatalogue.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "files/DynamicLibrary.h"
#include "files/Resources.h"
#include "memory/HugePageArena.h"

#include <IProcessor.h>
#include <IProcessorFactory.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace Ondrel::WrapperLib {

namespace {
const std::vector<ProcessorDescriptor>& Descriptors()
{
    return CSingleton<ProcessorDescriptors>::GetInstance()->GetDescriptors();
}

// Two absent sizes count as equal and an absent size differs from any present one, so going from
// no fixed size to 512 is seen as a change.
bool SameBlockSize(const std::optional<uint32_t>& a, const std::optional<uint32_t>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// The engine's long-lived blocks then share huge-page chunks with this
// module's; an engine without the entry (or loaded before) keeps its own arena.
void ShareHugePages(DynamicLibrary& library)
{
    const auto share =
        reinterpret_cast<Processor::ShareHugePageArenaFunction>(library.GetFunction(Processor::kShareHugePageArenaSymbol));
    if (share == nullptr)
        return;
    const HugePageArenaLink link = HugePageArena::Shared().Link();
    share(&link);
}
} // namespace

PlugInsManager::PlugInsManager()
{
    mCacheDemand.max_load_factor(1.0f);
}

// Goes from users to providers: cached handlers, slots and the pre-processor handler are dropped
// before the factories, and the libraries go last because they hold the code those objects run,
// destructors included.
PlugInsManager::~PlugInsManager()
{
    for (auto& buffers : mScratchBuffers)
        buffers.clear();
    mWriteTables.clear();
    mReadTables.clear();
    mCacheDemand.clear();
    mCache.DestroyAll();
    mCache.Stop();
    mPendingSlots.clear();
    mTransitionSlots.clear();
    mActiveSlots.clear();
    mPreProcessorHandler.reset();
    mPlugInFactories.clear();
    mLibraries.clear();
}

// Raises the waiting flag before the first attempt. The audio side's try functions give up when
// they see it, so an audio thread that takes the word every block cannot keep this caller out for
// long.
void PlugInsManager::LockWithSleep(std::atomic<uint32_t>& word, std::atomic<uint8_t>& waiting)
{
    waiting.exchange(1);
    uint32_t expected = 0;
    while (!word.compare_exchange_weak(expected, 2)) {
        // A failed exchange writes the value it found into expected. Without this reset the next
        // round could match a word held with 1 and take a lock that is still in use.
        expected = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiting.exchange(0);
}

// Sets no waiting flag and does not sleep, so it suits words that are held briefly, such as those
// of the output tables. The caller picks the value that marks it as holder.
void PlugInsManager::LockWithYield(std::atomic<uint32_t>& word, uint32_t value)
{
    uint32_t expected = 0;
    while (!word.compare_exchange_weak(expected, value)) {
        expected = 0;
        std::this_thread::yield();
    }
}

bool PlugInsManager::TryLockActiveSlotFromAudio(uint32_t part)
{
    if (mWaitingA[part].load(std::memory_order_acquire))
        return false;
    // The strong form does not fail spuriously, which matters because there is no second attempt:
    // false here means the word was really taken.
    uint32_t expected = 0;
    return mLockA[part].compare_exchange_strong(expected, 1);
}

bool PlugInsManager::Init(IParametersModifier* controller, JuceOndrelLib::Performance::IPerformanceManager* statistics)
{
    mController = controller;
    mStatistics = statistics;
    mFactoriesLoaded = false;
    const std::vector<ProcessorDescriptor>& descriptors = Descriptors();
    // A single descriptor gives one slot per list, while any other number, zero included, gives
    // one per part. Code that indexes by part therefore has to check the list size first.
    const size_t slotCount = descriptors.size() == 1 ? 1 : kPartCount;
    for (auto* slots : {&mActiveSlots, &mTransitionSlots, &mPendingSlots}) {
        slots->resize(slotCount);
        for (PluginSlot& slot : *slots)
            slot.Empty();
    }
    mWriteTables.resize(slotCount);
    mReadTables.resize(slotCount);
    for (uint32_t part = 0; part < kPartCount; ++part) {
        mLockA[part].exchange(0);
        mLockC[part].exchange(0);
    }
    for (size_t index = 0; index < descriptors.size(); ++index) {
        const ProcessorDescriptor& descriptor = descriptors[index];
        // The position of a descriptor is its processor id everywhere else, so the third one must
        // carry mId 2. A gap or a different order would pair ids with the wrong library.
        if (descriptor.mInstanceName.empty() || descriptor.mId != static_cast<int32_t>(index)) {
            OLOG("description", CLog::kError, "one of the processor is bad");
            return false;
        }
        if (mPlugInFactories.count(static_cast<int32_t>(index)) != 0) {
            std::ostringstream dump;
            for (size_t other = 0; other < descriptors.size(); ++other)
                dump << "ProcessorDescriptor idx" << other << " Type:" << descriptors[other].mLibPath
                     << " Name:" << descriptors[other].mInstanceName << " Id:" << descriptors[other].mId << "\n";
            OLOG("description", CLog::kError, "twice the same ", "\n", "[LOG] ## ", "desc.mProcessorId", " = ",
                 descriptor.mId, "\n", "[LOG] ## ", "desc.mProcessorInstanceName", " = ", descriptor.mInstanceName,
                 " ProcessorDescriptor state:\n ", dump.str());
            return false;
        }
    }
    return true;
}

bool PlugInsManager::LoadPlugInsFactories()
{
    if (mFactoriesLoaded) {
        OLOG("internal", CLog::kError, "Plugins already loaded, no need to reload");
        return true;
    }
    const std::vector<ProcessorDescriptor>& descriptors = Descriptors();
    const size_t count = descriptors.size();
    // Kept parallel to the descriptors so that LibraryError can look up a library by processor id.
    // An entry stays null when no file was found for it.
    mLibraries.resize(count);
    bool result = true;
    for (size_t index = 0; index < count; ++index) {
        const int32_t id = static_cast<int32_t>(index);
        const ProcessorDescriptor& descriptor = descriptors[index];
        // Records a failure without ending the loop, so one missing library does not keep the
        // remaining engines from loading.
        auto fail = [&] {
            OLOG("internal", CLog::kError, "could not load the engine ", "\n", "[LOG] ## ", "processor_name.c_str()",
                 " = ", descriptor.mInstanceName);
            result = false;
        };
        const std::string& path = descriptor.mLibPath;
        if (path.empty()) {
            fail();
            continue;
        }
        std::string fullPath;
        Resources& resources = *CSingleton<Resources>::GetInstance();
        bool found = resources.FindFile(path, fullPath, false, true);
        // A path such as "./engines/a.so" gets a second search as "engines/a.so". The size test
        // keeps a bare "./" from turning into a search for an empty name.
        if (!found && path.rfind("./", 0) == 0 && path.size() > 2) {
            fullPath.clear();
            found = resources.FindFile(path.substr(2), fullPath, false, true);
        }
        if (!found) {
            OLOG("process", CLog::kError, "unable to find lib: ", path);
            fail();
            continue;
        }
        OLOG("process", CLog::kNotice, "Loading PlugIn ", fullPath, "...");
        try {
            mLibraries[index] = std::make_unique<DynamicLibrary>();
            const ProcessorFactoryPair pair = PlugInHandler::LoadProcessorLibrary(*mLibraries[index], fullPath);
            if (pair.processorFactory != nullptr)
                ShareHugePages(*mLibraries[index]);
            // The entry is created even when the library gave no engine factory, so finding an id
            // in this map is not enough: users also have to test mProcessorFactory.
            OwnedFactories& stored = mPlugInFactories[id];
            stored.mPreProcessorFactory.reset(pair.preProcessorFactory);
            stored.mProcessorFactory.reset(pair.processorFactory);
            stored.mFixedBlockRun = pair.fixedBlockRun;
            stored.mZeroAwareRun = pair.zeroAwareRun;
        } catch (const std::exception& error) {
            OLOG("process", CLog::kError, "ERROR : exception caught", " ", error.what());
            fail();
            continue;
        }
        if (!mPlugInFactories[id].mProcessorFactory) {
            fail();
            continue;
        }
        // The factory is already stored at this point, as the call looks it up by id. The call
        // stands left of && so that it still runs after an earlier library has failed.
        if (descriptor.mIsMain && !mActiveSlots.empty())
            result = PutProcessorInstanceInSlot(mActiveSlots[0], id, kOwnInstrumentId) && result;
    }
    mFactoriesLoaded = true;
    InitEngineCache();
    return result;
}

std::string PlugInsManager::LibraryError(int32_t processorId) const
{
    const auto index = static_cast<size_t>(processorId);
    if (processorId < 0 || index >= mLibraries.size() || !mLibraries[index])
        return {};
    // The questions follow the order of loading: a loader error is reported first, and only a
    // library that did load can be blamed for lacking an engine entry.
    if (!mLibraries[index]->IsLoaded())
        return mLibraries[index]->GetLastError();
    const auto factories = mPlugInFactories.find(processorId);
    if (factories == mPlugInFactories.end() || !factories->second.mProcessorFactory)
        return "it has no engine entry";
    return {};
}

bool PlugInsManager::SetUpProcessing(float sampleRate, std::optional<uint32_t> maxBlockSize)
{
    // The new targets are stored before the slots are visited because SetUpPluginSlot compares
    // each slot with them. Resetting is a second pass, so it starts after all slots have been
    // offered the new settings. A refusal is logged there and does not change the return value.
    mSampleRate = sampleRate;
    mMaxBlockSize = maxBlockSize;
    ForEachSlot([this](PluginSlot& slot) { SetUpPluginSlot(slot); });
    ForEachSlot([](PluginSlot& slot) {
        if (slot.mHandler)
            slot.mHandler->ResetProcessing();
    });
    return true;
}

void PlugInsManager::ForEachSlot(const std::function<void(PluginSlot&)>& visit)
{
    for (auto* slots : {&mActiveSlots, &mTransitionSlots, &mPendingSlots}) {
        for (PluginSlot& slot : *slots)
            visit(slot);
    }
}

// Each record remembers the settings its handler last accepted, and only a difference is passed
// on. Going from 44100 with 512 frames to 48000 with 512 frames calls SetUpProcessing alone.
bool PlugInsManager::SetUpPluginSlot(PluginSlot& slot)
{
    if (!slot.mHandler) {
        slot.mSampleRate = 0.0f;
        slot.mMaxBlockSize.reset();
        return true;
    }
    bool result = true;
    auto logFailure = [&](int line) {
        OLOG("init", CLog::kError, "error when setting processor::setup on plug in handler ", slot.mHandler->GetName(),
             " ", "PlugInsManager", ":", line, " [", "SetUpPluginSlot", "] ");
    };
    if (slot.mSampleRate != mSampleRate) {
        float rate = mSampleRate;
        if (slot.mHandler->SetUpProcessing(&rate)) {
            slot.mSampleRate = mSampleRate;
        } else {
            // Zero stands for no accepted rate. It differs from a real target rate, so the next
            // call tries again.
            slot.mSampleRate = 0.0f;
            result = false;
            logFailure(__LINE__);
        }
    }
    if (!SameBlockSize(slot.mMaxBlockSize, mMaxBlockSize)) {
        if (slot.mHandler->SetFixedHostBlockSize(mMaxBlockSize)) {
            slot.mMaxBlockSize = mMaxBlockSize;
        } else {
            slot.mMaxBlockSize.reset();
            result = false;
            logFailure(__LINE__);
        }
    }
    return result;
}

// Looks for the cheapest source first: the same processor stays in place, then a cached one is
// taken, and only then is a new one created. Id -1 just empties the slot.
bool PlugInsManager::PutProcessorInstanceInSlot(PluginSlot& slot, int32_t processorId, uint32_t instrumentId)
{
    CTiming timing("PutProcessorInstanceInSlot " + InstrumentCatalogue::GetFullName(instrumentId, true), CLog::kInfo,
                   true, "timing");
    if (mController == nullptr)
        return false;
    if (slot.mHandler) {
        if (slot.mProcessorId == processorId)
            return SetUpPluginSlot(slot);
        // The record is moved to a local first, so the slot is already empty while the cache
        // decides whether to keep or destroy the old processor.
        PluginSlot outgoing = std::move(slot);
        AddToCacheOrDestroy(outgoing);
    }
    if (processorId == -1) {
        slot.mProcessorId = -1;
        return true;
    }
    if (mCache.Count(processorId) != 0) {
        slot = mCache.Take(processorId);
        // OnEnterSlot belongs to interface version 6, so the version must be tested before the
        // cast; an older engine has no such entry to call.
        if (slot.mHandler && slot.mHandler->IsInitialised() && slot.mHandler->GetProcessorInfo().mInterfaceVersion >= 6)
            static_cast<Processor::IProcessor_V6*>(slot.mHandler->GetProcessor())->OnEnterSlot();
        return SetUpPluginSlot(slot);
    }
    // Only a creation adds a processor, so room is sought here and not when one comes from the
    // cache. With a capacity of 4 and 4 in use, this runs before the fifth is made, and creation
    // goes on whatever the outcome.
    if (CountUsedProcessors() >= mCacheCapacity)
        MakeRoomInCache();
    return CreateProcessorInSlot(slot, processorId, instrumentId, instrumentId == 16);
}

bool PlugInsManager::CreateProcessorInSlot(PluginSlot& slot, int32_t processorId, uint32_t instrumentId, bool initFlag)
{
    slot.Empty();
    // The wanted id is recorded before the checks, so after a failure the slot can carry an id
    // without a handler. Test mHandler, not the id, to learn whether an engine is there.
    slot.mProcessorId = processorId;
    const auto found = mPlugInFactories.find(processorId);
    if (found == mPlugInFactories.end()) {
        OLOG("process", CLog::kError, "invalid processorid ", processorId, " for mPlugInFactories");
        return false;
    }
    if (!found->second.mProcessorFactory) {
        OLOG("process", CLog::kError, "invalid handler ", processorId, " for mPlugInFactories");
        return false;
    }
    const ProcessorFactoryPair pair = found->second.Pair();
    {
        // The shared pre-processor handler is made once, even by parallel creations.
        std::unique_lock<std::mutex> lock(mPreProcessorCreation, std::defer_lock);
        // An engine without a pre-processor factory skips the mutex and can be built beside
        // others. Initialisation comes after the lock is released, so slow engines do not hold
        // each other up there.
        if (pair.preProcessorFactory)
            lock.lock();
        CreatePlugInHandler(slot.mHandler, pair.processorFactory->ProductName(), static_cast<int32_t>(instrumentId),
                            pair, mPreProcessorHandler, mStatistics);
    }
    return InitHandler(slot, initFlag);
}

// An engine that throws from its initialisation must not end the host: it is
// reported like one that refuses.
bool PlugInsManager::InitHandler(PluginSlot& slot, bool initFlag)
{
    bool initialised = false;
    try {
        initialised = slot.mHandler && slot.mHandler->Init(initFlag);
    } catch (const std::exception& error) {
        OLOG("internal", CLog::kError, "exception from the engine's initialisation: ", error.what());
    } catch (...) {
        OLOG("internal", CLog::kError, "unknown exception from the engine's initialisation");
    }
    if (!initialised) {
        OLOG("internal", CLog::kError, "could not init the engine ",
             slot.mHandler ? slot.mHandler->GetName() : std::string());
        return false;
    }
    // InitSlotBindings does nothing without this mark, so a fresh engine lacking it would never
    // have its parameter names resolved.
    slot.mNeedsBinding = 1;
    if (slot.mProcessorId < 0 || static_cast<size_t>(slot.mProcessorId) >= Descriptors().size())
        OLOG("description", CLog::kError, "parameter not found");
    return SetUpPluginSlot(slot);
}

void PlugInsManager::ReleaseTransitionSlot(uint32_t part)
{
    if (part >= mTransitionSlots.size())
        return;
    // The word is held until the record has been moved out and handed over. Audio attempts fail
    // meanwhile, so that side does not meet a half-moved slot.
    LockWithSleep(mLockB[part], mWaitingB[part]);
    if (mTransitionSlots[part].mHandler) {
        PluginSlot outgoing = std::move(mTransitionSlots[part]);
        AddToCacheOrDestroy(outgoing);
    }
    mLockB[part].exchange(0);
}

bool PlugInsManager::CreateSlotParameterPacket(uint32_t part, const ParameterDescriptor& descriptor,
                                               ParameterPacket& packet, float normalised)
{
    // An empty slot answers false and leaves the packet untouched, so the result must be checked
    // before the packet is used.
    if (part >= mActiveSlots.size() || !mActiveSlots[part].mHandler)
        return false;
    return mActiveSlots[part].mHandler->CreateParameterPacket(descriptor, packet, normalised);
}

} // namespace Ondrel::WrapperLib
