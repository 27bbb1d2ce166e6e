#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::Tools {

// A stereo RIFF/WAVE file, 16-bit PCM or 32-bit IEEE float, little-endian.
class WavWriter {
public:
    enum class Format { Pcm16, Float32 };

    WavWriter(int32_t sampleRate, Format format);

    void Append(const float* left, const float* right, size_t frames);
    size_t Frames() const { return mFrames; }
    // The whole file: header and samples.
    std::vector<uint8_t> Bytes() const;
    bool Save(const std::string& path) const;

private:
    int32_t mSampleRate;
    Format mFormat;
    size_t mFrames = 0;
    std::vector<uint8_t> mData;
};

} // namespace Ondrel::Tools
