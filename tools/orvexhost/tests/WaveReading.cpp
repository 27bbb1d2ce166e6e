#include "WaveReading.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

WaveChannels ReadChannels(const std::filesystem::path& path)
{
    // Read whole in one call: a byte at a time through stream iterators took most of a bank test's time.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    file.seekg(0);
    if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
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
            wave.channels.assign(channels, {});
            for (std::vector<float>& samples : wave.channels)
                samples.reserve(frameBytes > 0 ? size / frameBytes : 0);
            for (size_t at = body; frameBytes > 0 && at + frameBytes <= body + size; at += frameBytes) {
                for (size_t channel = 0; channel < channels; ++channel) {
                    const size_t sampleAt = at + channel * sampleBytes;
                    float value = 0.0f;
                    if (format == 3 && bits == 32) {
                        read(sampleAt, value);
                    } else if (format == 1 && bits == 24) {
                        int32_t sample = bytes[sampleAt] | (bytes[sampleAt + 1] << 8) | (bytes[sampleAt + 2] << 16);
                        if ((sample & 0x800000) != 0)
                            sample -= 0x1000000;
                        value = static_cast<float>(sample) / 8388608.0f;
                    } else if (format == 1 && bits == 16) {
                        int16_t sample = 0;
                        read(sampleAt, sample);
                        value = static_cast<float>(sample) / 32768.0f;
                    } else {
                        return WaveChannels{};
                    }
                    wave.channels[channel].push_back(value);
                }
            }
        }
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
