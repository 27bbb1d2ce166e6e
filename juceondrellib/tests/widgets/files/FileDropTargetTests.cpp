// The file drop target: which dragged paths it takes (kind, count, pattern,
// paths that are no file or folder), its pattern errors, the order of its
// signals on a drop, and its look during and after a drag.
#include "FileWidgetTestSupport.h"
#include "PaintProbe.h"

#include "widgets/files/FileDropTarget.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FileDropTarget;
using Ondrel::JuceOndrelLib::FileDropTargetAttributes;

class FileDropTargetTest : public ::testing::Test {
protected:
    FileDropTargetTest()
        : mWav(mBench.File("drop/a.wav")), mBak(mBench.File("drop/a.wav.bak")), mFolder(mBench.Folder("drop/dir")),
          mFifo(mBench.Resources().Path() + "drop/pipe"), mMissing(mBench.Resources().Path() + "drop/none.wav")
    {
        mkfifo(mFifo.c_str(), 0600);
    }
    FileDropTarget& Target(const std::string& attributes)
    {
        mBench.MustBuild("<filedroptarget title='t' x='10' y='10' w='100' h='40' " + attributes + "/>");
        return mBench.Get<FileDropTarget>("t");
    }

    FileBench mBench;
    std::string mWav, mBak, mFolder, mFifo, mMissing;
};

TEST_F(FileDropTargetTest, AcceptsByKindCountAndPattern)
{
    struct Case {
        std::string attributes;
        std::vector<std::string> paths;
        bool interested;
    };
    const std::vector<Case> cases{
        {"", {mWav}, true},
        {"", {mBak}, true},
        {"", {mFolder}, false},
        {"", {mWav, mBak}, false},
        {"", {}, true},
        {"accept-multiple='1'", {mWav, mBak}, true},
        {"accept-file='false' accept-folder='true'", {mFolder}, true},
        {"accept-file='false' accept-folder='true'", {mWav}, false},
        {"accept-file='0' accept-folder='0'", {}, false},
        {"accept-folder='1' wildcard='*.wav'", {mFolder}, true},
        {"accept-folder='1' wildcard='*.wav'", {mWav}, true},
        {"accept-folder='1' wildcard='*.wav'", {mBak}, false},
        {"wildcard='*.wav'", {mMissing}, false},
        {"accept-file='0' accept-folder='1'", {mMissing}, false},
        {"accept-folder='1' wildcard='*.wav'", {mMissing}, true},
        {"accept-folder='1'", {mFifo}, false},
        {"regex='.*/a\\.wav'", {mWav}, true},
        {"regex='a\\.wav'", {mWav}, false}, // the whole path must match
    };
    for (const Case& c : cases) {
        FileDropTarget& target = Target(c.attributes);
        juce::StringArray files;
        for (const std::string& path : c.paths)
            files.add(path);
        EXPECT_EQ(target.isInterestedInFileDrag(files), c.interested) << c.attributes << " " << files.joinIntoString(";");
    }
}

TEST_F(FileDropTargetTest, PatternConversionAndErrors)
{
    EXPECT_EQ(FileDropTargetAttributes::WildcardToRegex("*.wav;*.aif"), ".*\\.wav|.*\\.aif");
    EXPECT_EQ(FileDropTargetAttributes::WildcardToRegex("a?(b)[c]+^$/\\"), "a.\\(b\\)\\[c\\]\\+\\^\\$\\/\\\\");

    const std::vector<std::pair<std::string, std::string>> errors{
        {"wildcard='*.wav' regex='.*'", "filedroptarget: pattern and regex are mutually exclusive."},
        {"regex='(a'", "Bad regex in filedroptarget: \"(a\" : "},
        {"accept-file='yes'", "Invalid argument for attribute accept-file in node accept-file: required one of 0, "
                              "false, 1, true instead of : yes"},
    };
    for (const auto& [attributes, message] : errors) {
        EXPECT_FALSE(mBench.Build("<filedroptarget title='t' " + attributes + "/>"));
        EXPECT_EQ(mBench.Error().rfind(message, 0), 0u) << mBench.Error();
    }
}

TEST_F(FileDropTargetTest, DropAnnouncesEachPathThenTheWhole)
{
    FileDropTarget& target = Target("accept-multiple='1'");
    TextSignalJournal journal;
    journal.Watch<const std::string&>(target, "FileDropped");
    journal.Watch<const std::string&, int, int>(target, "FileDroppedCoords");
    journal.Watch<>(target, "FileDroppedVoid");
    journal.Watch<const std::string&>(target, "MultipleFilesDropped");

    // A drop hands the paths as JUCE strings, decoded from UTF-8 (a temporary folder may hold any letter).
    target.filesDropped(juce::StringArray(juce::String::fromUTF8(mWav.c_str()), juce::String::fromUTF8(mBak.c_str())), 5, 7);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"FileDropped(" + mWav + ")",
                                                        "FileDroppedCoords(" + mWav + ",5,7)",
                                                        "FileDropped(" + mBak + ")",
                                                        "FileDroppedCoords(" + mBak + ",5,7)", "FileDroppedVoid()",
                                                        "MultipleFilesDropped(" + mWav + ";" + mBak + ")"}));
    target.filesDropped(juce::StringArray(juce::String::fromUTF8(mWav.c_str())), 0, 0);
    EXPECT_EQ(journal.Take().back(), "MultipleFilesDropped(" + mWav + ")");
}

TEST_F(FileDropTargetTest, DragLookComesAndGoesExactly)
{
    for (const bool background : {false, true}) {
        FileDropTarget& target =
            Target(std::string(background ? "use-bg-color='1' " : "") +
                   "bg-color='FF203040' fg-color='40FFFFFF' text='Drop here' text-color='FFFFFFFF' "
                   "fg-color-drag='FFE08020' drag-text='Release'");
        auto& fill = background ? target.Background() : target.Foreground();
        const juce::Colour before = fill.GetColour();

        const juce::StringArray files(mWav.c_str());
        target.fileDragEnter(files, 1, 1);
        EXPECT_EQ(fill.GetColour(), juce::Colour(0xFFE08020u));
        EXPECT_EQ(target.GetText(), "Release");
        PaintProbe during(100, 40, juce::Colours::black, background ? "bg-drag" : "fg-drag");
        during.PaintComponent(target);
        during.Save();
        // The drag colour as the fill it replaces: the foreground covers the text, the background lies under it.
        const juce::Colour drag(0xFFE08020u);
        EXPECT_TRUE(NearColour(during.At(2, 2), background ? drag.overlaidWith(juce::Colour(0x40FFFFFFu)) : drag));

        target.fileDragExit(files);
        EXPECT_EQ(fill.GetColour(), before);
        EXPECT_EQ(target.GetText(), "Drop here");
        PaintProbe after(100, 40, juce::Colours::black, background ? "bg-after" : "fg-after");
        after.PaintComponent(target);
        after.Save();
        const juce::Colour expected = juce::Colour(0xFF203040u).overlaidWith(juce::Colour(0x40FFFFFFu));
        EXPECT_TRUE(NearColour(after.At(2, 2), expected)) << after.At(2, 2).toDisplayString(true);
    }
}

TEST_F(FileDropTargetTest, OverlayIsShownDuringTheDragInstead)
{
    FileDropTarget& target = Target("use-opengl-overlay='1' fg-color-drag='FF00FF00' drag-text='Drop'");
    auto* overlay = target.GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getName(), "t_OpenGLOverlay");
    EXPECT_EQ(overlay->getBounds(), juce::Rectangle<int>(0, 0, 100, 40));
    EXPECT_EQ(overlay->Foreground().GetColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(overlay->GetText(), "Drop");
    EXPECT_FALSE(overlay->isVisible());

    const juce::StringArray files(mWav.c_str());
    target.fileDragEnter(files, 0, 0);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_NE(target.GetText(), "Drop");
    target.filesDropped(files, 0, 0);
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
