#pragma once

#include "EngineConstants.h"
#include "EngineEvent.h"
#include "EngineParameters.h"
#include "ILegacyProcessor.h"
#include "LoggerLease.h"
#include "StateBlockLayout.h"
#include "SynthEngine.h"
#include "memory/HugePageResident.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The engine's processor: turns the host's parameter changes, notes and
// pressure into engine events and renders 44-sample stereo blocks. It lives
// in the huge-page arena with the module state every block reads.
class OrvexProcessor : public ILegacyProcessor<0, 2, 44>, public HugePageResident {
public:
    static constexpr int32_t kParameterCount = 298;
    static constexpr float kMinSampleRate = 44100.0f;
    static constexpr float kMaxSampleRate = 96000.0f;
    static constexpr int32_t kMidiOutputSlots = 128;
    static constexpr int32_t kTooltipTextParameter = 296;

    OrvexProcessor();
    ~OrvexProcessor() override;

    // IProcessor .. IProcessor_V9
    bool SetSampleRate(float* rate) override;
    bool GetParameterValue(uint32_t index, float* value) override;
    bool SetParameterValue(uint32_t index, float value) override;
    bool GetParameterName(uint32_t index, char* name) override;
    bool SetState(const void* blob, uint64_t size) override;
    bool GetState(void* buffer, uint64_t* size) override;
    bool GetParameterData(uint32_t index, void* buffer, int32_t* size) override;
    bool SetParameterData(uint32_t index, const void* data, int32_t* size) override;
    bool GetOutputParameterChanges(OutputParameterChange** records, int32_t* count) override;
    int32_t GetParameterNumber() override { return kParameterCount; }
    bool ProcessMidiEvent(const ProcessorMidiEvent* event) override;
    bool Reset() override;
    bool GetOutputMidi(ProcessorMidiEvent** events, uint32_t* count) override;
    // The display text published by the last UpdateDisplayText, once.
    bool GetOutputDataParameters(OutputDataParameter** records, int32_t* count) override;
    bool Process_V6(void*) override { return false; }
    bool IsLoading() override { return false; }
    void LoadingTick() override {}
    bool Process_V8(OndrelProcessData* data) override;
    // blockCount fixed blocks laid end to end in the record's buffers, each as
    // Process_V8 on its stretch (the library's run entries, see IProcessorFactory.h:
    // flags and result as the zero-aware one's; 0: nothing rendered).
    uint32_t ProcessFixedBlocks(OndrelProcessData* data, int32_t blockCount, uint32_t flags = 0);

    // Engine-side slots
    void UpdateDisplayText(int32_t index) override;
    void ProcessBlock(float** inputs, float** outputs, int32_t frames, const ProcessTransport* transport) override;
    void QueueAllNotesOff() override;
    void ResetEngine() override;
    void GetStateBuffer(void** data, uint64_t* size) override;
    void ReapplyParameters() override;
    void NoteOnOff(int32_t note, int32_t velocity) override;
    void PolyPressure(int32_t note, int32_t value) override;
    void GetParameterDisplayText(int32_t index) override;

    // Inspection (tests, tools).
    double Tempo() const { return mParameters.Tempo(); }
    float EngineSampleRate() const { return mEngine.GetTiming().sampleRate; }
    bool IsPresetLoading() const { return mParameters.IsPresetLoading(); }
    // The engine as if every block given so far had been rendered (owed still blocks done first).
    const SynthEngine& Engine() const
    {
        const_cast<OrvexProcessor*>(this)->SettleOwedBlocks();
        return mEngine;
    }
    SynthEngine& Engine()
    {
        BeforeChange();
        return mEngine;
    }
    // Still blocks taken with kRunStillOnly and not rendered yet (tests).
    int64_t OwedStillBlocks() const { return mOwedStill; }
    // The most still blocks put off before they are rendered in one go: about 0.25 s at 44.1 kHz.
    static constexpr int64_t kMostOwedBlocks = 256;

private:
    void SendEvent(uint32_t code) { mEngine.HandleEvent(mEvent, code); }
    // ProcessBlock on the general path: the engine's Render.
    void RenderBlock(float** inputs, float** outputs, int32_t frames, const ProcessTransport* transport);
    int32_t RenderStill(const ProcessTransport* transport, int32_t blocks);
    void ZeroOutputs(float** outputs, int32_t offset, int32_t frames) const;
    bool TempoStands(const ProcessTransport* transport) const;
    void FollowHostTempo(const ProcessTransport* transport);
    void RenderOneBlock(float** inputs, float** outputs, int32_t frames);
    void PrefetchBlock() const;
    // The run entry with kRunStillOnly (OrvexProcessorStill.cpp).
    uint32_t ProcessStillOnly(OndrelProcessData* data, int32_t blockCount, uint32_t flags);
    bool LeavesOutput() const;
    // Renders the owed still blocks; every call that reaches the engine's state does this first.
    void SettleOwedBlocks();
    // Before any call that changes what the engine holds: the owed blocks done, and the next still
    // call renders again before it may put blocks off.
    void BeforeChange()
    {
        SettleOwedBlocks();
        mMayOwe = false;
    }

    std::unique_ptr<Info_V6> mOwnedInfo;
    LoggerLease mLoggerLease; // outlives the engine: released after it, before the info record

    char mDisplayText[256] = {};
    char mStagingText[512] = {};
    uint8_t mNewDisplayText = 0;

    ProcessorMidiEvent mMidiOutput[kMidiOutputSlots] = {};
    int32_t mMidiOutputCount = 0;

    alignas(8) uint8_t mStateBlock[StateBlockLayout::kSize] = {};
    float mSampleRate = 44100.0f;
    EngineEvent mEvent;
    SynthEngine mEngine;
    // The parameter values kept beside the state block, the tempo and the
    // output parameters live here (the preset-loading mark and the tempo,
    // which every block reads, on its first cache line).
    alignas(64) EngineParameters mParameters{mStateBlock, mEvent, mEngine};
    // What every block checks, together.
    bool mReady = false;
    bool mBlockOutputZero = false; // the engine left mBlockOutput as the zeros it was given
    bool mOutputsHoldZeros = false; // during a run: the host's buffers hold +0, not cleared again
    bool mOutputWritten = false;    // during a run: a block copied rendered sound into them
    int64_t mBlockInProgress = 0;
    // Still blocks put off (kRunStillOnly) and whether the next may be: the last still call rendered
    // a run that moved voice 0's resting parts alone, and nothing reached the engine since.
    int64_t mOwedStill = 0;
    bool mMayOwe = false;

    OutputDataParameter mOutputData;
    // The engine always renders whole blocks; these carry one block between
    // the engine and host buffers of any length.
    float mBlockInput[2][kBlockLength] = {};
    float mBlockOutput[2][kBlockLength] = {};
};

} // namespace Ondrel::Processor
