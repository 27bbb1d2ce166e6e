// Every factory preset through the built bundle and the test host, as a host
// restores it: its audition must sound, at a sane level, in tune, and leave the
// plug-in holding the preset's values.
#include "AudioMeasures.h"
#include "BankFixture.h"
#include "BankRenders.h"
#include "HostRun.h"
#include "WaveReading.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParameterDescriptors.h"
#include "Preset/archive/PresetArchive.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetManager/PresetManager.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/PluginMessageThread.h"

#include "../../../wrapperlib/tests/NamedHostApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include "BuildTreePath.h"

namespace {

using Ondrel::PresetData;
using Ondrel::PresetGen::FactoryPreset;
using namespace AudioMeasures;

constexpr double kNoteSpacing = 0.25; // the test host starts a note every quarter second
constexpr double kHeldShare = 0.6;    // and holds it for 60 % of the render
constexpr float kLimiterCeiling = 3.9810717f;
constexpr double kLowestPeakDb = -24.0;
constexpr double kHighestPeakDb = -1.0;
constexpr double kLowestRmsDb = -45.0;

struct Audition {
    const FactoryPreset* preset = nullptr;
    CommandRun run;
    WaveChannel wave;
    std::string state;
    // The first audition note alone, held long enough for a slow attack.
    WaveChannel heldNote;
};

constexpr double kHeldNoteSeconds = 2.0;
constexpr double kHeldNoteLastMeasure = 1.1; // the key is held until 60 % of the render

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::filesystem::path ScratchFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / ("orvex_bank_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

std::string NoteList(const std::vector<int>& notes)
{
    std::string text;
    for (const int note : notes)
        text += (text.empty() ? "" : ",") + std::to_string(note);
    return text;
}

// A preset holds every parameter saved in presets; a host state only those saved in states.
bool SavedInState(const std::string& name)
{
    const auto& descriptors = BankFixture::Contents().Descriptors();
    const auto id = descriptors.FindParamId(name);
    return id && descriptors.GetDescriptor(*id).HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInState);
}

bool IsTonal(const FactoryPreset& preset)
{
    static const std::set<std::string> tonal{"Bass", "Lead", "Pad", "Keys", "Template"};
    return tonal.count(preset.patch.type) != 0;
}

// Every preset rendered once per process, with its audition phrase.
const std::vector<Audition>& Auditions()
{
    static const std::vector<Audition> auditions = [] {
        const auto start = std::chrono::steady_clock::now();
        const auto scratch = ScratchFolder();
        std::vector<Audition> list;
        for (const FactoryPreset& preset : BankFixture::Bank().Presets()) {
            Audition audition;
            audition.preset = &preset;
            const auto wav = scratch / (preset.patch.name + ".wav");
            const auto state = scratch / (preset.patch.name + ".state");
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.3f", preset.patch.auditionSeconds);
            const std::string rate = " --rate " + std::to_string(BankRenders::RateHz());
            audition.run = Host("render " + kBundle + rate + " --block 512 --seconds " + seconds + " --notes "
                                + NoteList(preset.patch.auditionNotes) + " --preset "
                                + ShellWord(BankFixture::GeneratedPath(preset.patch.name)) + " --out "
                                + ShellWord(wav.string()) + " --save-state " + ShellWord(state.string()));
            audition.wave = ReadFirstChannel(wav);
            audition.state = ReadBytes(state);
            if (IsTonal(preset)) {
                const auto held = scratch / (preset.patch.name + ".held.wav");
                Host("render " + kBundle + rate + " --block 512 --seconds " + std::to_string(kHeldNoteSeconds)
                     + " --notes " + std::to_string(preset.patch.auditionNotes.front()) + " --preset "
                     + ShellWord(BankFixture::GeneratedPath(preset.patch.name)) + " --out " + ShellWord(held.string()));
                audition.heldNote = ReadFirstChannel(held);
            }
            list.push_back(std::move(audition));
        }
        std::filesystem::remove_all(scratch);
        std::printf("[bank] %zu auditions rendered in %.2f s\n", list.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return list;
    }();
    return auditions;
}

size_t Seconds(double seconds)
{
    return static_cast<size_t>(seconds * BankRenders::Rate());
}

// While the notes sound: from the first note to the end of the last one.
size_t NotesEnd(const Ondrel::PresetGen::PatchFile& patch)
{
    return Seconds(kNoteSpacing * static_cast<double>(patch.auditionNotes.size() - 1)
                   + kHeldShare * patch.auditionSeconds);
}

TEST(FactoryBankSound, EveryAuditionSoundsAtAMatchedLevel)
{
    for (const Audition& audition : Auditions()) {
        const auto& patch = audition.preset->patch;
        SCOPED_TRACE(patch.name);
        ASSERT_EQ(audition.run.status, 0) << audition.run.output;
        const auto& samples = audition.wave.samples;
        ASSERT_EQ(samples.size(), Seconds(patch.auditionSeconds));
        ASSERT_TRUE(AllFinite(samples));
        float peak = 0.0f;
        for (const float sample : samples)
            peak = std::max(peak, std::abs(sample));
        const double peakDb = ToDecibels(peak);
        const double rmsDb = ToDecibels(Rms(samples, 0, NotesEnd(patch)));
        const double pitch = Pitch(samples, Seconds(0.05), Seconds(0.12), BankRenders::Rate());
        std::printf("[bank] %-18s peak %6.1f dBFS  rms %6.1f dBFS  first-note pitch %7.1f Hz\n", patch.name.c_str(),
                    peakDb, rmsDb, pitch);
        EXPECT_LT(peak, kLimiterCeiling);
        EXPECT_GE(peakDb, kLowestPeakDb);
        EXPECT_LE(peakDb, kHighestPeakDb);
        EXPECT_GT(rmsDb, kLowestRmsDb);
    }
}

TEST(FactoryBankSound, TheRestoredPlugInHoldsThePresetsValues)
{
    for (const Audition& audition : Auditions()) {
        SCOPED_TRACE(audition.preset->patch.name);
        PresetData state;
        std::string error;
        ASSERT_TRUE(Ondrel::PresetArchive::TryRead(audition.state, state, error)) << error;
        int differing = 0;
        for (const auto& [name, value] : audition.preset->record.parameters) {
            const auto found = state.parameters.find(name);
            if (!SavedInState(name))
                continue;
            ASSERT_NE(found, state.parameters.end()) << name;
            if (std::abs(found->second - value) > 1e-6f) {
                ADD_FAILURE() << name << ": plug-in " << found->second << ", preset " << value;
                if (++differing > 5)
                    break;
            }
        }
    }
}

TEST(FactoryBankSound, TonalPresetsPlayTheirKeys)
{
    for (const Audition& audition : Auditions()) {
        const auto& patch = audition.preset->patch;
        if (!IsTonal(*audition.preset))
            continue;
        SCOPED_TRACE(patch.name);
        // Every stretch of the held note loud enough to hear (within 30 dB of its loudest): a slow
        // attack, a pluck's decay and a moving filter each leave some out, and the median of the
        // rest is the note's pitch.
        const auto& samples = audition.heldNote.samples;
        const size_t window = Seconds(0.2); // several periods of the lowest bass notes
        std::vector<std::pair<size_t, double>> stretches;
        double loudest = 0.0;
        for (size_t at = Seconds(0.05); at + window <= Seconds(kHeldNoteLastMeasure); at += Seconds(0.1)) {
            stretches.emplace_back(at, Rms(samples, at, at + window));
            loudest = std::max(loudest, stretches.back().second);
        }
        std::vector<double> cents;
        for (const auto& [at, level] : stretches)
            if (level > 0.03 * loudest)
                if (const double pitch = Pitch(samples, at, window, BankRenders::Rate()); pitch > 0.0)
                    cents.push_back(PitchClassCents(pitch, MidiFrequency(patch.auditionNotes.front())));
        if (cents.empty()) {
            ADD_FAILURE() << "no pitch found";
            continue;
        }
        std::sort(cents.begin(), cents.end());
        const double median = cents[cents.size() / 2];
        std::printf("[pitch] %-18s %+6.1f cents from note %d (%zu stretches)\n", patch.name.c_str(), median,
                    patch.auditionNotes.front(), cents.size());
        EXPECT_NEAR(median, 0.0, 60.0);
    }
}

// A sequence moves while its key is held: its pitch changes or it beats a rhythm.
TEST(FactoryBankSound, SequencesRunWhileAKeyIsHeld)
{
    for (const Audition& audition : Auditions()) {
        const auto& patch = audition.preset->patch;
        if (patch.type != "Sequence")
            continue;
        SCOPED_TRACE(patch.name);
        const auto& samples = audition.wave.samples;
        std::set<int> semitones;
        double loudest = 0.0;
        double quietest = 1e9;
        for (double at = 0.05; at + 0.1 < kHeldShare * patch.auditionSeconds; at += 0.05) {
            const double level = Rms(samples, Seconds(at), Seconds(at + 0.05));
            loudest = std::max(loudest, level);
            quietest = std::min(quietest, level);
            if (const double pitch = Pitch(samples, Seconds(at), Seconds(0.04), BankRenders::Rate()); pitch > 0.0)
                semitones.insert(static_cast<int>(std::lround(12.0 * std::log2(pitch / 440.0))));
        }
        const bool melodic = semitones.size() >= 2;
        const bool rhythmic = loudest > 4.0 * std::max(quietest, 1e-6);
        EXPECT_TRUE(melodic || rhythmic) << semitones.size() << " pitches, levels " << quietest << " to " << loudest;
    }
}

// The step lamps of a running sequence: the test host sees only host
// parameters, and the lamps are internal ones.
TEST(FactoryBankSound, SequenceStepLampsLightDuringTheAudition)
{
    GTEST_SKIP() << "the step lamps are internal parameters the test host cannot read; "
                    "SequencesRunWhileAKeyIsHeld checks the sequences by their sound";
}

// A new instance (no state from the host) of an installed bundle starts from
// Default. The bundle is copied out of the build tree, where the module would
// find the build's resource folder first.
TEST(FactoryBankSound, ANewInstanceStartsFromDefault)
{
    const auto scratch = ScratchFolder();
    const auto state = scratch / "fresh.state";
    const auto data = scratch / "data";
    const auto bundle = scratch / "Orvex V3.vst3";
    std::filesystem::create_directories(data);
    std::filesystem::copy(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH), bundle,
                          std::filesystem::copy_options::recursive);
    const CommandRun run =
        Execute("XDG_DATA_HOME=" + ShellWord(data.string()) + " " + ShellWord(OrvexTest::BuildTreePath(ORVEX_HOST_PATH)) +
                " render " + ShellWord(bundle.string()) + " --seconds 0.1 --save-state " + ShellWord(state.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    PresetData fresh;
    std::string error;
    ASSERT_TRUE(Ondrel::PresetArchive::TryRead(ReadBytes(state), fresh, error)) << error;
    std::filesystem::remove_all(scratch);
    const PresetData& defaultPreset = BankFixture::Bank().Presets().front().record;
    ASSERT_EQ(BankFixture::Bank().Presets().front().patch.name, "Default");
    for (const auto& [name, value] : defaultPreset.parameters) {
        const auto found = fresh.parameters.find(name);
        if (!SavedInState(name))
            continue;
        ASSERT_NE(found, fresh.parameters.end()) << name;
        EXPECT_NEAR(found->second, value, 1e-6f) << name;
    }
}

// Each generated preset file loaded by the plug-in's preset manager (both steps
// on the calling thread, which serves the message loop): it becomes the current
// preset and every parameter it saves holds its value.
TEST(FactoryBankSound, EveryPresetLoadsThroughThePresetManager)
{
    using Ondrel::WrapperLib::BaseController;
    // The bank first; the controller then finds the contents file the bank was read
    // from, which the process has read once already.
    const std::vector<FactoryPreset>& presets = BankFixture::Bank().Presets();
    CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE)).parent_path().string());
    Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
    NamedHostApplication host(u"Orvex Bank Host");
    Steinberg::FUnknown* instance = BaseController::CreateInstance(nullptr);
    auto* controller = static_cast<BaseController*>(static_cast<Steinberg::Vst::IEditController*>(instance));
    controller->LoadDescriptionFiles("Orvex V3.so");
    ASSERT_EQ(controller->initialize(&host), Steinberg::kResultOk);
    Ondrel::WrapperLib::PresetManager& manager = *controller->GetPresetManager();
    const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    const auto& descriptors = table.At(BaseController::kOwnInstrumentId);
    for (const FactoryPreset& preset : presets) {
        SCOPED_TRACE(preset.patch.name);
        Ondrel::PresetLoader::PresetToLoadInfo request;
        request.path = BankFixture::GeneratedPath(preset.patch.name);
        request.targetInstrumentId = BaseController::kOwnInstrumentId;
        manager.LoadPresetFromInfo(request);
        EXPECT_EQ(manager.GetCurrentPresetPath(), request.path);
        EXPECT_EQ(manager.GetCurrentPreset().id.name, preset.patch.name);
        for (const auto& [name, value] : preset.record.parameters) {
            const auto id = descriptors.FindParamId(name);
            ASSERT_TRUE(id.has_value()) << name;
            const auto& descriptor = descriptors.GetDescriptor(*id);
            if (!descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInPreset) ||
                descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kResetOnLoad) || !descriptor.mDefaultValue.IsFloat())
                continue;
            EXPECT_NEAR(controller->GetParamNormalizedValue(*id), value, 1e-6f) << name;
        }
    }
    controller->terminate();
    instance->release();
    Ondrel::WrapperLib::PluginMessageThread::DetachHostLoop();
}

TEST(FactoryBankSound, TheDatabasePopulationListsTheBank)
{
    // A first start's filling of the preset database, kept in this test's own home, from the bundle's
    // factory folder: every preset of the bank is listed once, in a factory bank.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::filesystem::path data = std::filesystem::path(home) / "bank-database";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::vector<std::string> listed;
    {
        Ondrel::JuceOndrelLib::PresetBrowserController browser((data / "db.db3").string(), nullptr,
                                                               std::vector<std::string>{"Orvex V3"});
        browser.SetFactoryFolder(OrvexTest::BuildTreePath(ORVEX_FACTORY_PRESET_FOLDER));
        browser.Initialize(true, false, false); // filled on this thread
        browser.GetModel().GetDatabase().execute(
            "SELECT pi.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.factory = 1",
            Ondrel::JuceOndrelLib::Database::RowsToNameList, &listed);
    }
    std::vector<std::string> bank;
    for (const FactoryPreset& preset : BankFixture::Bank().Presets())
        bank.push_back(preset.patch.name);
    std::sort(listed.begin(), listed.end());
    std::sort(bank.begin(), bank.end());
    EXPECT_FALSE(bank.empty());
    EXPECT_EQ(listed, bank);
}

} // namespace
