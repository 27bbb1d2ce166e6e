#pragma once

#include "sndfile_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Audio files of known length, rate and channel count, written with the
// system's libsndfile through the program's own binding. Sample n of channel c
// holds (c + 1) * n / frames, so that tests can tell channels and positions apart.
namespace SoundFileFixtures {

inline float SampleValue(int channel, int64_t frame, int64_t frames)
{
    return static_cast<float>(channel + 1) * static_cast<float>(frame) / static_cast<float>(frames > 0 ? frames : 1);
}

inline std::string WriteSoundFile(const std::string& path, int channels, int rate, int64_t frames,
                                  int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
{
    const auto& api = Ondrel::JuceOndrelLib::SndFileBinding::Process().Get();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = api.sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path + ": " + api.sf_strerror(nullptr));
    std::vector<float> block(static_cast<size_t>(channels) * 4096);
    for (int64_t done = 0; done < frames;) {
        const int64_t count = std::min<int64_t>(4096, frames - done);
        for (int64_t frame = 0; frame < count; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                block[static_cast<size_t>(frame * channels + channel)] = SampleValue(channel, done + frame, frames);
        api.sf_writef_float(file, block.data(), count);
        done += count;
    }
    api.sf_close(file);
    return path;
}

} // namespace SoundFileFixtures
