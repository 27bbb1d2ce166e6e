#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

namespace juce {
class AudioFormatReader;
}

namespace Ondrel::WrapperLib {

// One opened preview: decoded, converted from the file's sample rate to the
// host's and read ahead by a reader thread of its own ("Streaming Thread")
// into a single-producer, single-consumer ring that the audio thread plays.
// The audio side takes no lock, allocates nothing and never waits on the
// reader: what the reader has not delivered in time plays as silence. The
// reader holds nothing the audio side needs. Built and destroyed on the
// message thread.
class PreviewStream {
public:
    static constexpr int kChunkFrames = 200;
    static constexpr size_t kChunks = 500; // 100000 frames read ahead

    // Takes the reader; decodes the first quarter second on the calling
    // thread, then starts the reader thread for the rest.
    PreviewStream(std::unique_ptr<juce::AudioFormatReader> reader, double hostSampleRate);
    // Ends the reader thread, waiting for a read it is in.
    ~PreviewStream();
    PreviewStream(const PreviewStream&) = delete;
    PreviewStream& operator=(const PreviewStream&) = delete;

    // Audio thread: writes the next frames into the two channels; frames not
    // read ahead yet are silence. False when frames were missing before the
    // file's end (an underrun); the file's end itself is no underrun.
    bool Render(float* left, float* right, int frames);

    // Asks the reader thread to end, without waiting for it.
    void RequestStop();
    // The reader thread ended: the file is read through, or it was stopped.
    bool HasReaderEnded() const;

    // For tests, on the rendering side between blocks: waits up to the bound
    // until the next frames are read ahead (or the whole file is); false at
    // the bound.
    bool WaitForReadAhead(int frames, std::chrono::milliseconds bound) const;
    // For tests: waits up to the bound for the reader thread to end.
    bool WaitForReaderEnd(std::chrono::milliseconds bound) const;

    double FileSampleRate() const { return mFileSampleRate; }

private:
    struct Shared;
    struct Decoder;

    void ReadAhead();

    double mFileSampleRate;
    std::unique_ptr<Shared> mShared;
    std::unique_ptr<Decoder> mDecoder;
    // Audio side only: frames of the front chunk already played, and whether
    // the file's last chunk was played.
    int mFrontOffset = 0;
    bool mPlayedThrough = false;
};

} // namespace Ondrel::WrapperLib
