#pragma once

// Test support for the audio preview player: WAV files to play, a gate that
// holds a preview's reader in the middle of a read, and blocks played on a
// thread of their own as a host's audio thread plays them.

#include "OndrelProcessor/exchange/AudioPreviewPlayer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace PreviewTest {

// A 32-bit float stereo WAV file in the test's temporary folder, removed with the object.
class WavFixtureFile {
public:
    WavFixtureFile(const std::string& name, double sampleRate, int frames,
                   const std::function<float(int frame, int channel)>& sample)
        : mFile(juce::File(testing::TempDir())
                    .getChildFile(juce::String(name) + "-" + juce::String(static_cast<int>(getpid())) + ".wav")),
          mFrames(frames)
    {
        mFile.deleteFile();
        juce::AudioBuffer<float> buffer(2, frames);
        for (int channel = 0; channel < 2; ++channel)
            for (int frame = 0; frame < frames; ++frame)
                buffer.setSample(channel, frame, sample(frame, channel));
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream>(mFile);
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), sampleRate, 2, 32, {}, 0));
        EXPECT_NE(writer, nullptr);
        stream.release(); // the writer owns it now
        writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    }
    ~WavFixtureFile() { mFile.deleteFile(); }
    WavFixtureFile(const WavFixtureFile&) = delete;
    WavFixtureFile& operator=(const WavFixtureFile&) = delete;

    std::string Url() const { return juce::URL(mFile).toString(false).toStdString(); }
    // Where a frame's bytes start: the sample data is the file's last chunk, 8 bytes a frame.
    int64_t ByteOfFrame(int frame) const { return mFile.getSize() - static_cast<int64_t>(mFrames - frame) * 8; }

private:
    juce::File mFile;
    int mFrames;
};

// Holds reads that would reach beyond a byte position while closed.
class ReadGate {
public:
    void CloseBeyond(int64_t position)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mClosed = true;
        mLimit = position;
    }
    void Open()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mClosed = false;
        }
        mChanged.notify_all();
    }
    // A read waits at the gate.
    bool WaitUntilHeld(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, bound, [this] { return mHeld; });
    }
    bool IsStreamDestroyed()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mDestroyed;
    }

    // The gated stream's side.
    void Pass(int64_t position, int bytes)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mClosed || position + bytes <= mLimit)
            return;
        mHeld = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return !mClosed; });
    }
    void StreamDestroyed()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mDestroyed = true;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mClosed = false;
    int64_t mLimit = 0;
    bool mHeld = false;
    bool mDestroyed = false;
};

class GatedInputStream : public juce::InputStream {
public:
    GatedInputStream(std::unique_ptr<juce::InputStream> inner, ReadGate& gate) : mInner(std::move(inner)), mGate(gate)
    {
    }
    ~GatedInputStream() override { mGate.StreamDestroyed(); }

    juce::int64 getTotalLength() override { return mInner->getTotalLength(); }
    bool isExhausted() override { return mInner->isExhausted(); }
    int read(void* destination, int bytes) override
    {
        mGate.Pass(mInner->getPosition(), bytes);
        return mInner->read(destination, bytes);
    }
    juce::int64 getPosition() override { return mInner->getPosition(); }
    bool setPosition(juce::int64 position) override { return mInner->setPosition(position); }

private:
    std::unique_ptr<juce::InputStream> mInner;
    ReadGate& mGate;
};

// The player's own opener, with the first stream it opens behind the gate
// (which must outlive the player).
inline Ondrel::WrapperLib::AudioPreviewPlayer::StreamOpener GateFirstStream(ReadGate& gate)
{
    auto opened = std::make_shared<int>(0);
    return [&gate, opened](const std::string& url, int& statusCode) -> std::unique_ptr<juce::InputStream> {
        auto stream = Ondrel::WrapperLib::AudioPreviewPlayer::OpenUrlStream(url, statusCode);
        if (stream == nullptr || (*opened)++ > 0)
            return stream;
        return std::make_unique<GatedInputStream>(std::move(stream), gate);
    };
}

// Work run on a thread of its own, as the host's audio thread runs blocks: the
// test waits for it with a bound, so work that waits on a held reader fails
// the test instead of hanging it. Open the gate before the object goes.
class ThreadRun {
public:
    explicit ThreadRun(std::function<void()> work) : mDone(std::async(std::launch::async, std::move(work))) {}
    bool ReturnedWithin(std::chrono::milliseconds bound) { return mDone.wait_for(bound) == std::future_status::ready; }

private:
    std::future<void> mDone;
};

// Long enough for any machine, however busy, to get past a step that does not wait.
constexpr std::chrono::milliseconds kBound{30000};

} // namespace PreviewTest
