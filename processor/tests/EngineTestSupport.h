/*
 * Drives a whole engine from a test: events go in through one reused EngineEvent, and the rendered
 * audio piles up in two vectors. The constructor first calls Construct and then sends the sample
 * rate, so a harness is ready for notes at once. Event fields keep their values between sends, so
 * a test can set further fields through Event() and then call Send with a code.
 */
#pragma once

#include "SynthEngine.h"

#include "../../basictools/tests/support/ToneAnalysis.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Ondrel::Processor::Testing {

// A constructed engine at a given rate, with helpers for notes and blocks.
class EngineHarness {
public:
    explicit EngineHarness(float sampleRate = 44100.0f)
        : mEngine(std::make_unique<SynthEngine>())
    {
        mEngine->Construct(mEvent);
        mEvent.mSampleRate = sampleRate;
        Send(SampleRate);
    }

    SynthEngine& Engine() { return *mEngine; }
    EngineEvent& Event() { return mEvent; }
    int Send(uint32_t code) { return mEngine->HandleEvent(mEvent, code); }

    void NoteOn(int64_t note, int64_t velocity = 100)
    {
        mEvent.mSelector = EngineEvent::kNoteOn;
        mEvent.mNote = note;
        mEvent.mVelocity = velocity;
        Send(NoteEvent);
    }
    void NoteOff(int64_t note)
    {
        mEvent.mSelector = EngineEvent::kNoteOff;
        mEvent.mNote = note;
        // Set explicitly because the shared event still holds the velocity of the last note-on.
        mEvent.mVelocity = 0;
        Send(NoteEvent);
    }
    void SetVoiceMode(int64_t mode)
    {
        mEvent.mVoiceMode = mode;
        Send(VoiceMode);
    }

    // Renders blocks and appends them to Left() and Right().
    void Render(int blocks = 1, const float* input = nullptr)
    {
        // Every block gets the same input pointer, so a signal that changes from block to block
        // needs one call per block. The vectors are never cleared here; a test that wants only
        // later audio clears them or skips the start.
        for (int b = 0; b < blocks; ++b) {
            float left[kBlockLength] = {};
            float right[kBlockLength] = {};
            mEngine->Render(input, nullptr, left, right);
            mLeft.insert(mLeft.end(), left, left + kBlockLength);
            mRight.insert(mRight.end(), right, right + kBlockLength);
        }
    }
    std::vector<float>& Left() { return mLeft; }
    std::vector<float>& Right() { return mRight; }

    const JackRecord& CoreJack(int64_t source, int64_t voice) { return mEngine->CoreOutput(source)->Jack(voice); }

private:
    // Declared before mEngine, so it is destroyed after the engine that received it in Construct.
    EngineEvent mEvent;
    std::unique_ptr<SynthEngine> mEngine;
    std::vector<float> mLeft, mRight;
};

// A jack of constant samples to patch into an engine input.
class ConstantJack {
public:
    explicit ConstantJack(float value, bool shared = true)
    {
        // History and block get the same value, so reading back before the block start finds no
        // step.
        for (float& sample : mBuffer)
            sample = value;
        mJack.Attach(mBuffer, kHistoryLength, kBlockLength);
        mJack.sharedFlag = shared ? 1 : 0;
    }
    // Points into this object, which must therefore outlive its use by the engine.
    JackRecord* Jack() { return &mJack; }

private:
    float mBuffer[kHistoryLength + kBlockLength];
    JackRecord mJack;
};

inline float Peak(const std::vector<float>& samples, size_t from = 0)
{
    return ToneAnalysis::PeakOf(samples, from);
}

} // namespace Ondrel::Processor::Testing
