#include "PreviewStream.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace Ondrel::WrapperLib {

namespace {
constexpr int kChannels = 2;
// The converter reads a block's frames at the file's rate and a few more.
constexpr int kConverterExtraFrames = 8;
} // namespace

// Reader -> reader source -> read-ahead buffer (streaming thread) -> rate
// conversion. Members are destroyed in reverse order: the converter first,
// the thread last, after the buffer has left it.
struct PreviewStream::Chain {
    juce::TimeSliceThread thread{"Streaming Thread"};
    std::unique_ptr<juce::BufferingAudioSource> buffering;
    std::unique_ptr<juce::ResamplingAudioSource> resampler;

    ~Chain()
    {
        resampler.reset();
        buffering.reset();
        thread.stopThread(1000);
    }
};

PreviewStream::PreviewStream(std::unique_ptr<juce::AudioFormatReader> reader, int blockSize,
                             double hostSampleRate, int readAheadFrames)
    : mFileSampleRate(reader->sampleRate), mChain(std::make_unique<Chain>())
{
    mChain->thread.startThread();
    auto* readerSource = new juce::AudioFormatReaderSource(reader.release(), true);
    mChain->buffering = std::make_unique<juce::BufferingAudioSource>(readerSource, mChain->thread, true,
                                                                     readAheadFrames, kChannels, true);
    mChain->resampler = std::make_unique<juce::ResamplingAudioSource>(mChain->buffering.get(), false, kChannels);
    // The converter reads file-rate frames and writes host-rate frames.
    const double ratio = (mFileSampleRate > 0.0 && hostSampleRate > 0.0) ? mFileSampleRate / hostSampleRate : 1.0;
    mChain->resampler->setResamplingRatio(ratio);
    mChain->resampler->prepareToPlay(blockSize, hostSampleRate);
}

PreviewStream::~PreviewStream() = default;

void PreviewStream::Render(float* left, float* right, int frames)
{
    float* channels[kChannels] = {left, right};
    juce::AudioBuffer<float> view(channels, kChannels, frames);
    mChain->resampler->getNextAudioBlock(juce::AudioSourceChannelInfo(&view, 0, frames));
}

bool PreviewStream::WaitForReadAhead(int frames, std::chrono::milliseconds bound) const
{
    const double fileFrames = std::ceil(static_cast<double>(frames) * mChain->resampler->getResamplingRatio());
    // Only the count is read: no buffer is written.
    const juce::AudioSourceChannelInfo next(nullptr, 0, static_cast<int>(fileFrames) + kConverterExtraFrames);
    return mChain->buffering->waitForNextAudioBlockReady(next, static_cast<juce::uint32>(bound.count()));
}

} // namespace Ondrel::WrapperLib
