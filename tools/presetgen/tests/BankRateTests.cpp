// The factory bank at the three rates hosts run at, through the built bundle and the test host: a
// preset whose oscillator 1 is synced to oscillator 2 keeps its timbre whatever the rate and however
// the host cuts its blocks. Each of its audition keys is held alone at full velocity at 44.1 kHz
// (blocks of 512), 48 kHz and 96 kHz (blocks of uneven sizes), and the first ten harmonics of the
// held stretch are compared with the 44.1 kHz render's.
#include "BankExpectations.h"
#include "BankRenders.h"
#include "HarmonicSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Ondrel::PresetGen::FactoryPreset;
using AudioMeasures::MidiFrequency;

constexpr double kSeconds = 4.0;        // the key is held for 60 % of it (the host's --notes)
constexpr double kHeldFrom = 0.5;       // past the attack and the filter envelope's decay
constexpr double kHeldTo = 2.35;        // before the release
constexpr int kHarmonics = 10;
constexpr double kAudibleDbfs = -50.0;  // harmonics under it at 44.1 kHz are not compared
constexpr double kMaxMoveDb = 1.0;      // a harmonic at 48 or 96 kHz against 44.1 kHz; late sync moved up to 13

// Synced presets whose harmonics move with the rate for a cause besides the sync, with the most they
// move and why: each moves as much with its sync switched off.
const std::map<std::string, BankExpectations::OwnBound>& OtherCauses()
{
    static const std::map<std::string, BankExpectations::OwnBound> presets{
    };
    return presets;
}

struct Rate {
    int hz;
    const char* blocks; // the host's block option
};
constexpr Rate kReference{44100, "--block 512"};
constexpr Rate kRates[] = {{48000, "--blocks 31,4097,64,500"}, {96000, "--blocks 33,2048,441,1000"}};

bool Synced(const FactoryPreset& preset)
{
    for (const auto& setting : preset.patch.settings)
        if (setting.name == "SYNCHRO_OSC1" && setting.value != "Off")
            return true;
    return false;
}

std::vector<const FactoryPreset*> SyncedPresets()
{
    std::vector<const FactoryPreset*> presets;
    for (const FactoryPreset& preset : BankFixture::Bank().Presets())
        if (Synced(preset))
            presets.push_back(&preset);
    return presets;
}

// One held key of a preset at one rate.
struct HeldKey {
    const FactoryPreset* preset = nullptr;
    int key = 0;
    Rate rate{};
    std::vector<double> harmonicsDbfs; // harmonics 1..10 of the key
    std::string failedRun;             // the host's output where the render failed
};

std::vector<double> HarmonicsDbfs(const std::vector<float>& samples, double rate, int key)
{
    const auto at = [rate](double seconds) { return static_cast<size_t>(seconds * rate); };
    const HarmonicSpectrum spectrum(samples, at(kHeldFrom), at(kHeldTo), rate);
    std::vector<double> levels;
    for (int n = 1; n <= kHarmonics; ++n)
        levels.push_back(spectrum.HarmonicPowerDbfs(MidiFrequency(key), n));
    return levels;
}

// Every synced preset's audition keys at the reference rate and the two others.
const std::vector<HeldKey>& HeldKeys()
{
    static const std::vector<HeldKey> keys = [] {
        const auto scratch = BankRenders::Scratch("orvex_bank_rates");
        std::vector<HeldKey> list;
        std::vector<BankRenders::Render> renders;
        for (const FactoryPreset* preset : SyncedPresets())
            for (const int key : std::set<int>(preset->patch.auditionNotes.begin(), preset->patch.auditionNotes.end()))
                for (const Rate& rate : {kReference, kRates[0], kRates[1]}) {
                    list.push_back({preset, key, rate, {}, {}});
                    const auto wav = scratch / (preset->patch.name + "." + std::to_string(key) + "."
                                                   + std::to_string(rate.hz) + ".wav");
                    char seconds[32];
                    std::snprintf(seconds, sizeof seconds, "%.3f", kSeconds);
                    renders.push_back({"render " + kBundle + " --rate " + std::to_string(rate.hz) + " " + rate.blocks
                                           + " --seconds " + seconds + " --velocity 127 --notes "
                                           + std::to_string(key) + " --preset "
                                           + ShellWord(BankFixture::GeneratedPath(preset->patch.name)) + " --out "
                                           + ShellWord(wav.string()),
                                       wav, {}, {}});
                }
        BankRenders::RenderAll(renders, [&](size_t index, BankRenders::Render& render) {
            if (render.run.status == 0 && !render.wave.channels.empty())
                list[index].harmonicsDbfs = HarmonicsDbfs(BankRenders::Mid(render.wave), list[index].rate.hz,
                                                          list[index].key);
            else
                list[index].failedRun = render.command + "\n" + render.run.output;
            render.wave = {};
            std::filesystem::remove(render.wav);
        });
        std::filesystem::remove_all(scratch);
        return list;
    }();
    return keys;
}

TEST(BankRates, ASyncedPresetsHarmonicsStayPutAt48And96kHz)
{
    // Something to compare: the bank ships synced leads, basses and pads.
    ASSERT_GE(SyncedPresets().size(), 5u);
    const auto& keys = HeldKeys();
    for (size_t i = 0; i < keys.size(); i += 3) {
        const HeldKey& reference = keys[i];
        const std::string name = reference.preset->patch.name + " key " + std::to_string(reference.key);
        ASSERT_EQ(static_cast<size_t>(kHarmonics), reference.harmonicsDbfs.size())
            << name << ": no render at 44.1 kHz\n" << reference.failedRun;
        for (size_t r = 1; r <= 2; ++r) {
            const HeldKey& other = keys[i + r];
            ASSERT_EQ(static_cast<size_t>(kHarmonics), other.harmonicsDbfs.size())
                << name << ": no render at " << other.rate.hz << " Hz\n" << other.failedRun;
            double worst = 0.0;
            int worstHarmonic = 0;
            for (int n = 0; n < kHarmonics; ++n) {
                if (reference.harmonicsDbfs[n] < kAudibleDbfs)
                    continue;
                const double move = std::abs(other.harmonicsDbfs[n] - reference.harmonicsDbfs[n]);
                if (move > worst) {
                    worst = move;
                    worstHarmonic = n + 1;
                }
            }
            std::printf("%-14s key %3d at %6d Hz: harmonic %2d moves %5.2f dB\n", reference.preset->patch.name.c_str(),
                        reference.key, other.rate.hz, worstHarmonic, worst);
            std::string why;
            const double limit = BankExpectations::BoundFor(OtherCauses(), reference.preset->patch.name, kMaxMoveDb, why);
            EXPECT_LE(worst, limit) << name << " at " << other.rate.hz << " Hz: harmonic " << worstHarmonic
                                         << " moves " << worst << " dB from 44.1 kHz ("
                                         << reference.harmonicsDbfs[std::max(worstHarmonic - 1, 0)] << " dBFS)"
                                         << (why.empty() ? "" : ", " + why);
        }
    }
}

} // namespace
