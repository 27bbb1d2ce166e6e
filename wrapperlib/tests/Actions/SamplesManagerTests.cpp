// The samples manager: creation from its node, sample folders, resolving and
// loading references, and what it writes and tells on parameter changes.
#include "SamplesTestSupport.h"

#include "../../../juceondrellib/tests/LogLines.h"
#include "log/CException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace SamplesTest;
using Ondrel::JuceOndrelLib::ISamplesManager;
using Ondrel::WrapperLib::SamplesManager;
using AudioSample = ISamplesManager::AudioSample;
namespace fs = std::filesystem;

namespace {

// Tests drive a manager over a fake host whose state they share: `data` holds the parameter
// values, `writes` the calls in order, `listeners` the registrations. Sample parameters are 1001
// and up and hold serialized references; the matching processor paths are 2001 and up and hold the
// full file path.
class SamplesManagerTest : public ::testing::Test {
protected:
    void SetUp() override { mState = std::make_shared<FakeParamHost::State>(); }

    std::unique_ptr<SamplesManager> Make(int slots = 2, const std::string& attributes = "")
    {
        return MakeManager(ManagerNode(slots, attributes), mState);
    }
    // "<unset>" tells a parameter that was never written from one the manager emptied on purpose,
    // which reads as "".
    std::string Data(uint32_t id) const
    {
        const auto found = mState->data.find(id);
        return found == mState->data.end() ? std::string("<unset>") : found->second;
    }
    // Puts the record straight into the map, so no listener is told and no write is counted. Use
    // FakeParamHost::WriteFromOutside where the manager should react.
    void StoreRecord(uint32_t id, const AudioSample& sample)
    {
        mState->data[id] = ISamplesManager::SerializeAudioSample(sample);
    }
    // A file below the root whose full path has exactly `length` characters.
    std::string FileWithFullLength(size_t length, const std::string& below)
    {
        std::string path = mFolders.Root() + "/" + below + "/";
        // Folder names of 99 characters and a file name of at most 104 keep each path component
        // short enough for common file systems. With a 45-character start and length 255, the loop
        // adds two folders (245), then six 'f' and ".wav" make 255. The start must be at least
        // five characters shorter than `length`, or the unsigned subtraction below wraps.
        while (path.size() + 4 + 100 < length)
            path += std::string(99, 'd') + "/";
        path += std::string(length - path.size() - 4, 'f') + ".wav";
        WriteWav(path);
        return path;
    }

    SamplerFolders mFolders;
    std::shared_ptr<FakeParamHost::State> mState;
};

// Returns the message of the exception, or an empty string when nothing was thrown, so a table can
// list successes and failures alike.
std::string ErrorOf(const std::function<void()>& build)
{
    try {
        build();
    } catch (const std::exception& error) {
        // Without the throw site that Ondrel::CException appends.
        std::string text = error.what();
        // The last bracket is cut only if it closes the text and holds ".cpp:", so a message with
        // brackets of its own keeps them.
        const size_t site = text.rfind('(');
        if (site != std::string::npos && text.back() == ')' && text.find(".cpp:", site) != std::string::npos)
            text.erase(site);
        return text;
    }
    return "";
}

TEST_F(SamplesManagerTest, CreationRefusesWhatItCannotServe)
{
    struct Case {
        std::string node;
        uint32_t instrument;
        std::string error;
    };
    // Leaving out either parameter gives the same message. Instrument 5 is refused, whereas 0
    // passes with the same node.
    const Case cases[] = {
        {"<samplesmanager><foo/></samplesmanager>", kSampler, "[SAMPLES MANAGER] unknown tag name foo"},
        {"<samplesmanager><sample processor_param='Path1'/></samplesmanager>", kSampler,
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"},
        {"<samplesmanager><sample param='Sample1'/></samplesmanager>", kSampler,
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"},
        {"<samplesmanager><sample param='Nope' processor_param='Path1'/></samplesmanager>", kSampler,
         "[SAMPLES MANAGER] unknown parameter Nope"},
        {ManagerNode(1), 5, "[SamplesManager] You need to add the current instrumentId to `JuceOndrelLib::UsesSamples`"},
        {ManagerNode(1), kSampler, ""},
        {ManagerNode(1), 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { MakeManager(c.node, mState, c.instrument); }), c.error) << c.node;

    EXPECT_EQ(ErrorOf([&] { MakeManager(ManagerNode(1), nullptr); }), "[SamplesManager] Controller not initialized");
    mState->presetManager = false;
    EXPECT_EQ(ErrorOf([&] { Make(); }), "[SamplesManager] Preset Manager not initialized");
    // The preset manager is put back before the browser is taken away, so that the next error can
    // come only from the browser check.
    mState->presetManager = true;
    mState->browser = false;
    EXPECT_THROW(Make(), std::runtime_error);
    EXPECT_EQ(ErrorOf([&] { Make(); }), "The preset Browser Controller hasn't been created yet");
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    EXPECT_EQ(ErrorOf([&] { SamplesManager::Create(nullptr, FixtureParamId, nullptr, shared, kSampler); }),
              "No samplesmanager node.");
}

TEST_F(SamplesManagerTest, ReadsExtensionsAndListensToEverySlot)
{
    struct Case {
        std::string attributes;
        std::vector<std::string> extensions;
    };
    // An empty attribute counts as none and gives ".wav". An empty part between two separators is
    // kept as an entry, but a trailing separator adds none.
    const Case cases[] = {
        {"", {".wav"}},
        {"extension=''", {".wav"}},
        {"extension='.wav;;.aif'", {".wav", "", ".aif"}},
        {"extension='.wav;'", {".wav"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(1, c.attributes)->GetSampleExtensions(), c.extensions) << c.attributes;

    // The managers made in the loop above registered too; clearing leaves just the registrations
    // of the next one to count.
    mState->listeners.clear();
    const auto manager = Make(2);
    EXPECT_EQ(manager->GetSampleParamIds(), (std::vector<unsigned>{1001, 1002}));
    for (const uint32_t id : {1001u, 1002u, 2001u, 2002u})
        EXPECT_EQ(mState->listeners[id].size(), 1u) << id;
    EXPECT_EQ(manager->GetSamplesRootFolder(), mFolders.Root());
    // Slot 0 is the samples root and is taken from the start, which is why added folders begin at
    // index 1.
    EXPECT_EQ(manager->GetFolders().Slot(0), mFolders.Root());
    EXPECT_EQ(manager->GetFolders().Count(), 1);
}

TEST_F(SamplesManagerTest, FolderTableHoldsSixteenNormalFolders)
{
    const auto manager = Make(1);
    int index = 99;
    ASSERT_TRUE(manager->AddSamplesFolder("/x/a/b", index));
    EXPECT_EQ(index, 1);
    // Paths are normalised before they are compared, so "/x/a/./b" finds the existing entry and
    // returns its index instead of using up another slot.
    ASSERT_TRUE(manager->AddSamplesFolder("/x/a/./b", index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(manager->GetFolders().Count(), 2);
    EXPECT_FALSE(manager->AddSamplesFolder("/" + std::string(258, 'l'), index)); // 259 characters
    EXPECT_EQ(index, -1);
    // Fourteen more folders, 2 to 15, fill the table of sixteen together with the root and
    // "/x/a/b".
    for (int folder = 2; folder < 16; ++folder)
        ASSERT_TRUE(manager->AddSamplesFolder("/f" + std::to_string(folder), index)) << folder;
    EXPECT_EQ(index, 15);
    // The odd start value proves that a refused call sets the index to -1 itself.
    index = 99;
    EXPECT_FALSE(manager->AddSamplesFolder("/seventeenth", index));
    EXPECT_EQ(index, -1);
    // Freeing a slot makes room; the lowest free slot is taken.
    ASSERT_TRUE(manager->SetSamplesFolder(4, ""));
    // The count is of slots in use, not of the highest index: slot 15 is still filled here.
    EXPECT_EQ(manager->GetFolders().Count(), 15);
    ASSERT_TRUE(manager->AddSamplesFolder("/seventeenth/../other", index));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(manager->GetFolders().Slot(4), "/other");
    EXPECT_FALSE(manager->SetSamplesFolder(16, "/x"));
    EXPECT_FALSE(manager->SetSamplesFolder(-1, "/x"));
}

TEST_F(SamplesManagerTest, ResolvesReferencesWithTheirCodes)
{
    const std::string root = mFolders.Root();
    WriteWav(root + "/Factory/Drums/Kick.wav");
    WriteWav(root + "/Factory/Drums/Loud.WAV");
    WriteWav(root + "/Factory/Drums/Snare.aif");
    const std::string absolute = WriteWav(mFolders.Data() + "/elsewhere/Abs.wav");
    TemporaryFolder second;
    WriteWav(second.Path() + "/Factory/Drums/Snare.aif");
    // The temporary stream closes at the end of the statement, so the file is on disk before a
    // case uses it as a folder.
    std::ofstream(mFolders.Data() + "/plain-file") << "x";

    struct Case {
        const char* name;
        std::vector<std::string> extraFolders;
        std::string extensions;
        AudioSample sample;
        unsigned code;
        std::string fullPath;
    };
    // A reference that fails in every folder reports the code and path of the extra folder, not of
    // the root, as the last two cases show. Where the root and the second folder both hold an
    // accepted Snare.aif, the root's path is returned. An absolute path that is gone is reported
    // joined to the root.
    const Case cases[] = {
        {"empty", {}, "", AudioSample(), 9, ""},
        {"relative", {}, "", AudioSample("Factory/Drums/Kick.wav", 0, 0), 0, root + "/Factory/Drums/Kick.wav"},
        {"upper-case extension", {}, "", AudioSample("Factory/Drums/Loud.WAV", 0, 0), 0,
         root + "/Factory/Drums/Loud.WAV"},
        {"absolute", {}, "", AudioSample(absolute, 0, -1), 0, absolute},
        {"absolute gone", {}, "", AudioSample("/gone/x.wav", 0, -1), 6, root + "/gone/x.wav"},
        {"missing file", {}, "", AudioSample("Factory/none.wav", 0, 0), 6, root + "/Factory/none.wav"},
        {"other extension", {}, "", AudioSample("Factory/Drums/Snare.aif", 0, 0), 7,
         root + "/Factory/Drums/Snare.aif"},
        {"accepted in a later folder", {second.Path()}, "extension='.wav;.aif'",
         AudioSample("Factory/Drums/Snare.aif", 0, 0), 0, root + "/Factory/Drums/Snare.aif"},
        {"folder is a file", {mFolders.Data() + "/plain-file"}, "", AudioSample("Factory/none.wav", 0, 0), 5,
         mFolders.Data() + "/plain-file/Factory/none.wav"},
        {"folder missing", {mFolders.Data() + "/no-folder"}, "", AudioSample("Factory/none.wav", 0, 0), 4,
         mFolders.Data() + "/no-folder/Factory/none.wav"},
    };
    for (const Case& c : cases) {
        // A new manager per case keeps the extra folders of one case out of the next.
        const auto manager = Make(1, c.extensions);
        for (const std::string& folder : c.extraFolders) {
            int index = -1;
            ASSERT_TRUE(manager->AddSamplesFolder(folder, index));
        }
        mState->writes.clear();
        // The start text shows that the path is set in each case, even to an empty string for an
        // empty reference.
        std::string fullPath = "unchanged";
        EXPECT_EQ(manager->ResolveSamplePath(c.sample, fullPath), c.code) << c.name;
        EXPECT_EQ(fullPath, c.fullPath) << c.name;
        EXPECT_TRUE(mState->writes.empty()) << c.name;
    }
}

TEST_F(SamplesManagerTest, LoadingWritesTheFullPathOrRefusesIt)
{
    LogLines log({"preset"});
    const auto manager = Make(1);
    RecordingSampleListener listener;
    manager->mListeners.insert(&listener);
    const std::string root = mFolders.Root();

    // Both files exist, so the second can be refused for its length alone: 255 characters pass,
    // 256 give code 10 and empty the processor path.
    const std::string ok = FileWithFullLength(255, "Long");
    const std::string tooLong = FileWithFullLength(256, "Long");
    std::string fullPath;
    const AudioSample okSample(ok.substr(root.size() + 1), 0, 0);
    EXPECT_EQ(manager->LoadSample(okSample, 1001, true, fullPath), 0u);
    EXPECT_EQ(Data(2001), ok); // no terminator
    EXPECT_EQ(Data(1001), ISamplesManager::SerializeAudioSample(okSample));
    EXPECT_EQ(manager->LoadSample(AudioSample(tooLong.substr(root.size() + 1), 0, 0), 1001, false, fullPath), 10u);
    EXPECT_EQ(Data(2001), "");
    EXPECT_EQ(manager->LoadSample(okSample, 2001, true, fullPath), 1u); // not a sample parameter

    // A failed load keeps the record; the reload finds the file once it is back.
    const AudioSample kick("User/Drums/Kick.wav", 0, 0);
    StoreRecord(1001, kick);
    mState->writes.clear();
    // The record is the lasting information and the processor path follows from it. A missing file
    // empties the path but keeps the record, so a later reload can succeed without the user
    // choosing the file again.
    manager->ReloadAllSamples();
    EXPECT_EQ(Data(2001), "");
    EXPECT_EQ(Data(1001), ISamplesManager::SerializeAudioSample(kick));
    // One state and one log line in total: the direct LoadSample calls above, the refused one
    // included, told the listener nothing and logged nothing here.
    ASSERT_EQ(listener.mStates.size(), 1u);
    EXPECT_EQ(listener.mStates[0].code, 6u);
    EXPECT_EQ(listener.mStates[0].path, root + "/User/Drums/Kick.wav");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].message.find("Missing sample: " + root + "/User/Drums/Kick.wav: File not found on filesystem"),
              std::string::npos);
    EXPECT_EQ(log.Lines()[0].category, "preset");
    EXPECT_EQ(log.Lines()[0].level, "error");

    WriteWav(root + "/User/Drums/Kick.wav");
    manager->ReloadAllSamples();
    EXPECT_EQ(Data(2001), root + "/User/Drums/Kick.wav");
    ASSERT_EQ(listener.mStates.size(), 2u);
    EXPECT_EQ(listener.mStates[1].code, 0u);
    EXPECT_EQ(log.Lines().size(), 1u);

    // An empty slot is reported without a log line.
    StoreRecord(1001, AudioSample());
    manager->ReloadAllSamples();
    EXPECT_EQ(listener.mStates.back().code, 9u);
    EXPECT_EQ(log.Lines().size(), 1u);
    // The listener is destroyed before the manager, which was declared first. A manager calls its
    // listeners when it goes away, so the pointer must be removed by then.
    manager->mListeners.erase(&listener);
}

TEST_F(SamplesManagerTest, LoadingFromAPathStoresAReferenceToItsFolder)
{
    const auto manager = Make(1);
    TemporaryFolder user;
    int index = -1;
    ASSERT_TRUE(manager->AddSamplesFolder(user.Path(), index));
    ASSERT_EQ(index, 1);
    const std::string inFolder = WriteWav(user.Path() + "/Loops/Beat.wav");
    TemporaryFolder outside;
    const std::string elsewhere = WriteWav(outside.Path() + "/Lone.wav");

    // The path is normalised and then split into folder index 1 and "Loops/Beat.wav". With the
    // store flag off, the record is written and the processor path left alone.
    EXPECT_EQ(manager->LoadSampleFromPath(user.Path() + "/Loops/../Loops/Beat.wav", 1001, false), 0u);
    AudioSample stored = manager->GetAudioSample(1001);
    EXPECT_EQ(std::string(stored.mPath), "Loops/Beat.wav");
    EXPECT_EQ(stored.mFolderIndex, 1);
    EXPECT_EQ(stored.mStatus, 0);
    EXPECT_EQ(Data(2001), "<unset>");

    EXPECT_EQ(manager->LoadSampleFromPath(elsewhere, 1001, true), 0u);
    stored = manager->GetAudioSample(1001);
    // A file outside every sample folder is stored by its full canonical path with index -1. The
    // processor path gets the path as it was passed in, here with a terminator, unlike the one
    // LoadSample writes.
    EXPECT_EQ(std::string(stored.mPath), fs::canonical(elsewhere).string());
    EXPECT_EQ(stored.mFolderIndex, -1);
    EXPECT_EQ(Data(2001), elsewhere + std::string(1, '\0'));

    // Store flag: the processor path is refused at 260 characters, emptied for an empty path.
    const std::string long260 = mFolders.Root() + "/" + std::string(259 - mFolders.Root().size(), 'x');
    ASSERT_EQ(long260.size(), 260u);
    EXPECT_EQ(manager->LoadSampleFromPath(long260, 1001, true), 10u);
    EXPECT_EQ(Data(2001), "");
    // No such file exists, yet the call returns 0: this way of loading checks the length, not the
    // presence of the file. 259 characters and the terminator make the 260 bytes expected below.
    EXPECT_EQ(manager->LoadSampleFromPath(long260.substr(0, 259), 1001, true), 0u);
    EXPECT_EQ(Data(2001).size(), 260u);
    EXPECT_EQ(manager->LoadSampleFromPath("", 1001, true), 9u);
    EXPECT_EQ(Data(2001), "");
    EXPECT_EQ(manager->LoadSampleFromPath(elsewhere, 2001, true), 1u);

    // A reference that would be cut names another file: refused, nothing written.
    mState->writes.clear();
    // Unlike the long path above, this one lies outside the sample folders, so the record would
    // need its full text, 276 characters on top of the folder's. It is refused before the
    // processor path is touched, where the other one emptied it.
    const std::string deep = outside.Path() + "/" + std::string(150, 'a') + "/" + std::string(120, 'b') + ".wav";
    EXPECT_EQ(manager->LoadSampleFromPath(deep, 1001, true), 10u);
    EXPECT_TRUE(mState->writes.empty());

    // SetSamplePath writes any data parameter with its terminator.
    EXPECT_EQ(manager->SetSamplePath(std::string(259, 'p'), 2001), 0u);
    EXPECT_EQ(Data(2001).size(), 260u);
    EXPECT_EQ(manager->SetSamplePath(std::string(260, 'p'), 2001), 10u);
    EXPECT_EQ(Data(2001), "");
}

TEST_F(SamplesManagerTest, ParameterChangesKeepTheSlotInStep)
{
    LogLines log({"preset"});
    auto manager = Make(2);
    RecordingSampleListener listener;
    manager->mListeners.insert(&listener);
    const std::string root = mFolders.Root();
    WriteWav(root + "/User/Bank/Kick.wav");
    const int32_t ownTag = 13;

    // A new record in a sample parameter loads the slot once, with the manager's tag.
    const AudioSample kick("User/Bank/Kick.wav", 0, 0);
    FakeParamHost::WriteFromOutside(*mState, 1001, ISamplesManager::SerializeAudioSample(kick));
    // Two writes are the outside one and the manager's path. The manager's own write must not
    // start another pass, or the count would grow.
    ASSERT_EQ(mState->writes.size(), 2u);
    EXPECT_EQ(mState->writes[1].tag, ownTag);
    EXPECT_EQ(mState->writes[1].id, 2001u);
    EXPECT_EQ(Data(2001), root + "/User/Bank/Kick.wav");
    ASSERT_EQ(listener.mStates.size(), 1u);
    EXPECT_EQ(listener.mStates[0].code, 0u);

    // A relative text in the processor path of a slot that already resolves to it: rewritten joined, tag 3.
    mState->writes.clear();
    FakeParamHost::WriteFromOutside(*mState, 2001, std::string("User/Bank/Kick.wav") + '\0');
    ASSERT_EQ(mState->writes.size(), 2u);
    EXPECT_EQ(mState->writes[1].tag, 3);
    EXPECT_EQ(Data(2001), root + "/User/Bank/Kick.wav" + '\0');
    EXPECT_EQ(listener.mStates.size(), 1u); // the processor path branch tells nobody

    // Another relative file: the record follows, the processor path gets the joined text.
    WriteWav(root + "/User/Bank/Snare.wav");
    mState->writes.clear();
    FakeParamHost::WriteFromOutside(*mState, 2002, "User/Bank/Snare.wav");
    // Here the change travels the other way, from processor path to record. The path is then
    // written again as full text, with a terminator although the outside text had none.
    EXPECT_EQ(std::string(manager->GetAudioSample(1002).mPath), "User/Bank/Snare.wav");
    EXPECT_EQ(Data(2002), root + "/User/Bank/Snare.wav" + '\0');
    EXPECT_EQ(mState->writes.size(), 3u); // the outside write, the record, the path: no second pass

    // Telling every state writes and logs nothing.
    mState->writes.clear();
    log.Clear();
    StoreRecord(1002, AudioSample("User/Bank/Gone.wav", 0, 0));
    // The missing file gives the listener code 6 as a reload would, but without the error line.
    // The states rise from one to three, so the change of the second slot's path had told nobody
    // either.
    manager->NotifyAllSampleStates();
    EXPECT_TRUE(mState->writes.empty());
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(listener.mStates.size(), 3u);
    EXPECT_EQ(listener.mStates[1].id, 1001u);
    EXPECT_EQ(listener.mStates[2].id, 1002u);
    EXPECT_EQ(listener.mStates[2].code, 6u);

    // Going away: every listener hears of it.
    RecordingSampleListener second;
    manager->mListeners.insert(&second);
    // The address is taken before the reset, to be compared with the one the listeners were given.
    // The cast matters because a base class pointer can differ from that of the whole object.
    SamplesManager* address = manager.get();
    manager.reset();
    ASSERT_EQ(listener.mDestroyed.size(), 1u);
    EXPECT_EQ(listener.mDestroyed[0], static_cast<ISamplesManager*>(address));
    EXPECT_EQ(second.mDestroyed.size(), 1u);
}

} // namespace

namespace {

TEST(DefaultSamplesFolder, IsTheDataFolderOfTheInstrumentWhetherOrNotItExists)
{
    SamplerFolders folders;
    LogLines log({"description"});
    EXPECT_EQ(ISamplesManager::GetDefaultSamplesFolder(kSamplerName), folders.Root());
    EXPECT_EQ(ISamplesManager::GetDefaultSamplesFolder("Nobody"), folders.Data() + "/Ondrel/Samples/Nobody");
    std::vector<std::string> messages;
    // Other lines may be logged as well, and text may stand before the marker, so each match is
    // cut from the marker on. The order of the two messages follows the two calls above.
    for (const auto& line : log.Lines())
        for (const char* text : {"[CONF] Samples located on ", "[CONF] No samples folder defined."})
            if (line.message.find(text) != std::string::npos)
                messages.push_back(line.message.substr(line.message.find(text)));
    EXPECT_EQ(messages, (std::vector<std::string>{"[CONF] Samples located on " + folders.Root(),
                                                  "[CONF] No samples folder defined."}));
}

} // namespace
