#pragma once

#include <chrono>
#include <memory>

namespace juce {
class AudioFormatReader;
}

namespace Ondrel::WrapperLib {

// One opened preview: a reader, buffered ahead on its own streaming thread,
// converted from the file's sample rate to the host's. Built and destroyed on
// the message thread; rendered on the audio thread.
class PreviewStream {
public:
    // Takes the reader; starts the streaming thread and fills the read-ahead
    // buffer before returning.
    PreviewStream(std::unique_ptr<juce::AudioFormatReader> reader, int blockSize, double hostSampleRate,
                  int readAheadFrames);
    ~PreviewStream();
    PreviewStream(const PreviewStream&) = delete;
    PreviewStream& operator=(const PreviewStream&) = delete;

    // Writes the next frames (at most the block size given at construction)
    // into the two channels. Missing data renders as silence.
    void Render(float* left, float* right, int frames);

    // For tests, on the rendering side between blocks: waits up to the bound
    // until the read-ahead holds what rendering the next frames reads; false
    // at the bound.
    bool WaitForReadAhead(int frames, std::chrono::milliseconds bound) const;

    double FileSampleRate() const { return mFileSampleRate; }

private:
    struct Chain;
    double mFileSampleRate;
    std::unique_ptr<Chain> mChain;
};

} // namespace Ondrel::WrapperLib
