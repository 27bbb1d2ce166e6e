// A small engine library for the processor host's tests: reports what the test
// chooses and records every call.
#include "StubEngineControl.h"
#include "memory/HugePageArenaLink.h"

#include <IProcessor.h>
#include <IProcessorFactory.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using namespace Ondrel::Processor;

// One instance for the whole library. Processors and factories hold references into it, so it must
// outlive them, and a test that assigns new settings in place reaches processors that already
// exist.
StubEngineControl gControl;
// Processors are created and destroyed on the engine cache's pool and collector threads too.
std::mutex gCallsMutex;

// Answers the host from its settings and logs most calls through Record. Some getters, such as
// GetInfo and GetParameterValue, leave no entry, so a test cannot count on seeing them in the log.
class StubProcessor : public IProcessor_V9 {
public:
    StubProcessor(StubProcessorSettings& settings, std::string prefix)
        : mSettings(settings), mPrefix(std::move(prefix))
    {
        // The inherited pointer refers to this object's own member, so a member-wise copy would
        // still point at the source's record.
        mInfoV6 = &mInfo;
        // The Info record is a snapshot taken at construction. Later changes to the settings show
        // in GetParameterNumber or GetBlockSize, which read them live, but not here.
        mInfo.mParameterNumber = static_cast<int32_t>(settings.parameterNames.size());
        mInfo.mOutputCount = settings.outputs;
        mInfo.mInputCount = settings.inputs;
        mInfo.mFeedbackStreamCount = settings.feedbackStreams;
        mInfo.mLatency = settings.blockSize;
        mInfo.mInterfaceVersion = settings.interfaceVersion;
        // This field carries the number of side-chain channels, and Render uses it to limit its
        // copy.
        mInfo.mHostOption = settings.auxInputs;
        mInfo.mHostFlag = settings.sendsMidiOutput;
        mInfo.mMidiOutputSlots = settings.midiOutputSlots;
        mInfo.mMinSampleRate = settings.minSampleRate;
        mInfo.mMaxSampleRate = settings.maxSampleRate;
        Record("Create");
    }
    ~StubProcessor() override { Record("Destroy"); }

    const Info& GetInfo() override { return mInfo; }
    Info_V6* GetInfo_V6() override
    {
        Record("GetInfo_V6");
        return &mInfo;
    }
    int32_t GetInterfaceVersion() override { return mInfo.mInterfaceVersion; }
    int32_t GetParameterNumber() override { return static_cast<int32_t>(mSettings.parameterNames.size()); }

    bool Initialize(IProcessorHandler* handler) override
    {
        Record("Initialize");
        mHandler = handler;
        return mSettings.initializeResult;
    }
    bool Terminate() override
    {
        Record("Terminate");
        return mSettings.terminateResult;
    }
    bool SetSampleRate(float* rate) override
    {
        Record("SetSampleRate " + Number(*rate));
        return true;
    }
    bool GetParameterName(uint32_t index, char* name) override
    {
        if (index >= mSettings.parameterNames.size())
            return false;
        // Fills 255 bytes, padding a shorter name with zeros, so the buffer must hold at least
        // that many. Byte 256 is left as the caller had it.
        std::strncpy(name, mSettings.parameterNames[index].c_str(), 255);
        return true;
    }
    // The name pointer is also the start of a larger record. With a value count configured, four
    // bytes go to offset 264, which is 256 for the name plus two 4-byte floats, so a bare name
    // buffer would be too small.
    bool GetParameterInfo(uint32_t index, int32_t* id, char* name) override
    {
        // The refusal is tested first, so a refused index leaves the name untouched. The default
        // of -1 refuses no ordinary index.
        if (static_cast<int32_t>(index) == mSettings.refuseParameterInfoAt || !GetParameterName(index, name))
            return false;
        *id = index < mSettings.parameterIds.size() ? mSettings.parameterIds[index] : static_cast<int32_t>(index);
        // The host's record: name (256 bytes), minimum, maximum, then the value count.
        if (index < mSettings.valueCounts.size())
            std::memcpy(name + 264, &mSettings.valueCounts[index], sizeof(uint32_t));
        return true;
    }
    bool GetParameterValue(uint32_t index, float* value) override
    {
        // Values live in gControl and are shared by all processors, the pre-processor's included.
        // The bound is the size of that list, not the number of parameter names.
        if (index >= gControl.parameterValues.size())
            return false;
        *value = gControl.parameterValues[index];
        return true;
    }
    bool SetParameterValue(uint32_t index, float value) override
    {
        Record("SetParameterValue " + std::to_string(index) + " " + Number(value));
        if (index < gControl.parameterValues.size())
            gControl.parameterValues[index] = value;
        // Success depends on the names while storing depends on the value list: with the default
        // four names and 4096 values, index 10 is stored and still answers false.
        return index < mSettings.parameterNames.size();
    }
    bool SetParameterData(uint32_t index, const void* data, int32_t* size) override
    {
        // A negative size becomes 0, since converted directly to size_t it would turn into a huge
        // length. The data is logged byte for byte and needs no terminator.
        Record("SetParameterData " + std::to_string(index) + " " +
               std::string(static_cast<const char*>(data), static_cast<size_t>(std::max(*size, 0))));
        return true;
    }
    bool GetParameterData(uint32_t index, void*, int32_t* size) override
    {
        Record("GetParameterData " + std::to_string(index));
        *size = 0;
        return true;
    }

    // All the variants render alike. The logged name is what tells a test which entry point the
    // host chose.
    bool Process(void* data) override { return Render("Process", data); }
    bool Process_V2(void* data) override { return Render("Process_V2", data); }
    bool Process_V3(void* data) override { return Render("Process_V3", data); }
    bool Process_V4(void* data) override { return Render("Process_V4", data); }
    bool Process_V6(void* data) override { return Render("Process_V6", data); }
    bool Process_V8(OndrelProcessData* data) override { return Render("Process_V8", data); }

    bool ProcessMidiEvent(const ProcessorMidiEvent* event) override
    {
        Record("ProcessMidiEvent " + std::to_string(event->mMessage) + " " + std::to_string(event->mSampleOffset));
        return true;
    }
    bool BeginBlock() override
    {
        Record("BeginBlock");
        return true;
    }
    bool EndParameterChanges() override
    {
        Record("EndParameterChanges");
        return true;
    }
    bool GetOutputParameterChanges(OutputParameterChange** records, int32_t* count) override
    {
        // The records stay owned by this member, so the pointer handed out is good only until the
        // next call or the processor's end.
        mOutputChanges.assign(mSettings.outputParameterChanges, OutputParameterChange{});
        // The first field cycles through 0 to 3: six records give 0, 1, 2, 3, 0, 1, so more than
        // four contain repeats.
        for (uint32_t i = 0; i < mOutputChanges.size(); ++i)
            mOutputChanges[i] = OutputParameterChange{static_cast<int32_t>(i % 4), 0, 0.25f};
        *records = mOutputChanges.empty() ? nullptr : mOutputChanges.data();
        *count = static_cast<int32_t>(mOutputChanges.size());
        return true;
    }
    bool GetOutputDataParameters(OutputDataParameter** records, int32_t* count) override
    {
        Record("GetOutputDataParameters");
        // Rebuilt on each call, which makes the records returned by the previous one stale.
        mOutputData.clear();
        for (int32_t index : mSettings.outputDataIndices)
            mOutputData.push_back(OutputDataParameter{index, 4, "data"});
        *records = mOutputData.empty() ? nullptr : mOutputData.data();
        *count = static_cast<int32_t>(mOutputData.size());
        return true;
    }
    bool GetOutputMidi(ProcessorMidiEvent** events, uint32_t* count) override
    {
        Record("GetOutputMidi");
        mOutputMidi.assign(mSettings.outputMidiEvents, ProcessorMidiEvent{0x90, 0, 0});
        *events = mOutputMidi.empty() ? nullptr : mOutputMidi.data();
        *count = static_cast<uint32_t>(mOutputMidi.size());
        return true;
    }
    int32_t GetBlockSize() override
    {
        Record("GetBlockSize");
        return mSettings.blockSize;
    }
    bool IsLoading() override
    {
        Record("IsLoading");
        return mSettings.loading;
    }
    void LoadingTick() override {}

    IProcessorHandler* Handler() const { return mHandler; }

private:
    // Every variant's data is read as an OndrelProcessData, so it must not be null. The frame
    // count is logged before any audio is touched.
    bool Render(const char* operation, void* data)
    {
        auto* record = static_cast<OndrelProcessData*>(data);
        Record(std::string(operation) + " " + std::to_string(record->mFrameCount));
        // Copies only the channels both sides have: one side-chain channel and two outputs fill
        // output 0 and leave output 1 as it was. Null channel lists skip the copy, and the call
        // still succeeds.
        if (mSettings.copyInputToOutput && record->mInputs != nullptr && record->mOutputs != nullptr)
            for (int32_t channel = 0; channel < std::min(mInfo.mHostOption, mInfo.mOutputCount); ++channel)
                std::copy_n(record->mInputs[channel], record->mFrameCount, record->mOutputs[channel]);
        return true;
    }
    void Record(const std::string& call)
    {
        // Guards the shared list, because processors on different threads append to it.
        std::lock_guard<std::mutex> lock(gCallsMutex);
        gControl.calls.push_back(mPrefix + call);
    }
    static std::string Number(float value)
    {
        std::string text = std::to_string(value);
        // to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". For
        // 44100 the trimming stops at the point, which keeps the zeros before it, and the point is
        // then dropped.
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }

    // A reference, not a copy, so a test can change answers such as loading while the processor
    // runs.
    StubProcessorSettings& mSettings;
    std::string mPrefix;
    Info_V6 mInfo;
    std::vector<OutputParameterChange> mOutputChanges;
    std::vector<OutputDataParameter> mOutputData;
    std::vector<ProcessorMidiEvent> mOutputMidi;
};

class StubFactory : public IProcessorFactory {
public:
    StubFactory(StubProcessorSettings& settings, std::string prefix) : mSettings(settings), mPrefix(std::move(prefix))
    {
        // The prefix also picks the name: empty for the main engine, "pre:" for the pre-processor.
        SetTexts("1.2.3", "Stub Vendor", mPrefix.empty() ? "Stub Engine" : "Stub Pre Engine");
    }
    int32_t GetInterfaceVersion() override { return mSettings.interfaceVersion; }
    // The factory keeps no pointer to the processor, whose end shows up as "Destroy" in the log.
    IProcessor* CreateProcessor() override { return new StubProcessor(mSettings, mPrefix); }

private:
    StubProcessorSettings& mSettings;
    std::string mPrefix;
};

} // namespace

extern "C" {

// C linkage keeps the exported name equal to kStubEngineControlSymbol, by which the test side
// looks it up.
__attribute__((visibility("default"))) StubEngineControl* GetStubEngineControl()
{
    return &gControl;
}

#ifndef STUB_ENGINE_WITHOUT_FACTORY
__attribute__((visibility("default"))) IProcessorFactory* GetProcessorFactory()
{
    // Logged before the null check, so a test sees the request even when it is refused.
    gControl.calls.push_back("GetProcessorFactory");
    if (gControl.nullFactory)
        return nullptr;
    return new StubFactory(gControl.processor, "");
}
#endif

#ifndef STUB_ENGINE_WITH_PREPROCESSOR
__attribute__((visibility("default"))) bool ShareHugePageArena(const Ondrel::HugePageArenaLink* link)
{
    // Counts every offer, also one with a null link, while the two fields below keep just the
    // latest.
    ++gControl.arenaOffers;
    gControl.offeredArena = link != nullptr ? link->arena : nullptr;
    gControl.offeredLayout = link != nullptr ? link->layout : 0;
    return false; // keeps its own: the host must not count on it
}
#endif

#ifdef STUB_ENGINE_WITH_PREPROCESSOR
__attribute__((visibility("default"))) IProcessorFactory* GetPreProcessorFactory()
{
    gControl.calls.push_back("GetPreProcessorFactory");
    // Uses its own settings, so both engines can be configured apart while sharing one call log.
    return new StubFactory(gControl.preProcessor, "pre:");
}
#endif
}
