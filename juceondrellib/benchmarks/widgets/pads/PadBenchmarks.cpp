// Pads, strips and small screens built through the GUI builder over fake
// parameters: one XY pad drag event (values from the position, two writes,
// the pin placed), the graduation tick computation of a 200-pixel scale with
// sub ticks, the distortion screen's paint at 200 x 100 and the joystick
// path's paint at 300 x 300 with 8 points.
#include "BuiltGui.h"
#include "UIBuilderTestSupport.h"
#include "widgets/displays/DistortionScreen.h"
#include "widgets/displays/GraduationComponent.h"
#include "widgets/pads/JoystickPath.h"
#include "widgets/pads/XYPad.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

template <class Widget>
struct Built {
    // Takes the parameter names that the markup refers to, the title of the widget to find, and
    // the size of the GUI. Callers must test widget before use, as a constructor has no other way
    // here to signal a failed build.
    Built(const std::string& body, const std::vector<std::string>& names, const std::string& name, int w, int h)
        : gui(body, w, h)
    {
        // Parameters are registered before Build, because the markup refers to them by name while
        // the widgets are being made.
        for (const std::string& parameter : names)
            gui.GetBuilder().mParameters.push_back(OrvexTest::FakeParameter{parameter});
        if (gui.Build())
            widget = gui.Get<Widget>(name);
    }
    // The fake controllers' journal is emptied now and then, so that it does not grow without end.
    void Trim(int n)
    {
        // The drag loop passes the count after incrementing it, so the first clearing comes at
        // event 4096 and not at the start. Clearing this rarely keeps its cost out of nearly all
        // iterations.
        if (n % 4096 == 0)
            gui.GetBuilder().Calls() = {};
    }
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui;
    // Borrowed from gui and valid as long as this object lives; null if the build failed or the
    // title was not found.
    Widget* widget = nullptr;
};

// Builds a left-button event marked as one click and as dragged. The point serves as both the
// current and the mouse-down position, so the distance from the drag start is zero, and a handler
// has to work from the position itself.
juce::MouseEvent Event(juce::Component& component, juce::Point<float> at)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, at, now, 1, true);
}

void BM_XYPad_DragEvent(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Built<XYPad> built("<xypad title='P' x='0' y='0' w='200' h='100'><multiple_params title='XYPad X' param='X'/>"
                       "<multiple_params title='XYPad Y' param='Y'/><label title='P Pin' x='0' y='0' w='20' "
                       "h='20'/></xypad>",
                       {"X", "Y"}, "P", 200, 100);
    if (built.widget == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    // The press happens once before the loop and the release once after it, so the drags belong to
    // a single gesture and neither end is timed.
    built.widget->mouseDown(Event(*built.widget, {10.0f, 90.0f}));
    int n = 0;
    for (auto _ : state) {
        // 37 shares no factor with 200, nor 53 with 100, so the points jump around and cover the
        // whole pad before repeating, staying inside 0 to 199 and 0 to 99. Event 1 is at (37, 53)
        // and event 6 at (22, 18), so successive drags change both values.
        const auto x = static_cast<float>((n * 37) % 200);
        const auto y = static_cast<float>((n * 53) % 100);
        built.widget->mouseDrag(Event(*built.widget, {x, y}));
        built.Trim(++n);
    }
    built.widget->mouseUp(Event(*built.widget, {10.0f, 90.0f}));
}
BENCHMARK(BM_XYPad_DragEvent)->Unit(benchmark::kMicrosecond);

void BM_Graduation_Ticks200PixelsWithSubTicks(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The sub step is half the main step, so one main interval holds two sub steps. The markup
    // names no parameter, hence the empty name list.
    Built<GraduationComponent> built("<graduation title='G' x='0' y='0' w='40' h='200' graduation-step='0.1' "
                                     "sub-graduation-step='0.05'/>",
                                     {}, "G", 40, 200);
    if (built.widget == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    for (auto _ : state) {
        // Called directly, so the tick computation is measured without painting.
        built.widget->ComputeTicks();
        benchmark::DoNotOptimize(built.widget->GetSubTicks().data());
    }
}
BENCHMARK(BM_Graduation_Ticks200PixelsWithSubTicks)->Unit(benchmark::kMicrosecond);

void BM_DistortionScreen_Paint200x100(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The param attribute must match the name in the list below, which is what registers the fake
    // parameter.
    Built<DistortionScreen> built("<distortion-screen title='D' x='0' y='0' w='200' h='100' param='Drive' "
                                  "bg-color='ff202020' fg-color='ffffffff'/>",
                                  {"Drive"}, "D", 200, 100);
    if (built.widget == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    juce::Image image(juce::Image::ARGB, 200, 100, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        built.widget->PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(100, 50));
    }
}
BENCHMARK(BM_DistortionScreen_Paint200x100)->Unit(benchmark::kMillisecond);

void BM_JoystickPath_Paint300x300With8Points(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::vector<std::string> names;
    // Registers x0 to x7, then y0 to y7, and the three single parameters after them, 19 in total.
    // The markup names just the first of each block, so the eight of a block are kept side by side
    // and in order.
    for (const char* block : {"x", "y"})
        for (int i = 0; i < 8; ++i)
            names.push_back(block + std::to_string(i));
    for (const char* single : {"last", "next", "pos"})
        names.emplace_back(single);
    Built<JoystickPath> built("<joystick-path title='J' x='0' y='0' w='300' h='300' nb-points='8'>"
                              "<multiple_params title='First Point X' param='x0'/>"
                              "<multiple_params title='First Point Y' param='y0'/>"
                              "<multiple_params title='Last Active Point Index' param='last'/>"
                              "<multiple_params title='Feedback Next Point' param='next'/>"
                              "<multiple_params title='Feedback Position In Segment' param='pos'/></joystick-path>",
                              names, "J", 300, 300);
    if (built.widget == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    JoystickPath& path = *built.widget;
    // Eight points on a circle, all active, the dot halfway along the fourth segment.
    for (uint32_t i = 0; i < 8; ++i) {
        // One eighth of a turn per point. A radius of 0.4 around 0.5 keeps the coordinates between
        // 0.1 and 0.9, inside the parameter range: point 0 is at (0.9, 0.5) and point 2 at (0.5,
        // 0.9).
        const float angle = static_cast<float>(i) * juce::MathConstants<float>::twoPi / 8.0f;
        // XAt and YAt give positions in the widget's parameter table, not parameter ids, so the
        // lookup goes through GetParameterControllerAt.
        auto& x = dynamic_cast<OrvexTest::FakeController&>(path.GetParameterControllerAt(static_cast<int>(path.XAt(i))));
        auto& y = dynamic_cast<OrvexTest::FakeController&>(path.GetParameterControllerAt(static_cast<int>(path.YAt(i))));
        x.SetValueFromHost(0.5f + 0.4f * std::cos(angle));
        y.SetValueFromHost(0.5f + 0.4f * std::sin(angle));
    }
    // Sets both forms of a parameter, the 0 to 1 value and the index, which have to agree: index 7
    // of 0 to 7 is 1.0 and index 4 is 4/7. Next point 4 with position 0.5 puts the dot halfway
    // between points 3 and 4.
    const auto set = [&path](JoystickPath::Single single, float value, int index) {
        const uint32_t position = path.SingleAt(single);
        auto& controller = dynamic_cast<OrvexTest::FakeController&>(path.GetParameterControllerAt(static_cast<int>(position)));
        controller.SetValueFromHost(value);
        controller.SetIndexFromHost(index);
        // UpdateViewFromModel expects a parameter id, so the table position is first translated
        // through GetTable.
        path.UpdateViewFromModel(static_cast<uint32_t>(path.GetTable()[position]));
    };
    set(JoystickPath::kLastActive, 1.0f, 7);
    set(JoystickPath::kFeedbackNext, 4.0f / 7.0f, 4);
    set(JoystickPath::kFeedbackPosition, 0.5f, 0);
    // Comes after the last controller is set, so that the layout works from the final points and
    // not from their starting values.
    path.LayoutChildren();
    juce::Image image(juce::Image::ARGB, 300, 300, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        path.PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(150, 150));
    }
}
BENCHMARK(BM_JoystickPath_Paint300x300With8Points)->Unit(benchmark::kMillisecond);

} // namespace
