// The sample marker: its constraints (start before end, the loop inside the
// sample, the minimum loop), drags and double-clicks writing the parameters,
// which marker a click grabs, the minimum loop from the length signals, the
// zoom, its attributes and its construction errors.
#include "ButtonTestSupport.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/samples/SampleMarker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::SampleMarker;

constexpr const char* kRoleNames[] = {"Sample Start", "Sample End",    "Loop Start", "Loop End",
                                      "Loop Active",  "Tune Position", "Feedback"};
enum : int { kStart, kEnd, kLoopStart, kLoopEnd, kActive, kTune, kFeedback };

class SampleMarkerTest : public ::testing::Test {
protected:
    SampleMarkerTest()
    {
        mShared.mGenerator = &mTable;
        mShared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return -1; };
        for (const char* name : kRoleNames)
            mTable.mParameters.push_back(FakeParameter{name});
    }
    // The seven roles bound to parameters 0 to 6 with these values, 1000 x 100 pixels.
    std::unique_ptr<SampleMarker> Make(std::vector<float> values, const std::string& attributes = "",
                                       float minLoop = 0.0f)
    {
        values.resize(7, 0.0f);
        std::string params;
        for (int i = 0; i < 7; ++i) {
            mTable.mParameters[static_cast<std::size_t>(i)].value = values[static_cast<std::size_t>(i)];
            params += "<multiple_params title='" + std::string(kRoleNames[i]) + "' param='" + std::to_string(i) + "'/>";
        }
        MutableXml node("<samplemarker title='m' " + attributes + ">" + params + "</samplemarker>");
        auto marker = SampleMarker::Create(node.Root(), "m", mShared);
        marker->setBounds(0, 0, 1000, 100);
        marker->LayoutChildren();
        if (minLoop > 0.0f)
            CallSlot<void(double, double)>(*marker, "SampleLengthAndSR", 1000.0, minLoop * 1.0e6);
        marker->UpdateViewFromModel(kStart);
        mTable.mCalls.values.clear();
        return marker;
    }
    void Host(SampleMarker& marker, int id, float value)
    {
        dynamic_cast<FakeController&>(*marker.FindParameterController(static_cast<DUI::ParamId>(id)))
            .SetValueFromHost(value);
        marker.UpdateViewFromModel(static_cast<DUI::ParamId>(id));
    }
    std::vector<float> Positions(const SampleMarker& marker) const
    {
        return {marker.GetPosition(0), marker.GetPosition(1), marker.GetPosition(2), marker.GetPosition(3)};
    }
    // The writes since the last call, as "id=value".
    std::vector<std::string> Writes()
    {
        std::vector<std::string> writes;
        for (const auto& write : mTable.mCalls.values)
            writes.push_back(std::to_string(write.id) + "=" + std::to_string(write.value) + (write.notify ? "!" : ""));
        mTable.mCalls.values.clear();
        return writes;
    }
    std::string CreationError(const std::string& xml)
    {
        MutableXml node(xml);
        try {
            SampleMarker::Create(node.Root(), "m", mShared);
        } catch (const std::exception& error) {
            const std::string text = error.what();
            const std::size_t cut = text.rfind('(');
            return cut == std::string::npos ? text : text.substr(0, cut);
        }
        return "no error";
    }

    DUI::SShared mShared;
    FakeParameterTable mTable;
    SignalJournal mJournal;
};

void ExpectPositions(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " marker " << i;
}

TEST_F(SampleMarkerTest, DragsAndParameterChangesKeepTheConstraints)
{
    const std::vector<float> state{0.2f, 0.9f, 0.3f, 0.45f};
    {
        // Dragging the sample start to 0.4 pushes the loop to it and the loop end to the start plus the minimum.
        auto marker = Make(state, "", 0.1f);
        ASSERT_NEAR(marker->GetMinLoopFraction(), 0.1f, 1e-6f);
        marker->mouseMove(MouseAt(*marker, {}, 203.0f, 7.0f));
        ASSERT_EQ(marker->GetHoveredMarker(), kStart);
        marker->mouseDrag(MouseAtFrom(*marker, 400.0f, 7.0f, juce::ModifierKeys::leftButtonModifier, {203.0f, 7.0f}));
        ExpectPositions(Positions(*marker), {0.4f, 0.9f, 0.4f, 0.5f}, "drag");
        EXPECT_EQ(Writes(), (std::vector<std::string>{"2=0.400000", "3=0.500000", "0=0.400000"}));
    }
    {
        // The same through "MarkerChanged": the loop end is pushed only to the new start.
        auto marker = Make(state, "", 0.1f);
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kStart, 0.4f);
        ExpectPositions(Positions(*marker), {0.4f, 0.9f, 0.4f, 0.45f}, "MarkerChanged");
        EXPECT_EQ(Writes(), (std::vector<std::string>{"2=0.400000"}));

        // A loop end beyond the sample end is stored at the end and written back.
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopEnd, 0.95f);
        EXPECT_NEAR(marker->GetPosition(kLoopEnd), 0.9f, 1e-6f);
        EXPECT_EQ(Writes(), (std::vector<std::string>{"3=0.900000"}));
        // A value within the constraints is stored and not written.
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopEnd, 0.7f);
        EXPECT_NEAR(marker->GetPosition(kLoopEnd), 0.7f, 1e-6f);
        EXPECT_TRUE(Writes().empty());
        // The loop start stays a minimum loop before the loop end, and inside the sample.
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopStart, 0.65f);
        EXPECT_NEAR(marker->GetPosition(kLoopStart), 0.6f, 1e-6f);
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopStart, 0.1f);
        EXPECT_NEAR(marker->GetPosition(kLoopStart), 0.4f, 1e-6f);
        // The sample end never comes nearer than the minimum loop to the start, and pulls the loop in.
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kEnd, 0.45f);
        ExpectPositions(Positions(*marker), {0.4f, 0.5f, 0.4f, 0.5f}, "end pulled in");
        Writes();

        // A double-click resets a marker to its default, written even when it does not change.
        dynamic_cast<FakeController&>(*marker->FindParameterController(kEnd)).Rebind(
            [] {
                FakeParameter end{"Sample End"};
                end.defaultValue = 0.5f;
                end.value = 0.5f;
                return end;
            }(),
            kEnd);
        marker->mouseDoubleClick(MouseAt(*marker, juce::ModifierKeys::leftButtonModifier, 497.0f, 7.0f));
        EXPECT_EQ(Writes(), (std::vector<std::string>{"1=0.500000"}));

        // Without constraints the marker changes nothing until they come back.
        CallSlot<void()>(*marker, "DeactivateConstraints");
        EXPECT_TRUE(marker->AreConstraintsOff());
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopEnd, 0.95f);
        marker->mouseDoubleClick(MouseAt(*marker, juce::ModifierKeys::leftButtonModifier, 497.0f, 7.0f));
        EXPECT_NEAR(marker->GetPosition(kLoopEnd), 0.5f, 1e-6f);
        EXPECT_TRUE(Writes().empty());
        CallSlot<void()>(*marker, "ActivateConstraints");
        CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopEnd, 0.95f);
        EXPECT_EQ(Writes(), (std::vector<std::string>{"3=0.500000"}));
    }
}

TEST_F(SampleMarkerTest, DragsOfEachMarker)
{
    struct Case {
        const char* what;
        int marker;
        float grabX, grabY, toX;
        std::vector<float> expected;
    };
    // Minimum loop 0.1; sample 0.2 to 0.9, loop 0.3 to 0.45.
    const Case cases[] = {
        {"start past the end stops a minimum loop before it", kStart, 203, 7, 950, {0.8f, 0.9f, 0.8f, 0.9f}},
        {"start before 0 stops at 0", kStart, 203, 7, -50, {0.0f, 0.9f, 0.3f, 0.45f}},
        {"end before the start stops a minimum loop after it", kEnd, 897, 7, 100, {0.2f, 0.3f, 0.2f, 0.3f}},
        {"end pulls the loop end in", kEnd, 897, 7, 420, {0.2f, 0.42f, 0.3f, 0.42f}},
        {"loop start stays inside the sample", kLoopStart, 303, 97, 50, {0.2f, 0.9f, 0.2f, 0.45f}},
        {"loop start stays a minimum loop before its end", kLoopStart, 303, 97, 440, {0.2f, 0.9f, 0.35f, 0.45f}},
        {"loop end stays inside the sample", kLoopEnd, 447, 97, 990, {0.2f, 0.9f, 0.3f, 0.9f}},
        {"loop end stays a minimum loop after its start", kLoopEnd, 447, 97, 310, {0.2f, 0.9f, 0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        auto marker = Make({0.2f, 0.9f, 0.3f, 0.45f}, "", 0.1f);
        marker->mouseMove(MouseAt(*marker, {}, c.grabX, c.grabY));
        ASSERT_EQ(marker->GetHoveredMarker(), c.marker) << c.what;
        marker->mouseDrag(MouseAtFrom(*marker, c.toX, c.grabY, juce::ModifierKeys::leftButtonModifier,
                                      {c.grabX, c.grabY}));
        ExpectPositions(Positions(*marker), c.expected, c.what);
        const auto writes = Writes();
        ASSERT_FALSE(writes.empty()) << c.what;
        EXPECT_EQ(writes.back().substr(0, 2), std::to_string(c.marker) + "=") << c.what << ": the dragged one last";
    }

    // A drag over nothing, and a strip narrower than a pixel, change nothing.
    auto marker = Make({0.2f, 0.9f, 0.3f, 0.45f}, "", 0.1f);
    marker->mouseMove(MouseAt(*marker, {}, 700.0f, 50.0f));
    EXPECT_EQ(marker->GetHoveredMarker(), SampleMarker::kNoMarker);
    marker->mouseDrag(MouseAt(*marker, juce::ModifierKeys::leftButtonModifier, 100.0f, 50.0f));
    marker->mouseMove(MouseAt(*marker, {}, 203.0f, 7.0f));
    marker->setBounds(0, 0, 0, 100);
    marker->LayoutChildren();
    marker->mouseDrag(MouseAt(*marker, juce::ModifierKeys::leftButtonModifier, 100.0f, 7.0f));
    ExpectPositions(Positions(*marker), {0.2f, 0.9f, 0.3f, 0.45f}, "no drag");
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SampleMarkerTest, WhichMarkerAClickGrabs)
{
    {
        // Start and end at 0: the start flag gives the end marker, so it can be pulled out.
        auto marker = Make({0.0f, 0.0f, 0.0f, 0.0f});
        EXPECT_EQ(marker->FindMarkerAt(3.0f, 7.0f), kEnd);
    }
    {
        // A loop collapsed onto the sample start is grabbed by its end.
        auto marker = Make({0.2f, 0.9f, 0.2f, 0.2f});
        EXPECT_EQ(marker->FindMarkerAt(203.0f, 97.0f), kLoopEnd);
        // Apart, each flag gives its own marker; lines within a flag's size count in each half.
        auto apart = Make({0.2f, 0.9f, 0.3f, 0.45f});
        EXPECT_EQ(apart->FindMarkerAt(203.0f, 97.0f), SampleMarker::kNoMarker);
        EXPECT_EQ(apart->FindMarkerAt(303.0f, 97.0f), kLoopStart);
        EXPECT_EQ(apart->FindMarkerAt(445.0f, 97.0f), kLoopEnd);
        EXPECT_EQ(apart->FindMarkerAt(895.0f, 5.0f), kEnd);
        EXPECT_EQ(apart->FindMarkerAt(190.0f, 40.0f), kStart) << "the line, upper half";
        EXPECT_EQ(apart->FindMarkerAt(310.0f, 60.0f), kLoopStart) << "the line, lower half";
        EXPECT_FALSE(apart->hitTest(700, 50)) << "clicks away from every marker fall through";
        EXPECT_TRUE(apart->hitTest(303, 97));
    }
    {
        // Hidden loop markers are not found while the loop is off, and are once it is on.
        auto marker = Make({0.2f, 0.9f, 0.5f, 0.6f}, "hide-loop-markers-when-unactive='1'");
        EXPECT_FALSE(marker->AreLoopMarkersShown());
        EXPECT_EQ(marker->FindMarkerAt(503.0f, 97.0f), SampleMarker::kNoMarker);
        Host(*marker, kActive, 1.0f);
        EXPECT_TRUE(marker->AreLoopMarkersShown());
        EXPECT_EQ(marker->FindMarkerAt(503.0f, 97.0f), kLoopStart);
    }
}

TEST_F(SampleMarkerTest, LoopResetAfterTrimmingWhileTheLoopWasOff)
{
    auto marker = Make({0.2f, 0.9f, 0.3f, 0.45f}, "hide-loop-markers-when-unactive='true'", 0.1f);
    marker->mouseMove(MouseAt(*marker, {}, 203.0f, 7.0f));
    marker->mouseDrag(MouseAtFrom(*marker, 400.0f, 7.0f, juce::ModifierKeys::leftButtonModifier, {203.0f, 7.0f}));
    Writes();
    Host(*marker, kActive, 1.0f);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"2=0.400000!", "3=0.900000!"})) << "the loop spans the sample again";
    Host(*marker, kActive, 0.0f);
    Host(*marker, kActive, 1.0f);
    EXPECT_TRUE(Writes().empty()) << "once";
}

TEST_F(SampleMarkerTest, LengthsZoomAndFeedback)
{
    auto marker = Make({0.2f, 0.7f, 0.3f, 0.45f}, "min-loop-w='4410'");
    CallSlot<void(int)>(*marker, "SampleLength", 44100);
    EXPECT_NEAR(marker->GetMinLoopFraction(), 0.1f, 1e-7f);
    CallSlot<void(int)>(*marker, "SampleLength", 0);
    EXPECT_EQ(marker->GetMinLoopFraction(), 0.0f);
    CallSlot<void(int)>(*marker, "SampleLength", 100);
    EXPECT_EQ(marker->GetMinLoopFraction(), 1.0f) << "at most the whole sample";

    auto timed = Make({0.2f, 0.7f}, "min-loop-w-in-ms='100'");
    CallSlot<void(double, double)>(*timed, "SampleLengthAndSR", 44100.0, 44100.0);
    EXPECT_NEAR(timed->GetMinLoopFraction(), 0.1f, 1e-6f);
    CallSlot<void(double, double)>(*timed, "SampleLengthAndSR", 0.5, 44100.0);
    EXPECT_EQ(timed->GetMinLoopFraction(), 0.0f);

    // The second quarter to the three-quarter mark across the 1000 pixels.
    CallSlot<void(double, double)>(*marker, "NewZoom", 0.5, 0.25);
    EXPECT_FLOAT_EQ(marker->XOf(0.25f), 0.0f);
    EXPECT_FLOAT_EQ(marker->XOf(0.75f), 1000.0f);
    EXPECT_FLOAT_EQ(marker->PositionOf(500.0f), 0.5f);
    EXPECT_FLOAT_EQ(marker->GetMarkerShape(kStart)[0].a.x, marker->XOf(0.2f)) << "shapes follow the zoom";

    mJournal.Watch<double, double>(*marker, "OptimalZoom");
    CallSlot<void()>(*marker, "SendOptimalZoom");
    const auto calls = mJournal.Take();
    ASSERT_EQ(calls.size(), 1u);
    double length = 0.0, start = 0.0;
    ASSERT_EQ(std::sscanf(calls[0].c_str(), "OptimalZoom(%lf,%lf)", &length, &start), 2) << calls[0];
    EXPECT_NEAR(length, 0.5, 1e-6);
    EXPECT_NEAR(start, 0.2, 1e-6);

    Host(*marker, kFeedback, 0.3f);
    Host(*marker, kTune, 0.6f);
    EXPECT_EQ(marker->GetFeedbackPosition(), 0.3f);
    EXPECT_EQ(marker->GetTunePosition(), 0.6f);

    CallSlot<void()>(*marker, "LoopEndHover");
    EXPECT_EQ(marker->GetHoveredMarker(), kLoopEnd);
    CallSlot<void()>(*marker, "NoHover");
    EXPECT_EQ(marker->GetHoveredMarker(), SampleMarker::kNoMarker);

    // A locked marker follows its parameters without correcting them.
    CallSlot<void(int)>(*marker, "LockUpdate", 1);
    Host(*marker, kLoopEnd, 0.95f);
    EXPECT_EQ(marker->GetPosition(kLoopEnd), 0.95f);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(SampleMarkerTest, AttributesAndErrors)
{
    auto marker = Make({0.2f, 0.7f}, "sample-marker-color='ff0000ff' loop-markers-shape='full' marker-height-ratio='0.2'");
    EXPECT_EQ(marker->GetMarkerColour(kStart), juce::Colour(0xFF0000FF));
    EXPECT_EQ(marker->GetMarkerColour(kLoopEnd), juce::Colour(0xFFFFFFFF));
    const auto& shape = marker->GetMarkerShape(kLoopStart);
    ASSERT_EQ(shape.size(), 1u);
    EXPECT_FLOAT_EQ(shape[0].c.y, 90.0f) << "a full loop flag points from the middle of its height";
    EXPECT_FLOAT_EQ(shape[0].c.x, marker->XOf(marker->GetPosition(kLoopStart)) + 20.0f);

    // The attribute map: marker colours without a repaint, hover and loop-fill colours stored.
    const auto& map = marker->GetAttributesMap();
    EXPECT_EQ(map.GetName(), "samplemarker");
    map.GetEntry("sample-marker-color").setter(*marker, Ondrel::JuceOndrelLib::AttributeValue(juce::Colour(0xFF00FF00)));
    EXPECT_EQ(marker->GetMarkerColour(kStart), juce::Colour(0xFF00FF00));
    EXPECT_EQ(marker->GetMarkerColour(kEnd), juce::Colour(0xFF00FF00));
    map.GetEntry("loop-marker-color").setter(*marker, Ondrel::JuceOndrelLib::AttributeValue(juce::Colour(0xFF112233)));
    EXPECT_EQ(marker->GetMarkerColour(kLoopStart), juce::Colour(0xFF112233));
    map.GetEntry("marker-hover-color").setter(*marker, Ondrel::JuceOndrelLib::AttributeValue(juce::Colour(0xFFFF0000)));
    EXPECT_EQ(marker->GetHoverColour(), juce::Colour(0xFFFF0000));

    // The hovered marker: the hover colour, or halfway to white without one; inactive loop markers at alpha 66.
    CallSlot<void()>(*marker, "TrimStartHover");
    EXPECT_EQ(marker->GetDrawnMarkerColour(kStart), juce::Colour(0xFFFF0000));
    map.GetEntry("marker-hover-color").setter(*marker, Ondrel::JuceOndrelLib::AttributeValue(juce::Colour(0x00FFFFFF)));
    EXPECT_EQ(marker->GetDrawnMarkerColour(kStart), juce::Colour(0xFF00FF00).interpolatedWith(juce::Colours::white, 0.5f));
    EXPECT_EQ(marker->GetDrawnMarkerColour(kLoopStart).getAlpha(), 66);

    EXPECT_EQ(CreationError("<samplemarker title='m'/>"), "Missing parameters for component 'm' ");
    EXPECT_EQ(CreationError("<samplemarker title='m' min-loop-w='1' min-loop-w-in-ms='2'>"
                            "<multiple_params title='Sample Start' param='0'/></samplemarker>"),
              "[SampleMarker] Attributes min-loop-w and min-loop-w-in-ms are exclusive for component m");
    EXPECT_NE(CreationError("<samplemarker title='m' with-bottom-line='maybe'>"
                            "<multiple_params title='Sample Start' param='0'/></samplemarker>"),
              "no error");

    // Only the listed roles are bound.
    MutableXml partial("<samplemarker title='p'><multiple_params title='Sample End' param='1'/>"
                       "<multiple_params title='Other' param='2'/></samplemarker>");
    auto bound = SampleMarker::Create(partial.Root(), "p", mShared);
    EXPECT_EQ(bound->GetRoleIndex(SampleMarker::kSampleEnd), 0);
    EXPECT_EQ(bound->GetRoleIndex(SampleMarker::kSampleStart), -1);
    EXPECT_EQ(bound->GetRoleIndex(SampleMarker::kLoopStart), -1);
}

} // namespace
