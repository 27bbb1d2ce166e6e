#pragma once

#include "memory/HugePageResident.h"
#include "OndrelProcessor/exchange/DataDumpWriter.h"
#include "OndrelProcessor/exchange/OndrelProcessData.h"
#include "OndrelProcessor/content/ParameterInfo.h"
#include "OndrelProcessor/exchange/ParameterPacket.h"
#include "OndrelProcessor/content/ProcessorFactoryPair.h"
#include "OndrelProcessor/exchange/Rebufferizer.h"
#include "Params/HashMap.h"
#include "ProcessorParameterTable.h"

#include <IProcessor.h>
#include <IProcessorHandler.h>
#include <ProcessorInfo.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class DynamicLibrary;

namespace Ondrel::JuceOndrelLib::Performance {
class IPerformanceManager;
}

namespace Ondrel::WrapperLib {

struct ParameterDescriptor;
class PrePlugInHandler;

namespace Performance = JuceOndrelLib::Performance;

// The plug-in's side of the engine boundary for one processor instance: owns
// the processor made by the library's factory, initialises and terminates it,
// keeps its self-description and parameter table, and drives it per host
// block (whole blocks up to interface version 1, fixed blocks through the
// re-blocker from version 2 on; runs of them per call through the library's
// run entry, when it has one, from version 8 on). Calls are serialised by the owner.
class PlugInHandler : public Processor::IProcessorHandler, public HugePageResident {
public:
    using ParameterInfoMap = decltype(ProcessorParameterTable::infos);
    using ParameterIdMap = decltype(ProcessorParameterTable::ids);
    using ParameterLinkMap = HashMap<uint32_t, uint32_t>;

    static constexpr uint32_t kFeedbackBufferSize = 4096;
    static constexpr uint32_t kMaxOutputMidiEvents = 1024;
    static constexpr uint32_t kMaxOutputParameterChanges = 4096;
    static constexpr uint32_t kNoParameter = 0xFFFFFFFFu;

    // Loads the engine library at path into library and makes its factories.
    static ProcessorFactoryPair LoadProcessorLibrary(DynamicLibrary& library, const std::string& path);

    // Creates the processor at once (none when factory is null); not initialised yet.
    // fixedBlockRun and zeroAwareRun, when given, are run entries of factory's own library.
    PlugInHandler(std::string name, int32_t instrumentId, Processor::IProcessorFactory* factory,
                  Performance::IPerformanceManager* performanceManager,
                  Processor::FixedBlockRunFunction fixedBlockRun = nullptr,
                  Processor::ZeroAwareRunFunction zeroAwareRun = nullptr);
    ~PlugInHandler() override;
    PlugInHandler(const PlugInHandler&) = delete;
    PlugInHandler& operator=(const PlugInHandler&) = delete;

    // Services offered to the processor, from any thread; they touch no handler state.
    void Log(const char* message, int32_t type) override;
    void DumpData(const void* data, uint64_t size) override;

    virtual void ResetProcessing();
    // What the engine rendered before is silenced; its blocks keep their places (Rebufferizer).
    virtual void SilenceCarriedOutput();
    virtual const ParameterInfoMap& GetParameterInfoMap(int32_t target) const;
    virtual bool Process(OndrelProcessData& data);
    // Process for a block that brings the engine nothing, once the engine has shown it takes still
    // runs: the blocks go to it as a still-only run (it may put them off) and the rebufferizer moves
    // on without its per-block passes (Rebufferizer::AdvanceStill). False, with nothing done, where
    // the block does not fit or the engine refused it: then Process as usual.
    bool ProcessStill(OndrelProcessData& data);
    // The last ProcessStill was answered kRunStill: only voice 0's resting parts moved (or were put
    // off), nothing a host or the message side sees. One that ended no fixed block keeps what the
    // still run before it found; Process clears it.
    bool LastStillAlone() const { return mLastStillAlone; }
    // With LastStillAlone: the engine answered it kRunInputUnheard (it reads none of its inputs).
    bool LastStillInputUnheard() const { return mLastStillInputUnheard; }
    virtual bool ProcessPreProcessor(OndrelProcessData& data);
    virtual bool SetUpProcessing(float* sampleRate);
    virtual bool SetFixedHostBlockSize(std::optional<uint32_t> hostBlockSize);
    virtual bool Init(bool plainInfoOnly);
    virtual bool Terminate();
    virtual bool SetParameterValue(const ParameterDescriptor& descriptor, float value);
    virtual bool GetParameterValue(uint32_t key, float* value);
    virtual bool SetParameterData(uint32_t key, const void* data, int32_t* size);
    virtual bool GetParameterData(uint32_t key, void* buffer, int32_t* size);
    virtual const Processor::Info_V6& GetProcessorInfo() const;
    virtual bool IsPreProcessorParameter(uint32_t key) const;
    virtual bool ApplyParameterPacket(const ParameterPacket& packet);
    virtual std::optional<uint32_t> GetPreProcessorParameterId(const std::string& name) const;
    virtual void SetSharedParameterLink(uint32_t key, uint32_t linkedKey);
    virtual bool IsPreProcessorActive() const;
    virtual uint32_t GetPreProcessorValueCount(uint32_t key) const;
    virtual void SetPreProcessorHandler(PrePlugInHandler* handler);
    virtual void ActivatePreProcessor(bool on);
    virtual void AddSendToPreProcessorDuringTransition(uint32_t key);
    virtual void AddTransitionTrigger(uint32_t key);
    virtual const ParameterLinkMap& GetSharedParameterLinks() const;

    // A normalised value turned into a packet for the processor.
    bool CreateParameterPacket(const ParameterDescriptor& descriptor, ParameterPacket& packet, float normalised);
    // Normalised value -> processor value; valueCount 0 stands for the item count.
    static bool ScaleParamValueToIProcessor(const ParameterDescriptor& descriptor, uint32_t valueCount,
                                            float* result, float normalised);
    // Processor value -> normalised value; valueCount 0 stands for the item count.
    static float ScaleIProcessorValueToParam(const ParameterDescriptor& descriptor, int32_t valueCount,
                                             float processorValue);
    // Scales *value (normalised in, processor value out) with the processor's value count.
    bool ScaleValueForProcessor(const ParameterDescriptor& descriptor, float* value) const;

    // Polls the processor's asynchronous loading (interface version 7 on); true while it loads.
    bool UpdateAsyncLoadState();
    // Asks for the lines a block reads of the handler and its processor object (no effect on results).
    void Prefetch() const;

    const std::string& GetName() const { return mName; }
    int32_t GetInstrumentId() const { return mInstrumentId; }
    bool IsInitialised() const { return mInitialised; }
    bool HasProcessor() const { return mProcessor != nullptr; }
    Processor::IProcessor* GetProcessor() const { return mProcessor.get(); }
    const ParameterIdMap& GetParameterIds() const { return mParameterTable->ids; }
    const Rebufferizer& GetRebufferizer() const { return mRebufferizer; }
    // The most fixed blocks the library's run entry renders per call (1: one at a time).
    void SetMaxFixedBlockRun(uint32_t blocks) { mRebufferizer.SetMaxRunLength(blocks); }
    // The last Process call left +0 in every frame of every output channel it was given, as the
    // engine reported (false when not known).
    bool IsLastOutputZero() const { return mOutputZero; }
    const std::vector<float*>& GetFeedbackBufferPointers() const { return mFeedbackBufferPointers; }
    const DataDumpWriter& GetDataDumpWriter() const { return mDataDumpWriter; }
    void SetDumpFolder(std::string folder) { mDataDumpWriter.SetFolder(std::move(folder)); }

protected:
    // The steps every handler kind shares; its keys are engine indices plus idOffset.
    bool InitialiseCommon(uint32_t idOffset, bool plainInfoOnly);
    bool TerminateOwnProcessor();
    bool CanCallProcessor() const { return mInitialised && mProcessor != nullptr; }
    uint32_t GetValueCount(uint32_t key) const;
    const ParameterInfoMap& OwnParameterInfos() const { return mParameterTable->infos; }
    bool HasNoValueCounts() const { return mParameterTable->noValueCounts; }
    std::optional<uint32_t> FindParameterKey(const std::string& name) const;
    bool IsTransitionTrigger(uint32_t key) const { return mTransitionTriggerIds.count(key) != 0; }

private:
    bool ReadParameterTable(uint32_t idOffset);
    void CopyProcessorInfo(bool plainInfoOnly);
    void WriteInfoBackToProcessor();
    bool ProcessFixedBlocks(OndrelProcessData& data);
    void CollectOutputDataParameters(OndrelProcessData& data);
    void CollectOutputMidi(OndrelProcessData& data);

    static float ReadEngineValue(void* context, uint32_t key);
    template <int Version>
    static bool RunFixedBlock(void* context, OndrelProcessData& block);
    template <int Version>
    static bool CallProcessOperation(Processor::IProcessor& processor, OndrelProcessData& block);
    static Rebufferizer::BlockCallback BlockCallbackForVersion(int32_t version);
    // Several fixed blocks in one call of the library's run entry.
    static bool RunFixedBlocks(void* context, OndrelProcessData& block, uint32_t blocks);
    // One block or several through the zero-aware run entry.
    static bool RunZeroAware(void* context, OndrelProcessData& block, uint32_t blocks);
    static bool RunOneBlockZeroAware(void* context, OndrelProcessData& block);
    // The zero-aware run entry asked for still blocks only; false where it refused them.
    static bool RunStill(void* context, OndrelProcessData& block, uint32_t blocks);
    // The zero-aware run entry with `flags`, the hold-zeros promise added from the block; its answer,
    // the block's left-zero mark set from it.
    uint32_t CallZeroAwareRun(OndrelProcessData& block, uint32_t blocks, uint32_t flags);
    void FeedFixedBlock(OndrelProcessData& block);
    void CollectOutputParameterChanges(OndrelProcessData& block);

    std::unique_ptr<Processor::IProcessor> mProcessor; // first member: deleted last
    Processor::FixedBlockRunFunction mFixedBlockRun;   // only ever given mProcessor
    Processor::ZeroAwareRunFunction mZeroAwareRun;     // only ever given mProcessor
    std::string mName;
    int32_t mInstrumentId;
    std::shared_ptr<const ProcessorParameterTable> mParameterTable = ProcessorParameterTable::Empty();
    bool mInitialised = false;
    bool mOutputZero = false;
    bool mTakesStillRuns = false; // the engine answered a still-only run with kRunStill
    bool mLastStillAlone = false; // the last ProcessStill's run moved voice 0's resting parts alone
    bool mLastStillInputUnheard = false; // and its engine reads none of its inputs
    Processor::Info_V6 mInfo;
    Rebufferizer mRebufferizer;
    std::vector<std::unique_ptr<float[]>> mFeedbackBuffers;
    std::vector<float*> mFeedbackBufferPointers;
    ParameterLinkMap mSharedParameterLinks;
    std::unordered_set<uint32_t> mTransitionTriggerIds;
    std::chrono::steady_clock::time_point mAsyncLoadStart;
    bool mWasLoading = false;
    Performance::IPerformanceManager* mPerformanceManager;
    DataDumpWriter mDataDumpWriter;
};

} // namespace Ondrel::WrapperLib
