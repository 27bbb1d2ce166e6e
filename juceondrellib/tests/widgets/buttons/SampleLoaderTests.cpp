// The sample loader: the length test of a chosen file with its refusals, the
// loads through the samples manager with their signals and status, the
// clearing slots, the short name and the construction errors.
#include "MessagePopupTestSupport.h"
#include "NewSampleBrowserTestSupport.h"
#include "Samples/SoundFileFixtures.h"

#include "dialogs/MessagePopup.h"
#include "widgets/buttons/SampleLoader.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ErrorCodeToString;
using Ondrel::JuceOndrelLib::ISampleLoader;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::SampleLoader;
using Ondrel::JuceOndrelLib::SndFileBinding;
using Ondrel::JuceOndrelLib::SoundFile;
using SoundFileFixtures::WriteSoundFile;

namespace {

// Ids count from 0, so the parameter that the fixture appends behind those seven gets id 7. The
// number has to move with the length of SampleParameters().
constexpr int kShort = 7; // after the bench's seven sample parameters

// A samples manager that stores each parameter's path as given and records the loads.
class LoadRecordingManager : public RootSamplesManager {
public:
    // The path is stored whatever code is returned, so a load that reports an error still changes
    // what GetAudioSample answers.
    unsigned LoadSampleFromPath(const std::string& path, unsigned id, bool) override
    {
        mLoads.emplace_back(id, path);
        mStored[id] = path;
        return mCode;
    }
    // The map's operator[] adds an empty path for an id not seen before, so an unset parameter
    // reads as an empty sample.
    AudioSample GetAudioSample(unsigned id) override { return AudioSample(mStored[id], 0, -1); }
    // Gives the path back unchanged with the code chosen by the test. The disk is not touched, so
    // paths such as "/x/gone.wav" need not exist.
    unsigned ResolveSamplePath(const AudioSample& sample, std::string& fullPath) override
    {
        fullPath = sample.mPath;
        return mResolveCode;
    }
    // Empties the record as it returns it, so a call reports the loads made since the previous
    // one.
    std::vector<std::pair<unsigned, std::string>> TakeLoads() { return std::exchange(mLoads, {}); }

    std::map<unsigned, std::string> mStored;
    std::vector<std::pair<unsigned, std::string>> mLoads;
    unsigned mCode = 0;
    unsigned mResolveCode = 0;
};

// A path goes in through a slot, LoadSampleChecked or OnSampleState. What comes out is read in
// four places: the loads recorded by the manager, the signals in the journal, the popup or the
// log, and the loader's status text.
class SampleLoaderTest : public ::testing::Test {
protected:
    SampleLoaderTest()
    {
        mBench.mParameters = SampleParameters();
        mBench.mParameters.push_back(DataParameter("Short", 8));
        // Set before any Build, since a loader cannot be constructed without a samples manager;
        // ConstructionErrors shows the message.
        mBench.Shared().mSamplesManager = &mManager;
        // Parameters 0 to 2 are the ones the slots for "any" sample are tested against; the
        // loader's own S1 is 0.
        mManager.mIds = {0, 1, 2};
    }
    // A loader "L" on S1 (and the short name when asked) beside the popup.
    SampleLoader& Build(const std::string& attributes = "", bool shortName = false)
    {
        mBench.MustBuildWithPopup("<sampleloader title='L' x='0' y='0' w='40' h='20' param='S1' " + attributes + ">" +
                                  (shortName ? "<multiple_params title='sample-short-name' param='Short'/>" : "") +
                                  "</sampleloader>");
        SampleLoader& loader = mBench.Get<SampleLoader>("L");
        // Runs again with each Build, so a test that builds twice collects the signals of both
        // loaders in one journal.
        for (const char* name : {"SampleNameLoaded", "SampleNameLoadedNoExt"})
            mJournal.Watch<const std::string&>(loader, name);
        mJournal.Watch<>(loader, "SampleLoaded");
        return loader;
    }
    // Answers an empty string for a successful build, so success and failure can be checked by the
    // same kind of comparison.
    std::string BuildError(const std::string& xml, bool withPopup = true)
    {
        return (withPopup ? mBench.BuildWithPopup(xml) : mBench.Build(xml)) ? std::string() : mBench.Error();
    }
    // The length of the file is frames / rate: 4000 frames at 10000 Hz last 0.4 seconds.
    std::string Sound(const std::string& name, int rate, int64_t frames)
    {
        return WriteSoundFile(mFolder.Path() + "/" + name, 1, rate, frames);
    }
    MessagePopup& Popup() { return mBench.Get<MessagePopup>("MessagePopup"); }
    // The popup's message of the check, or "" when the file was taken (popup reset before).
    std::string Check(SampleLoader& loader, const std::string& path)
    {
        // The popup keeps its state between checks; without the reset the message of an earlier
        // refusal could be taken for one about this file.
        Popup().setVisible(false);
        Popup().GetMessageComponent()->SetText("");
        CallSlot<void(const std::string&)>(loader, "FileSelectedChecked", path);
        return Popup().isVisible() ? Popup().GetMessageComponent()->GetText() : std::string();
    }

    TemporaryFolder mFolder;
    // Declared before the bench so that it is destroyed after it: the bench holds a pointer to the
    // manager, and loaders register with it as listeners.
    LoadRecordingManager mManager;
    SampleBench mBench;
    SignalJournal mJournal;
};

// Both bounds are inclusive. With a maximum of 10000 ms, 441000 frames at 44100 Hz are exactly
// 10000 ms and are taken, while 45 frames more make 10001 ms and are refused. With a minimum of
// 500 ms, 4000 frames at 10000 Hz are 400 ms and refused, while 5000 frames are 500 ms and taken.
TEST_F(SampleLoaderTest, TheLengthTestTakesFilesWithinTheBounds)
{
    SampleLoader& loader = Build("max-duration='10000'");
    EXPECT_EQ(loader.GetMaxDurationMs(), 10000u);
    EXPECT_EQ(loader.GetMinDurationMs(), 0u);
    const std::string ten = Sound("ten.wav", 44100, 441000);
    const std::string longer = Sound("longer.wav", 44100, 441045); // 10.001 s
    EXPECT_EQ(Check(loader, ten), "");
    EXPECT_EQ(mManager.TakeLoads(), (std::vector<std::pair<unsigned, std::string>>{{0, ten}}));
    // The text quotes the limit, not the length of the file: 10000 ms is written as "10". The
    // blank at the end belongs to the message.
    EXPECT_EQ(Check(loader, longer), "Sample is longer than 10 seconds ");
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Error");
    EXPECT_TRUE(mManager.TakeLoads().empty()) << "a refused file leaves the parameter alone";
    EXPECT_EQ(mManager.mStored[0], ten);

    SampleLoader& bounded = Build("min-duration='500'");
    EXPECT_EQ(Check(bounded, Sound("short.wav", 10000, 4000)), "Sample is shorter than 0.5 seconds ");
    EXPECT_EQ(Check(bounded, Sound("enough.wav", 10000, 5000)), "");

    // Files that do not open, or have no frames.
    const std::string empty = Sound("empty.wav", 44100, 0);
    const std::string garbage = mBench.File("garbage.wav", "not a sound file at all");
    // Drops the load of "enough.wav", so that the check after the loop speaks for the three
    // unusable files alone.
    mManager.TakeLoads();
    for (const std::string& path : {empty, garbage, mFolder.Path() + "/missing.wav"}) {
        const std::string message = Check(bounded, path);
        // A SoundFile that has opened nothing supplies the error text to expect. An empty file,
        // one with garbage and a missing one all have to end with that same text.
        SoundFile probe;
        EXPECT_EQ(message, std::string("An error happened while opening the sample. ") + probe.GetLastError()) << path;
    }
    EXPECT_TRUE(mManager.TakeLoads().empty());
    // The journal has not been emptied since the start and covers both loaders, so the count also
    // shows that refused files emit nothing.
    EXPECT_EQ(mJournal.Take().size(), 6u) << "three signals for each of the two taken files";

    struct Seconds {
        uint64_t milliseconds;
        std::string text;
    };
    // Trailing zeros and a bare decimal point are dropped: 2000 gives "2" and 250 gives "0.25".
    for (const Seconds& s : {Seconds{1500, "1.5"}, Seconds{2000, "2"}, Seconds{250, "0.25"}, Seconds{500, "0.5"}})
        EXPECT_EQ(ISampleLoader::SecondsText(s.milliseconds), s.text);
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 250ms" gives 250. Text that does not start with a number gives 0, and a number too large for
    // the type ends at kNoMaximum instead of wrapping round.
    for (const auto& [text, value] : std::vector<std::pair<std::string, uint64_t>>{
             {"  250ms", 250}, {"x1", 0}, {"", 0}, {"99999999999999999999999", ISampleLoader::kNoMaximum}})
        EXPECT_EQ(ISampleLoader::ReadMilliseconds(text), value) << text;
}

// The popup is there, but the loader is told not to use it, so it has to stay hidden. The 2000
// frames at 1000 Hz last 2000 ms, twice the maximum, and the refusal shows in the return value and
// in a single log line.
TEST_F(SampleLoaderTest, WithoutAPopupTheRefusalIsLogged)
{
    LogLines log({"internal"});
    SampleLoader& loader = Build("show-message-popup='false' max-duration='1000'");
    EXPECT_FALSE(loader.ShowsMessagePopup());
    const std::string path = Sound("two.wav", 1000, 2000);
    // Drops what was logged before, so that the count below covers the refusal alone.
    log.Clear();
    EXPECT_FALSE(loader.LoadSampleChecked(path));
    EXPECT_FALSE(Popup().isVisible());
    ASSERT_EQ(LinesOf(log, "internal").size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(LinesOf(log, "internal")[0], "internal", "error", "",
                       "[SAMPLE LOADER] Sample is longer than 1 seconds "));
}

TEST_F(SampleLoaderTest, AMissingLibraryRefusesTheFileInsteadOfThrowing)
{
    LogLines log({"audio_engine"});
    SampleLoader& loader = Build();
    // The library name does not exist, so the binding fails when it is loaded. The failure has to
    // come back as a refusal with a message, not as an exception from the slot.
    SndFileBinding missing([] { return SndFileBinding::LoadFrom("", "liborvex-no-such-sndfile.so.1"); });
    loader.GetSoundFile().UseBinding(missing);
    const std::string message = Check(loader, Sound("fine.wav", 44100, 4410));
    // rfind with position 0 tests whether the message starts with this text. What follows the last
    // colon comes from the system's loader and is left open.
    EXPECT_EQ(message.rfind("An error happened while opening the sample. ERROR : unable to load libsndfile at "
                            "liborvex-no-such-sndfile.so.1: ",
                            0),
              0u)
        << message;
    EXPECT_TRUE(mManager.TakeLoads().empty());
    ASSERT_FALSE(LinesOf(log, "audio_engine").empty());
    EXPECT_EQ(LinesOf(log, "audio_engine").back().level, "error");
}

// A header claiming more frames than a length in milliseconds can count is out of bounds, limit or not.
TEST_F(SampleLoaderTest, AnImmeasurableLengthIsRefused)
{
    SampleLoader& loader = Build();
    // Uses the real library but reports the largest possible frame count for a file that did open,
    // which an ordinary sound file could not offer.
    SndFileBinding lying([] {
        auto api = SndFileBinding::LoadFrom("", SndFileBinding::kSystemSoname);
        // The original function is copied before the entry is replaced; a wrapper that looked it
        // up in the table would call itself.
        auto open = api->sf_open;
        api->sf_open = [open](const char* path, int mode, SF_INFO* info) {
            SNDFILE* file = open(path, mode, info);
            info->frames = std::numeric_limits<sf_count_t>::max();
            return file;
        };
        return api;
    });
    loader.GetSoundFile().UseBinding(lying);
    // No max-duration was given, yet the file is refused. The message then quotes kNoMaximum in
    // whole seconds, by integer division by 1000.
    EXPECT_EQ(Check(loader, Sound("fine.wav", 44100, 4410)),
              "Sample is longer than " + std::to_string(ISampleLoader::kNoMaximum / 1000) + " seconds ");
    EXPECT_TRUE(mManager.TakeLoads().empty());
    // The refused file is still open through the lying table, which goes before the loader does.
    loader.GetSoundFile().UseBinding(SndFileBinding::Process());
}

TEST_F(SampleLoaderTest, LoadsAnnounceTheNamesAndTheStatus)
{
    LogLines log({"internal"});
    SampleLoader& loader = Build();
    // "FileSelected" takes any path untested.
    CallSlot<void(const std::string&)>(loader, "FileSelected", "/no/such/Kick.wav");
    EXPECT_EQ(mManager.TakeLoads(), (std::vector<std::pair<unsigned, std::string>>{{0, "/no/such/Kick.wav"}}));
    // SampleLoaded comes last, so its receivers can count on both names having been sent.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"SampleNameLoaded(Kick.wav)", "SampleNameLoadedNoExt(Kick)",
                                                          "SampleLoaded()"}));
    EXPECT_EQ(loader.GetStatusText(), "");

    // Deleting is a load of the empty path: it runs the same three signals, with empty names.
    CallSlot<void()>(loader, "FileDeleted");
    EXPECT_EQ(mManager.TakeLoads(), (std::vector<std::pair<unsigned, std::string>>{{0, ""}}));
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"SampleNameLoaded()", "SampleNameLoadedNoExt()", "SampleLoaded()"}));

    // Result codes: empty and success are fine; others are errors, logged after the signals.
    for (const unsigned code : {9u, 6u, 0u}) {
        mManager.mCode = code;
        log.Clear();
        // A start value that cannot be mistaken for a result: if SampleLoaded did not fire, 99
        // would remain and the check for 0 would fail.
        std::size_t linesAtSignal = 99;
        DUI::SignalInfo info;
        ASSERT_TRUE(loader.GetSignal("SampleLoaded", info));
        // Disconnects at the end of each pass, so the lambda cannot be called once the local
        // variable it refers to is gone.
        boost::signals2::scoped_connection watch =
            DUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value)->connect(
                [&] { linesAtSignal = LinesOf(log, "internal").size(); });
        CallSlot<void(const std::string&)>(loader, "FileSelected", "/x/a.wav");
        EXPECT_EQ(linesAtSignal, 0u);
        // The pass with 0 follows the one with 6, so it also shows that a good load wipes the
        // "Error" left behind.
        EXPECT_EQ(loader.GetStatusText(), code == 6 ? "Error" : "") << code;
        const auto lines = LinesOf(log, "internal");
        ASSERT_EQ(lines.size(), code == 6 ? 1u : 0u) << log.Dump();
        if (code == 6) {
            EXPECT_TRUE(LineIs(lines[0], "internal", "error", "",
                               "[SAMPLE LOADER] Error loading sample: " + ErrorCodeToString(6)));
        }
    }

    // The manager's report on the own parameter sets the status; others are not the loader's.
    loader.OnSampleState(1, 6, "/x/b.wav");
    // The last pass left the status empty, so a report on parameter 1 that was wrongly accepted
    // would show here.
    EXPECT_EQ(loader.GetStatusText(), "");
    loader.OnSampleState(0, 6, "/x/b.wav");
    EXPECT_EQ(loader.GetStatusText(), "Error");
}

// Clearing is a load of the empty path, so the cleared parameters can be read off the recorded
// loads. The "Current" slots look at the loader's own parameter 0, the "Any" slots at the others
// too.
TEST_F(SampleLoaderTest, ClearingSlotsMatchTheStoredPath)
{
    SampleLoader& loader = Build();
    const auto clear = [&](const char* slot, const std::string& path) {
        CallSlot<void(const std::string&)>(loader, slot, path);
        return mManager.TakeLoads();
    };
    using Loads = std::vector<std::pair<unsigned, std::string>>;
    mManager.mStored[0] = "/lib/Drums/kick.wav";
    EXPECT_EQ(clear("ClearIfMatchCurrent", "/other/snare.wav"), Loads{});
    EXPECT_EQ(clear("ClearIfMatchCurrent", "/lib/Drums/kick.wav"), (Loads{{0, ""}}));
    EXPECT_EQ(clear("ClearIfMatchCurrent", "/anything.wav"), (Loads{{0, ""}})) << "an empty parameter clears again";

    // Stored again because the clear above has emptied it.
    mManager.mStored[0] = "/lib/Drums/kick.wav";
    EXPECT_EQ(clear("ClearIfMatchCurrentFolder", "/lib/Keys"), Loads{});
    EXPECT_EQ(clear("ClearIfMatchCurrentFolder", "/lib/Drums"), (Loads{{0, ""}}));
    // A bare file name is cleared even for a folder that has nothing to do with it, much as an
    // empty parameter is cleared for an unrelated path.
    mManager.mStored[0] = "kick.wav"; // no folder part
    EXPECT_EQ(clear("ClearIfMatchCurrentFolder", "/unrelated"), (Loads{{0, ""}}));

    mManager.mStored = {{0, "/a/x.wav"}, {1, "/b/y.wav"}, {2, ""}};
    // Parameter 0 matches and parameter 2 is empty, so both are cleared; parameter 1 holds another
    // file and stays.
    EXPECT_EQ(clear("ClearIfMatchAny", "/a/x.wav"), (Loads{{0, ""}, {2, ""}}));
    mManager.mStored = {{0, "/a/x.wav"}, {1, "/b/y.wav"}, {2, "/b/z.wav"}};
    EXPECT_EQ(clear("ClearIfMatchAnyFolder", "/b"), (Loads{{1, ""}, {2, ""}}));
}

// The parameter gets exactly 8 bytes: the name without folder and extension, cut or filled up with
// zero bytes. "kick_verb" has 9 characters and loses its last, "hat" gets five zeros. A backslash
// separates folders as well, and a path ending in a slash gives the name of its last folder. The
// expected strings carry their length, since a plain literal would end at the first zero.
TEST_F(SampleLoaderTest, TheShortNameFillsItsParameterExactly)
{
    SampleLoader& loader = Build("", true);
    for (const auto& [path, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"/any/folder/kick_verb.wav", "kick_ver"},
             {"C:\\Samples\\hat.aif", std::string("hat\0\0\0\0\0", 8)},
             {"/f/Deep/", std::string("Deep\0\0\0\0", 8)}}) {
        mBench.Calls().data.clear();
        CallSlot<void(const std::string&)>(loader, "FileSelected", path);
        ASSERT_FALSE(mBench.Calls().data.empty()) << path;
        const auto& [id, written] = mBench.Calls().data.back();
        EXPECT_EQ(id, kShort);
        // Built from the iterators, so the zero bytes take part in the comparison.
        EXPECT_EQ(std::string(written.begin(), written.end()), bytes) << path;
    }
    // A failed load leaves the short name alone; the manager's report sets it whatever the code.
    mManager.mCode = 6;
    mBench.Calls().data.clear();
    CallSlot<void(const std::string&)>(loader, "FileSelected", "/x/snare.wav");
    EXPECT_TRUE(mBench.Calls().data.empty());
    loader.OnSampleState(0, 6, "/x/ride.wav");
    ASSERT_EQ(mBench.Calls().data.size(), 1u);
    EXPECT_EQ(std::string(mBench.Calls().data[0].second.data(), 4), "ride");
}

TEST_F(SampleLoaderTest, ConstructionErrors)
{
    EXPECT_EQ(BuildError("<sampleloader title='L' x='0' y='0' w='4' h='4'/>"), "L: Missing required parameter .");
    EXPECT_EQ(BuildError("<sampleloader title='L' x='0' y='0' w='4' h='4' param='S1'/>", false),
              "Mandatory component MessagePopup not found.");
    // The popup is mandatory as long as the loader shows messages in it; with show-message-popup
    // off the same build succeeds without one.
    EXPECT_EQ(BuildError("<sampleloader title='L' x='0' y='0' w='4' h='4' param='S1' show-message-popup='0'/>",
                         false),
              "");
    // Comes last, because loaders built from here on have no manager.
    mBench.ForgetSamplesManager();
    EXPECT_EQ(BuildError("<sampleloader title='L' x='0' y='0' w='4' h='4' param='S1'/>"),
              "[SAMPLE LOADER] Unable to find samples manager");
}

TEST_F(SampleLoaderTest, TheStoredSampleShowsItsStateOnceTheGuiIsBuilt)
{
    // Both the path and the code are set before the build. No slot is called afterwards, so the
    // "Error" has to come from the loader resolving the stored sample by itself.
    mManager.mStored[0] = "/x/gone.wav";
    mManager.mResolveCode = 6;
    SampleLoader& loader = Build();
    EXPECT_EQ(loader.GetStatusText(), "Error");
    // The loader has registered with the manager, which is how reports on its sample can reach it
    // later.
    EXPECT_EQ(mManager.mListeners.count(&loader), 1u);
}

} // namespace
