#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The channels of a WAV file as hosts write it: 16- or 24-bit PCM, or 32-bit
// float (plain or extensible format). Empty when the file is none of those.
struct WaveChannels {
    std::vector<std::vector<float>> channels;
    double rate = 0.0;
};

// The first channel alone.
struct WaveChannel {
    std::vector<float> samples;
    double rate = 0.0;
};

inline WaveChannels ReadChannels(const std::filesystem::path& path)
{
    // Read in one go: a long render at a high rate is megabytes.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes;
    if (const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1; size > 0) {
        bytes.resize(static_cast<size_t>(size));
        file.seekg(0);
        if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
            bytes.clear();
    }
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
            const bool known = (format == 3 && bits == 32) || (format == 1 && (bits == 24 || bits == 16));
            if (!known)
                return WaveChannels{};
            const size_t frames = size / frameBytes;
            wave.channels.assign(channels, std::vector<float>(frames, 0.0f));
            const uint8_t* data = bytes.data() + body;
            for (size_t channel = 0; channel < channels; ++channel) {
                float* out = wave.channels[channel].data();
                const uint8_t* in = data + channel * sampleBytes;
                for (size_t frame = 0; frame < frames; ++frame, in += frameBytes) {
                    if (bits == 32) {
                        std::memcpy(&out[frame], in, sizeof(float));
                    } else if (bits == 24) {
                        int32_t sample = in[0] | (in[1] << 8) | (in[2] << 16);
                        if ((sample & 0x800000) != 0)
                            sample -= 0x1000000;
                        out[frame] = static_cast<float>(sample) / 8388608.0f;
                    } else {
                        int16_t sample = 0;
                        std::memcpy(&sample, in, sizeof sample);
                        out[frame] = static_cast<float>(sample) / 32768.0f;
                    }
                }
            }
        }
        chunk = body + size + (size & 1);
    }
    return wave;
}

inline WaveChannel ReadFirstChannel(const std::filesystem::path& path)
{
    WaveChannels all = ReadChannels(path);
    WaveChannel wave;
    wave.rate = all.rate;
    if (!all.channels.empty())
        wave.samples = std::move(all.channels.front());
    return wave;
}
