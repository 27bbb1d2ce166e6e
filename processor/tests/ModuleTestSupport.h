#pragma once

#include "EngineConstants.h"
#include "EngineTables.h"
#include "JackRecord.h"
#include "modules/filters/Filter.h"
#include "modules/oscillators/Oscillator.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Ondrel::Processor::Testing {

// The engine's shared tables, built once for the module tests.
inline const EngineTables& SharedTables()
{
    static const EngineTables tables = [] {
        EngineTables t;
        t.Build();
        return t;
    }();
    return tables;
}

// The filter's record as the engine fills it for `voices` voices.
inline FilterControl EngineFilterControl(int64_t voices)
{
    const EngineTables& tables = SharedTables();
    FilterControl control;
    control.voiceCount = voices;
    control.blockLength = kBlockLength;
    control.historyLength = kHistoryLength;
    control.exp9 = tables.Exp9();
    control.tan = tables.Tan();
    return control;
}

// A jack whose block the test writes, to patch into a module input.
class SignalJack {
public:
    explicit SignalJack(float value = 0.0f, bool isStatic = false)
    {
        std::fill(std::begin(mBuffer), std::end(mBuffer), value);
        mJack.Attach(mBuffer, kHistoryLength, kBlockLength);
        mJack.staticFlag = isStatic ? 1 : 0;
    }
    JackRecord* Jack() { return &mJack; }
    void Set(float value) { std::fill(std::begin(mBuffer), std::end(mBuffer), value); }
    // Moves the history and writes a new block from a generator.
    void Next(const std::function<float(int64_t)>& sample)
    {
        mJack.ShiftHistory();
        for (int64_t i = 0; i < kBlockLength; ++i)
            mJack.samples[i] = sample(i);
    }

private:
    float mBuffer[kHistoryLength + kBlockLength];
    JackRecord mJack;
};

// One oscillator built as the engine builds it, with its outputs collected.
class OscillatorRig {
public:
    explicit OscillatorRig(int64_t sampleRate = 44100, int64_t number = 1)
    {
        const EngineTables& tables = SharedTables();
        mControl.tableSize = EngineTables::kLargeSize;
        mControl.sine = tables.Sine().entries;
        mControl.pow10 = tables.Pow10();
        mControl.exp4 = tables.Exp4();
        mControl.voiceCount = 3;
        Oscillator::Init(mOsc, mControl, 44100, number);
        if (sampleRate != 44100)
            Oscillator::SetSampleRate(mOsc, static_cast<float>(sampleRate));
    }
    ~OscillatorRig() { Oscillator::Free(mOsc); }
    OscillatorRig(const OscillatorRig&) = delete;
    OscillatorRig& operator=(const OscillatorRig&) = delete;

    Oscillator& Osc() { return mOsc; }
    OscillatorControl& Control() { return mControl; }

    JackRecord* Open(int64_t kind, int64_t voice = 0) { return Oscillator::OpenOutput(mOsc, kind, voice); }
    // Sets a voice's frequency, width and sync switch and makes it active.
    void Play(float frequency, float width = 0.5f, int64_t voice = 0, int64_t sync = 0)
    {
        mControl.voice = voice;
        mControl.frequency = frequency;
        mControl.width = width;
        mControl.syncMode = sync;
        Oscillator::Update(mOsc, mControl, Oscillator::kUpdateVoice);
        mControl.voiceState = kVoiceActive;
        Oscillator::Update(mOsc, mControl, Oscillator::kUpdateVoiceState);
    }
    // Renders blocks; appends the block of `jack` after each.
    std::vector<float> Render(int blocks, const JackRecord* jack)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b) {
            Oscillator::Process(mOsc);
            out.insert(out.end(), jack->samples, jack->samples + kBlockLength);
        }
        return out;
    }

private:
    OscillatorControl mControl;
    Oscillator mOsc;
};

} // namespace Ondrel::Processor::Testing
