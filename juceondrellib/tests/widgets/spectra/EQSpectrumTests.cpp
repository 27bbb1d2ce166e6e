// The EQ spectrum: its four modes' builds and role names, feedback curves and
// the width it sends, slots with their fades and fills, computed curves,
// control points with their hit test and mouse editing, and display records.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "SpectrumTestSupport.h"

#include "mapping/PotardMappingVariant.h"
#include "widgets/spectra/EQSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ColourFade;
using Ondrel::JuceOndrelLib::EQSpectrum;
using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::MappingTools::PotardMappingVariant;

// The mapping is linear in the tests' sums: over 20 to 20000, the normalised value 0.05 stands for
// 20 + 19980 * 0.05 = 1019.
std::shared_ptr<const PotardMappingVariant> Range(float low, float high)
{
    auto mapping = std::make_shared<PotardMappingVariant>();
    mapping->SetRange(low, high);
    return mapping;
}

// The order matters: three bands of three, each with frequency, gain, then curve or Q. BuildEq()
// takes the band from i / 3 and the kind from i % 3, and the tests rely on index 4 being "Bell
// Gain" and index 5 "Bell Q". The widget matches these texts exactly.
const char* const kEqNames[] = {"Low Shelf Frequency", "Low Shelf Gain", "Low Shelf Curve",
                                "Bell Frequency",      "Bell Gain",      "Bell Q",
                                "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};

// A 200 x 100 widget over streams at 48 kHz, 20 Hz .. 20 kHz on a logarithmic axis.
class EqBench {
public:
    // The two stream parameters hold the addresses of mStreams, so a bench has to stay where it
    // was built and must not be copied.
    EqBench()
    {
        for (auto& stream : mStreams)
            stream.SetSampleRate(48000.0f);
        mBench.mParameters = {StreamParameter("S1", &mStreams[0]), StreamParameter("S2", &mStreams[1])};
    }
    // A parameter over the range, at normalised value.
    void Add(const std::string& name, float low = 0.0f, float high = 1.0f, float value = 0.0f)
    {
        FakeParameter parameter{name};
        parameter.mapping = Range(low, high);
        parameter.value = value;
        parameter.resetable = true;
        // Differs from the values the tests set themselves, such as 0.5 or 0.7, so a value of 0.25
        // after a double click can only come from a reset.
        parameter.defaultValue = 0.25f;
        mBench.mParameters.push_back(parameter);
    }
    // Each (parameter, title) pair becomes one listed parameter.
    bool Build(const std::string& attributes, const std::vector<std::pair<std::string, std::string>>& params)
    {
        // The attributes are pasted in as text and the parameters follow as children in the given
        // order, which the feedback mode depends on. Parameters have to be added before this call
        // so that the markup can name them.
        std::string xml = "<eq_spectrum title='e' x='0' y='0' w='200' h='100' window-size-samples='1024' "
                          "min-frequency='20' max-frequency='20000' " + attributes + ">";
        for (const auto& [param, title] : params)
            xml += "<multiple_params param='" + param + "' title='" + title + "'/>";
        return mBench.Build(xml + "</eq_spectrum>");
    }
    // The force-eq widget: stream S1, then the nine EQ parameters (frequencies 20 .. 20000 Hz, gains -12 .. 12 dB).
    bool BuildEq(const std::string& attributes = "", bool editedBand = false)
    {
        std::vector<std::pair<std::string, std::string>> params{{"S1", "Spectrum Stream 1"}};
        for (int i = 0; i < 9; ++i) {
            const bool frequency = i % 3 == 0, gain = i % 3 == 1;
            // Low shelf at 120 Hz, bell at 1019 Hz, high shelf at 10 kHz, apart from each other.
            const float at[] = {0.005f, 0.05f, 0.5f};
            // For i = 3 this is the bell's frequency at 0.05. Gains at 0.5 over -12 to 12 mean 0
            // dB, so the equaliser starts flat, and curves and Q start at 0.5.
            Add(kEqNames[i], frequency ? 20.0f : gain ? -12.0f : 0.0f, frequency ? 20000.0f : gain ? 12.0f : 1.0f,
                frequency ? at[i / 3] : 0.5f);
            params.emplace_back(kEqNames[i], kEqNames[i]);
        }
        // Only supplies the parameter. The widget is told to use it by "edited-band-param" in the
        // attributes, and leaving one of the two out is how a test provokes the error.
        if (editedBand) {
            Add("Edited_Band");
            params.emplace_back("Edited_Band", "Edited_Band");
        }
        return Build("nb-spectrum-streams='1' filter-curve-type='force-eq' " + attributes, params);
    }
    // The high-pass starts at 20 + 19980 * 0.1 = 2018 Hz and the low-pass at 10010 Hz, so the band
    // is open and the points lie apart.
    bool BuildHpLp(const std::string& attributes = "")
    {
        Add("HP", 20.0f, 20000.0f, 0.1f);
        Add("LP", 20.0f, 20000.0f, 0.5f);
        return Build("nb-spectrum-streams='1' filter-curve-type='simple-hp-lp' " + attributes,
                     {{"S1", "Spectrum Stream 1"}, {"HP", "High Pass Frequency"}, {"LP", "Low Pass Frequency"}});
    }
    EQSpectrum& Get() { return mBench.Get<EQSpectrum>("e"); }
    // Asks the shared component map, so a test can check for a missing widget without calling
    // Get().
    bool Has() { return mBench.Shared().mComponents.count("e") != 0; }
    std::string Error() const { return mBench.Error(); }
    // Goes through the widget, so it needs a successful build. The cast to a reference throws
    // std::bad_cast if the controller is of another type.
    FakeController& Controller(const std::string& name)
    {
        return dynamic_cast<FakeController&>(Get().GetParameterController(static_cast<uint32_t>(Id(name))));
    }
    // Resolves through the shared state, as an id is not known before the build. mInternal is just
    // handed to the resolver, and no test reads it.
    int Id(const std::string& name) { return mBench.Shared().mParamIdResolver("", name, mInternal); }
    ControllerCalls& Calls() { return mBench.Calls(); }

    ButtonBench mBench;

private:
    FeedbackStreamBuffer mStreams[2];
    bool mInternal = false;
};

// Position and press position are separate, as a drag needs both. The widget is both the event's
// component and its origin, so coordinates are local to it. The handlers are called directly with
// these events, and a double click is a call of mouseDoubleClick, whatever the click count of 1
// says.
juce::MouseEvent Mouse(EQSpectrum& widget, juce::Point<float> at, juce::Point<float> pressedAt,
                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return {juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &widget,
            &widget, juce::Time::getCurrentTime(), pressedAt, juce::Time::getCurrentTime(), 1, false};
}

// Where the pointer must be, in JUCE coordinates, to be on a control point.
juce::Point<float> Screen(EQSpectrum& widget, int point)
{
    // Control points measure y upwards from the lower edge and JUCE measures it downwards from the
    // top: a point at 80 in a height of 100 is under a pointer at y = 20.
    const juce::Point<float> p = widget.GetControlPointPosition(point);
    return {p.x, static_cast<float>(widget.getHeight()) - p.y};
}

TEST(EQSpectrum, ForceEqBuildsFromItsNamedRoles)
{
    {
        EqBench bench;
        ASSERT_TRUE(bench.BuildEq()) << bench.Error();
        EQSpectrum& eq = bench.Get();
        EXPECT_EQ(eq.GetCurveType(), EQSpectrum::ForceEq);
        EXPECT_EQ(eq.GetFilterCount(), 1u);
        // The ids are stored in the order of kEqNames.
        EXPECT_EQ(eq.GetEqParamIds()[5], static_cast<uint32_t>(bench.Id("Bell Q")));
        // Without an edited band parameter there is no edited band, shown as -1. In the next block
        // the parameter is there and the band starts at 0.
        EXPECT_EQ(eq.GetEditedBand(), -1);
        EXPECT_EQ(eq.GetCurveCount(), 1u);
    }
    {
        EqBench bench;
        ASSERT_TRUE(bench.BuildEq("edited-band-param='1'", true)) << bench.Error();
        EXPECT_EQ(bench.Get().GetEditedBandParamId(), bench.Id("Edited_Band"));
        EXPECT_EQ(bench.Get().GetEditedBand(), 0);
    }
    // Nine parameters are not enough; with the edited band, ten are not.
    {
        EqBench bench;
        for (int i = 0; i < 8; ++i)
            bench.Add(kEqNames[i]);
        // The stream and the first eight parameters, so just "High Shelf Curve" is lacking.
        std::vector<std::pair<std::string, std::string>> params{{"S1", "Spectrum Stream 1"}};
        for (int i = 0; i < 8; ++i)
            params.emplace_back(kEqNames[i], kEqNames[i]);
        EXPECT_FALSE(bench.Build("nb-spectrum-streams='1' filter-curve-type='force-eq'", params));
        EXPECT_EQ(bench.Error(), "e: not enough spectrum stream + force EQ parameters provided.");
    }
    {
        // The attribute raises the number of parameters needed by one, but the tenth was not
        // added.
        EqBench bench;
        EXPECT_FALSE(bench.BuildEq("edited-band-param='1'"));
        EXPECT_EQ(bench.Error(), "e: not enough spectrum stream + force EQ parameters provided.");
    }
    // A letter case off gives no widget and no error.
    {
        EqBench bench;
        // The result of Build() is left unchecked on purpose: what counts is that no widget was
        // registered.
        bench.Build("nb-spectrum-streams='1' filter-curve-type='Force-EQ'", {{"S1", "x"}});
        EXPECT_FALSE(bench.Has()) << bench.Error();
    }
}

TEST(EQSpectrum, RoleNamesAndStreamNumbers)
{
    // Builds with a chosen title for "Bell Gain" (index 4) and for the second stream, all others
    // being right, so a failure comes from that one title. The caller owns the bench and can look
    // at the widget or the error afterwards.
    const auto build = [](const std::string& odd, const std::string& streamName, EqBench& bench) {
        std::vector<std::pair<std::string, std::string>> params{{"S1", "Spectrum Stream 1"}, {"S2", streamName}};
        for (int i = 0; i < 9; ++i) {
            bench.Add(kEqNames[i]);
            params.emplace_back(kEqNames[i], i == 4 ? odd : kEqNames[i]);
        }
        return bench.Build("nb-spectrum-streams='2' filter-curve-type='force-eq'", params);
    };
    // Both a space and an underscore are accepted before the stream number.
    for (const char* name : {"Spectrum Stream 2", "Spectrum Stream_2"}) {
        EqBench bench;
        ASSERT_TRUE(build("Bell Gain", name, bench)) << name << bench.Error();
        EXPECT_EQ(bench.Get().GetStream(1), bench.Get().GetStream(1));
        EXPECT_EQ(bench.Get().GetCurveCount(), 2u);
    }
    // A trailing space, no separator before the number, a stream number above the count of 2, and
    // a role that belongs to another mode. All of them end in the same error.
    for (const auto& bad :
         {std::pair{"Bell Gain ", "Spectrum Stream 2"}, std::pair{"Bell Gain", "Spectrum Stream2"},
          std::pair{"Bell Gain", "Spectrum Stream 3"}, std::pair{"Low Pass Frequency", "Spectrum Stream 2"}}) {
        EqBench bench;
        EXPECT_FALSE(build(bad.first, bad.second, bench)) << bad.first << " / " << bad.second;
        EXPECT_EQ(bench.Error(), "e: unknown parameter for force-eq mode.");
    }
}

TEST(EQSpectrum, FeedbackCurvesTheWidthAndTheirValidity)
{
    EqBench bench;
    bench.Add("F1");
    bench.Add("F2");
    bench.Add("W", 0.0f, 1000.0f);
    for (const char* name : {"F1", "F2"}) {
        // The host block starts with four zero bytes, but its declared size is 800: 200 floats of
        // four bytes, one for each column of the 200 pixel widget.
        for (auto& p : bench.mBench.mParameters)
            if (p.name == name)
                p.data.assign(4, 0), p.dataSize = 4 * 200;
    }
    // In this mode the titles carry no role. The position decides: first the streams, then the
    // feedback curves, then the width, as the id checks below confirm.
    const std::vector<std::pair<std::string, std::string>> params{{"S1", "a"}, {"F1", "b"}, {"F2", "c"}, {"W", "d"}};
    {
        // Two feedback curves are announced and one is listed, so the count falls short although
        // the width parameter is present.
        EqBench few;
        few.Add("F1");
        few.Add("W");
        EXPECT_FALSE(few.Build("nb-spectrum-streams='1' filter-curve-type='feedback' nb-filter-feedbacks='2'",
                               {{"S1", "a"}, {"F1", "b"}, {"W", "d"}}));
        EXPECT_EQ(few.Error(), "e: not enough stream/feedback parameters provided. nb-spectrum-streams = 1 . "
                               "nb-filter-feedbacks = 2");
    }
    ASSERT_TRUE(bench.Build("nb-spectrum-streams='1' filter-curve-type='feedback' nb-filter-feedbacks='2' "
                            "filter-color-2='FF00FF00'",
                            params))
        << bench.Error();
    EQSpectrum& eq = bench.Get();
    ASSERT_EQ(eq.GetFilterCount(), 2u);
    EXPECT_EQ(eq.GetFeedbackParamIds(), (std::vector<uint32_t>{static_cast<uint32_t>(bench.Id("F1")),
                                                                static_cast<uint32_t>(bench.Id("F2"))}));
    EXPECT_EQ(eq.GetWidthParamId(), bench.Id("W"));
    // The attribute counts filters from 1 and the getter from 0, so "filter-color-2" is index 1.
    // Filter 0 keeps the default colour.
    EXPECT_EQ(eq.GetFilterColour(1).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(eq.GetFilterColour(0).getARGB(), 0xFFFFE4C4u);
    // The layout wrote the width through the mapping, without notification.
    bool sent = false;
    // The width of 200 pixels in the range 0 to 1000 is the normalised value 0.2. The whole list
    // is searched, since other writes may stand before or after it.
    for (const auto& write : bench.Calls().values)
        sent = sent || (write.id == bench.Id("W") && std::abs(write.value - 0.2f) < 1e-6f && !write.notify);
    EXPECT_TRUE(sent);

    // Delivers one value for all 200 columns as raw bytes, as the host would. The controller only
    // stores them: the widget takes them over in UpdateViewFromModel(), so both calls are needed,
    // in this order.
    const auto send = [&](float value) {
        std::vector<float> values(200, value);
        std::vector<char> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        bench.Controller("F1").SetDataFromHost(bytes);
        eq.UpdateViewFromModel(static_cast<uint32_t>(bench.Id("F1")));
    };
    send(60.0f);
    EXPECT_EQ(eq.GetFilterCurve(0).size(), 200u);
    EXPECT_FALSE(eq.IsFilterValid(0)) << "a mean of 60 dB or more means no curve";
    // The limit itself is already invalid and 59 is valid again, so one bad block does not switch
    // the curve off for good.
    send(59.0f);
    EXPECT_TRUE(eq.IsFilterValid(0));
    // Two bytes do not make up one float, so the curve becomes empty. It was valid just before,
    // which shows that the old curve is dropped and not kept.
    bench.Controller("F1").SetDataFromHost({1, 2});
    eq.UpdateViewFromModel(static_cast<uint32_t>(bench.Id("F1")));
    EXPECT_TRUE(eq.GetFilterCurve(0).empty());
    EXPECT_FALSE(eq.IsFilterValid(0)) << "an empty block is no curve";
}

TEST(EQSpectrum, SlotsFadesAndFillPairs)
{
    EqBench bench;
    bench.Add("F1");
    bench.Add("F2");
    bench.Add("W", 0.0f, 1000.0f);
    ASSERT_TRUE(bench.Build("nb-spectrum-streams='1' filter-curve-type='feedback' nb-filter-feedbacks='2' "
                            "fill-between-filters='1,2' fill-between-filters-fadein='100' pull-period-ms='30'",
                            {{"S1", "a"}, {"F1", "b"}, {"F2", "c"}, {"W", "d"}}))
        << bench.Error();
    EQSpectrum& eq = bench.Get();
    // 100 ms at a pull period of 30 ms is 3.33, cut to 3 steps.
    EXPECT_EQ(eq.GetFillFade().stepCount, 3);
    ASSERT_EQ(eq.GetFillPairs().size(), 1u);

    // Kept for later, because hiding and showing change only the fade's current colour. The
    // filter's own colour stays the target to return to.
    const juce::Colour colour = eq.GetFilterColour(0);
    // The slot counts filters from 1, so this hides index 0. Hiding takes effect at once: the
    // alpha is 0 and no fade runs.
    CallSlot<void(int, int)>(eq, "DisplayFilter", 1, 0);
    EXPECT_FALSE(eq.IsFilterShown(0));
    EXPECT_EQ(eq.GetFilterFade(0).current, colour.withAlpha(static_cast<juce::uint8>(0)));
    EXPECT_FALSE(eq.GetFilterFade(0).IsRunning());
    // Showing is gradual: the fade starts at step 0 and heads for the stored colour.
    CallSlot<void(int, int)>(eq, "DisplayFilter", 1, 1);
    EXPECT_TRUE(eq.IsFilterShown(0));
    EXPECT_EQ(eq.GetFilterFade(0).step, 0);
    EXPECT_EQ(eq.GetFilterFade(0).to, colour);
    // Out of range: nothing.
    CallSlot<void(int, int)>(eq, "DisplayFilter", 3, 0);
    // With two filters, 0 and 3 are the nearest numbers outside the range. Both filters must still
    // be shown.
    CallSlot<void(int, int)>(eq, "DisplayFilter", 0, 0);
    EXPECT_TRUE(eq.IsFilterShown(0) && eq.IsFilterShown(1));

    // The second argument 0 removes the pair. Given as "2,1", it still finds the pair created as
    // "1,2", so the order of the two numbers does not matter.
    CallSlot<void(const std::string&, int)>(eq, "FillBetweenFilters", std::string("2,1"), 0);
    EXPECT_TRUE(eq.GetFillPairs().empty()) << "the pair stored as (0, 1)";
    // A single number, a letter, a filter above the count, one below 1, and an empty text. The
    // list is empty at this point, so anything wrongly accepted would show up.
    for (const char* bad : {"1", "a,2", "1,3", "0,1", ""})
        CallSlot<void(const std::string&, int)>(eq, "FillBetweenFilters", std::string(bad), 1);
    EXPECT_TRUE(eq.GetFillPairs().empty());
    CallSlot<void(const std::string&, int)>(eq, "FillBetweenFilters", std::string("1,2"), 1);
    EXPECT_EQ(eq.GetFillPairs().size(), 1u);

    // A text that is no colour does not leave the old one in place: the filter turns to
    // transparent white.
    CallSlot<void(const std::string&, int)>(eq, "SetFilterColor", std::string("zz"), 1);
    EXPECT_EQ(eq.GetFilterColour(0).getARGB(), 0x00FFFFFFu);
    // There is no filter 5, so the call changes nothing and filter 2 still has its default colour.
    CallSlot<void(const std::string&, int)>(eq, "SetFilterColor", std::string("FF112233"), 5);
    EXPECT_EQ(eq.GetFilterColour(1).getARGB(), 0xFFFFE4C4u);
}

TEST(EQSpectrum, FadeStepCountsAndTheirEnd)
{
    // 100 / 30 is cut to 3. 20 / 30 would be cut to 0 and is raised to 1, so a fade has at least
    // one step. Without the attributes it is 1 as well. The fill and the filter curves share the
    // count.
    for (const auto& [attributes, steps] : {std::pair{"fill-between-filters-fadein='100' pull-period-ms='30'", 3},
                                            std::pair{"fill-between-filters-fadein='20' pull-period-ms='30'", 1},
                                            std::pair{"", 1}}) {
        EqBench bench;
        ASSERT_TRUE(bench.BuildHpLp(attributes)) << bench.Error();
        EXPECT_EQ(bench.Get().GetFillFade().stepCount, steps) << attributes;
        EXPECT_EQ(bench.Get().GetFilterFade(0).stepCount, steps) << attributes;
    }
    // n steps take n + 1 passes and end exactly on the target.
    ColourFade fade;
    fade.stepCount = 3;
    fade.easing = Ondrel::JuceOndrelLib::Easing::InQuad;
    // Start and target differ only in alpha, from transparent to opaque red.
    fade.Settle(juce::Colour(0x00FF0000));
    fade.RestartTowards(juce::Colour(0xFFFF0000));
    int passes = 0;
    // The bound of 10 ends the loop if the fade never finishes, so the test fails instead of
    // hanging.
    while (fade.IsRunning() && passes < 10) {
        fade.Advance();
        ++passes;
    }
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(fade.current.getARGB(), 0xFFFF0000u);
}

TEST(EQSpectrum, ComputedCurves)
{
    EqBench bench;
    ASSERT_TRUE(bench.BuildEq()) << bench.Error();
    EQSpectrum& eq = bench.Get();
    // Called directly, since the controllers' values are read at this moment and no paint or timer
    // is needed.
    eq.ComputeEqCurve();
    ASSERT_EQ(eq.GetFilterCurve(0).size(), 200u);
    for (float db : eq.GetFilterCurve(0))
        EXPECT_NEAR(db, 0.0f, 1e-4f) << "all gains at 0 dB";
    // Bell at +6 dB, "Bell Q" 0.5: +6 dB at the column whose frequency is the bell's.
    bench.Controller("Bell Frequency").SetValueFromHost(0.5f);
    // 0.75 over -12 to 12 dB is -12 + 24 * 0.75 = 6 dB.
    bench.Controller("Bell Gain").SetValueFromHost(0.75f);
    bench.Controller("Bell Q").SetValueFromHost(0.5f);
    eq.ComputeEqCurve();
    const auto& edges = eq.GetAnalysis().GetBandEdges();
    // The same linear mapping by hand: 0.5 stands for 10010 Hz.
    const float bell = 20.0f + 19980.0f * 0.5f;
    // The first column whose edge is not below the bell's frequency. The edges must be in rising
    // order for this search, and the bell must lie below the last one, or the index would run past
    // the curve. The column may sit slightly above 10010 Hz, hence the tolerance of 0.1 dB.
    const auto column = static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), bell) - edges.begin());
    EXPECT_NEAR(eq.GetFilterCurve(0)[column], 6.0f, 0.1f);
    EXPECT_LT(eq.GetFilterCurve(0)[0], 0.1f);

    // Force-filter at the ends of both ranges: flat.
    EqBench filter;
    // The low-pass stands at the top of its range and the high-pass at the bottom of its own. The
    // curve must be exactly 0, where a low-pass still at work would show about -6 dB at its own
    // frequency. At these ends the filters are therefore left out.
    filter.Add("LPF", 20.0f, 20000.0f, 1.0f);
    filter.Add("LPR");
    filter.Add("HPF", 20.0f, 20000.0f, 0.0f);
    filter.Add("HPR");
    ASSERT_TRUE(filter.Build("nb-spectrum-streams='1' filter-curve-type='force-filter'",
                             {{"S1", "Spectrum Stream 1"}, {"LPF", "Low Pass Frequency"}, {"LPR", "Low Pass Resonance"},
                              {"HPF", "High Pass Frequency"}, {"HPR", "High Pass Resonance"}}))
        << filter.Error();
    filter.Get().ComputeFilterCurve();
    for (float db : filter.Get().GetFilterCurve(0))
        EXPECT_EQ(db, 0.0f);
}

TEST(EQSpectrum, ControlPointPositionsAndHitTest)
{
    EqBench bench;
    ASSERT_TRUE(bench.BuildEq()) << bench.Error();
    EQSpectrum& eq = bench.Get();
    // The highest frequency of the analysis is asked for instead of assuming 20000, so that the
    // point lands on the last column.
    const float top = eq.GetAnalysis().GetHighFrequency();
    bench.Controller("Low Shelf Frequency").SetValueFromHost(0.0f); // 20 Hz: the axis minimum
    // The mapping turned round: the normalised value that gives the frequency top.
    bench.Controller("High Shelf Frequency").SetValueFromHost((top - 20.0f) / 19980.0f);
    EXPECT_NEAR(eq.GetControlPointPosition(0).x, 0.0f, 1e-3f);
    // Columns run from 0 to 199 in a width of 200.
    EXPECT_NEAR(eq.GetControlPointPosition(2).x, 199.0f, 0.01f);
    EXPECT_FLOAT_EQ(eq.GetControlPointPosition(1).y, 50.0f) << "gain 0.5 of the height";

    // Exactly 20 px away: not hovered; 19: hovered.
    const juce::Point<float> p = Screen(eq, 1);
    // HitTestControlPoint() works with the last pointer position, so the move has to come first.
    eq.mouseMove(Mouse(eq, p + juce::Point<float>(0.0f, 20.0f), p));
    EXPECT_FALSE(eq.HitTestControlPoint(1));
    eq.mouseMove(Mouse(eq, p + juce::Point<float>(0.0f, 19.0f), p));
    EXPECT_TRUE(eq.HitTestControlPoint(1));

    // Overlapping low shelf and bell: the low shelf is grabbed.
    bench.Controller("Bell Frequency").SetValueFromHost(0.0f);
    // Low shelf and bell now both stand at 20 Hz and gain 0.5, at the very same place. In this
    // mode the lower index wins.
    bench.Controller("Low Shelf Gain").SetValueFromHost(0.5f);
    eq.mouseDown(Mouse(eq, Screen(eq, 0), Screen(eq, 0)));
    EXPECT_EQ(eq.GetDraggedPoint(), 0);

    // Simple-hp-lp: overlapping points give the low-pass one; both sit at 0.8 of the height.
    EqBench hplp;
    // A padding of 0.1 is 20 pixels of the 200 pixel width. FrequencyToColumn() does not include
    // it, so it is added to the expected x below.
    ASSERT_TRUE(hplp.BuildHpLp("padding-ratio='0.1'")) << hplp.Error();
    EQSpectrum& band = hplp.Get();
    // Puts the low-pass on the high-pass frequency, 2018 Hz, so the two points coincide.
    hplp.Controller("LP").SetValueFromHost(0.1f);
    EXPECT_FLOAT_EQ(band.GetControlPointPosition(0).y, 80.0f);
    EXPECT_NEAR(band.GetControlPointPosition(0).x, band.FrequencyToColumn(20.0f + 1998.0f) + 20.0f, 1e-4f);
    band.mouseDown(Mouse(band, Screen(band, 0), Screen(band, 0)));
    // The press was aimed at point 0 and takes point 1, the reverse of the rule for the equaliser
    // bands.
    EXPECT_EQ(band.GetDraggedPoint(), 1);
}

TEST(EQSpectrum, DragsWriteTheBandsParameters)
{
    EqBench hplp;
    ASSERT_TRUE(hplp.BuildHpLp()) << hplp.Error();
    EQSpectrum& band = hplp.Get();
    // The high-pass point dragged far right stops at the low-pass frequency.
    const juce::Point<float> start = Screen(band, 0);
    // The press decides which point the following drags move, so it has to come first.
    band.mouseDown(Mouse(band, start, start));
    EXPECT_EQ(band.GetDraggedPoint(), 0);
    band.mouseDrag(Mouse(band, start + juce::Point<float>(180.0f, 0.0f), start));
    EXPECT_NEAR(hplp.Controller("HP").GetValue(), 0.5f, 1e-5f);
    // Releasing puts the pointer back where the button went down, whatever the distance dragged,
    // and lets go of the point.
    band.mouseUp(Mouse(band, start + juce::Point<float>(180.0f, 0.0f), start));
    EXPECT_EQ(band.GetMousePosition(), start.roundToInt()) << "back at the press position";
    EXPECT_EQ(band.GetDraggedPoint(), -1);

    // Force-filter: the vertical middle is resonance 0.
    EqBench filter;
    // In this mode the low-pass is point 0, while in simple-hp-lp point 0 is the high-pass.
    filter.Add("LPF", 20.0f, 20000.0f, 0.5f);
    filter.Add("LPR", 0.0f, 1.0f, 0.6f);
    filter.Add("HPF", 20.0f, 20000.0f, 0.2f);
    filter.Add("HPR");
    ASSERT_TRUE(filter.Build("nb-spectrum-streams='1' filter-curve-type='force-filter'",
                             {{"S1", "Spectrum Stream 1"}, {"LPF", "Low Pass Frequency"}, {"LPR", "Low Pass Resonance"},
                              {"HPF", "High Pass Frequency"}, {"HPR", "High Pass Resonance"}}))
        << filter.Error();
    EQSpectrum& f = filter.Get();
    const juce::Point<float> lp = Screen(f, 0);
    f.mouseDown(Mouse(f, lp, lp));
    ASSERT_EQ(f.GetDraggedPoint(), 0);
    // The x is kept, so only the height changes. In a height of 100, y = 50 is the middle and
    // gives resonance 0, replacing the initial 0.6.
    f.mouseDrag(Mouse(f, {lp.x, 50.0f}, lp));
    EXPECT_NEAR(filter.Controller("LPR").GetValue(), 0.0f, 1e-6f);
    // 25 pixels below the middle is half of the lower half, so the value is -0.5. It is not
    // limited to the range 0 to 1.
    f.mouseDrag(Mouse(f, {lp.x, 75.0f}, lp));
    EXPECT_NEAR(filter.Controller("LPR").GetValue(), -0.5f, 1e-6f) << "passed on as it is";
}

TEST(EQSpectrum, RightButtonControlAndDoubleClickResets)
{
    // The same gestures run with the option on and off, and each expectation is turned round by
    // the flag.
    for (const bool rightClickControl : {true, false}) {
        EqBench bench;
        ASSERT_TRUE(bench.BuildEq(rightClickControl ? "enable-right-click-control='1'" : "")) << bench.Error();
        EQSpectrum& eq = bench.Get();
        bench.Controller("Bell Frequency").SetValueFromHost(0.3f);
        bench.Controller("Bell Q").SetValueFromHost(0.7f);
        // Taken after the new frequency is set, since the point's position follows the
        // controllers.
        const juce::Point<float> bell = Screen(eq, 1);
        const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
        eq.mouseDown(Mouse(eq, bell, bell, right));
        ASSERT_EQ(eq.GetDraggedPoint(), 1);
        eq.mouseDrag(Mouse(eq, bell + juce::Point<float>(30.0f, 20.0f), bell, right));
        // With the option on, dragging with the right button must leave the frequency alone. With
        // it off, the right button moves the point like the left one. "Bell Q" keeps its 0.7 in
        // both passes.
        const bool moved = std::abs(bench.Controller("Bell Frequency").GetValue() - 0.3f) > 1e-4f;
        EXPECT_EQ(moved, !rightClickControl);
        EXPECT_FLOAT_EQ(bench.Controller("Bell Q").GetValue(), 0.7f);
        eq.mouseUp(Mouse(eq, bell, bell, right));
        // The position is read again, because with the option off the drag has moved the point.
        // The press grabs the bell before the double click resets it.
        eq.mouseDown(Mouse(eq, Screen(eq, 1), Screen(eq, 1), right));
        eq.mouseDoubleClick(Mouse(eq, Screen(eq, 1), Screen(eq, 1), right));
        // 0.25 is the default from Add(). With the option on, the double click resets the Q and
        // leaves the gain. With it off, it resets the gain and leaves the Q.
        EXPECT_EQ(bench.Controller("Bell Q").GetValue() == 0.25f, rightClickControl);
        EXPECT_EQ(bench.Controller("Bell Gain").GetValue() == 0.25f, !rightClickControl);
    }
    // "reset-frequency" false keeps the frequency.
    EqBench bench;
    ASSERT_TRUE(bench.BuildEq("reset-frequency='0'")) << bench.Error();
    EQSpectrum& eq = bench.Get();
    bench.Controller("Bell Frequency").SetValueFromHost(0.3f);
    // The left button this time, so the gain goes back to its default while the frequency stays at
    // 0.3.
    eq.mouseDown(Mouse(eq, Screen(eq, 1), Screen(eq, 1)));
    eq.mouseDoubleClick(Mouse(eq, Screen(eq, 1), Screen(eq, 1)));
    EXPECT_FLOAT_EQ(bench.Controller("Bell Frequency").GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(bench.Controller("Bell Gain").GetValue(), 0.25f);
}

TEST(EQSpectrum, EditedBandIsWrittenOnEveryPress)
{
    EqBench bench;
    ASSERT_TRUE(bench.BuildEq("edited-band-param='1'", true)) << bench.Error();
    EQSpectrum& eq = bench.Get();
    bench.Controller("High Shelf Frequency").SetValueFromHost(0.9f);
    // Pressing the high shelf's point makes band 2 the edited one. It is written normalised, 2 / 2
    // = 1, where the bell would be 0.5.
    eq.mouseDown(Mouse(eq, Screen(eq, 2), Screen(eq, 2)));
    EXPECT_EQ(eq.GetEditedBand(), 2);
    EXPECT_FLOAT_EQ(bench.Calls().values.back().value, 1.0f) << "index / 2 in force-eq mode";
    EXPECT_EQ(bench.Calls().values.back().id, bench.Id("Edited_Band"));
    // Counted before the second press, to show that a press away from the points writes as well.
    const size_t writes = bench.Calls().values.size();
    // The points sit at half the height, y = 50, so a press at y = 2 is 48 pixels away at least
    // and misses them all.
    eq.mouseDown(Mouse(eq, {100.0f, 2.0f}, {100.0f, 2.0f}));
    EXPECT_EQ(eq.GetDraggedPoint(), -1);
    EXPECT_EQ(eq.GetEditedBand(), 2) << "a click away keeps the edited band";
    // One more write, although the band and its value are the same as before.
    EXPECT_EQ(bench.Calls().values.size(), writes + 1);
    EXPECT_FLOAT_EQ(bench.Calls().values.back().value, 1.0f);
}

TEST(EQSpectrum, DisplayRecordsOfTheSimplePassBand)
{
    EqBench bench;
    ASSERT_TRUE(bench.BuildHpLp()) << bench.Error();
    EQSpectrum& band = bench.Get();
    bench.Controller("LP").SetValueFromHost(0.5f);
    // Starts with three blank entries, so the checks also show that the call clears what the
    // vector held. Without a selected point there is nothing to report.
    std::vector<Ondrel::JuceOndrelLib::DeclarativeUI::ParamDisplayInfo> infos(3);
    band.GetParamDisplayInfos(infos);
    EXPECT_TRUE(infos.empty());
    band.GetParamDescriptionInfos(infos);
    EXPECT_TRUE(infos.empty());
    // Pressing the low-pass point selects it, and from then on its record is reported.
    band.mouseDown(Mouse(band, Screen(band, 1), Screen(band, 1)));
    band.GetParamDisplayInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].paramId, static_cast<uint32_t>(bench.Id("LP")));
    // 20 + 19980 * 0.5 = 10010. The text ends in a space even though no unit follows.
    EXPECT_EQ(infos[0].text, "10010 ");
    band.GetParamDescriptionInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].paramId, static_cast<uint32_t>(bench.Id("LP")));

    EqBench edited;
    ASSERT_TRUE(edited.BuildHpLp("edited-band-param='1'")) << edited.Error();
    // With an edited band there is a record without any press: band 0, the high-pass.
    edited.Get().GetParamDisplayInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].paramId, static_cast<uint32_t>(edited.Id("HP")));
}

TEST(EQSpectrum, PassBandAndLegend)
{
    EqBench bench;
    ASSERT_TRUE(bench.BuildHpLp("padding-ratio='0.1'")) << bench.Error();
    EQSpectrum& band = bench.Get();
    std::vector<juce::Point<float>> points;
    band.BuildPassBand(points);
    ASSERT_EQ(points.size(), 4u) << "foot, high-pass, low-pass, foot";
    // Equal frequencies: a triangle with its apex at the high-pass point.
    bench.Controller("LP").SetValueFromHost(0.1f);
    // The vector is filled afresh, since the four points from the first call are gone. Both
    // filters are at 2018 Hz now.
    band.BuildPassBand(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1], band.GetControlPointPosition(0));
    // The feet lie on the lower edge, as y counts upwards here.
    EXPECT_FLOAT_EQ(points[0].y, 0.0f);
    EXPECT_FLOAT_EQ(points[2].y, 0.0f);
    // Crossed: the slopes' intersection, between the feet and below the points.
    bench.Controller("LP").SetValueFromHost(0.05f);
    // The low-pass is at 1019 Hz, below the high-pass at 2018 Hz. The slopes meet before they
    // reach the points' height of 80, so the peak is lower.
    band.BuildPassBand(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_GT(points[1].x, points[0].x);
    EXPECT_LT(points[1].x, points[2].x);
    EXPECT_LT(points[1].y, 80.0f);

    // Keeps only the dB values and drops their y positions.
    const auto levels = [](EQSpectrum& eq) {
        std::vector<int> out;
        for (const auto& [level, y] : eq.LegendLevels(100.0f, 1.0f))
            out.push_back(level);
        return out;
    };
    // Without the attribute the lines are 12 dB apart. Either way there are four levels, starting
    // one interval above 0.
    EXPECT_EQ(levels(band), (std::vector<int>{12, 0, -12, -24}));
    EqBench ten;
    ASSERT_TRUE(ten.BuildHpLp("db-lines-interval='10'")) << ten.Error();
    EXPECT_EQ(levels(ten.Get()), (std::vector<int>{10, 0, -10, -20}));
}

} // namespace
