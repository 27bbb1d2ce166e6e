/*
 * Provides a processor and its factory that accept audio blocks and parameter writes without
 * touching or storing anything, so that little but the host's own work remains around them. The
 * factory hands out a new processor per call, and each one describes itself through the info block
 * filled in its constructor.
 */
#pragma once

#include <IProcessor.h>
#include <IProcessorFactory.h>

#include <cstdio>

// An in-process engine of interface version 9 that does nothing: for
// measuring and checking the processor host's own work on the audio path.
class NoOpProcessor : public Ondrel::Processor::IProcessor_V9 {
public:
    static constexpr int32_t kParameters = 300;

    NoOpProcessor()
    {
        // Points the base at this object's own member, so the info lives exactly as long as the
        // processor.
        mInfoV6 = &mInfo;
        mInfo.mParameterNumber = kParameters;
        mInfo.mOutputCount = 2;
        mInfo.mLatency = 44;
        mInfo.mInterfaceVersion = 9;
        mInfo.mHostOption = 2;
        mBlockSize = 44;
    }
    bool SetSampleRate(float*) override { return true; }
    bool GetParameterValue(uint32_t, float* value) override
    {
        *value = 0.5f;
        return true;
    }
    bool SetParameterValue(uint32_t, float) override { return true; }
    bool GetParameterName(uint32_t index, char* name) override
    {
        // The caller's buffer must hold 256 bytes. Index 300 still writes Param300, but the call
        // returns false.
        std::snprintf(name, 256, "Param%u", index);
        return index < static_cast<uint32_t>(kParameters);
    }
    int32_t GetParameterNumber() override { return kParameters; }
    bool Process_V6(void*) override { return false; }
    bool IsLoading() override { return false; }
    void LoadingTick() override {}
    bool Process_V8(Ondrel::Processor::OndrelProcessData*) override { return true; }

private:
    Ondrel::Processor::Info_V6 mInfo;
};

class NoOpFactory : public Ondrel::Processor::IProcessorFactory {
public:
    NoOpFactory() { SetTexts("1.0.0", "Test", "No-op Engine"); }
    int32_t GetInterfaceVersion() override { return 9; }
    Ondrel::Processor::IProcessor* CreateProcessor() override { return new NoOpProcessor(); }
};
