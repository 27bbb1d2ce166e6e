// The missing-sample popup: its build checks, one row per missing slot that
// comes and goes with the managers' reports, the layout scaled with the
// width, and locating a file (relocating or copying it back).
#include "ButtonTestSupport.h"

#include "../../../basictools/tests/TemporaryFolder.h"
#include "LogLines.h"
#include "dialogs/SampleMissingPopup.h"
#include "Utils/FileDialogRunner.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/buttons/IButton.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::FileDialogRunner;
using Ondrel::JuceOndrelLib::ISamplesManager;
using Ondrel::JuceOndrelLib::SampleMissingPopup;

// A samples manager that loads a path when the file exists (code 0, else 6)
// and records what it was asked.
class FakeSamplesManager : public ISamplesManager {
public:
    explicit FakeSamplesManager(std::vector<unsigned> ids) : mIds(std::move(ids)) {}
    bool AddSamplesFolder(const std::string&, int& index) override { return (index = -1), false; }
    unsigned ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(int, const std::string&) override { return false; }
    unsigned LoadSample(const AudioSample&, unsigned, bool, std::string&) override { return 0; }
    unsigned LoadSampleFromPath(const std::string& path, unsigned paramId, bool storePath) override
    {
        loads.push_back(std::to_string(paramId) + " " + path + (storePath ? " stored" : ""));
        return std::filesystem::is_regular_file(path) ? 0u : 6u;
    }
    unsigned SetSamplePath(const std::string&, unsigned) override { return 0; }
    std::string GetSamplesRootFolder() override { return ""; }
    AudioSample GetAudioSample(unsigned) override { return {}; }
    const std::vector<unsigned>& GetSampleParamIds() override { return mIds; }
    const std::vector<std::string>& GetSampleExtensions() override { return mExtensions; }

    std::vector<std::string> loads;
    std::vector<std::string> mExtensions{".wav", ".aif"};

private:
    std::vector<unsigned> mIds;
};

std::string PopupXml(const std::string& attributes, const std::string& children)
{
    return "<sample-missing-popup title='SampleMissingPopup' x='0' y='0' w='2400' h='600' hide='1' " + attributes +
           ">" + children + "</sample-missing-popup>";
}

const std::string kChildren = "<smartcomponent title='SampleMissingPopup Top' x='0' y='0' w='2400' h='240'/>"
                              "<smartcomponent title='SampleMissingPopup Bottom' x='0' y='420' w='2400' h='180'>"
                              "<ibutton title='SampleMissingPopup Ok Button' x='1000' y='40' w='400' h='100'/>"
                              "</smartcomponent>";
const std::string kLooks = "sample-bg-color='#FF303840' sample-text-color='#FFE0E0E0' sample-button-hover='#FF506070'";

class SampleMissingPopupTest : public ::testing::Test {
protected:
    SampleMissingPopupTest() : mBench(nullptr, 2400, 1600) {}

    SampleMissingPopup& Build(const std::string& attributes = kLooks)
    {
        if (!mBench.Build(PopupXml(attributes, kChildren)))
            throw std::runtime_error(mBench.Error());
        SampleMissingPopup& popup = mBench.Get<SampleMissingPopup>("SampleMissingPopup");
        popup.AddSamplesManager(&mManager);
        return popup;
    }
    static std::vector<std::string> RowPaths(SampleMissingPopup& popup)
    {
        std::vector<std::string> paths;
        for (size_t row = 0; row < popup.GetMissingSamples().size(); ++row)
            paths.push_back(popup.GetRowPathBox(row).GetText());
        return paths;
    }
    ButtonBench mBench;
    FakeSamplesManager mManager{{1001, 1002, 1003}};
};

TEST_F(SampleMissingPopupTest, BuildChecksItsTitleAndMandatoryChildren)
{
    struct Case {
        std::string xml;
        std::string error;
    };
    const std::string top = "<smartcomponent title='SampleMissingPopup Top' x='0' y='0' w='10' h='10'/>";
    const std::string bottom = "<smartcomponent title='SampleMissingPopup Bottom' x='0' y='20' w='10' h='10'/>";
    const std::string ok = "<ibutton title='SampleMissingPopup Ok Button' x='0' y='0' w='10' h='10'/>";
    const Case cases[] = {
        {"<sample-missing-popup title='Other' x='0' y='0' w='100' h='100'/>",
         "sample-missing-popup must have title=\"SampleMissingPopup\"."},
        {PopupXml("", top + ok), "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {PopupXml("", bottom + ok), "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {PopupXml("", top + bottom), "Missing mandatory Ok Button in SampleMissingPopup"},
        {PopupXml("", top + bottom + ok), ""},
    };
    for (const Case& c : cases) {
        ButtonBench bench(nullptr, 2400, 1600);
        EXPECT_EQ(bench.Build(c.xml) ? "" : bench.Error(), c.error) << c.xml;
    }
}

TEST_F(SampleMissingPopupTest, RowsFollowTheReports)
{
    SampleMissingPopup& popup = Build();
    EXPECT_FALSE(popup.isVisible());
    popup.OnSampleState(1001, 6, "/gone/Kick.wav");
    ASSERT_EQ(popup.GetMissingSamples().size(), 1u);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetRowButton(0).GetText(), "Locate");
    EXPECT_EQ(RowPaths(popup), std::vector<std::string>{"/gone/Kick.wav"});
    const int oneRow = popup.getHeight();

    // A second failure of the slot replaces its path; the height stays.
    popup.OnSampleState(1001, 4, "/other/Kick.wav");
    EXPECT_EQ(RowPaths(popup), std::vector<std::string>{"/other/Kick.wav"});
    EXPECT_EQ(popup.getHeight(), oneRow);
    popup.OnSampleState(1002, 10, "/long");
    EXPECT_EQ(popup.GetMissingSamples().size(), 2u);

    // OK closes and keeps the rows; the next failure reopens with all of them.
    popup.onSmartComponentClicked(dynamic_cast<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*>(popup.GetOkButton()),
                                  MouseAt(popup));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.GetMissingSamples().size(), 2u);
    popup.OnSampleState(1003, 6, "/x.wav");
    EXPECT_TRUE(popup.isVisible());

    // Codes 0, 7 and 9 remove a row; the popup closes with the last one.
    for (const unsigned code : {0u, 7u, 9u})
        popup.OnSampleState(1001 + (code == 0 ? 0 : code == 7 ? 1 : 2), code, "");
    EXPECT_TRUE(popup.GetMissingSamples().empty());
    EXPECT_FALSE(popup.isVisible());
    popup.OnSampleState(1001, 0, ""); // no row: nothing
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(SampleMissingPopupTest, LayoutScalesWithTheWidth)
{
    SampleMissingPopup& popup = Build();
    popup.OnSampleState(1001, 6, "/gone/Kick.wav");
    popup.OnSampleState(1002, 6, "/gone/Snare.wav");
    EXPECT_EQ(popup.getHeight(), 240 + 180 + 2 * 100);
    popup.LayoutChildren();
    const juce::Rectangle<int> box = popup.GetRowPathBox(1).getBounds();
    EXPECT_EQ(box.getX(), 70);
    EXPECT_EQ(box.getWidth(), 1920);
    EXPECT_EQ(box.getY(), 240 + 10 + 100);
    EXPECT_EQ(box.getHeight(), 80);
    const juce::Rectangle<int> button = popup.GetRowButton(1).getBounds();
    EXPECT_EQ(button.getX(), 70 + 1920 + 70);
    EXPECT_EQ(button.getRight(), 2400 - 70);

    popup.SetSize(1200, popup.getHeight());
    popup.LayoutChildren();
    EXPECT_EQ(popup.getHeight(), 120 + 90 + 2 * 50);
    EXPECT_EQ(popup.GetRowPathBox(0).getX(), 35);
    EXPECT_EQ(popup.GetRowPathBox(0).getWidth(), 960);

    popup.SetSize(2400, popup.getHeight());
    popup.LayoutChildren();
    juce::Image image(juce::Image::ARGB, popup.getWidth(), popup.getHeight(), true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colour(0xFF101418));
        popup.paintEntireComponent(g, true);
    }
    const std::string png = ::testing::TempDir() + "sample_missing_popup.png";
    std::filesystem::remove(png);
    juce::FileOutputStream stream{juce::File(png)};
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
    // Inside a path box: its background colour.
    EXPECT_EQ(image.getPixelAt(200, 240 + 10 + 40), juce::Colour(0xFF303840));
}

TEST_F(SampleMissingPopupTest, LocatingRepairsEverySlotOfTheFile)
{
    TemporaryFolder folder;
    const std::string found = folder.WriteFile("found/Kick.wav", "RIFF");
    SampleMissingPopup& popup = Build();
    popup.OnSampleState(1001, 6, "/gone/Kick.wav");
    popup.OnSampleState(1002, 6, "/gone/Kick.wav");
    popup.OnSampleState(1003, 6, "/gone/Other.wav");
    std::vector<FileDialogRunner::Request> requests;
    FileDialogRunner::ScopedShower dialogs(
        [&](const FileDialogRunner::Request& request, FileDialogRunner::Callback done) {
            requests.push_back(request);
            done(juce::Array<juce::File>{juce::File(found)});
        });
    // The row button only posts: the dialog opens when the message is handled
    // (delivered here by hand: a test binary whose dispatch loop was stopped
    // once drops posted messages).
    popup.onSmartComponentClicked(&popup.GetRowButton(1), MouseAt(popup));
    EXPECT_TRUE(requests.empty());
    popup.handleMessage(Ondrel::JuceOndrelLib::LocateMessage(1002, "/gone/Kick.wav"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Locate Sample Kick.wav");
    EXPECT_EQ(requests[0].patterns, "*.wav;*.aif");
    EXPECT_EQ(mManager.loads, (std::vector<std::string>{"1001 " + found + " stored", "1002 " + found + " stored"}));
    ASSERT_EQ(popup.GetMissingSamples().size(), 1u);
    EXPECT_EQ(popup.GetMissingSamples()[0].paramId, 1003u);

    // A parameter no manager lists changes nothing and is logged.
    LogLines log({"sample"});
    popup.Locate(4242, "/gone/Other.wav");
    EXPECT_EQ(requests.size(), 1u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, "error");
}

TEST_F(SampleMissingPopupTest, ReimportCopiesTheFileNextToTheMissingPath)
{
    TemporaryFolder folder;
    const std::string found = folder.WriteFile("found/Snare.wav", "RIFF snare");
    const std::string missing = folder.Path() + "/samples/User/Drums/Snare.wav";
    SampleMissingPopup& popup = Build(kLooks + " copy-no-relocate='true'");
    popup.OnSampleState(1001, 6, missing);
    EXPECT_EQ(popup.GetRowButton(0).GetText(), "Reimport");
    popup.Relocate(missing, juce::File(found));
    EXPECT_EQ(TemporaryFolder::ReadFile(missing), "RIFF snare"); // folder created first
    EXPECT_EQ(mManager.loads, std::vector<std::string>{"1001 " + missing + " stored"});
    EXPECT_TRUE(popup.GetMissingSamples().empty());
}

TEST_F(SampleMissingPopupTest, ManagersRegisterOnceAndTakeTheirRowsAlong)
{
    SampleMissingPopup& popup = Build();
    popup.AddSamplesManager(&mManager);
    EXPECT_EQ(popup.GetManagerCount(), 1u);
    EXPECT_EQ(mManager.mListeners.count(&popup), 1u);
    {
        FakeSamplesManager other({2001});
        popup.AddSamplesManager(&other);
        popup.OnSampleState(2001, 6, "/a.wav");
        popup.OnSampleState(1001, 6, "/b.wav");
        EXPECT_EQ(popup.GetMissingSamples().size(), 2u);
    } // the manager's end reaches the popup
    EXPECT_EQ(popup.GetManagerCount(), 1u);
    ASSERT_EQ(popup.GetMissingSamples().size(), 1u);
    EXPECT_EQ(popup.GetMissingSamples()[0].paramId, 1001u);
}

} // namespace
