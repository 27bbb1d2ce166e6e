#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The test side's handle on the stub engine library: what its processors
// report and how they answer, and the record of every call they received.
// Reached through the library's exported "GetStubEngineControl".
struct StubProcessorSettings {
    int32_t interfaceVersion = 9;
    int32_t blockSize = 44; // in the Info record and from GetBlockSize
    int32_t outputs = 2;
    int32_t inputs = 0;
    int32_t feedbackStreams = 0;
    int32_t auxInputs = 2;
    uint8_t sendsMidiOutput = 0;
    int32_t midiOutputSlots = 0;
    float minSampleRate = 44100.0f;
    float maxSampleRate = 96000.0f;
    std::vector<std::string> parameterNames{"Cutoff", "Resonance", "Mode", "Volume"};
    std::vector<int32_t> parameterIds;      // per index; the index itself when empty
    std::vector<uint32_t> valueCounts;      // written into the host's record when not empty
    int32_t refuseParameterInfoAt = -1;
    bool initializeResult = true;
    bool terminateResult = true;
    bool loading = false;
    uint32_t outputParameterChanges = 0;    // records returned per fixed block
    uint32_t outputMidiEvents = 0;          // events returned per host block
    std::vector<int32_t> outputDataIndices; // one 4-byte record each, per host block
    bool copyInputToOutput = true;          // side-chain input -> output, frame by frame
};

struct StubEngineControl {
    StubProcessorSettings processor;
    StubProcessorSettings preProcessor;
    bool nullFactory = false;
    // What the host handed through ShareHugePageArena (the variant without a pre-processor has it).
    int32_t arenaOffers = 0;
    const void* offeredArena = nullptr;
    uint32_t offeredLayout = 0;
    std::vector<std::string> calls; // "pre:" marks the pre-processor's calls
    std::vector<float> parameterValues = std::vector<float>(4096, 0.0f);

    void Reset() { *this = StubEngineControl(); }
};

using StubEngineControlFunction = StubEngineControl* (*)();
inline constexpr const char* kStubEngineControlSymbol = "GetStubEngineControl";
