/*
 * Samples are encoded to their final bytes as they arrive, and the header, whose sizes depend on
 * the total, is built only when the whole file is asked for. Appending can therefore go on after
 * Bytes has been called. Save writes what Bytes assembles at that moment.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace Ondrel::Tools {

namespace {
// Shifts the lowest byte out first, whatever the host's byte order: 0x1234 with size 2 gives 34
// 12.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFFu));
}

// Takes exactly four characters, which is why "fmt " carries its trailing space.
void PutText(std::vector<uint8_t>& bytes, const char* text)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(text[i]));
}

constexpr uint16_t kChannels = 2;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
} // namespace

WavWriter::WavWriter(int32_t sampleRate, Format format)
    : mSampleRate(sampleRate), mFormat(format)
{
}

void WavWriter::Append(const float* left, const float* right, size_t frames)
{
    for (size_t i = 0; i < frames; ++i) {
        for (const float sample : {left[i], right[i]}) {
            if (mFormat == Format::Float32) {
                uint32_t bits = 0;
                std::memcpy(&bits, &sample, sizeof bits);
                PutLittleEndian(mData, bits, 4);
            } else {
                // The finite test comes first because clamp would let NaN through to lround;
                // infinities become silence too, not full scale.
                const float clipped = std::clamp(std::isfinite(sample) ? sample : 0.0f, -1.0f, 1.0f);
                // Scaling by 32767 keeps both ends inside int16: -1 gives -32767, never -32768.
                const auto value = static_cast<int16_t>(std::lround(clipped * 32767.0f));
                PutLittleEndian(mData, static_cast<uint16_t>(value), 2);
            }
        }
    }
    mFrames += frames;
}

std::vector<uint8_t> WavWriter::Bytes() const
{
    const uint16_t bytesPerSample = mFormat == Format::Float32 ? 4 : 2;
    const uint16_t blockAlign = kChannels * bytesPerSample;
    const auto dataSize = static_cast<uint32_t>(mData.size());
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + mData.size());
    PutText(bytes, "RIFF");
    // Counts the file after its first 8 bytes: 44 of header less 8, plus the samples.
    PutLittleEndian(bytes, 36 + dataSize, 4);
    PutText(bytes, "WAVE");
    PutText(bytes, "fmt ");
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, mFormat == Format::Float32 ? kFormatFloat : kFormatPcm, 2);
    PutLittleEndian(bytes, kChannels, 2);
    PutLittleEndian(bytes, static_cast<uint32_t>(mSampleRate), 4);
    PutLittleEndian(bytes, static_cast<uint32_t>(mSampleRate) * blockAlign, 4);
    PutLittleEndian(bytes, blockAlign, 2);
    PutLittleEndian(bytes, 8u * bytesPerSample, 2);
    PutText(bytes, "data");
    PutLittleEndian(bytes, dataSize, 4);
    bytes.insert(bytes.end(), mData.begin(), mData.end());
    return bytes;
}

bool WavWriter::Save(const std::string& path) const
{
    const std::vector<uint8_t> bytes = Bytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace Ondrel::Tools
