// Bars bound to parameters: the bound variant chosen by the node, the hide
// timer by progress and status, the status text, close-on-hide, and the
// parameter-kind errors reported as build errors.
#include "ButtonTestSupport.h"

#include "widgets/status/CircularStatusBar.h"
#include "widgets/status/ProgressBar.h"
#include "widgets/status/StatusBar.h"
#include "widgets/status/StatusBarControlled.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CircularStatusBar;
using Ondrel::JuceOndrelLib::IStatusBar;
using Ondrel::JuceOndrelLib::ProgressBar;
using Ondrel::JuceOndrelLib::StatusBar;
using Ondrel::JuceOndrelLib::StatusBarControlled;

// These ids are positions in the parameter list of BarBench, so its order and these constants must
// change together.
constexpr int kProgress = 0;
constexpr int kStatus = 1;

// A data parameter of 64 zero bytes. The size is stored apart from the bytes, so the two figures
// have to agree, also with the 64 bytes SetStatus sends.
FakeParameter DataParameter(const std::string& name)
{
    FakeParameter parameter{name};
    parameter.data.assign(64, '\0');
    parameter.dataSize = 64;
    return parameter;
}

class BarBench : public ButtonBench {
public:
    BarBench() { mParameters = {FakeParameter{"Progress"}, DataParameter("Status"), FakeParameter{"Other"}}; }

    // Hides ButtonBench::Build and throws on failure, so tests that expect an error call the base
    // version by its qualified name and read Error(). The lookup asks for
    // StatusBarControlled<Bar>, the bound variant, not for the plain bar.
    template <class Bar>
    StatusBarControlled<Bar>& Build(const std::string& tag, const std::string& attributes, const std::string& children)
    {
        if (!ButtonBench::Build("<" + tag + " title='bar' x='0' y='0' w='200' h='12' " + attributes + ">" + children +
                                "</" + tag + ">"))
            throw std::runtime_error(Error());
        return Get<StatusBarControlled<Bar>>("bar");
    }
    // Two steps in this order: the controller gets the value as if from the host, then the bar is
    // told to take it over. Without the second call the test would have to rely on some other
    // notification.
    template <class Bar>
    static void SetProgress(StatusBarControlled<Bar>& bar, float value)
    {
        ControllerOf(bar, kProgress).SetValueFromHost(value);
        bar.UpdateViewFromModel(kProgress);
    }
    template <class Bar>
    static void SetStatus(StatusBarControlled<Bar>& bar, const std::string& text)
    {
        // The text must be shorter than 64 bytes: the copy has no length check, and at least one
        // zero has to remain to end the string.
        std::vector<char> bytes(64, '\0');
        std::memcpy(bytes.data(), text.data(), text.size());
        ControllerOf(bar, kStatus).SetDataFromHost(bytes);
        bar.UpdateViewFromModel(kStatus);
    }
    static FakeController& ControllerOf(DUI::IViewControlled& bar, int id)
    {
        // A cast to a reference throws std::bad_cast for a controller of another type, so the test
        // fails here and not later through a null pointer.
        return dynamic_cast<FakeController&>(bar.GetParameterController(id));
    }
};

// The order matters: the first entry is taken as the progress, the second as the status.
const std::string kBoth = "<multiple_params param='Progress'/><multiple_params param='Status'/>";

// One bar goes through the whole cycle: shown at 0.5, timer at 1, hidden, timer at 0, hidden, then
// shown again by a status. Each stage starts from the state the last one left, so the steps can't
// be reordered.
TEST(StatusBarControlled, ProgressAndStatusDriveShowingAndHiding)
{
    BarBench bench;
    auto& bar = bench.Build<ProgressBar>("progressbar", {}, kBoth);
    EXPECT_EQ(bar.GetProgressParamId(), kProgress);
    EXPECT_EQ(bar.GetStatusParamId(), kStatus);
    EXPECT_EQ(bar.GetTimeToHide(), 1000);

    BarBench::SetProgress(bar, 0.5f);
    EXPECT_TRUE(bar.IsShowing());
    EXPECT_EQ(bar.GetText(), "50%");
    EXPECT_FALSE(bar.isTimerRunning(IStatusBar::kHideTimer));

    // Finished without status: hidden exactly "time-to-hide" ms later.
    BarBench::SetProgress(bar, 1.0f);
    ASSERT_TRUE(bar.isTimerRunning(IStatusBar::kHideTimer));
    EXPECT_EQ(bar.getTimerInterval(IStatusBar::kHideTimer), 1000);
    // Stands in for the elapsed second. The callback must hide the bar and also stop its own
    // timer, otherwise it would fire again and again.
    bar.timerCallback(IStatusBar::kHideTimer);
    EXPECT_FALSE(bar.IsShowing());
    EXPECT_FALSE(bar.isTimerRunning(IStatusBar::kHideTimer));

    // Idle (0) without status starts it too.
    BarBench::SetProgress(bar, 0.0f);
    EXPECT_TRUE(bar.isTimerRunning(IStatusBar::kHideTimer));
    // Ends the idle stage, so that the status below has to show the bar by itself and finds no
    // timer still running.
    bar.timerCallback(IStatusBar::kHideTimer);

    // A status text at 0 shows the text and never starts the timer.
    BarBench::SetStatus(bar, "Loading");
    EXPECT_TRUE(bar.IsShowing());
    EXPECT_EQ(bar.GetText(), "Loading");
    EXPECT_FALSE(bar.isTimerRunning(IStatusBar::kHideTimer));
}

// A status parameter is bound with exactly two entries in the test above, but not with the three
// here, where the second is a data parameter all the same. Progress stays the first entry.
TEST(StatusBarControlled, TimeToHideCloseOnHideAndTheFirstOfThreeParameters)
{
    BarBench bench;
    auto& bar = bench.Build<StatusBar>(
        "statusbar", "time-to-hide='250' close-on-hide='true'",
        "<multiple_params param='Progress'/><multiple_params param='Status'/><multiple_params param='Other'/>");
    EXPECT_EQ(bar.GetProgressParamId(), kProgress);
    EXPECT_EQ(bar.GetStatusParamId(), DUI::kNoParamId) << "three entries: no status parameter";
    // An unfinished value comes first, so that a JUCE bar exists for the hide to remove. Then 1.0
    // starts the timer with the 250 ms from the attribute.
    BarBench::SetProgress(bar, 0.25f);
    ASSERT_NE(bar.GetJuceBar(), nullptr);
    BarBench::SetProgress(bar, 1.0f);
    EXPECT_EQ(bar.getTimerInterval(IStatusBar::kHideTimer), 250);
    bar.timerCallback(IStatusBar::kHideTimer);
    EXPECT_EQ(bar.GetJuceBar(), nullptr);
    EXPECT_FALSE(bar.isVisible()) << "closed at the hide";
    // Not visible: values are stored, nothing is shown.
    BarBench::SetProgress(bar, 0.5f);
    // The exact comparison is sound because 0.5 has the same value as a float and as a double.
    EXPECT_EQ(bar.mProgress, 0.5);
    EXPECT_EQ(bar.GetJuceBar(), nullptr);
}

TEST(StatusBarControlled, TheNodeChoosesTheVariantForEveryBar)
{
    BarBench plain;
    ASSERT_TRUE(plain.ButtonBench::Build("<progressbar title='bar' x='0' y='0' w='200' h='12'/>")) << plain.Error();
    // A null result shows that a bar without parameters is built as the plain class, with no
    // controlled interface at all.
    EXPECT_EQ(dynamic_cast<DUI::IViewControlled*>(&plain.Get<ProgressBar>("bar")), nullptr);

    BarBench single;
    // The param attribute binds a single progress parameter. Attributes of the bar itself, such as
    // full-hide and radius, must still reach the bound variant, and a missing radius must still
    // fail its build.
    auto& progress = single.Build<ProgressBar>("progressbar", "param='Progress' full-hide='true'", {});
    EXPECT_TRUE(progress.mFullHide);
    EXPECT_EQ(progress.GetStatusParamId(), DUI::kNoParamId);

    BarBench circular;
    auto& arc = circular.Build<CircularStatusBar>("circularstatusbar", "param='Progress' radius='10' thickness='2'", {});
    EXPECT_EQ(arc.mRadius, 10.0f);
    BarBench missingRadius;
    EXPECT_FALSE(missingRadius.ButtonBench::Build(
        "<circularstatusbar title='bar' x='0' y='0' w='20' h='20' param='Progress' thickness='2'/>"));
}

TEST(StatusBarControlled, WrongParameterKindsAreBuildErrors)
{
    BarBench dataFirst;
    // Status is a data parameter, so it is refused in first place, where a float is needed.
    EXPECT_FALSE(dataFirst.ButtonBench::Build("<progressbar title='bar' x='0' y='0' w='200' h='12' param='Status'/>"));
    EXPECT_NE(dataFirst.Error().find("StatusBar first param should be a float (Progress)"), std::string::npos)
        << dataFirst.Error();

    BarBench floatStatus;
    // The reverse case: Other is a float in second place, where the status needs data. The checks
    // search for part of the message and leave the text around it open.
    EXPECT_FALSE(floatStatus.ButtonBench::Build("<progressbar title='bar' x='0' y='0' w='200' h='12'>"
                                                "<multiple_params param='Progress'/><multiple_params param='Other'/>"
                                                "</progressbar>"));
    EXPECT_NE(floatStatus.Error().find("StatusBar second param should be a data (Status)"), std::string::npos)
        << floatStatus.Error();
}

} // namespace
