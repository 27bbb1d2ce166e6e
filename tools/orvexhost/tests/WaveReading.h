#pragma once

#include <filesystem>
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

// The file's channels; compiled optimised (WaveReading.cpp, library orvex_test_audio): the bank's
// tests read every render.
WaveChannels ReadChannels(const std::filesystem::path& path);

WaveChannel ReadFirstChannel(const std::filesystem::path& path);
