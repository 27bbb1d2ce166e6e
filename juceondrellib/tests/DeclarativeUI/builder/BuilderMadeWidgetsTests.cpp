// The widgets whose creators the builder holds itself, made from a GUI file: each tag builds its class
// (never the placeholder), a creator's refusal ends the build with its message, and the meters start from
// the state a zero level gives.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "MessagePopupTestSupport.h"

#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/envelopes/MsegRegenDrawingFeature.h"
#include "widgets/filters/SmartFilledBankImage.h"
#include "widgets/filters/SmartFilledBankList.h"
#include "widgets/meters/ImageVuMeter.h"
#include "widgets/meters/SoftVuMeter.h"
#include "widgets/modulation/ModulationDragDestComponent.h"
#include "widgets/pianorolls/FreePianoRoll.h"
#include "widgets/pianorolls/FreePianoRollRangeDisplay.h"
#include "widgets/pianorolls/FreeVelocityRoll.h"
#include "widgets/sliders/core/DoubleSlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace OrvexTest;
namespace OJ = Ondrel::JuceOndrelLib;

// Sets both the max-points attribute and the number of parameters: 6 points give T0 to T5, L0 to
// L5 and the curves C0 to C4.
constexpr int kEnvelopePoints = 6;

// The parameters every widget of the table binds: the piano roll's roles (its notes 12292 bytes), the
// meter's level and an envelope's times, levels, curves and tools.
class MadeWidgetsBench : public ButtonBench {
public:
    MadeWidgetsBench()
    {
        FakeParameter data{"Data"};
        // The declared size and the length of the zero-filled buffer are the same number and have
        // to be changed together.
        data.dataSize = 12292;
        data.data.assign(12292, 0);
        FakeParameter length{"Length"};
        for (int i = 1; i <= 32; ++i)
            length.items.push_back(std::to_string(i));
        // This assignment replaces the whole list, so it has to come before the code below, which
        // appends the envelope's parameters to it.
        mParameters = {FakeParameter{"Running"}, FakeParameter{"Position"}, data, length, FakeParameter{"Scale"},
                       FakeParameter{"Mode"}, FakeParameter{"Level"}};
        for (int i = 0; i < kEnvelopePoints; ++i) {
            AddEnvelopeParameter("T" + std::to_string(i), "Time " + std::to_string(i));
            AddEnvelopeParameter("L" + std::to_string(i), "Level " + std::to_string(i));
            // A curve belongs to the stretch between a point and the next one, so the last point
            // gets none.
            if (i + 1 < kEnvelopePoints)
                AddEnvelopeParameter("C" + std::to_string(i), "Curve " + std::to_string(i));
        }
        // The items run from "0" to "5" because the bound title asks for the index of the last
        // active point, not for a number of points.
        FakeParameter count{"count"};
        for (int i = 0; i < kEnvelopePoints; ++i)
            count.items.push_back(std::to_string(i));
        mParameters.push_back(count);
        mEnvelopeParams += "<multiple_params param='count' title='EnvelopLastActivePointIndex'/>";
        // The title names the role in the widget and param names the parameter behind it, so the
        // two may differ: the title "Snap To Grid" is bound to the parameter "tool Snap To Grid".
        for (const char* title : {"Regen On", "Env Regen Amount", "Drawing Tool", "Snap To Grid"}) {
            const std::string name = std::string("tool ") + title;
            mParameters.push_back(FakeParameter{name, {"0", "1"}});
            mEnvelopeParams += "<multiple_params param='" + name + "' title='" + title + "'/>";
        }
    }

    static std::string PianoRoll(const std::string& attributes)
    {
        return "<freepianoroll title='roll' x='0' y='0' w='320' h='160' " + attributes +
               "><multiple_params title='IsRunning' param='Running'/>"
               "<multiple_params title='CurentPosition' param='Position'/><multiple_params title='Data' param='Data'/>"
               "<multiple_params title='TrackLength' param='Length'/><multiple_params title='Scale' param='Scale'/>"
               "<multiple_params title='ScaleMode' param='Mode'/></freepianoroll>";
    }
    // Unlike PianoRoll this needs an object, since it inserts the bindings the constructor
    // gathered. Both envelope tags get the same bindings, so the two widgets in one GUI share
    // their parameters.
    std::string Envelope(const std::string& tag, const std::string& name) const
    {
        return "<" + tag + " title='" + name + "' x='0' y='0' w='240' h='120' segment-color='FFFFFFFF' max-points='" +
               std::to_string(kEnvelopePoints) + "' grid-size='0'>" + mEnvelopeParams + "</" + tag + ">";
    }

private:
    // Adds the parameter and its binding in one step, so that no envelope binding made here names
    // a parameter the bench lacks.
    void AddEnvelopeParameter(const std::string& name, const std::string& title)
    {
        mParameters.push_back(FakeParameter{name});
        mEnvelopeParams += "<multiple_params param='" + name + "' title='" + title + "'/>";
    }

    std::string mEnvelopeParams;
};

TEST(BuilderMadeWidgets, EveryTagBuildsItsOwnClass)
{
    // Created before the build, so that warnings written while the widgets are made are counted at
    // the end.
    GuiLogRecorder log;
    MadeWidgetsBench bench;
    const std::string gui =
        kMessagePopupXml + MadeWidgetsBench::PianoRoll("rows-count='16' min-midi-note='60'") +
        "<freevelocityroll title='lane' x='0' y='0' w='320' h='60' free-piano-roll='roll'>"
        "<multiple_params title='IsRunning' param='Running'/><multiple_params title='TrackLength' param='Length'/>"
        "</freevelocityroll>"
        "<freevelocityroll title='alone' x='0' y='0' w='320' h='60'>"
        "<multiple_params title='IsRunning' param='Running'/><multiple_params title='TrackLength' param='Length'/>"
        "</freevelocityroll>"
        "<freepianoroll-rangedisplay title='range' x='0' y='0' w='320' h='10' free-piano-roll='roll'/>" +
        bench.Envelope("regen-drawing_multisegment", "basic") +
        bench.Envelope("regen-drawing_loopablemultisegment", "loopable") +
        "<modulation_drag_dest title='dest' x='0' y='0' w='20' h='20' source-editor-name='E' dest-index='1'/>"
        "<smartfilledbankimage title='tiles' x='0' y='0' w='200' h='100' item-h='40'/>"
        "<smartfilledbanklist title='names' x='0' y='0' w='200' h='100' item-h='20'/>"
        "<softvumeter title='soft' x='0' y='0' w='10' h='100' param='Level'/>"
        "<imagevumeter title='image' x='0' y='0' w='10' h='100' param='Level'/>"
        "<double_fader title='fader' x='0' y='0' w='20' h='100' param='T0' style='kVerticalBar'>"
        "<multiple_params param='T1'/></double_fader>";
    ASSERT_TRUE(bench.Build(gui)) << bench.Error();

    using Check = std::function<bool(juce::Component&)>;
    // The argument is a typed null pointer that is never read; it only carries the class to test
    // for. For "roll" decltype(typed) is a pointer to FreePianoRoll<1024>, and the returned check
    // tries a dynamic_cast to it. The two envelopes differ in their template argument, so a mix-up
    // between them fails as well.
    const auto is = [](auto* typed) {
        return Check([](juce::Component& c) { return dynamic_cast<decltype(typed)>(&c) != nullptr; });
    };
    const std::vector<std::pair<std::string, Check>> made{
        {"roll", is(static_cast<OJ::FreePianoRoll<1024>*>(nullptr))},
        {"lane", is(static_cast<OJ::FreeVelocityRoll<1024>*>(nullptr))},
        {"range", is(static_cast<OJ::FreePianoRollRangeDisplay<1024>*>(nullptr))},
        {"basic", is(static_cast<OJ::MsegRegenDrawingFeature<OJ::BasicMultiPointEnvelopEditor>*>(nullptr))},
        {"loopable", is(static_cast<OJ::MsegRegenDrawingFeature<OJ::LoopableMultipointEnvelopEditor>*>(nullptr))},
        {"dest", is(static_cast<OJ::ModulationDragDestComponent*>(nullptr))},
        {"tiles", is(static_cast<OJ::SmartFilledBankImage*>(nullptr))},
        {"names", is(static_cast<OJ::SmartFilledBankList*>(nullptr))},
        {"soft", is(static_cast<OJ::SoftVuMeter*>(nullptr))},
        {"image", is(static_cast<OJ::ImageVuMeter*>(nullptr))},
        {"fader", is(static_cast<OJ::DoubleSlider*>(nullptr))},
    };
    for (const auto& [name, check] : made)
        EXPECT_TRUE(check(bench.Get<juce::Component>(name))) << name;
    // The class checks cover the named widgets; this one also catches a placeholder made for a tag
    // anywhere else in the GUI, such as in the popup's XML.
    EXPECT_EQ(log.CountGui("warning", "is not built yet"), 0u);

    auto& roll = bench.Get<OJ::FreePianoRoll<1024>>("roll");
    EXPECT_EQ(roll.GetRows(), 16);
    EXPECT_TRUE(roll.getWantsKeyboardFocus());
    // The lane's XML gives a size, the linked roll and two bindings, so apart from pianoRollName
    // the values checked here are the creator's defaults: circles on, pretty alpha off with an
    // amount of 0.1, notes 20 high.
    const auto& lane = bench.Get<OJ::FreeVelocityRoll<1024>>("lane").GetSettings();
    EXPECT_EQ(lane.pianoRollName, "roll");
    EXPECT_TRUE(lane.drawCircles);
    EXPECT_FALSE(lane.prettyAlpha);
    EXPECT_EQ(lane.prettyAlphaAmount, 0.1f);
    EXPECT_EQ(lane.notesHeight, 20.0f);
    EXPECT_EQ(bench.Get<OJ::FreeVelocityRoll<1024>>("alone").GetSettings().pianoRollName, "")
        << "without free-piano-roll the linked name is empty";

    // A meter without its optional attributes keeps the starting state and builds no children.
    auto& soft = bench.Get<OJ::SoftVuMeter>("soft");
    EXPECT_EQ(soft.GetBacklight(), 0.0f);
    EXPECT_EQ(soft.GetGlow(), 0.0f);
    EXPECT_EQ(soft.GetGlowAlpha(), 0.2f);
    EXPECT_EQ(soft.GetSeparationThickness(), 1.0f);
    EXPECT_EQ(soft.getNumChildComponents(), 0);
    auto& image = bench.Get<OJ::ImageVuMeter>("image");
    EXPECT_EQ(image.GetFrameCount(), 0);
    // The level frame is 1 even though the frame count is 0, so it can't be used as an index
    // without checking the count. A peak frame of -1 lies outside any range of frames.
    EXPECT_EQ(image.GetLevelFrame(), 1);
    EXPECT_EQ(image.GetPeakFrame(), -1);
}

// The constants node has to stand beside the components node, so this test writes a whole GUI file
// and calls BuildUI, where the other tests pass widget markup to Build. '${ONE}' refers to a
// numeric constant with the value 1, and the boolean attribute reads it as true.
TEST(BuilderMadeWidgets, ABooleanMayNameANumericConstant)
{
    MadeWidgetsBench bench;
    const std::string path = bench.Resources().Write(
        "gui.xml", GuiFile("<constants><double name='ONE' value='1'/></constants><components x='0' y='0'>" +
                           kMessagePopupXml +
                           "<freevelocityroll title='lane' x='0' y='0' w='10' h='10' pretty-alpha='${ONE}'>"
                           "<multiple_params title='IsRunning' param='Running'/>"
                           "<multiple_params title='TrackLength' param='Length'/></freevelocityroll></components>"));
    ASSERT_TRUE(bench.BuildUI(path, "", "", false, nullptr)) << bench.Error();
    EXPECT_TRUE(bench.Get<OJ::FreeVelocityRoll<1024>>("lane").GetSettings().prettyAlpha);
}

TEST(BuilderMadeWidgets, ACreatorsRefusalEndsTheBuildWithItsMessage)
{
    struct Case {
        std::string xml;
        std::string error;
    };
    // The roll's limits depend on each other: 0 rows is below the range of 1 to 128, and with 100
    // rows the limit for the lowest note is 128 - 100 = 28, which 29 exceeds. The lane fails on
    // 'yes', which is not accepted as a boolean, and there the test asks for the attribute's name
    // alone.
    const std::vector<Case> cases{
        {MadeWidgetsBench::PianoRoll("rows-count='0'"),
         "Number of rows should be between 1 and 128 to be a valid piano roll"},
        {MadeWidgetsBench::PianoRoll("rows-count='100' min-midi-note='29'"),
         "Minimum midi note should be smaller than 128 - 100"},
        {"<freevelocityroll title='lane' x='0' y='0' w='10' h='10' pretty-alpha='yes'>"
         "<multiple_params title='IsRunning' param='Running'/><multiple_params title='TrackLength' param='Length'/>"
         "</freevelocityroll>",
         "pretty-alpha"},
    };
    for (const Case& c : cases) {
        // A new bench for each case, so that neither widgets nor an error text from a refused
        // build can reach the next one.
        MadeWidgetsBench bench;
        EXPECT_FALSE(bench.Build(kMessagePopupXml + c.xml)) << c.xml;
        // Searches for the text instead of comparing the whole error, so the builder may put its
        // own words around the creator's message.
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
}

} // namespace
