// Widgets that edit two parameters in one drag, built by the plug-in's GUI
// builder over the real controller: the host sees a balanced gesture on each
// parameter and its automation waits until the drag ends.
#include "ControllerSetterTestSupport.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "GUI/JucedUIBuilder.h"
#include "widgets/curves/Joystick.h"
#include "widgets/envelopes/EnvelopeMixer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using Ondrel::JuceOndrelLib::EnvelopeMixer;
using Ondrel::JuceOndrelLib::Joystick;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedUIBuilder;
using Ondrel::WrapperLib::ParamValue;

namespace {

// Makes a left-button event whose drag distance is at minus down. Press, drag and release of one
// gesture must share the same down point, or the widget would see a different offset.
juce::MouseEvent DragMouseAt(juce::Component& component, juce::Point<float> at, juce::Point<float> down)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, down, now, 1, false);
}

// Adds a builder and a root component to the started controller, so a test can make a widget from
// XML, feed it mouse events and read what the host received.
class ControllerWidgetGestures : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        // The random suffix keeps test runs that share the temporary directory out of each other's
        // files.
        mFolder = std::filesystem::temp_directory_path() /
                  ("orvex-widget-gestures-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(mFolder);
        mRoot = std::make_unique<SmartComponent>("Root");
        mRoot->setSize(400, 300);
        // The builder receives plain pointers to the controller and the root, so both must exist
        // first. TearDown goes the other way: builder, root, then the controller's own teardown.
        mBuilder = std::make_unique<JucedUIBuilder>(mController, 0, mRoot.get());
    }
    void TearDown() override
    {
        mBuilder.reset();
        mRoot.reset();
        // With an error code, remove_all reports a failure instead of throwing, so a leftover file
        // can't break the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        StartedController::TearDown();
    }
    // Builds one widget of tag over the named parameters, as the widget "W".
    template <class Widget>
    Widget& Build(const std::string& tag, int size, const std::vector<std::string>& names)
    {
        // The order of the names matters, because each becomes one parameter entry in sequence:
        // the joystick's first is its x axis, its second the y axis.
        std::string xml = "<rootnode syntax_version='1'><components x='0' y='0'><" + tag + " title='W' x='0' y='0' w='" +
                          std::to_string(size) + "' h='" + std::to_string(size) + "'>";
        for (const std::string& name : names)
            xml += "<multiple_params param='" + name + "'/>";
        xml += "</" + tag + "></components></rootnode>";
        const std::filesystem::path file = mFolder / "gui.xml";
        std::ofstream(file) << xml;
        EXPECT_TRUE(mBuilder->BuildUI(file.string(), "", "", false, nullptr)) << mBuilder->GetLastError();
        auto& components = mBuilder->GetShared().mComponents;
        const auto found = components.find("W");
        // A missing widget and one of another type both end up as null. The function returns a
        // reference, so it has to throw in that case.
        Widget* widget = found == components.end() ? nullptr : dynamic_cast<Widget*>(found->second);
        if (widget == nullptr)
            throw std::runtime_error("no widget W: " + mBuilder->GetLastError());
        return *widget;
    }
    // This source also forwards a perform to the host, so the tests clear the handler after
    // setting their start values.
    void SetValue(uint32_t id, float value)
    {
        ParamValue record = ParamValue::FromFloat(value);
        mController->SetParamValue(BaseController::kSourceController, id, record);
    }
    // The host's calls for one id, in order, as "begin", "perform", "end".
    std::vector<std::string> CallsOf(uint32_t id) const
    {
        std::vector<std::string> calls;
        // The leading space makes the whole id match: with id 12, "perform 12" is kept as
        // "perform" and "perform 112" is left out.
        const std::string suffix = " " + std::to_string(id);
        for (const std::string& call : mHandler.Calls())
            if (call.size() > suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
                calls.push_back(call.substr(0, call.size() - suffix.size()));
        return calls;
    }
    // Begin first, end last, nothing else than performs between, one of each.
    void ExpectBalanced(uint32_t id) const
    {
        const std::vector<std::string> calls = CallsOf(id);
        // Guards front and back against an empty list. Two calls are enough, since a press without
        // movement may give just a begin and an end.
        ASSERT_GE(calls.size(), 2u) << id;
        EXPECT_EQ(calls.front(), "begin") << id;
        EXPECT_EQ(calls.back(), "end") << id;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "begin"), 1) << id;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "end"), 1) << id;
    }
    // Host automation of both parameters: ignored while under the drag's gestures.
    void ExpectAutomationIgnored(uint32_t a, uint32_t b)
    {
        const float aNow = ValueOf(a).GetFloat();
        const float bNow = ValueOf(b).GetFloat();
        mController->setParamNormalized(a, 0.0625);
        mController->setParamNormalized(b, 0.9375);
        EXPECT_FLOAT_EQ(ValueOf(a).GetFloat(), aNow);
        EXPECT_FLOAT_EQ(ValueOf(b).GetFloat(), bNow);
    }
    // Sends the same two values that were ignored during the drag. That they land now shows the
    // gesture was what held them back, not the values themselves.
    void ExpectAutomationTaken(uint32_t a, uint32_t b)
    {
        mController->setParamNormalized(a, 0.0625);
        mController->setParamNormalized(b, 0.9375);
        EXPECT_FLOAT_EQ(ValueOf(a).GetFloat(), 0.0625f);
        EXPECT_FLOAT_EQ(ValueOf(b).GetFloat(), 0.9375f);
    }

    std::filesystem::path mFolder;
    std::unique_ptr<SmartComponent> mRoot;
    std::unique_ptr<JucedUIBuilder> mBuilder;
};

TEST_F(ControllerWidgetGestures, JoystickDragGivesBalancedGesturesOnBothAxes)
{
    const uint32_t x = IdOf("WIDTH_OSC1");
    const uint32_t y = IdOf("WIDTH_OSC2");
    Joystick& joystick = Build<Joystick>("joystick", 100, {"WIDTH_OSC1", "WIDTH_OSC2"});
    // With both axes at 0.5, the press at (50, 50) falls in the middle of the 100-pixel widget.
    SetValue(x, 0.5f);
    SetValue(y, 0.5f);
    mHandler.Clear();
    const juce::Point<float> down{50.0f, 50.0f};
    joystick.mouseDown(DragMouseAt(joystick, down, down));
    joystick.mouseDrag(DragMouseAt(joystick, down + juce::Point<float>(20.0f, -20.0f), down));
    // Has to stand between the drag and the release, while both gestures are still open.
    ExpectAutomationIgnored(x, y);
    joystick.mouseUp(DragMouseAt(joystick, down + juce::Point<float>(20.0f, -20.0f), down));
    ExpectBalanced(x);
    ExpectBalanced(y);
    EXPECT_FALSE(mController->IsUnderHostGesture(x));
    EXPECT_FALSE(mController->IsUnderHostGesture(y));
    ExpectAutomationTaken(x, y);

    // The editor closes in mid-drag: both gestures end at the host.
    mHandler.Clear();
    joystick.mouseDown(DragMouseAt(joystick, down, down));
    mController->editorRemoved(nullptr);
    ExpectBalanced(x);
    ExpectBalanced(y);
    joystick.mouseUp(DragMouseAt(joystick, down, down)); // its late release sends nothing more
    // Still one begin and one end: the press moved nothing, so there is no perform, and the
    // release after the editor closed adds no second end.
    EXPECT_EQ(CallsOf(x).size(), 2u);
    EXPECT_EQ(CallsOf(y).size(), 2u);
}

TEST_F(ControllerWidgetGestures, EnvelopeMixerDragGivesBalancedGesturesOnBothCoordinates)
{
    // Ten parameters make five points, x and y in turn, so the steps 1 and 2 belong to the first
    // point.
    std::vector<std::string> names;
    for (int step = 1; step <= 10; ++step)
        names.push_back("SET_PAS" + std::to_string(step) + "_SEQUENCEUR");
    // Points (0, 0), (0.25, 0.5), (0.5, 0.5), (0.75, 0.5), (1, 1).
    const float values[] = {0.0f, 0.0f, 0.25f, 0.5f, 0.5f, 0.5f, 0.75f, 0.5f, 1.0f, 1.0f};
    for (size_t n = 0; n < names.size(); ++n)
        SetValue(IdOf(names[n]), values[n]);
    EnvelopeMixer& mixer = Build<EnvelopeMixer>("envelopemixer", 201, names);
    // Indices 4 and 5 are the coordinates of the third point, (0.5, 0.5), the one that GetPoint(2)
    // returns and the press below aims at.
    const uint32_t x = IdOf(names[4]);
    const uint32_t y = IdOf(names[5]);
    mHandler.Clear();
    const juce::Point<float> down = mixer.ToPixels(mixer.GetPoint(2)).toFloat();
    mixer.mouseDown(DragMouseAt(mixer, down, down));
    // The dragged point is counted from one, so index 2 is reported as 3. If another point were
    // caught, the checks on x and y would watch the wrong parameters.
    ASSERT_EQ(mixer.GetDraggedPoint(), 3);
    mixer.mouseDrag(DragMouseAt(mixer, down + juce::Point<float>(10.0f, -10.0f), down));
    ExpectAutomationIgnored(x, y);
    mixer.mouseUp(DragMouseAt(mixer, down + juce::Point<float>(10.0f, -10.0f), down));
    ExpectBalanced(x);
    ExpectBalanced(y);
    EXPECT_TRUE(mController->GetEditedParamId() == 0xFFFFFFFFu);
    ExpectAutomationTaken(x, y);
}

} // namespace
