// Sample memories: their slots from the parameter titles, loading and
// clearing on parameter updates, the error popup, listeners, the swappable
// kind's selection and the viewers' listen slot.
#include "MessagePopupTestSupport.h"
#include "NewSampleBrowserTestSupport.h"
#include "SampleMemoryTestSupport.h"
#include "Samples/SoundFileFixtures.h"

#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::DeclarativeUI::MultiSampleMemory;
using Ondrel::JuceOndrelLib::DeclarativeUI::SampleData;
using Ondrel::JuceOndrelLib::DeclarativeUI::SwappableSampleMemory;
using SoundFileFixtures::WriteSoundFile;

namespace {

// These ids go to both mBench.Controller() and UpdateViewFromModel(), and GetSlotParamId() returns
// them, so they must match the positions of S1, S2, S3 and Slot in SampleParameters(). Position 3
// is skipped because no test here drives it.
constexpr int kS1 = 0, kS2 = 1, kS3 = 2, kSlot = 4;

// A viewer that journals what its memory tells it.
class JournalViewer : public MultiSampleMemory::Listener {
public:
    // The journal is held by reference and must outlive the viewer. The fixture owns it and
    // viewers are locals of the tests, so that holds.
    JournalViewer(SignalJournal& journal, std::string name, uint64_t slot, MultiSampleMemory* memory)
        : Listener(slot, memory), mJournal(journal), mName(std::move(name))
    {
        memory->AddListener(this, slot);
    }
    // The slot written is the one passed in, not the one the viewer asked for. That is how a
    // kAllSlots viewer shows which slot changed, as in "every changed 1".
    void OnSampleChanged(uint64_t slot) override { mJournal.Add(mName + " changed " + std::to_string(slot)); }
    // The callback carries no slot, so a viewer told once for each of two slots leaves two
    // identical entries.
    void OnMemoryDestroyed() override { mJournal.Add(mName + " destroyed"); }

private:
    SignalJournal& mJournal;
    std::string mName;
};

// Title is the role the memory looks for, name is the parameter bound to it. Both go unescaped
// between single quotes, so neither may contain an apostrophe.
std::string Param(const std::string& title, const std::string& name)
{
    return "<multiple_params title='" + title + "' param='" + name + "'/>";
}

class SampleMemoryTest : public ::testing::Test {
protected:
    SampleMemoryTest()
    {
        // The parameters must be in place before the build, which is what makes the controllers
        // and the popup that the tests reach through mBench.
        mBench.mParameters = SampleParameters();
        mBench.MustBuildWithPopup("");
    }

    std::unique_ptr<MultiSampleMemory> Make(const std::string& params, const std::string& attributes = "",
                                            bool swappable = false)
    {
        const std::string tag = swappable ? "swappable_sample_memory" : "multi_sample_memory";
        // The node lives only until this helper returns, so the tests run against a memory whose
        // XML is already gone.
        MutableXml node("<" + tag + " title='mem' memory-index='1' " + attributes + ">" + params + "</" + tag + ">");
        return swappable ? SwappableSampleMemory::Create(node.Root(), mBench.Shared())
                         : MultiSampleMemory::Create(node.Root(), mBench.Shared());
    }
    std::unique_ptr<MultiSampleMemory> MakeTwoSlots(const std::string& attributes = "")
    {
        auto memory = Make(Param("sample-path-1", "S1") + Param("sample-path-2", "S2"), attributes);
        // Watching starts after creation, so a signal sent while the memory is being built would
        // not be journaled. Calls appear as "HasSampleInSlot(slot,state)", with state 1 for a held
        // sample and 0 for none.
        mJournal.Watch<int, int>(*memory, "HasSampleInSlot");
        return memory;
    }
    // Without the thrower's "(file:line)".
    std::string CreationError(const std::string& params, bool swappable = false)
    {
        try {
            // If nothing is thrown the helper returns an empty string, which then fails the
            // comparison with the expected message.
            Make(params, "", swappable);
        } catch (const std::exception& error) {
            std::string text = error.what();
            // The cut is at the last opening parenthesis, and only when the text ends with a
            // closing one: "X : bad.(file:12)" gives "X : bad.". Earlier parentheses in the
            // message survive.
            const std::size_t cut = text.rfind('(');
            return cut == std::string::npos || text.back() != ')' ? text : text.substr(0, cut);
        }
        return "";
    }
    // The parameter takes the path (as a preset would), then the memory hears of it.
    void Set(MultiSampleMemory& memory, int id, const std::string& path)
    {
        // The controller comes first because UpdateViewFromModel() gets only the id, so the memory
        // has to find the new path in the parameter.
        mBench.Controller(id).SetFromHost(path);
        memory.UpdateViewFromModel(id);
    }
    std::string Sound(const std::string& name, int channels, int rate, int64_t frames)
    {
        return WriteSoundFile(mFolder.Path() + "/" + name, channels, rate, frames);
    }
    MessagePopup& Popup() { return mBench.Get<MessagePopup>("MessagePopup"); }
    std::string PopupMessage() { return Popup().GetMessageComponent()->GetText(); }

    // Members are destroyed in reverse order, so the folder with the sound files goes last, after
    // the journal and the bench.
    TemporaryFolder mFolder;
    SampleBench mBench;
    SignalJournal mJournal;
};

void ExpectEmptyEntry(const SampleData* data)
{
    // ASSERT_NE leaves only this helper, not the calling test. It is needed because the following
    // lines dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mChannelCount, 0);
    // A fresh entry already has a rate of 44100, so the channel and frame counts tell an empty
    // entry from a loaded one, not the rate.
    EXPECT_EQ(data->mSampleRate, 44100.0f);
    EXPECT_EQ(data->mFrameCount, 0u);
    EXPECT_TRUE(data->mChannel0.empty());
    EXPECT_TRUE(data->mChannel1.empty());
}

TEST_F(SampleMemoryTest, SlotsFollowTheNumberedTitlesInOrder)
{
    struct Case {
        std::string params;
        std::vector<int> slotIds;
    };
    // Titles are taken in document order, and one is accepted only if it carries the next number,
    // starting at 1. In the second case sample-path-2 comes while 1 is awaited and is dropped for
    // good, so only S2 remains. In the last case 3 is dropped, then 2 is accepted, giving S1 and
    // S3.
    const Case cases[] = {
        {Param("sample-path-1", "S1") + Param("sample-path-2", "S2") + Param("gain", "Cue"), {kS1, kS2}},
        {Param("sample-path-2", "S1") + Param("sample-path-1", "S2"), {kS2}},
        {Param("sample-path-1", "S1") + Param("sample-path-3", "S2"), {kS1}},
        {Param("sample-path-1", "S1") + Param("sample-path-3", "S2") + Param("sample-path-2", "S3"), {kS1, kS3}},
    };
    for (const Case& c : cases) {
        const auto memory = Make(c.params);
        std::vector<int> ids;
        for (uint64_t slot = 0; slot < memory->GetSlotCount(); ++slot)
            ids.push_back(memory->GetSlotParamId(slot));
        EXPECT_EQ(ids, c.slotIds) << c.params;
        EXPECT_EQ(memory->GetName(), "mem");
        EXPECT_EQ(memory->GetMemoryIndex(), 1);
        // No max-duration attribute is given here, so this is the default limit of one minute.
        EXPECT_EQ(memory->GetMaxDurationMs(), 60000u);
    }

    // A lone sample-path-2 is never the next number, so the memory ends up with no slot at all,
    // and that is the error.
    EXPECT_EQ(CreationError(Param("sample-path-2", "S1")),
              "MultiSampleMemory : multi_sample_memory must declare at least one sample with a multiple_params titled "
              "sample-path-N.");
    EXPECT_EQ(CreationError(Param("selected-slot", "Slot"), true),
              "SwappableSampleMemory : swappable_sample_memory must declare at least one sample with a "
              "multiple_params titled sample-path-N.");
    // The title is right but the parameter bound to it is not a data parameter, so it cannot hold
    // a path.
    EXPECT_EQ(CreationError(Param("sample-path-1", "Level")),
              "MultiSampleMemory : sample path parameters should all be data.");
    EXPECT_EQ(CreationError(Param("sample-path-1", "S1"), true),
              "SwappableSampleMemory : swappable_sample_memory must declare a parameter titled selected-slot.");
}

TEST_F(SampleMemoryTest, UpdatesLoadReloadAndClearTheSlot)
{
    // Three seconds at 48000 Hz are 144000 frames, well over the 1000 ms limit set below. The mono
    // file lasts 100 ms and stays under it.
    const std::string stereo = Sound("stereo.wav", 2, 48000, 3 * 48000);
    const std::string mono = Sound("mono.flac", 1, 44100, 4410);
    auto memory = MakeTwoSlots("max-duration='1000'");
    ExpectEmptyEntry(memory->GetSampleData(0));
    ExpectEmptyEntry(memory->GetSampleData(1));
    // Slot 2 is past the end. It has no data, yet IsSlotEmpty() is false for it, so a false result
    // alone does not prove that a sample is there.
    EXPECT_EQ(memory->GetSampleData(2), nullptr);
    EXPECT_FALSE(memory->IsSlotEmpty(2));
    EXPECT_EQ(memory->GetSamplePath(2), "");
    // The order in which these viewers are created is the order of their entries in the expected
    // journals below.
    JournalViewer first(mJournal, "first", 0, memory.get());
    JournalViewer every(mJournal, "every", MultiSampleMemory::kAllSlots, memory.get());
    JournalViewer none(mJournal, "none", memory->GetSlotCount(), memory.get()); // no such slot: never registered

    // The same path twice: loaded and told twice.
    Set(*memory, kS1, stereo);
    Set(*memory, kS1, stereo);
    // The listeners are told in the order they came.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"first changed 0", "every changed 0", "HasSampleInSlot(0,1)",
                                                          "first changed 0", "every changed 0", "HasSampleInSlot(0,1)"}));
    const SampleData* data = memory->GetSampleData(0);
    EXPECT_EQ(data->mChannelCount, 2);
    EXPECT_EQ(data->mSampleRate, 48000.0f);
    // The limit cuts the file by time: 1000 ms at 48000 Hz keeps 48000 of the 144000 frames.
    EXPECT_EQ(data->mFrameCount, 48000u);
    EXPECT_EQ(data->mChannel0.size(), 48000u);
    EXPECT_EQ(data->mChannel1.size(), 48000u);
    // The expected value at frame 1000 is 2000 / 144000, about 0.0139. The divisor is the frame
    // count of the whole file, so the cut drops the tail without altering the frames that are
    // kept.
    EXPECT_FLOAT_EQ(data->mChannel1[1000], 2.0f * 1000.0f / 144000.0f);
    EXPECT_EQ(memory->GetSamplePath(0), stereo);

    // Mono into the second slot: only the first vector.
    Set(*memory, kS2, mono);
    // The viewer of slot 0 stays silent, because a change in slot 1 reaches only its own listeners
    // and those of all slots.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"every changed 1", "HasSampleInSlot(1,1)"}));
    EXPECT_EQ(memory->GetSampleData(1)->mChannelCount, 1);
    EXPECT_EQ(memory->GetSampleData(1)->mChannel0.size(), 4410u);
    EXPECT_TRUE(memory->GetSampleData(1)->mChannel1.empty());

    // Clearing gives the fresh entry back; an empty path on an empty slot only reports the state.
    Set(*memory, kS1, "");
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"first changed 0", "every changed 0", "HasSampleInSlot(0,0)"}));
    ExpectEmptyEntry(memory->GetSampleData(0));
    Set(*memory, kS1, "");
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"HasSampleInSlot(0,0)"}));
    // An empty path is a request to clear, not a failed load, so no error is shown.
    EXPECT_FALSE(Popup().isVisible());

    // No cut: the whole file.
    auto uncut = MakeTwoSlots("max-duration='0'");
    // A limit of 0 means no limit, so all 144000 frames are loaded.
    Set(*uncut, kS1, stereo);
    EXPECT_EQ(uncut->GetSampleData(0)->mFrameCount, 144000u);
    EXPECT_EQ(uncut->GetSampleData(0)->mChannel0.size(), 144000u);
}

TEST_F(SampleMemoryTest, RefusedFilesKeepThePreviousSampleAndShowWhy)
{
    const std::string good = Sound("good.wav", 1, 48000, 4800);
    // 24 frames at 48000 Hz last 0.5 ms, just enough to fall under the 1 ms minimum while still
    // being a readable file.
    const std::string halfMs = Sound("half.wav", 1, 48000, 24);
    const std::string three = Sound("three.wav", 3, 48000, 4800);
    const std::string empty = Sound("empty.wav", 1, 48000, 0);
    const std::string missing = mFolder.Path() + "/missing.wav";
    auto memory = MakeTwoSlots();
    JournalViewer viewer(mJournal, "viewer", 0, memory.get());
    Set(*memory, kS1, good);
    // Drops the entries of the good load, so that each case below sees only its own.
    mJournal.Take();

    struct Case {
        std::string path;
        std::string message; // empty: nothing shown
    };
    const Case cases[] = {
        {halfMs, halfMs + " length is less than 1ms."},
        {missing, "An error occurred when trying to load the sample " + missing +
                      ". The file may be missing or is not a valid audio file."},
        {empty, "An error occurred when trying to load the sample " + empty +
                    ". The file may be missing or is not a valid audio file."},
        {three, ""},
    };
    for (const Case& c : cases) {
        // The popup is shared by all cases. Without this reset, the text of the case before would
        // still stand when the three-channel file, which is refused without a message, is checked.
        Popup().setVisible(false);
        Popup().GetMessageComponent()->SetText("");
        Set(*memory, kS1, c.path);
        // The viewer is not told, since the data did not change. The signal still reports 1
        // because the slot goes on holding the earlier sample.
        EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"HasSampleInSlot(0,1)"})) << c.path;
        EXPECT_EQ(memory->GetSampleData(0)->mFrameCount, 4800u) << "the previous sample stays";
        // The path follows the parameter even when the file is refused, so from here the path and
        // the data of the slot belong to different files.
        EXPECT_EQ(memory->GetSamplePath(0), c.path);
        EXPECT_EQ(Popup().isVisible(), !c.message.empty()) << c.path;
        EXPECT_EQ(PopupMessage(), c.message);
        if (!c.message.empty()) {
            EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Error");
        }
    }

    // Without an owner, or without a popup, nothing is shown anywhere.
    Popup().setVisible(false);
    // The root is removed before the memory is created and loaded, so neither step can reach the
    // popup through it.
    mBench.Shared().mRootComponent = nullptr;
    auto ownerless = MakeTwoSlots();
    Set(*ownerless, kS1, missing);
    EXPECT_FALSE(Popup().isVisible());
    mBench.Shared().mRootComponent = &mBench.Root();
    // This build has no popup in it. What is checked after it is that a failed load still ends
    // normally and leaves the slot empty.
    mBench.MustBuild("");
    auto popupless = MakeTwoSlots();
    Set(*popupless, kS1, missing);
    EXPECT_TRUE(popupless->IsSlotEmpty(0));
}

TEST_F(SampleMemoryTest, AMissingLibraryIsALoadErrorOfTheSlot)
{
    const std::string good = Sound("good.wav", 1, 48000, 4800);
    LogLines log({"audio_engine"});
    auto memory = MakeTwoSlots();
    // This load uses the normal binding, so the slot has a sample that the failed load below must
    // not remove.
    Set(*memory, kS1, good);
    Ondrel::JuceOndrelLib::SndFileBinding missing(
        [] { return Ondrel::JuceOndrelLib::SndFileBinding::LoadFrom("", "liborvex-no-such-sndfile.so.1"); });
    memory->GetSoundFile().UseBinding(missing);
    // Only the lines of the failing load may count, since exactly one is expected further down.
    log.Clear();
    Set(*memory, kS1, good);
    const std::string prefix = "The following error occurred when trying to load the sample " + good +
                               ": ERROR : unable to load libsndfile at liborvex-no-such-sndfile.so.1: ";
    // rfind with position 0 tests whether the text starts with the prefix. What follows it is left
    // open because it comes from the system's loader and differs between platforms.
    EXPECT_EQ(PopupMessage().rfind(prefix, 0), 0u) << PopupMessage();
    EXPECT_EQ(memory->GetSampleData(0)->mFrameCount, 4800u);
    ASSERT_EQ(LinesOf(log, "audio_engine").size(), 1u) << log.Dump();
    EXPECT_EQ(LinesOf(log, "audio_engine")[0].level, "error");
}

TEST_F(SampleMemoryTest, ADyingMemoryTellsEachListenerOncePerSlot)
{
    auto memory = MakeTwoSlots();
    JournalViewer one(mJournal, "one", 1, memory.get());
    JournalViewer every(mJournal, "every", MultiSampleMemory::kAllSlots, memory.get());
    // The memory dies while both viewers are alive, the reverse of the usual order in these tests.
    memory.reset();
    std::vector<std::string> calls = mJournal.Take();
    // The test does not fix the order of the calls, only their number: the viewer of all slots is
    // told once for each of the two slots, the other once.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"every destroyed", "every destroyed", "one destroyed"}));
    // The back pointer is cleared, so a listener that outlives its memory is not left pointing at
    // it.
    EXPECT_EQ(one.mMemory, nullptr);
    EXPECT_EQ(every.mMemory, nullptr);
}

TEST_F(SampleMemoryTest, TheSwappableMemoryHoldsOnlyItsSelectedSlot)
{
    // The three frame counts differ (441, 882, 1323), so the count alone shows which file a slot
    // holds.
    const std::string a = Sound("a.wav", 1, 44100, 441);
    const std::string b = Sound("b.wav", 1, 44100, 882);
    const std::string c = Sound("c.wav", 2, 44100, 1323);
    auto memory = Make(Param("sample-path-1", "S1") + Param("sample-path-2", "S2") + Param("sample-path-3", "S3") +
                           Param("selected-slot", "Slot"),
                       "", true);
    // The cast to a reference throws if Create() returned another kind, which fails the test here.
    auto& swappable = dynamic_cast<SwappableSampleMemory&>(*memory);
    mJournal.Watch<int, int>(*memory, "HasSampleInSlot");
    JournalViewer second(mJournal, "second", 1, memory.get());
    JournalViewer third(mJournal, "third", 2, memory.get());
    EXPECT_EQ(swappable.GetSelectedSlot(), 0u);
    ExpectEmptyEntry(memory->GetSampleData(0));
    // An unselected slot has no entry at all, unlike the selected one, which has an empty entry
    // until something is loaded.
    EXPECT_EQ(memory->GetSampleData(1), nullptr);

    // Paths of slots not selected are only kept.
    Set(*memory, kS1, a);
    Set(*memory, kS2, b);
    Set(*memory, kS3, c);
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"HasSampleInSlot(0,1)", "HasSampleInSlot(1,0)", "HasSampleInSlot(2,0)"}));
    EXPECT_EQ(memory->GetSampleData(0)->mFrameCount, 441u);
    // The slot counts as empty although its parameter already holds a path: only the selected slot
    // has a loaded sample.
    EXPECT_TRUE(memory->IsSlotEmpty(1));

    // Out of range or negative selections change nothing.
    for (const float value : {5.0f, -1.0f}) {
        mBench.Controller(kSlot).SetValueFromHost(value);
        memory->UpdateViewFromModel(kSlot);
        EXPECT_EQ(swappable.GetSelectedSlot(), 0u) << value;
    }
    EXPECT_TRUE(mJournal.Take().empty());

    mBench.Controller(kSlot).SetValueFromHost(1.0f);
    memory->UpdateViewFromModel(kSlot);
    // Selecting a slot loads it from the path kept earlier, so b.wav with its 882 frames appears
    // without the path being set again.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"second changed 1"}));
    EXPECT_EQ(memory->GetSampleData(1)->mFrameCount, 882u);
    EXPECT_TRUE(memory->IsSlotEmpty(0));

    mBench.Controller(kSlot).SetValueFromHost(2.0f);
    memory->UpdateViewFromModel(kSlot);
    // The viewer of slot 1 hears nothing although its sample is dropped; only the listeners of the
    // newly selected slot are told.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"third changed 2"})) << "no HasSampleInSlot";
    EXPECT_EQ(swappable.GetSelectedSlot(), 2u);
    EXPECT_EQ(memory->GetSampleData(1), nullptr);
    EXPECT_EQ(memory->GetSampleData(2)->mChannelCount, 2);
    EXPECT_EQ(memory->GetSampleData(2)->mFrameCount, 1323u);

    // Clearing the selected slot gives the fresh entry; other slots are not its to clear.
    EXPECT_FALSE(memory->ClearSlot(1));
    EXPECT_FALSE(memory->LoadSlot(1, b));
    EXPECT_TRUE(memory->ClearSlot(2));
    ExpectEmptyEntry(memory->GetSampleData(2));
}

TEST_F(SampleMemoryTest, ListenSlotsOfViewers)
{
    // Makes TWO known to the expression reader, which the last case needs.
    mBench.Shared().mNumericConstants["TWO"] = 2;
    struct Case {
        std::string attribute;
        uint64_t slot;
    };
    // The attribute is evaluated as an expression and its fraction is dropped, so 1.7 gives 1. A
    // value of -1 means the same as "all".
    const Case cases[] = {
        {"all", MultiSampleMemory::kAllSlots}, {"1+1", 2}, {"1.7", 1}, {"-1", MultiSampleMemory::kAllSlots},
        {"TWO", 2},
    };
    for (const Case& c : cases) {
        MutableXml node("<sampleviewer title='v' listen-slot='" + c.attribute + "'/>");
        EXPECT_EQ(MultiSampleMemory::ReadListenSlot(node.Root(), mBench.Shared()), c.slot) << c.attribute;
    }
    MutableXml missing("<sampleviewer title='v'/>");
    try {
        MultiSampleMemory::ReadListenSlot(missing.Root(), mBench.Shared());
        // Without this, a call that returns normally would let the test pass.
        ADD_FAILURE() << "no throw";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Attribute (listen-slot) required not defined", 0), 0u)
            << error.what();
    }
}

} // namespace
