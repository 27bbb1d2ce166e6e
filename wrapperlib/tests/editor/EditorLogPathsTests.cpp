// What the editor's creation logs: its timing, the first editor of the
// process recorded once, and resources of another version than the program.
#include "EditorTestSupport.h"

#include "GUI/JucedUIBuilder.h"
#include "Performance/PerformanceManagerImpl.h"
#include "files/Resources.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <regex>
#include <stdexcept>

using namespace EditorTest;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedBaseView;

namespace {

int FirstViewMeasurements(const BaseController& controller)
{
    int count = 0;
    for (const auto& measurement : controller.GetPerformanceManager()->Measurements())
        count += measurement.name == "First CreateView finished" ? 1 : 0;
    return count;
}

using EditorLogs = EditorFixture;

TEST_F(EditorLogs, CreateViewIsTimedAndTheFirstEditorOfTheProcessRecordedOnce)
{
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    // A second instance in the same process.
    auto* other = new BaseController();
    other->LoadDescriptionFiles("Orvex V3.so");
    ASSERT_EQ(other->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&mHost)), Steinberg::kResultOk);
    for (BaseController* controller : {mController, other, mController}) {
        auto* view = dynamic_cast<JucedBaseView*>(controller->createView("editor"));
        ASSERT_NE(view, nullptr);
        view->release();
    }
    // Earlier tests of this process may have opened the first editor already: never more than one.
    EXPECT_LE(FirstViewMeasurements(*mController) + FirstViewMeasurements(*other), 1);
    const std::regex timing(R"(timing +\| [a-z]+ +\| BaseController::createView : [0-9.]+ ms)");
    size_t timed = 0;
    for (const std::string& line : mLog.Lines())
        timed += std::regex_search(line, timing) ? 1 : 0;
    EXPECT_EQ(timed, 3u);
    other->terminate();
    other->release();
}

// Resources that declare another version than the program's.
class EditorOfOtherResources : public EditorFixture {
protected:
    void SetUp() override
    {
        std::string text = mContents.Text();
        const size_t at = text.find("<rootnode version=\"3.0.0\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 25, "<rootnode version=\"2.9.0\"");
        mContents.SetText(text);
        EditorFixture::SetUp();
    }
};

TEST_F(EditorOfOtherResources, AVersionMismatchIsLoggedAndNotShownInTestBuilds)
{
    ASSERT_EQ(mController->GetDescriptionVersion(), "2.9.0");
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    bool logged = false;
    for (const std::string& line : mLog.Lines())
        logged = logged
                 || (line.find("| init ") != std::string::npos && line.find("| error ") != std::string::npos
                     && line.find("The instrument version (" + BaseController::InstrumentVersion()
                                  + ") does not match its resources version (2.9.0).")
                            != std::string::npos);
    EXPECT_TRUE(logged);
    EXPECT_TRUE(mLog.Contains("- Reinstall the instrument from the Ondrel Depot with the 'Reinstall' button."));
    // The text becomes the GUI's error only outside test builds.
    EXPECT_EQ(mController->GetUIBuilder(0)->mLastError.empty(), Ondrel::Resources::IsTestBuild());
    view->release();
}

// A controller whose GUI build throws while the flag is set (the builder asks for the preset manager first).
std::atomic<bool> sBuildThrows{false};

class ThrowingGuiController : public BaseController {
public:
    Ondrel::IPresetManager* GetBuilderPresetManager() const override
    {
        if (sBuildThrows.load())
            throw std::runtime_error("the GUI description names a part that does not exist");
        return BaseController::GetBuilderPresetManager();
    }
};

using EditorOfAThrowingBuild = EditorFixtureT<ThrowingGuiController>;

TEST_F(EditorOfAThrowingBuild, TheHostGetsAnEditorThatShowsTheErrorAndTheNextEditorBuildsAgain)
{
    sBuildThrows = true;
    JucedBaseView* view = CreateView();
    sBuildThrows = false;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(mLog.Contains("exception caught when creating view :the GUI description names a part that does not exist"));
    // A size the host can open, the error shown over it.
    Steinberg::ViewRect size;
    ASSERT_EQ(view->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getWidth(), BaseController::kErrorViewWidth);
    EXPECT_EQ(size.getHeight(), BaseController::kErrorViewHeight);
    EXPECT_FALSE(view->mGuiLoaded);
    EXPECT_EQ(view->GetLoadError(), "the GUI description names a part that does not exist");

    // Embedded in a host window it opens, and draws the error box over the darkened GUI.
    const Window parent = mX.CreateParent(size.getWidth(), size.getHeight());
    view->setFrame(&mFrame);
    ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
    const juce::Image image = view->createComponentSnapshot(view->getLocalBounds());
    juce::File picture = juce::File::getCurrentWorkingDirectory().getChildFile("editor_build_error.png");
    picture.deleteFile();
    juce::FileOutputStream out(picture);
    juce::PNGImageFormat().writeImageToStream(image, out);
    out.flush();
    const int w = image.getWidth();
    const int h = image.getHeight();
    // Inside the box, away from its text: black; outside it: the overlay's dim.
    EXPECT_EQ(image.getPixelAt(w / 4 + 4, h * 3 / 4 - 4).getARGB(), 0xFF000000u);
    const juce::Colour outside = image.getPixelAt(8, 8);
    EXPECT_NE(outside.getARGB(), 0xFF000000u);
    int white = 0;
    for (int y = h / 4 + 1; y < h / 4 + h / 8; ++y)
        for (int x = w / 4 + 1; x < w * 3 / 4 - 1; ++x)
            white += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT(white, 20) << "the title line draws no text";
    view->removed();
    view->release();
    mX.Destroy(parent);

    // Nothing of the failed build is kept: the next editor builds the GUI.
    JucedBaseView* next = CreateView();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->mGuiLoaded);
    ASSERT_EQ(next->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getWidth(), 640);
    EXPECT_EQ(size.getHeight(), 400);
    EXPECT_NE(mController->GetUIBuilder(0), nullptr);
    next->release();
}

} // namespace
