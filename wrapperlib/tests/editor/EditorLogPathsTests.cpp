// What the editor's creation logs: its timing, the first editor of the
// process recorded once, and resources of another version than the program.
#include "EditorTestSupport.h"

#include "GUI/JucedUIBuilder.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Resources.h"

#include <regex>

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
        const std::string file = mContents.Folder() + "/Orvex V3.xml";
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t at = text.find("<rootnode version=\"3.0.0\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 25, "<rootnode version=\"2.9.0\"");
        std::ofstream(file, std::ios::trunc) << text;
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

} // namespace
