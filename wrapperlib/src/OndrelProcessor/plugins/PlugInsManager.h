#pragma once

#include "memory/HugePageAllocator.h"
#include "memory/HugePageResident.h"
#include "EngineCacheDemand.h"
#include "OndrelProcessor/exchange/EngineOutputTable.h"
#include "PluginCache.h"
#include "PluginSlot.h"
#include "OndrelProcessor/content/ProcessorFactoryPair.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class DynamicLibrary;

namespace Ondrel::JuceOndrelLib::Performance {
class IPerformanceManager;
}

namespace Ondrel::WrapperLib {

class BlockLineList;
class IParametersModifier;
class ParameterDescriptors;
class PlugInHandler;
class PrePlugInHandler;
struct ParameterDescriptor;
struct ParameterPacket;
struct SlotBindingContext;

// Turns the processor descriptors into running processors for one plug-in
// instance: loads the engine libraries and keeps their factories, creates
// handlers into slot records (one per part), caches and collects processors,
// binds parameters to engine parameters and collects engine output values.
// Runs on the controller's non-audio threads, one call at a time; the audio
// side reaches the slots through the lock words.
class PlugInsManager : public HugePageResident {
public:
    using PluginCache = WrapperLib::PluginCache;
    using CacheDemand = EngineCacheDemand;
    // Slot records the audio side reads every block: on the arena, beside the manager.
    using SlotList = std::vector<PluginSlot, HugePageAllocator<PluginSlot>>;
    struct OwnedFactories {
        std::unique_ptr<Processor::IProcessorFactory> mPreProcessorFactory;
        std::unique_ptr<Processor::IProcessorFactory> mProcessorFactory;
        Processor::FixedBlockRunFunction mFixedBlockRun = nullptr;
        Processor::ZeroAwareRunFunction mZeroAwareRun = nullptr;
        ProcessorFactoryPair Pair() const
        {
            return {mPreProcessorFactory.get(), mProcessorFactory.get(), mFixedBlockRun, mZeroAwareRun};
        }
    };
    using ProgressHook = std::function<void()>;
    static constexpr uint32_t kPartCount = 3;
    static constexpr uint32_t kOwnInstrumentId = 5;

    PlugInsManager();
    ~PlugInsManager();
    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;

    bool Init(IParametersModifier* controller, JuceOndrelLib::Performance::IPerformanceManager* statistics);
    bool LoadPlugInsFactories();
    bool SetUpProcessing(float sampleRate, std::optional<uint32_t> maxBlockSize);
    bool SetUpPluginSlot(PluginSlot& slot);
    bool PutProcessorInstanceInSlot(PluginSlot& slot, int32_t processorId, uint32_t instrumentId);
    bool CreateProcessorInSlot(PluginSlot& slot, int32_t processorId, uint32_t instrumentId, bool initFlag);
    void ReleaseTransitionSlot(uint32_t part);
    bool CreateSlotParameterPacket(uint32_t part, const ParameterDescriptor& descriptor, ParameterPacket& packet,
                                   float normalised);

    // Engine cache.
    void InitEngineCache();
    bool AddToCacheOrDestroy(PluginSlot& record);
    uint32_t CountInstances(int32_t processorId) const;
    bool MakeRoomInCache();

    // Binding between host and engine parameters, engine output tables.
    bool InitSlotBindings(PluginSlot& slot, const SlotBindingContext& context);
    bool InitBindingParamId(PluginSlot& slot, uint32_t id, uint32_t part, uint32_t index,
                            const ParameterDescriptor& descriptor, ParameterDescriptors& descriptors,
                            const SlotBindingContext& context);
    bool ReportUnboundParameter(ParameterDescriptors& descriptors, uint32_t index, const ParameterDescriptor& descriptor,
                                const PlugInHandler& handler);
    bool BindParameters(PluginSlot& slot, bool usePresetLists, const SlotBindingContext& context,
                        const ProgressHook& hook = {});
    bool RefreshOutputTable(uint32_t part);
    std::vector<EngineOutputTable>& SwapOutputTables();
    // A refresh found changed engine values that SwapOutputTables has not taken yet.
    bool HasUpdatedOutputTables() const { return mTablesUpdated.load() != 0; }
    // Whether an editor shows the part (its engine feedback is wanted); audio side.
    bool IsPartShown(uint32_t part) const;

    // Lock words of the active (A) and transition (B) slots, non-audio side:
    // waits (1 ms sleeps) until the word is taken with 2.
    void LockActiveSlot(uint32_t part) { LockWithSleep(mLockA[part], mWaitingA[part]); }
    void UnlockActiveSlot(uint32_t part) { mLockA[part].exchange(0); }
    // Audio side: one attempt; false when the word is taken or the part is waited for.
    bool TryLockActiveSlotFromAudio(uint32_t part);
    bool TryLockTransitionSlotFromAudio(uint32_t part)
    {
        uint32_t expected = 0;
        return !mWaitingB[part].load(std::memory_order_acquire) && mLockB[part].compare_exchange_strong(expected, 1);
    }
    // Audio side: gives the word back only when the audio side holds it (1);
    // a word held by the message side (2) is left alone.
    void ReleaseActiveSlotFromAudio(uint32_t part) { ReleaseFromAudio(mLockA[part]); }
    void ReleaseTransitionSlotFromAudio(uint32_t part) { ReleaseFromAudio(mLockB[part]); }

    uint32_t GetActiveSlotCount() const { return static_cast<uint32_t>(mActiveSlots.size()); }
    int32_t GetActiveProcessorId(uint32_t part) const
    {
        return part < mActiveSlots.size() ? mActiveSlots[part].mProcessorId : -1;
    }
    PlugInHandler* GetSlotHandler(uint32_t part) const
    {
        return part < mActiveSlots.size() ? mActiveSlots[part].mHandler.get() : nullptr;
    }
    PlugInHandler* GetTransitionSlotHandler(uint32_t part) const
    {
        return part < mTransitionSlots.size() ? mTransitionSlots[part].mHandler.get() : nullptr;
    }
    SlotList& GetActiveSlots() { return mActiveSlots; }
    SlotList& GetTransitionSlots() { return mTransitionSlots; }
    SlotList& GetPendingSlots() { return mPendingSlots; }
    PluginCache& GetCache() { return mCache; }
    std::unordered_map<int32_t, CacheDemand>& GetCacheDemand() { return mCacheDemand; }
    void SetCacheCapacity(uint32_t capacity) { mCacheCapacity = capacity; }
    uint32_t GetCacheCapacity() const { return mCacheCapacity; }
    void SetTransitionKind(uint32_t kind) { mTransitionKind = kind; }
    uint32_t GetTransitionKind() const { return mTransitionKind; }
    void SetWaitForAsyncLoad(bool wait) { mWaitForAsyncLoad = wait; }
    bool GetWaitForAsyncLoad() const { return mWaitForAsyncLoad; }
    float GetSampleRate() const { return mSampleRate; }
    bool AreFactoriesLoaded() const { return mFactoriesLoaded; }
    // Why the library of processor descriptor processorId gave no factory (the loader's text, or
    // its missing entry), "" when it did or was not tried.
    std::string LibraryError(int32_t processorId) const;
    // The lines a block reads of the manager (its modes, slot records and lock words).
    void ListAudioLines(BlockLineList& lines) const;
    const std::map<int32_t, OwnedFactories>& GetFactories() const { return mPlugInFactories; }
    PrePlugInHandler* GetPreProcessorHandler() const { return mPreProcessorHandler.get(); }
    const std::vector<EngineOutputTable>& GetWriteTables() const { return mWriteTables; }

private:
    static void ReleaseFromAudio(std::atomic<uint32_t>& word)
    {
        uint32_t held = 1;
        word.compare_exchange_strong(held, 0);
    }
    static void LockWithSleep(std::atomic<uint32_t>& word, std::atomic<uint8_t>& waiting);
    static void LockWithYield(std::atomic<uint32_t>& word, uint32_t value);
    void ForEachSlot(const std::function<void(PluginSlot&)>& visit);
    uint32_t CountUsedProcessors();
    CacheDemand& DemandOf(int32_t processorId) { return mCacheDemand[processorId]; }
    void CreateCachedProcessor(int32_t processorId, PluginSlot& record);
    bool InitHandler(PluginSlot& slot, bool initFlag);
    void RebuildOutputTables(PluginSlot& slot, const SlotBindingContext& context);
    void RunBindingProcessCall(PlugInHandler& handler);

    IParametersModifier* mController = nullptr;
    JuceOndrelLib::Performance::IPerformanceManager* mStatistics = nullptr;
    float mSampleRate = 44100.0f;
    std::optional<uint32_t> mMaxBlockSize;
    bool mFactoriesLoaded = false;
    uint32_t mTransitionKind = 0;
    bool mWaitForAsyncLoad = false;
    std::vector<std::unique_ptr<DynamicLibrary>> mLibraries;
    std::map<int32_t, OwnedFactories> mPlugInFactories;
    std::unique_ptr<PrePlugInHandler> mPreProcessorHandler;
    std::mutex mPreProcessorCreation; // the cache's pool creates handlers in parallel
    SlotList mActiveSlots;
    SlotList mTransitionSlots;
    SlotList mPendingSlots;
    PluginCache mCache;
    std::unordered_map<int32_t, CacheDemand> mCacheDemand;
    uint32_t mCacheCapacity = 0;
    std::array<std::atomic<uint32_t>, kPartCount> mLockC{};
    std::atomic<uint8_t> mTablesUpdated{0};
    std::vector<EngineOutputTable> mWriteTables;
    std::vector<EngineOutputTable> mReadTables;
    std::array<std::atomic<uint32_t>, kPartCount> mLockA{};
    std::array<std::atomic<uint8_t>, kPartCount> mWaitingA{};
    std::array<std::atomic<uint32_t>, kPartCount> mLockB{};
    std::array<std::atomic<uint8_t>, kPartCount> mWaitingB{};
    std::vector<std::vector<float>> mScratchBuffers[3];
    std::vector<float*> mScratchPointers[3];
};

} // namespace Ondrel::WrapperLib
