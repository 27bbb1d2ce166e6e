/*
 * Decodes a RIFF/WAVE file into one float vector per channel. ReadChannels loads the file into
 * memory, then walks its chunks: the format chunk leaves the sample type, channel count and bit
 * depth that the data chunk is decoded with, so it has to come first. ReadFirstChannel goes
 * through the same full decode and keeps the front channel. A file that can't be read or decoded
 * shows up as an empty channel list.
 */
#include "WaveReading.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

WaveChannels ReadChannels(const std::filesystem::path& path)
{
    // Read whole in one call: a byte at a time through stream iterators took most of a bank test's time.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg give the length. A failed open counts as length 0, which
    // leaves the buffer empty and fails the header check below.
    const std::streamoff length = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    file.seekg(0);
    if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    // Does no bounds check: the caller must already know that the value lies inside the buffer.
    const auto read = [&bytes](size_t at, auto& value) { std::memcpy(&value, bytes.data() + at, sizeof value); };
    WaveChannels wave;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return wave;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    for (size_t chunk = 12; chunk + 8 <= bytes.size();) {
        uint32_t size = 0;
        read(chunk + 4, size);
        const size_t body = chunk + 8;
        // A chunk that claims more bytes than the file holds ends the walk; channels decoded
        // before it are kept.
        if (body + size > bytes.size())
            break;
        if (std::memcmp(bytes.data() + chunk, "fmt ", 4) == 0 && size >= 16) {
            uint32_t rate = 0;
            read(body, format);
            read(body + 2, channels);
            read(body + 4, rate);
            read(body + 14, bits);
            wave.rate = rate;
            if (format == 0xFFFE && size >= 26) // extensible: the sub-format's first word
                read(body + 24, format);
        } else if (std::memcmp(bytes.data() + chunk, "data", 4) == 0 && channels > 0) {
            const size_t sampleBytes = bits / 8;
            const size_t frameBytes = sampleBytes * channels;
            // Whole frames only: 100 bytes of 24-bit stereo have 6-byte frames, giving 16 frames
            // and 4 ignored bytes.
            const size_t frames = frameBytes > 0 ? size / frameBytes : 0;
            const bool known = (format == 3 && bits == 32) || (format == 1 && (bits == 24 || bits == 16));
            if (!known && frames > 0)
                return WaveChannels{};
            wave.channels.assign(channels, std::vector<float>(frames));
            // One loop per channel and format: the same values as a sample at a time, written in place.
            for (size_t channel = 0; known && channel < channels; ++channel) {
                const uint8_t* from = bytes.data() + body + channel * sampleBytes;
                float* to = wave.channels[channel].data();
                if (format == 3) {
                    for (size_t frame = 0; frame < frames; ++frame, from += frameBytes)
                        std::memcpy(&to[frame], from, sizeof(float));
                } else if (bits == 24) {
                    for (size_t frame = 0; frame < frames; ++frame, from += frameBytes) {
                        int32_t sample = from[0] | (from[1] << 8) | (from[2] << 16);
                        // Sign extension from 24 bits: 0xFFFFFF is 16777215, less 16777216 gives
                        // -1.
                        if ((sample & 0x800000) != 0)
                            sample -= 0x1000000;
                        to[frame] = static_cast<float>(sample) / 8388608.0f;
                    }
                } else {
                    for (size_t frame = 0; frame < frames; ++frame, from += frameBytes) {
                        int16_t sample = 0;
                        std::memcpy(&sample, from, sizeof sample);
                        to[frame] = static_cast<float>(sample) / 32768.0f;
                    }
                }
            }
        }
        // Chunks are padded to even length: a body at 20 with size 5 puts the next chunk at 26.
        chunk = body + size + (size & 1);
    }
    return wave;
}

WaveChannel ReadFirstChannel(const std::filesystem::path& path)
{
    WaveChannels all = ReadChannels(path);
    WaveChannel wave;
    wave.rate = all.rate;
    if (!all.channels.empty())
        wave.samples = std::move(all.channels.front());
    return wave;
}
