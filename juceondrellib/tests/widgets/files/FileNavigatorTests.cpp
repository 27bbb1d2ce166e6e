// The file navigator: the stored folder block, the start folder of its
// dialogs (default paths, the stored folder), what each dialog's choice
// announces, and the selector opening the file dialog.
#include "FileWidgetTestSupport.h"

#include "Utils/FileDialogRunner.h"
#include "widgets/files/FileNavigator.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FileDialogRunner;
using Ondrel::JuceOndrelLib::FileNavigator;

// Replaces the dialogs: records each request and answers the queued paths (none: cancelled).
class DialogRecorder {
public:
    DialogRecorder()
        : mScope([this](const FileDialogRunner::Request& request, FileDialogRunner::Callback done) {
              mRequests.push_back(request);
              juce::Array<juce::File> results;
              for (const std::string& path : mAnswer)
                  results.add(juce::File(path));
              done(results);
          })
    {
    }
    std::vector<std::string> mAnswer;
    std::vector<FileDialogRunner::Request> mRequests;

private:
    FileDialogRunner::ScopedShower mScope;
};

class FileNavigatorTest : public ::testing::Test {
protected:
    FileNavigatorTest()
    {
        mBench.mParameters = {DataParameter("Folder", FileNavigator::kFolderBlockSize)};
        mA = mBench.File("nav/a.wav");
        mB = mBench.File("nav/b.wav");
    }
    FileNavigator& Navigator(const std::string& attributes = "param='Folder'", const std::string& children = {})
    {
        mBench.MustBuild("<file_navigator title='n' x='0' y='0' w='100' h='20' " + attributes + ">" + children +
                         "</file_navigator>");
        FileNavigator& navigator = mBench.Get<FileNavigator>("n");
        for (const char* name : {"FileChanged", "MultiFileChanged", "FolderChanged"})
            mJournal.Watch<const std::string&>(navigator, name);
        mJournal.Watch<>(navigator, "FileChangedVoid");
        return navigator;
    }
    std::string StoredFolder() const
    {
        const auto& writes = const_cast<FileBench&>(mBench).Calls().data;
        return writes.empty() ? "<none>" : std::string(writes.back().second.data(), strnlen(writes.back().second.data(), 256));
    }

    FileBench mBench;
    DialogRecorder mDialogs;
    TextSignalJournal mJournal;
    std::string mA, mB;
};

TEST(FileNavigatorBlock, FolderBlockIsCutOrPadded)
{
    const std::string longFolder = "/" + std::string(299, 'd');
    const std::vector<char> cut = FileNavigator::FolderBlock(longFolder + "/f.wav");
    ASSERT_EQ(cut.size(), 256u);
    EXPECT_EQ(std::string(cut.begin(), cut.end()), longFolder.substr(0, 256));

    const std::vector<char> padded = FileNavigator::FolderBlock("/tmp/x/f.wav");
    EXPECT_EQ(std::string(padded.data()), "/tmp/x");
    EXPECT_TRUE(std::all_of(padded.begin() + 6, padded.end(), [](char c) { return c == '\0'; }));
    EXPECT_EQ(std::string(FileNavigator::FolderBlock("/f.wav").data()), "/");
    const std::vector<char> none = FileNavigator::FolderBlock("/");
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](char c) { return c == '\0'; }));
}

TEST_F(FileNavigatorTest, ChoicesAnnounceOnlyWhatExistsInTheirMode)
{
    struct Case {
        int dialog; // 0 file, 1 multiple files, 2 folder
        std::vector<std::string> answer;
        std::vector<std::string> signals;
    };
    const std::string folder = mBench.Folder("nav");
    const std::string missing = folder + "/none.wav";
    const std::vector<Case> cases{
        {0, {mA}, {"FileChanged(" + mA + ")", "FileChangedVoid()"}},
        {0, {folder}, {}},
        {0, {missing}, {}},
        {0, {}, {}},
        {1, {mA, mB}, {"MultiFileChanged(" + mA + ";" + mB + ";)", "FileChangedVoid()"}},
        {1, {mA, folder}, {}},
        {1, {mA, missing}, {"MultiFileChanged(" + mA + ";" + missing + ";)", "FileChangedVoid()"}},
        {2, {folder}, {"FolderChanged(" + folder + ")", "FileChangedVoid()"}},
        {2, {mA}, {}},
    };
    FileNavigator& navigator = Navigator();
    const std::vector<std::string> titles{"Please select a file to load...",
                                          "Please select one or multiple files to load...",
                                          "Please select a folder to load..."};
    for (const Case& c : cases) {
        mDialogs.mAnswer = c.answer;
        const auto open = c.dialog == 0   ? &FileNavigator::OpenFileBrowser
                          : c.dialog == 1 ? &FileNavigator::OpenMultiFileBrowser
                                          : &FileNavigator::OpenFolderBrowser;
        (navigator.*open)(true);
        EXPECT_EQ(mJournal.Take(), c.signals) << c.dialog << " " << (c.answer.empty() ? "" : c.answer.back());
        EXPECT_EQ(mDialogs.mRequests.back().title, titles[static_cast<std::size_t>(c.dialog)]);
    }
    EXPECT_EQ(navigator.GetChosenPath(), folder);
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    EXPECT_EQ(mDialogs.mRequests.front().flags, Flags::openMode | Flags::canSelectFiles);
    EXPECT_EQ(mDialogs.mRequests.front().patterns, "*");
}

TEST_F(FileNavigatorTest, TheFolderIsStoredAndTheNextDialogStartsThere)
{
    FileNavigator& navigator = Navigator();
    mDialogs.mAnswer = {mA};
    navigator.OpenFileBrowser(true);
    EXPECT_EQ(StoredFolder(), mBench.Resources().Path() + "nav");
    EXPECT_EQ(mBench.Calls().data.back().second.size(), 256u);

    // The parameter comes back (a restored state): the next dialog opens there.
    auto& controller = ButtonBench::ControllerOf(navigator);
    const std::vector<char> block = FileNavigator::FolderBlock(mBench.Resources().Path() + "other/x");
    controller.SetData(block.data(), 256, false);
    navigator.UpdateViewFromModel(0);
    mDialogs.mAnswer.clear();
    navigator.OpenFolderBrowser(true);
    EXPECT_EQ(mDialogs.mRequests.back().start.getFullPathName().toStdString(), mBench.Resources().Path() + "other");

    // A full block without terminator is read up to its end only.
    const std::string full(256, 'z');
    controller.SetData(full.data(), 256, false);
    navigator.UpdateViewFromModel(0);
    EXPECT_EQ(navigator.GetLastFolder().getFileName().length(), 256);
}

TEST_F(FileNavigatorTest, WithoutParamNothingIsWritten)
{
    FileNavigator& navigator = Navigator("");
    mDialogs.mAnswer = {mA};
    navigator.OpenFileBrowser(true);
    EXPECT_TRUE(mBench.Calls().data.empty());
    EXPECT_EQ(mJournal.Take().size(), 2u);
}

TEST_F(FileNavigatorTest, DefaultPathsAndTheSwitchToThem)
{
    const std::string first = mBench.Folder("first");
    const std::string second = mBench.Folder("second");
    const std::string home = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName().toStdString();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"default-path='/no/such' default-path='" + first + "' default-path='" + second + "'", first},
        {"default-path='/no/such'", home},
        {"", home},
    };
    for (const auto& [attributes, expected] : cases)
        EXPECT_EQ(Navigator(attributes).GetDefaultFolder().getFullPathName().toStdString(),
                  juce::File(expected).getFullPathName().toStdString())
            << attributes;

    FileNavigator& navigator = Navigator("param='Folder' default-path='" + first + "'");
    for (const auto& [value, start] : std::vector<std::pair<int, std::string>>{{1, first}, {0, home}, {2, first}, {-1, home}}) {
        CallSlot<void(int)>(navigator, "UseDefaultPath", value);
        navigator.OpenFileBrowser(true);
        EXPECT_EQ(mDialogs.mRequests.back().start.getFullPathName().toStdString(),
                  juce::File(start).getFullPathName().toStdString())
            << value;
    }
}

TEST_F(FileNavigatorTest, SelectorClickOpensTheFileDialog)
{
    FileNavigator& navigator =
        Navigator("param='Folder' selector-name='pick' file-navigator-title='Choose' wildcard='*.wav'",
                  "<button title='pick' x='0' y='0' w='20' h='20'/>");
    mDialogs.mAnswer = {mA};
    navigator.onSmartComponentClicked(navigator.FindChild("pick", false), MouseAt(navigator));
    ASSERT_EQ(mDialogs.mRequests.size(), 1u);
    EXPECT_EQ(mDialogs.mRequests.back().title, "Choose");
    EXPECT_EQ(mDialogs.mRequests.back().patterns, "*.wav");
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FileChanged(" + mA + ")", "FileChangedVoid()"}));
    EXPECT_FALSE(mBench.Shared().mStringConstants["__PROGRAM_DATA__"].empty());
}

} // namespace
