// The sound-design tips: highlight containers (roles, methods, the display
// rules, the edit button, "HasHighlight", the background) and the overlay
// that dims the panel around them.
#include "FileWidgetTestSupport.h"
#include "HighlightTestSupport.h"
#include "PaintProbe.h"

#include "DeclarativeUI/builder/UIBuilderTagTable.h"
#include "widgets/buttons/Button.h"
#include "widgets/tips/HighlightContainer.h"
#include "widgets/tips/HighlightOverlay.h"
#include "widgets/sliders/core/Highlightable.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::HighlightContainer;
using Ondrel::JuceOndrelLib::HighlightOverlay;

// A knob that draws a highlighted region: its region parameter is id 4.
class FakeKnob : public DUI::SmartComponent, public Ondrel::JuceOndrelLib::Highlightable {
public:
    using SmartComponent::SmartComponent;
    // The index of KnobRegion in the fixture's parameters. It differs from the 3 of the
    // container's own Region, so a test can see which of the two is used.
    DUI::ParamId GetHighlightParamId() override { return 4; }
    // Counts the call and stores no region, so the edit button test can tell that the container
    // left the default region to the knob.
    void ShowDefaultHighlight() override { ++defaultRegions; }
    // Does nothing, so a cleared region seen on parameter 4 cannot have come from the knob.
    void RemoveHighlight() override {}
    int defaultRegions = 0;
    // Has the signature the tag table expects of a creator and uses nothing of the arguments but
    // the name.
    static std::unique_ptr<DUI::SmartComponent> Create(const DUI::CreatorArgs& args)
    {
        return std::make_unique<FakeKnob>(args.name);
    }
};

const std::string& kRoles = kHighlightRoles;
const std::string& kOverlay = kHighlightOverlay;

// Builds panels with highlight containers on a bench and changes their four parameters the way a
// host would.
class HighlightTest : public ::testing::Test {
protected:
    HighlightTest()
    {
        // SetCreator returns the creator it replaces. It is kept because the tag table is static
        // and outlives the fixture.
        mKnobCreator = DUI::TagTable::SetCreator(DUI::TagTable::Hash("knob"), &FakeKnob::Create);
        mBench.mParameters = {FakeParameter{"On"}, FakeParameter{"Edit"}, FakeParameter{"Hover"},
                              DataParameter("Region", 8), DataParameter("KnobRegion", 8)};
        // Both regions start as -1 to -1, which means no region, so nothing is highlighted until a
        // test sets one.
        mBench.mParameters[3].data = Region(-1, -1);
        mBench.mParameters[4].data = Region(-1, -1);
    }
    // Puts the former creator back, so later tests do not build a FakeKnob for the knob tag.
    ~HighlightTest() override { DUI::TagTable::SetCreator(DUI::TagTable::Hash("knob"), mKnobCreator); }

    // Builds a whole new panel on each call; a test that calls it again goes on with the new
    // reference. By default the component sits inside the container and its label outside, both
    // found by name.
    HighlightContainer& Container(const std::string& attributes = "highlight-method='border'",
                                  const std::string& comp = "<label title='Cutoff' x='10' y='10' w='50' h='20'/>",
                                  const std::string& after = "<label title='Cutoff Text' x='200' y='10' w='50' h='20'/>")
    {
        mBench.MustBuild(kOverlay + "<highlightcontainer title='Cutoff bg' x='10' y='10' w='100' h='60' " + attributes +
                         ">" + kRoles + comp + "</highlightcontainer>" + after);
        return mBench.Get<HighlightContainer>("Cutoff bg");
    }
    // Sets a shared parameter as the host would and tells the container.
    void Set(HighlightContainer& container, int id, float value)
    {
        // The cast is to a reference, so a controller of another type throws instead of giving
        // null.
        dynamic_cast<FakeController&>(container.GetParameterController(static_cast<DUI::ParamId>(id)))
            .SetValueFromHost(value);
        // Setting the value does not by itself tell the container, which takes it over in this
        // call.
        container.UpdateViewFromModel(static_cast<DUI::ParamId>(id));
    }
    void SetRegion(HighlightContainer& container, float low, float high)
    {
        const std::vector<char> bytes = Region(low, high);
        // Takes the id from the container's own region role instead of a fixed 3, so it also fits
        // a container whose component brings its own region parameter.
        container.SetParamIdData(container.mParamIds[HighlightContainer::kRegion], bytes.data(), 8, true);
    }

    FileBench mBench;
    DUI::ComponentCreator mKnobCreator;
};

// The container finds its partners by its own title: Cutoff bg without the ending gives the
// component Cutoff, and Cutoff Text is the label.
TEST_F(HighlightTest, NamesComeFromTheContainerName)
{
    HighlightContainer& container = Container();
    EXPECT_EQ(container.mCompName, "Cutoff");
    EXPECT_EQ(container.GetComp(), &mBench.Get<DUI::SmartComponent>("Cutoff"));
    EXPECT_EQ(container.GetLabel(), &mBench.Get<DUI::SmartComponent>("Cutoff Text"));
    // Building the container is enough to make it known to the overlay.
    EXPECT_EQ(mBench.Get<HighlightOverlay>("Highlight Overlay").GetContainers(),
              (std::vector<HighlightContainer*>{&container}));
    // A missing label is allowed and gives null, while a missing component is a build error.
    EXPECT_EQ(Container("highlight-method='border'", "<label title='Cutoff' x='0' y='0' w='9' h='9'/>", "").GetLabel(),
              nullptr);
}

TEST_F(HighlightTest, BuildErrors)
{
    const std::string comp = "<label title='Cutoff' x='0' y='0' w='9' h='9'/>";
    const std::string container = "<highlightcontainer title='Cutoff bg' x='0' y='0' w='50' h='50' ";
    // The method names are case-sensitive, so Border is unknown. A plain label without a
    // highlight-method is refused because it cannot draw a region itself, whereas the knob is
    // accepted that way. In the leds list a,,missing the empty entry is skipped, a is found, and
    // the last name fails.
    const std::vector<std::pair<std::string, std::string>> cases{
        {kOverlay + container + "highlight-method='border'><multiple_params title='highlight-on' param='On'/>" + comp +
             "</highlightcontainer>",
         "Cutoff bg: Missing required parameter highlight-edit."},
        {kOverlay + container + "highlight-method='Border'>" + kRoles + comp + "</highlightcontainer>",
         "Cutoff bg: highlight-method unknown: Border"},
        {container + "highlight-method='border'>" + kRoles + comp + "</highlightcontainer>",
         "highlightcontainer: can't find component \"Highlight Overlay\""},
        {"<label title='Highlight Overlay' x='0' y='0' w='9' h='9'/>" + container + "highlight-method='border'>" +
             kRoles + comp + "</highlightcontainer>",
         "highlightcontainer: component \"Highlight Overlay\" doesn't have the right type."},
        {kOverlay + container + "highlight-method='border'>" + kRoles + "</highlightcontainer>",
         "HighlightContainer: can't find component 'Cutoff'"},
        {kOverlay + container + ">" + kRoles + comp + "</highlightcontainer>",
         "HighlightContainer: comp 'Cutoff' is not highlightable."},
        {"<highlight_overlay title='Tips' x='0' y='0' w='9' h='9'/>", "highlight_overlay: must be named Highlight Overlay"},
        {"<highlight_overlay title='Highlight Overlay' x='0' y='0' w='9' h='9' leds='a,,missing'/>"
         "<label title='a' x='0' y='0' w='9' h='9'/>",
         "[highlight_overlay] Mandatory component missing not found."},
    };
    for (const auto& [xml, message] : cases) {
        EXPECT_FALSE(mBench.Build(xml));
        // The error has to begin with the message, which also checks the component name in front.
        EXPECT_EQ(mBench.Error().rfind(message, 0), 0u) << mBench.Error() << " / " << message;
    }
}

TEST_F(HighlightTest, DisplayRules)
{
    struct Case {
        bool hoverOnly;
        float on, edit, hover;
        bool region;
        bool shown, highlighted;
    };
    // Without hover-only the rows show the tips whenever On is set. With it they need Hover, or On
    // and Edit together: 1, 0, 0 is hidden, 1, 1, 0 and 0, 0, 1 are shown. Highlighted means shown
    // with a region set, as the second row tells: shown but not highlighted.
    const std::vector<Case> cases{
        {false, 1, 0, 0, true, true, true},   {false, 1, 0, 0, false, true, false},
        {false, 0, 0, 0, true, false, false}, {true, 1, 0, 0, true, false, false},
        {true, 1, 1, 0, true, true, true},    {true, 0, 0, 1, true, true, true},
        {true, 0, 1, 0, true, false, false},
    };
    for (const Case& c : cases) {
        HighlightContainer& container =
            Container(std::string("highlight-method='border'") + (c.hoverOnly ? " hover-only='true'" : ""));
        Set(container, 0, c.on);
        Set(container, 1, c.edit);
        Set(container, 2, c.hover);
        // 0 to 1 covers the full range and -1 to -1 is no region.
        SetRegion(container, c.region ? 0.0f : -1.0f, c.region ? 1.0f : -1.0f);
        EXPECT_EQ(container.IsShown(), c.shown) << c.hoverOnly << c.on << c.edit << c.hover << c.region;
        EXPECT_EQ(container.IsHighlighted(), c.highlighted) << c.hoverOnly << c.on << c.edit << c.hover << c.region;
    }
}

// Follows the marks on the component and its label through setting and clearing a region, then
// tries the other label methods on new panels.
TEST_F(HighlightTest, BorderAndLabelMethods)
{
    HighlightContainer& container = Container();
    auto& comp = mBench.Get<DUI::SmartComponent>("Cutoff");
    auto& label = mBench.Get<DUI::SmartComponent>("Cutoff Text");
    // The border exists from the build on, two pixels thick but transparent, so highlighting
    // changes its colour and not the layout.
    EXPECT_TRUE(comp.IsBorderShown());
    EXPECT_FLOAT_EQ(comp.Border().GetThickness(), 2.0f);
    EXPECT_EQ(comp.Border().GetColour(), juce::Colours::transparentWhite);
    // Remembered because clearing the region has to bring back this colour and not some fixed one.
    const juce::Colour labelBefore = label.GetTextColour();
    Set(container, 0, 1.0f);
    SetRegion(container, 0.0f, 1.0f);
    EXPECT_EQ(comp.Border().GetColour(), juce::Colour(0xFFFFFF00u));
    EXPECT_EQ(label.GetTextColour(), juce::Colour(0xFFFFFF00u));
    // On stays set here, so it is the missing region alone that ends the highlight.
    SetRegion(container, -1.0f, -1.0f);
    EXPECT_EQ(comp.Border().GetColour(), juce::Colours::transparentWhite);
    EXPECT_EQ(label.GetTextColour(), labelBefore);

    const std::string comp2 = "<label title='Cutoff' x='0' y='0' w='9' h='9'/>";
    // With the component's method set to none just the label reacts. This method needs a label
    // that has a toggle state, hence the button.
    HighlightContainer& toggle = Container("highlight-method='none' label-highlight-method='toggle'", comp2,
                                           "<button title='Cutoff Text' x='200' y='10' w='50' h='20'/>");
    Set(toggle, 0, 1.0f);
    SetRegion(toggle, 0.0f, 1.0f);
    EXPECT_TRUE(mBench.Get<Button>("Cutoff Text").GetToggleState());

    HighlightContainer& open = Container("highlight-method='none' label-highlight-method='open-close'", comp2);
    Set(open, 0, 1.0f);
    // With open-close the label is hidden while there is no region, even though the tips are on.
    EXPECT_FALSE(mBench.Get<DUI::SmartComponent>("Cutoff Text").isVisible());
    SetRegion(open, 0.0f, 1.0f);
    EXPECT_TRUE(mBench.Get<DUI::SmartComponent>("Cutoff Text").isVisible());
}

// The edit button needs the tips on, editing on and either the pointer or a set region to be
// visible. Its clicks alternate between setting and removing the region.
TEST_F(HighlightTest, EditButtonShowsWritesAndTellsOnce)
{
    HighlightContainer& container = Container();
    Button& edit = container.GetEditButton();
    EXPECT_EQ(edit.getName(), "Cutoff bg Edit");
    EXPECT_EQ(edit.getBounds(), juce::Rectangle<int>(6, 6, 24, 34));
    EXPECT_EQ(edit.GetText(), "\xee\xa5\xbd");
    // Off and on use the same yellow, at about half opacity and at full opacity.
    EXPECT_EQ(edit.GetTextColourOfState(false), juce::Colour(0x80FFFF00u));
    EXPECT_EQ(edit.GetTextColourOfState(true), juce::Colour(0xFFFFFF00u));
    TextSignalJournal journal;
    journal.Watch<int>(container, "HasHighlight");

    Set(container, 0, 1.0f);
    Set(container, 1, 1.0f);
    EXPECT_FALSE(edit.isVisible());
    // The pointer enters the component inside the container, not the container itself, and that
    // has to count as hovering too.
    container.onSmartComponentMouseEnter(container.GetComp(), MouseAt(*container.GetComp()));
    EXPECT_TRUE(edit.isVisible());
    container.SetHovered(false);
    EXPECT_FALSE(edit.isVisible());

    Click(edit);
    // A plain label makes no default region of its own, so the container writes the full range, 0
    // to 1.
    EXPECT_EQ(mBench.Calls().data.back().second, Region(0.0f, 1.0f));
    EXPECT_TRUE(edit.isVisible()); // stays while a highlight is set
    Set(container, 2, 1.0f);       // a change that keeps the state sends nothing
    Click(edit);
    EXPECT_EQ(mBench.Calls().data.back().second, Region(-1.0f, -1.0f));
    // Two entries for two clicks: the hover change between them must not repeat HasHighlight(1).
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"HasHighlight(1)", "HasHighlight(0)"}));

    SetRegion(container, 0.2f, 0.4f);
    CallSlot<void()>(container, "RemoveHighlight");
    EXPECT_EQ(mBench.Calls().data.back().second, Region(-1.0f, -1.0f));
    // The count is taken first because the last write would look the same whether or not the
    // second call wrote anything.
    const std::size_t writes = mBench.Calls().data.size();
    CallSlot<void()>(container, "RemoveHighlight"); // no region already: written again all the same
    EXPECT_EQ(mBench.Calls().data.size(), writes + 1);
    EXPECT_EQ(mBench.Calls().data.back().second, Region(-1.0f, -1.0f));

    // A knob makes its own default region; its region parameter is the role's.
    HighlightContainer& knob = Container("", "<knob title='Cutoff' x='10' y='10' w='40' h='40'/>");
    // The panel lists Region, number 3, for this role, but the knob's own id replaces it.
    EXPECT_EQ(knob.mParamIds[HighlightContainer::kRegion], 4u);
    Set(knob, 0, 1.0f);
    Set(knob, 1, 1.0f);
    knob.SetHovered(true);
    Click(knob.GetEditButton());
    EXPECT_EQ(mBench.Get<FakeKnob>("Cutoff").defaultRegions, 1);
    // The second click removes the region although the fake knob stored none, and it writes to the
    // knob's parameter.
    Click(knob.GetEditButton());
    EXPECT_EQ(mBench.Calls().data.back(), (std::pair<int, std::vector<char>>{4, Region(-1.0f, -1.0f)}));
    knob.SetHovered(false);
}

// While Hover is on, a highlighted container gets a dark see-through background, which must vanish
// when Hover goes off.
TEST_F(HighlightTest, BackgroundWhileHoveringTheMenu)
{
    HighlightContainer& container = Container();
    SetRegion(container, 0.0f, 1.0f);
    Set(container, 2, 1.0f);
    EXPECT_EQ(container.Background().GetColour(), juce::Colour(0x90000000u));
    // Without corner flags the fill reaches the outermost pixel, so the check at 0, 0 below is
    // meaningful.
    EXPECT_EQ(container.GetCornerFlags(), 0u);
    PaintProbe filled(100, 60, juce::Colours::white, "hover-background");
    filled.PaintComponent(container);
    filled.Save();
    // Black at alpha 144 of 255 over white leaves a grey of about 111. The comparison is
    // approximate because blending rounds.
    EXPECT_TRUE(NearColour(filled.At(0, 0), juce::Colours::white.overlaidWith(juce::Colour(0x90000000u))));
    Set(container, 2, 0.0f);
    EXPECT_EQ(container.Background().GetColour(), juce::Colour(0x00000000u));
    EXPECT_EQ(container.GetCornerFlags(), 15u);
}

// Counts the pixels the overlay dims and compares them with exact areas. The shapes are
// whole-pixel rectangles, and the led lies outside both containers, so the areas can simply be
// subtracted.
TEST_F(HighlightTest, OverlayHolesAndKeptVisibleComponents)
{
    mBench.MustBuild("<highlight_overlay title='Highlight Overlay' x='0' y='0' w='200' h='100' bg-color='FF102030' "
                     "leds='Led,,Led2'/>"
                     "<label title='Led' x='150' y='70' w='20' h='20'/><label title='Led2' x='180' y='70' w='10' h='10' hide='1'/>" +
                     std::string("<smartcomponent title='Panel' x='0' y='0' w='200' h='100'>") +
                     "<highlightcontainer title='A bg' x='10' y='10' w='60' h='40' highlight-method='none'>" + kRoles +
                     "<label title='A' x='0' y='0' w='9' h='9'/></highlightcontainer>"
                     "<highlightcontainer title='B bg' x='40' y='30' w='60' h='40' highlight-method='none'>" + kRoles +
                     "<label title='B' x='0' y='0' w='9' h='9'/></highlightcontainer></smartcomponent>");
    auto& overlay = mBench.Get<HighlightOverlay>("Highlight Overlay");
    // The empty entry between the commas is skipped, and the hidden Led2 is listed all the same.
    EXPECT_EQ(overlay.GetKeptVisible().size(), 2u);
    auto& a = mBench.Get<HighlightContainer>("A bg");
    auto& b = mBench.Get<HighlightContainer>("B bg");

    const juce::Colour dim(0xFF102030u);
    // Paints onto a new white image each time and counts the pixels that have exactly the dimming
    // colour, so whatever was left out stays white.
    const auto count = [&](const std::string& label) {
        PaintProbe probe(200, 100, juce::Colours::white, label);
        probe.Paint([&](juce::Graphics& g) { overlay.PaintContent(g); });
        probe.Save();
        return probe.Count([&](juce::Colour c) { return c == dim; });
    };
    // 20000 pixels minus 400 for Led; Led2 is hidden and leaves no hole.
    EXPECT_EQ(count("no-holes"), 200 * 100 - 20 * 20); // only the showing led is kept
    // Two overlapping holes.
    SetRegion(a, 0.0f, 1.0f);
    SetRegion(b, 0.0f, 1.0f);
    // A spans 10 to 70 by 10 to 50 and B spans 40 to 100 by 30 to 70, so they share 30 by 20
    // pixels. The union is 2400 + 2400 - 600 = 4200, which leaves 15400 dimmed. If the overlap
    // were dimmed again, the count would be 600 higher.
    const int unionArea = 60 * 40 + 60 * 40 - 30 * 20;
    EXPECT_EQ(count("two-holes"), 200 * 100 - 20 * 20 - unionArea);
    b.setVisible(false);
    EXPECT_EQ(count("one-hole"), 200 * 100 - 20 * 20 - 60 * 40);
    b.setVisible(true);
    // Both containers are still visible themselves, but their parent is not, so neither may leave
    // a hole.
    mBench.Get<DUI::SmartComponent>("Panel").setVisible(false);
    EXPECT_EQ(count("hidden-parent"), 200 * 100 - 20 * 20);

    // Open has to raise the overlay above its siblings as well as show it.
    overlay.Open();
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(overlay.isAlwaysOnTop());
    overlay.Close();
    EXPECT_FALSE(overlay.isVisible());
}

} // namespace
