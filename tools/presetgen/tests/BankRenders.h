#pragma once

#include "AudioMeasures.h"
#include "BankFixture.h"
#include "HostRun.h"
#include "UsableCores.h"
#include "WaveReading.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Renders of the factory bank through the built bundle and the test host, and
// the level measures the bank's checks read them with.
namespace BankRenders {

constexpr int kDefaultRate = 48000;
constexpr float kFullScale = 0.9999f; // the 24-bit file's largest sample, less a rounding step

// The sample rate of the run's renders: 48 kHz, or the whole number of hertz (8 kHz to 192 kHz) that
// ORVEX_BANK_RATE names (the test's runs at the other rates hosts use set it).
inline int RateHz()
{
    static const int rate = [] {
        const char* named = std::getenv("ORVEX_BANK_RATE");
        if (named == nullptr || *named == '\0')
            return kDefaultRate;
        char* end = nullptr;
        const long value = std::strtol(named, &end, 10);
        if (*end != '\0' || value < 8000 || value > 192000)
            throw std::invalid_argument(std::string("ORVEX_BANK_RATE is no sample rate: ") + named);
        return static_cast<int>(value);
    }();
    return rate;
}

inline double Rate()
{
    return RateHz();
}

inline size_t At(double seconds)
{
    return static_cast<size_t>(std::max(seconds, 0.0) * Rate());
}

// The per-sample measures compile optimised (AudioMeasures.cpp): every render goes through them.
using AudioMeasures::Mid;
using AudioMeasures::Peak;

inline size_t Clipped(const WaveChannels& wave)
{
    return AudioMeasures::Clipped(wave, kFullScale);
}

// The loudest 50 ms of a stretch, as a level meter shows a note.
inline double LoudestRms(const std::vector<float>& samples, size_t begin, size_t end)
{
    double loudest = 0.0;
    for (size_t at = begin; at + At(0.05) <= end; at += At(0.025))
        loudest = std::max(loudest, AudioMeasures::Rms(samples, at, at + At(0.05)));
    return loudest;
}

// One host run: a MIDI phrase (or plain host arguments) through a preset into a WAV file.
struct Render {
    std::string command;
    std::filesystem::path wav;
    CommandRun run;
    WaveChannels wave;
};

// The renders, several at a time (each host run is a process of its own). Each finished render is
// handed to `done` (on the worker that ran it, with its index) when given: a consumer that measures it
// and lets its samples go keeps a bank's worth of renders out of memory.
inline void RenderAll(std::vector<Render>& renders, const std::function<void(size_t, Render&)>& done = {})
{
    std::atomic<size_t> next{0};
    const unsigned workers = std::clamp(OrvexTest::UsableCores(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned worker = 0; worker < workers; ++worker)
        threads.emplace_back([&] {
            for (size_t index = next++; index < renders.size(); index = next++) {
                Render& render = renders[index];
                render.run = Host(render.command);
                render.wave = ReadChannels(render.wav);
                if (done)
                    done(index, render);
            }
        });
    for (auto& thread : threads)
        thread.join();
}

// A folder of this process's own for the renders' files.
inline std::filesystem::path Scratch(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The test host's command that plays a MIDI file through a state (a preset file) into a WAV file
// (`verb` "automate" for a render whose parameters the host sets as it plays).
inline std::string StateRender(const std::string& statePath, const std::filesystem::path& midi, double seconds,
                               const std::filesystem::path& wav, const std::string& verb = "render")
{
    char length[32];
    std::snprintf(length, sizeof length, "%.3f", seconds);
    return verb + " " + kBundle + " --rate " + std::to_string(RateHz()) + " --block 512 --seconds " + length + " --midi " + ShellWord(midi.string()) +
           (statePath.empty() ? std::string() : " --preset " + ShellWord(statePath)) + " --out " + ShellWord(wav.string());
}

inline std::string PresetRender(const Ondrel::PresetGen::FactoryPreset& preset, const std::filesystem::path& midi,
                                double seconds, const std::filesystem::path& wav)
{
    return StateRender(BankFixture::GeneratedPath(preset.patch.name), midi, seconds, wav);
}

} // namespace BankRenders
