// Slider compositions: how the composer chains the view and its mix-ins'
// hooks (test mix-ins with chosen answers), and the factory of slider nodes.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "GuiFixtures.h"
#include "MutableXml.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "widgets/sliders/features/FeatureSets.h"
#include "widgets/sliders/core/SliderComposer.h"
#include "widgets/sliders/core/Sliders.h"
#include "widgets/sliders/features/SliderFeatures.h"
#include "widgets/sliders/views/CurveSlopeSlider.h"
#include "widgets/sliders/views/ImageSlider.h"
#include "widgets/sliders/views/ImageTextSlider.h"
#include "widgets/sliders/views/SlidingKnob.h"
#include "widgets/sliders/views/SoftImageKnob.h"
#include "widgets/sliders/views/SoftKnob.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/TextSlider.h"

#include <type_traits>

#include <rapidxml/rapidxml.hpp>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::ParamDisplayInfo;

namespace {

// One journal shared by both hooks, so the order of calls across mix-ins can be compared, not just
// the calls of each.
std::vector<std::string> gCalls;

// A mix-in whose every hook journals its call and gives the answer the test chose.
template <char Name>
class Hook : public SliderFeature {
public:
    // The answers are static, so a test sets them through A or B without reaching into the
    // composed slider. Each letter instantiates its own class and so has its own set, which
    // outlives a test.
    static inline bool hit = true;
    static inline bool consume = false;
    static inline int redirect = -1;
    static inline float sensitivity = ISlider::kNoSensitivity;
    static inline ISlider::DragResult delta{ISlider::kNoDragValue, false};
    static inline Point popup = kNoPosition;
    // Puts back the neutral answers: the hit is accepted, no event is consumed or redirected, and
    // the sensitivity, delta and position are the values that mean no opinion. A test then changes
    // just the answer it is about.
    static void Reset()
    {
        hit = true;
        consume = false;
        redirect = -1;
        sensitivity = ISlider::kNoSensitivity;
        delta = {ISlider::kNoDragValue, false};
        popup = kNoPosition;
    }

    // The comma operator journals first and then yields the chosen answer.
    bool HitTest(int, int) { return Log("hit"), hit; }
    void Paint(juce::Graphics&) { Log("paint"); }
    void OnParamChanged(int id) { Log("changed " + std::to_string(id)); }
    // Three characters of the six-decimal text are enough for the journal: 0.5 gives "0.500000",
    // kept as "0.5".
    void SetExternalValue(int, float value) { Log("external " + std::to_string(value).substr(0, 3)); }
    // Every hook adds an entry with the same id 7, so two hooks give the duplicate that the
    // tooltip test needs.
    void AddParamTooltipInfos(std::vector<ParamDisplayInfo>& infos)
    {
        Log("tooltip");
        ParamDisplayInfo info;
        info.paramId = 7;
        infos.push_back(info);
    }
    // The id is written whether or not the event is consumed, so a hook can redirect a drag and
    // still let later hooks see the event. The journal holds the raw number of the kind, 0 for a
    // press and 2 for a drag.
    bool InterceptMouseEvent(int kind, const juce::MouseEvent&, int* id)
    {
        Log("mouse " + std::to_string(kind));
        if (redirect >= 0)
            *id = redirect;
        return consume;
    }
    float GetDragSensitivity(const juce::MouseEvent&, int) { return Log("sensitivity"), sensitivity; }
    ISlider::DragResult ApplyDragDelta(int, float, float) { return Log("delta"), delta; }
    Point GetPopupPosition() const override { return popup; }
    // The entry name carries the letter, so a map shows which mix-ins contributed to it.
    static void AddAttributesToMap(AttributesMap& map) { map.DefConstant(std::string(1, Name) + "-entry", 1); }

private:
    static void Log(const std::string& what) { gCalls.push_back(std::string(1, Name) + "." + what); }
};
using A = Hook<'A'>;
using B = Hook<'B'>;

// The set is a template argument of the composer, and its kTypeName is what the slider reports as
// its type.
struct TestSet {
    static inline const std::string kTypeName{"testset"};
};
// A second set makes a different composed class even with the same view, which the attribute map
// test relies on.
struct OtherSet {
    static inline const std::string kTypeName{"otherset"};
};

// A view that refuses drags.
class StillView : public ISlider {
public:
    using ISlider::ISlider;
    // With this answer the composer does not pass mouse events to the hooks.
    bool CanDrag() const override { return false; }
};

class SliderComposition : public ::testing::Test {
protected:
    // The journal and the answers are static and would otherwise carry over from the test before.
    void SetUp() override
    {
        gCalls.clear();
        A::Reset();
        B::Reset();
    }
    // Builds the composed class directly, without the factory or any XML. Of the ids 0, 1 and 7,
    // the first is the main parameter, 1 serves as the redirect target and 7 is the id the hooks
    // put in their tooltips.
    template <class View = ISlider, class Set = TestSet, class... With>
    std::unique_ptr<SliderComposer<View, Set, With...>> Compose()
    {
        auto slider = std::make_unique<SliderComposer<View, Set, With...>>("c", ISliderAttribute(), &mTable,
                                                                          std::vector<ParamId>{0, 1, 7});
        slider->setBounds(0, 0, 40, 200);
        return slider;
    }
    juce::MouseEvent Event(ISlider& slider) { return TimedMouseAt(slider, {5.0f, 5.0f}); }

    // The sliders get the address of this table. As a fixture member it outlives those a test body
    // creates.
    SliderParamTable mTable;
};

TEST_F(SliderComposition, HitTestAsksEveryoneUnlessBypassed)
{
    auto slider = Compose<ISlider, TestSet, A, B>();
    // A refuses and B accepts: the answers are combined with a logical and, but a refusal does not
    // cut the round short, so B is still journalled.
    A::hit = false;
    EXPECT_FALSE(slider->hitTest(5, 5));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.hit", "B.hit"})); // all asked
    A::hit = true;
    EXPECT_TRUE(slider->hitTest(5, 5));
    gCalls.clear();
    B::hit = false;
    // B still refuses, yet the hit counts, and the empty journal shows the bypass comes before any
    // hook is asked.
    slider->mNoAlphaHitTest = true; // "alpha-hit-test" given as 0
    EXPECT_TRUE(slider->hitTest(5, 5));
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(SliderComposition, PaintUpdateAndExternalValueRunTheViewThenEveryHook)
{
    // WithNoFeature stands between the two hooks to show that a mix-in without behaviour neither
    // breaks the chain nor changes its order.
    auto slider = Compose<ISlider, TestSet, A, WithNoFeature, B>();
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    juce::Graphics g(image);
    slider->PaintContent(g);
    slider->UpdateViewFromModel(1); // not the main parameter: the hooks still hear it
    // Id 3 is not one of the slider's parameters. The hooks are told all the same, and the view
    // keeps the value, as the last expectation reads back.
    slider->SetExternalValue(3, 0.5f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.paint", "B.paint", "A.changed 1", "B.changed 1", "A.external 0.5",
                                                "B.external 0.5"}));
    EXPECT_FLOAT_EQ(slider->GetExternalValue(), 0.5f);
}

TEST_F(SliderComposition, FirstOpinionWinsForSensitivityAndDelta)
{
    auto slider = Compose<ISlider, TestSet, A, B>();
    const juce::MouseEvent e = Event(*slider);
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(e, 0), ISlider::kNoSensitivity); // the view's
    // A still gives the neutral answer, so the question moves on to B. The order is that of the
    // template arguments.
    B::sensitivity = 0.5f;
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(e, 0), 0.5f);
    // A negative number as large as the neutral one checks that the test is for the exact value,
    // not for its size. B still holds 0.5 and is no longer asked.
    A::sensitivity = -1000.0f; // only exactly 1000 passes the question on
    gCalls.clear();
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(e, 0), -1000.0f);
    EXPECT_EQ(gCalls, std::vector<std::string>{"A.sensitivity"});

    // No hook has an opinion, so the view's own rule applies: value plus delta, 0.25 + 0.5 = 0.75,
    // without a new anchor.
    const ISlider::DragResult plain = slider->ApplyDragDelta(0, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(plain.value, 0.75f);
    EXPECT_FALSE(plain.reanchor);
    // The result is taken as a whole: both the value and the wish to reanchor come from the hook
    // that answered.
    B::delta = {0.1f, true};
    const ISlider::DragResult fromB = slider->ApplyDragDelta(0, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(fromB.value, 0.1f);
    EXPECT_TRUE(fromB.reanchor);
    // A now answers before B is reached. The value alone decides whether a hook has an opinion; a
    // false reanchor does not pass the question on.
    A::delta = {0.9f, false};
    gCalls.clear();
    EXPECT_FLOAT_EQ(slider->ApplyDragDelta(0, 0.25f, 0.5f).value, 0.9f);
    EXPECT_EQ(gCalls, std::vector<std::string>{"A.delta"});
}

TEST_F(SliderComposition, MouseHooksStopAtTheFirstThatConsumes)
{
    auto slider = Compose<ISlider, TestSet, A, B>();
    ParamId id = 0;
    // The id is passed by reference along the chain and keeps A's change after the call, although
    // the event itself was not consumed.
    A::redirect = 1; // changes the id, then lets the event pass
    EXPECT_FALSE(slider->InterceptMouseEvent(ISlider::kPress, Event(*slider), id));
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.mouse 0", "B.mouse 0"}));
    gCalls.clear();
    // Consuming ends the chain, so B is missing from the journal and the caller learns from the
    // true result that the event is taken.
    A::consume = true;
    EXPECT_TRUE(slider->InterceptMouseEvent(ISlider::kDrag, Event(*slider), id));
    EXPECT_EQ(gCalls, std::vector<std::string>{"A.mouse 2"});

    // The hooks are the same as before and A would still consume, but a view that cannot be
    // dragged answers false without asking them.
    auto still = Compose<StillView, TestSet, A, B>();
    gCalls.clear();
    EXPECT_FALSE(still->InterceptMouseEvent(ISlider::kPress, Event(*still), id));
    EXPECT_TRUE(gCalls.empty());

    // Through the slider's own handling: the redirected parameter is the one dragged.
    A::consume = false;
    A::redirect = 1;
    // Only parameter 1 gets a starting value, so the result shows whose value the drag began from:
    // 50 pixels up add 0.2, giving 0.5 + 0.2 = 0.7.
    mTable.params[1].value = 0.5f;
    slider->mouseDown(TimedMouseAt(*slider, {5.0f, 100.0f}, {5.0f, 100.0f}));
    slider->mouseDrag(TimedMouseAt(*slider, {5.0f, 50.0f}, {5.0f, 100.0f}));
    EXPECT_NEAR(mTable.params[1].value, 0.7f, 1e-5);
    EXPECT_EQ(slider->GetCurrentParamId(), 1u);
}

TEST_F(SliderComposition, PopupPositionOfTheLastMixInWithOne)
{
    auto slider = Compose<ISlider, TestSet, A, B>();
    // The slider's own position is the fallback for as long as every hook answers kNoPosition.
    slider->mPopupPosition = {3, 4};
    EXPECT_EQ(slider->GetSliderPopupPosition(), (SliderFeature::Point{3, 4}));
    A::popup = {10, 20};
    EXPECT_EQ(slider->GetSliderPopupPosition(), (SliderFeature::Point{10, 20}));
    // A still has a position, but the later mix-in replaces it. This is the reverse of sensitivity
    // and delta, where the first answer wins, so reordering mix-ins affects the two rules in
    // opposite ways.
    B::popup = {30, 40};
    EXPECT_EQ(slider->GetSliderPopupPosition(), (SliderFeature::Point{30, 40}));
}

TEST_F(SliderComposition, TooltipsMarkTheCurrentParameterOnce)
{
    auto slider = Compose<ISlider, TestSet, A, B>();
    std::vector<ParamDisplayInfo> infos;
    slider->GetParamDisplayInfos(infos);
    ASSERT_EQ(infos.size(), 3u); // the view's, then one per hook
    for (const auto& info : infos)
        EXPECT_EQ(info.flag, 0); // no mouse event yet
    // Both hook entries carry id 7, at index 1 and 2; index 0 is the view's. The mark goes to
    // index 1 and the search ends there.
    slider->SetCurrentParamId(7);
    slider->GetParamDisplayInfos(infos);
    EXPECT_EQ(infos[1].flag, 1);
    EXPECT_EQ(infos[2].flag, 0); // only the first entry of that id
}

TEST_F(SliderComposition, AttributeMapsPerClassWithTheType)
{
    auto a = Compose<ISlider, TestSet, A, B>();
    auto b = Compose<ISlider, TestSet, A, B>();
    auto other = Compose<ISlider, OtherSet, A>();
    // Addresses are compared, not contents: objects of one composed class share a single map,
    // while another set or mix-in list has a map of its own.
    EXPECT_EQ(&a->GetAttributesMap(), &b->GetAttributesMap());
    EXPECT_NE(&a->GetAttributesMap(), &other->GetAttributesMap());
    EXPECT_EQ(a->GetAttributesMap().GetName(), "slider");
    EXPECT_EQ(other->GetAttributesMap().GetName(), "slider");
    // The map belongs to the class, so the getter is handed the object whose type is asked for.
    const auto& type = a->GetAttributesMap().GetEntry("type");
    EXPECT_EQ(static_cast<std::string>(type.getter(*a)), "testset");
    EXPECT_NE(a->GetAttributesMap().Find("A-entry"), nullptr);
    EXPECT_NE(a->GetAttributesMap().Find("B-entry"), nullptr);
    EXPECT_EQ(other->GetAttributesMap().Find("B-entry"), nullptr);
    EXPECT_NE(a->GetAttributesMap().Find("reverse"), nullptr); // the view's entries
    EXPECT_EQ(a->GetCompositionTypeName(), "testset");
    EXPECT_EQ(a->GetViewTypeName(), "slider");
}

// --- the factory ----------------------------------------------------------------------

class SliderFactory : public ::testing::Test {
protected:
    SliderFactory()
    {
        mShared.mGenerator = &mTable;
        // Stands in for the lookup of parameter names: the three known names give the ids 2, 3 and
        // 4 used throughout these tests, and any other name gives -1.
        mShared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) {
            return name == "Cutoff" ? 2 : name == "Sw" ? 3 : name == "Region" ? 4 : -1;
        };
        // The highlighted region's data: two floats, -1 and -1 (no region).
        mTable.params[4].isData = true;
        mTable.params[4].data = {0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x80, 0xBF};
    }
    std::unique_ptr<ISlider> Build(const std::string& xml)
    {
        // The document is held by the fixture, so it remains in place after the call returns. The
        // next Build replaces it and destroys the one before.
        mXml = std::make_unique<MutableXml>(xml);
        return Sliders::CreateSliderFromXml(mXml->Root(), "s", nullptr, mShared);
    }
    std::string Error(const std::string& xml)
    {
        // The slider is dropped at once; only the text of the exception thrown while building
        // matters here.
        return CExceptionMessage([&] { Build(xml); });
    }

public:
    // The same as Build, for helpers outside the fixture.
    std::unique_ptr<ISlider> BuildNode(const std::string& xml) { return Build(xml); }
    // The attribute of a 13-frame strip, for the views that need one.
    std::string StripAttribute()
    {
        // The files are written on first use and the path is kept, so repeated calls in one test
        // return the same attribute.
        if (mStrip.empty()) {
            std::vector<std::string> frames(13, EncodePng(4, 4, juce::Colours::red));
            mResources.Write("strip_13.astr", EncodeStrip(4, 4, frames));
            mStrip = mResources.Write("strip_13.png", frames.front());
        }
        // The spaces on both sides let the text be put straight after a tag name and before
        // whatever follows it.
        return " image=\"" + mStrip + "\" ";
    }

protected:

    SliderParamTable mTable;
    DeclarativeUI::SShared mShared;
    std::unique_ptr<MutableXml> mXml;
    ResourceFolderFixture mResources;
    std::string mStrip;
};

TEST_F(SliderFactory, PlainSliderIsTheNoFeatureComposition)
{
    // Set before the build, because the factory shows the parameter's value as its last step and
    // the test reads that displayed value.
    mTable.params[2].value = 0.3f;
    auto slider = Build(R"(<slider param="Cutoff"/>)");
    using Plain = SliderComposer<ISlider, NoFeature, WithNoFeature>;
    EXPECT_NE(dynamic_cast<Plain*>(slider.get()), nullptr);
    EXPECT_EQ(slider->GetCompositionTypeName(), "");
    EXPECT_EQ(static_cast<std::string>(slider->GetAttributesMap().GetEntry("type").getter(*slider)), "");
    EXPECT_EQ(slider->GetMainParamId(), 2u);
    EXPECT_FLOAT_EQ(slider->GetLastDisplayedValue(), 0.3f); // shown at the end
    EXPECT_EQ(slider->GetMidiAssignable(2).GetParent(), slider.get());

    // No parameter at all: the single id -1.
    auto unbound = Build("<slider/>");
    // An unbound slider still has one entry, so code that reads the first entry finds one even
    // without a parameter.
    ASSERT_EQ(unbound->GetEntries().size(), 1u);
    EXPECT_EQ(unbound->GetEntries()[0].paramId, DeclarativeUI::kNoParamId);
    // The slider record is read from the node.
    EXPECT_TRUE(Build(R"(<slider reverse="1" type="slider"/>)")->mReverse);
}

TEST_F(SliderFactory, UnknownViewsAndTypesThrow)
{
    // Type names are matched exactly: case counts, blanks are not trimmed, and the name of the
    // set's class is no substitute for its type string. The last two rows show the order: an
    // unknown type is reported before an unknown view.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<slider type="Fader"/>)", "ISlider: slider unknown. view:'slider', type='Fader'"},
        {R"(<slider type=" fader"/>)", "ISlider: slider unknown. view:'slider', type=' fader'"},
        {R"(<slider type="DoubleAndModulation"/>)",
         "ISlider: slider unknown. view:'slider', type='DoubleAndModulation'"},
        {R"(<slider view=""/>)", "ISlider: view unknown:''"},
        {R"(<slider view="" type="nope"/>)", "ISlider: slider unknown. view:'', type='nope'"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_EQ(Error(xml), message) << xml;
}

TEST_F(SliderFactory, ViewNamesStylesConstantsAndRecording)
{
    for (const char* view : {"softknob", "slidingknob", "softimageknob", "textslider", "imageslider",
                             "imagetextslider", "curveslopeslider"})
        EXPECT_TRUE(Sliders::IsSliderViewName(view)) << view;
    // "slider" is the general tag and "softbar" builds a view too, yet neither counts as a view
    // name here. Case matters as well.
    for (const char* other : {"slider", "softbar", "Slider", "SoftKnob", ""})
        EXPECT_FALSE(Sliders::IsSliderViewName(other)) << other;

    MutableXml style(R"(<style view="softknob" type="fader" fader-size="10"/>)");
    // The style's root node is entered in the shared styles, so the local document has to live as
    // long as they are consulted.
    mShared.mPredefinedStyles["knobs"] = style.Root();
    // An attribute value can name a string constant: view="KIND" below resolves to "softbar".
    mShared.mStringConstants["KIND"] = "softbar";
    MutableXml styled(R"(<slider predefined-style="knobs"/>)");
    EXPECT_EQ(Sliders::ResolveSliderNames(styled.Root(), mShared).view, "softknob");
    EXPECT_EQ(Sliders::ResolveSliderNames(styled.Root(), mShared).type, "fader");
    // The node's own attributes win over the style's, even an empty one: type="" gives no type
    // instead of the style's "fader".
    MutableXml own(R"(<slider predefined-style="knobs" view="KIND" type=""/>)");
    EXPECT_EQ(Sliders::ResolveSliderNames(own.Root(), mShared).view, "softbar");
    EXPECT_EQ(Sliders::ResolveSliderNames(own.Root(), mShared).type, "");
    // On a tag other than "slider" the tag itself names the view and the attribute is ignored.
    MutableXml notSlider(R"(<softknob view="softbar"/>)");
    EXPECT_EQ(Sliders::ResolveSliderNames(notSlider.Root(), mShared).view, "softknob");

    mShared.mRecordUsedComponents = true;
    Build("<slider/>");
    Build(R"(<slider type="slider"/>)");
    // A typed slider is recorded as type_view, one without a type under the view's name alone.
    // Being a set, it holds the "ISlider" of both builds once.
    EXPECT_EQ(mShared.mUsedComponents, (std::set<std::string>{"ISlider", "slider", "slider_slider"}));
}

// --- the catalogue ------------------------------------------------------------------------

// The parameters of the roles that some sets require (harmless to the others):
// "Switch" for the switch sets, "mod-amount" for the modulation sets, and those
// of the constrained sets and of the two mouse notifications.
const std::string kSwitchRole =
    R"(<multiple_params param="Sw" title="Switch"/><multiple_params param="Cutoff" title="mod-amount"/>)"
    R"(<multiple_params param="Cutoff" title="constrain-upper"/><multiple_params param="Cutoff" title="secondary"/>)"
    R"(<multiple_params param="Cutoff" title="mouse-down-param"/><magnet-values norm-values="0.5"/>)"
    R"(<multiple_params param="Region" title="highlighted-region"/>)"
    R"(<multiple_params param="Cutoff" title="sum-base"/><multiple_params param="Cutoff" title="sum-offset"/>)";

// The unnamed list argument is there only so that the compiler can deduce the mix-ins. The cast
// succeeds just for a slider composed of this view, this set and these mix-ins in this order, and
// gives null otherwise.
template <class View, class Set, class... With>
const void* AsComposition(ISlider& slider, MixinList<With...>)
{
    return dynamic_cast<SliderComposer<View, Set, With...>*>(&slider);
}

// Walks a list of sets known at compile time and returns the type strings that failed, so one bad
// set does not hide the others.
template <class View, class... Sets>
std::vector<std::string> BuildEveryType(FeatureSetList<Sets...>,
                                        const std::function<std::unique_ptr<ISlider>(const std::string&)>& build)
{
    std::vector<std::string> failures;
    // The argument is a value of the set, used for nothing but its type; this is how the fold
    // below hands over each set in turn.
    auto check = [&](auto set) {
        using Set = decltype(set);
        const std::unique_ptr<ISlider> slider = build(Set::kTypeName);
        // The class is checked first, then the two ways a slider reports its type: the method and
        // the "type" attribute. A factory entry that builds the right class under the wrong name
        // fails as well.
        if (AsComposition<View, Set>(*slider, typename Set::Mixins{}) == nullptr ||
            slider->GetCompositionTypeName() != Set::kTypeName ||
            static_cast<std::string>(slider->GetAttributesMap().GetEntry("type").getter(*slider)) != Set::kTypeName)
            failures.push_back(Set::kTypeName);
    };
    (check(Sets{}), ...);
    return failures;
}

TEST_F(SliderFactory, EveryTypeStringBuildsItsSetOnTheSliderView)
{
    const auto build = [this](const std::string& type) {
        // One node has to suit every type, so it carries the fader size and the child nodes for
        // every role a set may require.
        return Build(R"(<slider param="Cutoff" fader-size="10" type=")" + type + "\">" + kSwitchRole + "</slider>");
    };
    EXPECT_TRUE(BuildEveryType<ISlider>(TypedFeatureSets{}, build).empty());
    // A few rows of the catalogue: names that differ from their class, and mix-in order.
    EXPECT_EQ(MappedSensitivity::kTypeName, "mapped_sensitivity");
    EXPECT_EQ(DoubleAndModulation::kTypeName, "doubleandmod");
    EXPECT_EQ(RandomFaderAndTooltip::kTypeName, "radomfaderandtooltip");
    // The order in the list is part of the behaviour, since the composer asks the mix-ins in turn
    // and the first opinion on a drag wins.
    static_assert(std::is_same_v<DoubleModulationFader::Mixins,
                                 MixinList<WithModulationDisplay, WithFader, WithSecondaryParam>>);
    // A mix-in derived from another brings the attributes of its base along, which the entry
    // counts further down include.
    static_assert(std::is_base_of_v<WithFeedback, WithModulationDisplay>);
    static_assert(std::is_base_of_v<WithFader, WithAutoFoldFader>);
}

TEST_F(SliderFactory, FaderSensitivityOnDiscreteVerticalFaders)
{
    // Five items make the parameter discrete. The expected sensitivity is 0.5 divided by the
    // slider's height of 200, that is 0.0025 per pixel.
    mTable.params[2].items.assign(5, "i");
    auto fader = Build(R"(<slider param="Cutoff" type="fader" fader-size="10"/>)");
    fader->setBounds(0, 0, 40, 200);
    EXPECT_FLOAT_EQ(fader->GetDragSensitivity(TimedMouseAt(*fader, {}), 2), 0.5f / 200.0f);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    EXPECT_FLOAT_EQ(fader->GetDragSensitivity(TimedMouseAt(*fader, {}, {}, ctrl), 2), ISlider::kNoSensitivity);
    EXPECT_FLOAT_EQ(fader->GetDragSensitivity(TimedMouseAt(*fader, {}, {}, right), 2), ISlider::kNoSensitivity);
    // Each condition is switched alone and put back before the next, so every neutral answer has a
    // single cause.
    fader->mFollowMouse = true;
    EXPECT_FLOAT_EQ(fader->GetDragSensitivity(TimedMouseAt(*fader, {}), 2), ISlider::kNoSensitivity);
    fader->mFollowMouse = false;
    fader->mDragDirection = ISliderAttribute::kHorizontal;
    EXPECT_FLOAT_EQ(fader->GetDragSensitivity(TimedMouseAt(*fader, {}), 2), ISlider::kNoSensitivity);
    // Without items the parameter is continuous, and the same kind of fader leaves the sensitivity
    // to the view.
    mTable.params[2].items.clear();
    auto continuous = Build(R"(<slider param="Cutoff" type="fader" fader-size="10"/>)");
    EXPECT_FLOAT_EQ(continuous->GetDragSensitivity(TimedMouseAt(*continuous, {}), 2), ISlider::kNoSensitivity);
}

// A view that records the spans it is asked to draw.
class SpanView : public ISlider {
public:
    using ISlider::ISlider;
    // Replaces the drawing by a record, so the span can be checked as numbers instead of pixels.
    void DrawValueSpan(juce::Graphics&, juce::Colour colour, juce::Colour, bool, float start, float length) override
    {
        spans.push_back({colour.getARGB(), start, length});
    }
    struct Span {
        uint32_t colour;
        float start;
        float length;
    };
    std::vector<Span> spans;
};

TEST_F(SliderComposition, GhostDrawsTheSpanToTheExternalValue)
{
    mTable.params[0].value = 0.25f;
    auto slider = Compose<SpanView, TestSet, WithGhost>();
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    juce::Graphics g(image);
    slider->PaintContent(g);
    EXPECT_TRUE(slider->spans.empty()); // no external value yet
    // The span runs from the slider's value to the external one: it starts at 0.25 and is 0.75 -
    // 0.25 = 0.5 long.
    slider->SetExternalValue(0, 0.75f);
    slider->PaintContent(g);
    ASSERT_EQ(slider->spans.size(), 1u);
    // White with alpha 0x3F, about a quarter opaque, since no colour was given.
    EXPECT_EQ(slider->spans[0].colour, 0x3FFFFFFFu);
    EXPECT_FLOAT_EQ(slider->spans[0].start, 0.25f);
    EXPECT_FLOAT_EQ(slider->spans[0].length, 0.5f);
    EXPECT_NE(slider->GetAttributesMap().Find("ghost-color"), nullptr);
}

TEST_F(SliderFactory, CustomResetTakesTheDoubleClick)
{
    struct Case {
        const char* xml;
        bool ctrl;
        bool disable;
        float expected;
    };
    // In the second row the custom value is reversed before it is stored: 1 - 0.3 = 0.7.
    const Case cases[] = {
        {R"(<slider param="Cutoff" type="customreset"/>)", false, false, 0.5f},
        {R"(<slider param="Cutoff" type="customreset" custom-reset-value="0.3" reverse="1"/>)", false, false, 0.7f},
        {R"(<slider param="Cutoff" type="customreset"/>)", true, false, 0.2f},  // the slider's own (Ctrl: re-set)
        {R"(<slider param="Cutoff" type="customreset"/>)", false, true, 0.1f},  // the slider's own: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // Start value, default and custom value all differ, so the result tells who handled the
        // double click: 0.2 the slider with Ctrl, 0.1 its plain reset, 0.5 the mix-in. The loop
        // sets them again because each case changes the table.
        mTable.params[2].value = 0.2f;
        mTable.params[2].defaultValue = 0.1f;
        auto slider = Build(c.xml);
        if (c.disable)
            CallSlot<void(int)>(*slider, "UseCustomReset", 0);
        slider->mouseDoubleClick(
            TimedMouseAt(*slider, {}, {}, c.ctrl ? juce::ModifierKeys(juce::ModifierKeys::ctrlModifier) : juce::ModifierKeys(),
                    1000, 2));
        EXPECT_NEAR(mTable.params[2].value, c.expected, 1e-5);
    }
    auto slider = Build(R"(<slider param="Cutoff" type="customreset"/>)");
    EXPECT_NE(slider->GetAttributesMap().Find("custom-reset-value"), nullptr);
}

TEST_F(SliderFactory, MapsListTheMixInsEntries)
{
    auto plain = Build("<slider/>");
    // A plain slider's map holds the view's entries and "type". Taking "type" off leaves the base
    // to which every case adds it again.
    const std::size_t view = plain->GetAttributesMap().GetEntries().size() - 1; // without "type"
    // The numbers are the entries the mix-ins add, inherited ones included: "customresetfader" has
    // 29, one more than the 28 of "fader". An attribute added to or removed from a mix-in changes
    // each row that contains it.
    const std::pair<const char*, std::size_t> cases[] = {
        {"fader", 28}, {"autofold", 31}, {"randomfader", 0}, {"radomfaderandtooltip", 0}, {"magnetic", 0},
        {"modulation", 24}, {"feedback", 12}, {"double", 3}, {"hiddenandvarying", 7}, {"switch", 6},
        {"customresetfader", 29}, {"ghostfader", 31}, {"autofade", 4}, {"highlight", 3}, {"constrained", 2},
    };
    for (const auto& [type, entries] : cases) {
        auto slider = Build(std::string(R"(<slider fader-size="10" type=")") + type + "\">" + kSwitchRole + "</slider>");
        const auto& map = slider->GetAttributesMap();
        EXPECT_EQ(map.GetEntries().size(), view + 1 + entries) << type;
        EXPECT_EQ(map.GetName(), "slider") << type;
        // The type follows from the composed class, so the map offers it for reading only.
        EXPECT_TRUE(HasFlag(map.GetEntry("type").flags, AttributeFlags::ReadOnly)) << type;
    }
    auto modulation = Build(R"(<slider type="modulation">)" + kSwitchRole + "</slider>");
    // The feedback entry comes from the base class of the modulation mix-in, next to the entries
    // of its own.
    EXPECT_NE(modulation->GetAttributesMap().Find("feedback-color"), nullptr);
    EXPECT_NE(modulation->GetAttributesMap().Find("mod-dead-zone"), nullptr);
    auto fader = Build(R"(<slider type="fader" fader-size="10"/>)");
    const auto& jump = fader->GetAttributesMap().GetEntry("jump-to-mouse");
    EXPECT_TRUE(static_cast<bool>(jump.getter(*fader)));
    // Getter and setter both take the slider as an argument, because the map is shared by its
    // class. The setter changes this one object, as reading it back shows.
    jump.setter(*fader, AttributeValue(false));
    EXPECT_FALSE(static_cast<bool>(jump.getter(*fader)));
}

// --- the views ------------------------------------------------------------------------------

template <class View>
std::vector<std::string> BuildEveryTypeOn(SliderFactory& factory, const std::string& tag, const std::string& extra = {})
{
    // The extra attributes go straight after the tag and bring their own spaces; when there are
    // none, the blank before param separates the tag.
    const auto build = [&](const std::string& type) {
        return factory.BuildNode("<" + tag + extra + R"( param="Cutoff" fader-size="10" type=")" + type + "\">" +
                                 kSwitchRole + "</" + tag + ">");
    };
    std::vector<std::string> failures = BuildEveryType<View>(TypedFeatureSets{}, build);
    // The typed list does not cover a node without a type, so that case is built separately and
    // reported as "(no type)".
    const std::unique_ptr<ISlider> plain = factory.BuildNode("<" + tag + extra + "/>");
    if (AsComposition<View, NoFeature>(*plain, NoFeature::Mixins{}) == nullptr)
        failures.push_back("(no type)");
    return failures;
}

TEST_F(SliderFactory, EveryTypeBuildsOnEveryView)
{
    // Compared with an empty list instead of asked whether it is empty, so a failure prints the
    // names of the types concerned.
    EXPECT_EQ(BuildEveryTypeOn<SoftBar>(*this, "softbar"), std::vector<std::string>{});
    EXPECT_EQ(BuildEveryTypeOn<TextSlider>(*this, "textslider"), std::vector<std::string>{});
    EXPECT_EQ(BuildEveryTypeOn<ImageSlider>(*this, "imageslider", StripAttribute()), std::vector<std::string>{});
    EXPECT_EQ(BuildEveryTypeOn<ImageTextSlider>(*this, "imagetextslider", StripAttribute()), std::vector<std::string>{});
    EXPECT_EQ(BuildEveryTypeOn<CurveSlopeSlider>(*this, "curveslopeslider"), std::vector<std::string>{});
    EXPECT_EQ(BuildEveryTypeOn<SoftKnob>(*this, "softknob"), std::vector<std::string>{});
    EXPECT_EQ(BuildEveryTypeOn<SoftImageKnob>(*this, "softimageknob"), std::vector<std::string>{});
    EXPECT_EQ(BuildEveryTypeOn<SlidingKnob>(*this, "slidingknob"), std::vector<std::string>{});
    // And through "view" on the tag "slider", for example the curve slope view with auto fold.
    EXPECT_NE((dynamic_cast<SliderComposer<CurveSlopeSlider, AutoFold, WithAutoFoldFader>*>(
                  Build(R"(<slider view="curveslopeslider" type="autofold" fader-size="10"/>)").get())),
              nullptr);
}

TEST_F(SliderFactory, ViewsByTagOrViewAttribute)
{
    const auto fromView = Build(R"(<slider view="softbar" type="fader" fader-size="10"/>)");
    const auto fromTag = Build(R"(<softbar type="fader" fader-size="10"/>)");
    // typeid of the dereferenced pointers gives the classes of the objects themselves, so equality
    // means that tag and attribute lead to the same composition.
    EXPECT_EQ(typeid(*fromView), typeid(*fromTag));
    EXPECT_NE((dynamic_cast<SliderComposer<SoftBar, Fader, WithFader>*>(fromTag.get())), nullptr);
    const auto knobFromView = Build(R"(<slider view="softknob" type="fader" fader-size="10"/>)");
    const auto knobFromTag = Build(R"(<softknob type="fader" fader-size="10"/>)");
    EXPECT_EQ(typeid(*knobFromView), typeid(*knobFromTag));
    EXPECT_NE((dynamic_cast<SliderComposer<SoftKnob, Fader, WithFader>*>(knobFromTag.get())), nullptr);
    // "view" counts only on the tag "slider".
    EXPECT_NE(dynamic_cast<SoftBar*>(Build(R"(<softbar view="textslider"/>)").get()), nullptr);
    // The attribute names another existing view, yet the tag decides; the reported view name
    // agrees with the class.
    const auto knob = Build(R"(<softknob view="softbar"/>)");
    EXPECT_NE(dynamic_cast<SoftKnob*>(knob.get()), nullptr);
    EXPECT_EQ(knob->GetViewTypeName(), "softknob");

    struct Case {
        const char* xml;
        const char* mapName;
        const char* viewName;
    };
    // The two image rows stop before the closing bracket, so the loop can add the strip attribute
    // to them. A row ending in ">" is used as it stands.
    const Case cases[] = {
        {"<softbar/>", "softbar", "softbar"},
        {"<textslider/>", "textslider", "textslider"},
        {"<imageslider", "imageslider", "imageslider"},
        {"<imagetextslider", "imagetextslider", "imagetextslider"},
        {R"(<slider view="curveslopeslider" type="ghost"/>)", "curveslopeslider", "curveslopeslider"},
        {"<softknob/>", "softknob", "softknob"},
        {"<softimageknob/>", "softimageknob", "softimageknob"},
        {R"(<slider view="slidingknob" type="fader" fader-size="10"/>)", "slidingknob", "slidingknob"},
    };
    for (const Case& c : cases) {
        // The image views need their strip.
        const std::string xml = std::string(c.xml).back() == '>' ? c.xml : c.xml + StripAttribute() + "/>";
        const auto slider = Build(xml);
        EXPECT_EQ(slider->GetAttributesMap().GetName(), c.mapName) << c.xml;
        EXPECT_EQ(slider->GetViewTypeName(), c.viewName) << c.xml;
    }
    // A view's entries come with its map; the base's are kept.
    const auto bar = Build("<softbar/>");
    EXPECT_NE(bar->GetAttributesMap().Find("bar-drop-shadow-radius"), nullptr);
    EXPECT_NE(bar->GetAttributesMap().Find("reverse"), nullptr);
    // The image view adds "image-nb" and the marker's five entries.
    EXPECT_EQ(Build("<imageslider" + StripAttribute() + "/>")->GetAttributesMap().GetEntries().size(),
              Build("<slider/>")->GetAttributesMap().GetEntries().size() + 6);

    mShared.mRecordUsedComponents = true;
    Build(R"(<softbar type="fader" fader-size="10"/>)");
    Build("<softbar/>");
    Build(R"(<softbar type="slider"/>)");
    // The three builds record a typed name each for "fader" and "slider" and the bare view name
    // for the untyped one, with the type in front of the view.
    EXPECT_EQ(mShared.mUsedComponents,
              (std::set<std::string>{"ISlider", "fader_softbar", "softbar", "slider_softbar"}));
    EXPECT_EQ(Error(R"(<softbar type="Fader"/>)"), "ISlider: slider unknown. view:'softbar', type='Fader'");
}

TEST_F(SliderFactory, OnlyLowerCaseSliderTagsReachTheFactory)
{
    FakeBuilder builder;
    for (const char* tag : {"Slider", "SoftBar", "softKnob", "knob"}) {
        MutableXml xml(std::string("<") + tag + "/>");
        // Set to null for each tag, so the check after the call shows that a refused tag leaves
        // the pointer untouched.
        DeclarativeUI::SmartComponent* out = nullptr;
        EXPECT_FALSE(builder.CreateSlider(out, xml.Root(), tag, "s")) << tag;
        EXPECT_EQ(out, nullptr);
    }
    MutableXml bar("<softbar/>");
    DeclarativeUI::SmartComponent* out = nullptr;
    // An assertion that ends the test, since what follows needs the created component.
    ASSERT_TRUE(builder.CreateSlider(out, bar.Root(), "softbar", "s"));
    // The builder hands out a raw pointer that the caller has to delete. Wrapped at once, it is
    // freed even if a later expectation fails, while out is still used to look at it.
    const std::unique_ptr<DeclarativeUI::SmartComponent> owned(out);
    EXPECT_NE(dynamic_cast<SoftBar*>(out), nullptr);
}

TEST_F(SliderFactory, SwitchImageOverTheWholeSliderWhileOn)
{
    ResourceFolderFixture resources;
    // The image has to exist before the build: a missing file makes the factory throw, as the
    // error cases below show.
    resources.Write("switch.png", EncodePng(4, 4, juce::Colours::lime));
    const std::string xml = R"(<slider param="Cutoff" type="switch" switch-img="switch.png" switch-on-state="0.5">)" +
                            kSwitchRole + "</slider>";
    auto slider = Build(xml);
    slider->setBounds(0, 0, 20, 30);
    struct Painted {
        int any;
        int lime;
    };
    const auto paint = [&](float position) {
        // Writing the table alone tells the slider nothing. The update for parameter 3, the one
        // with the "Switch" role, makes it read the new position before it is painted.
        mTable.params[3].value = position;
        slider->UpdateViewFromModel(3);
        PaintProbe probe(20, 30);
        probe.Paint([&](juce::Graphics& g) { slider->PaintContent(g); });
        return Painted{probe.CountPainted(),
                       probe.Count([](juce::Colour c) { return NearColour(c, juce::Colours::lime, 2); })};
    };
    const Painted on = paint(0.5f);
    EXPECT_EQ(on.any, 20 * 30); // stretched over the whole slider
    // Scaling blends the pixels near the border, so a margin of two on every side is left out: 20
    // - 4 by 30 - 4.
    EXPECT_GE(on.lime, 16 * 26); // in the image's colour but for the resampled edges
    // The image shows at the on-state given in the node, 0.5, and not at a higher position.
    EXPECT_EQ(paint(1.0f).any, 0);
    slider->mReverse = true; // the position is reversed before the comparison
    // Reversed, 0.5 becomes 1 - 0.5 = 0.5 and still equals the on-state, so the image stays.
    EXPECT_EQ(paint(0.5f).any, 20 * 30);

    // Without switch-img the switch is still built and accepts its updates, but it paints nothing.
    auto noImage = Build(R"(<slider param="Cutoff" type="switch">)" + kSwitchRole + "</slider>");
    mTable.params[3].value = 1.0f;
    noImage->UpdateViewFromModel(3);
    PaintProbe probe(20, 30);
    probe.Paint([&](juce::Graphics& g) { noImage->PaintContent(g); });
    EXPECT_EQ(probe.CountPainted(), 0);

    // The first row lacks the child nodes and so the "Switch" role. In the last, the conflict is
    // that both attributes are present: they throw even with the values "0" and "false".
    const std::pair<std::string, std::string> errors[] = {
        {R"(<slider param="Cutoff" type="switch"/>)", "Can't find switch parameter for component s"},
        {R"(<slider param="Cutoff" type="switch" switch-img="missing.png">)" + kSwitchRole + "</slider>",
         "Can't find switch image missing.png for component s"},
        {R"(<slider param="Cutoff" type="switch" switch-on-min="0" switch-on-max="false">)" + kSwitchRole + "</slider>",
         "Can't have both switch-on-min & switch-on-max in Switch Slider s"},
    };
    for (const auto& [xml, message] : errors)
        EXPECT_EQ(Error(xml), message) << xml;
}

} // namespace
