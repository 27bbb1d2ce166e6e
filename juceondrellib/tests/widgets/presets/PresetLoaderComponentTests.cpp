// The "presetloader" widget built from GUI XML: its load modes and boolean
// attributes, the press that announces and opens the preset menu, the pick
// shown and announced, the modified mark, hovering, disabled presses and
// colours, a press without a browser controller, and its look.
#include "ButtonTestSupport.h"
#include "PaintProbe.h"
#include "PresetMenuTestSupport.h"

#include "Utils/PopupMenuRunner.h"
#include "widgets/presets/PresetLoaderComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::PresetLoaderComponent;
using Ondrel::JuceOndrelLib::PresetPopupMenu;

// The preset database is a base class and so is constructed before mBench, which takes a pointer
// to its manager.
class PresetLoaderComponentTest : public ::testing::Test, protected PresetMenuDatabase {
protected:
    PresetLoaderComponentTest() : mBench(&mManager)
    {
        Add("Warm Pad", "Keys", true, "Pad");
        Add("Choir", "Voices", true, "Pad", 13, 1);
    }
    // Throws the builder's error when the XML is refused, so a test stops with the reason. A
    // widget built earlier stays usable after another call, as the test of disabled widgets needs.
    PresetLoaderComponent& Build(const std::string& name, const std::string& attributes = "")
    {
        if (!mBench.Build("<presetloader title='" + name + "' x='0' y='0' w='160' h='24' " + attributes + "/>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<PresetLoaderComponent>(name);
    }
    // Presses the widget; the menu shown is answered with `choose`.
    void PressAndChoose(PresetLoaderComponent& loader, int choose)
    {
        // Takes the place of the real menu while it is in scope, and answers before mouseDown
        // returns. The tests can therefore check the result of a pick right after the call.
        PopupMenuRunner::ScopedShower shower(
            [this, choose](const juce::PopupMenu&, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
                // Writes to the same journal as the watched signals, so their order relative to
                // the menu can be compared.
                mJournal.Add("menu");
                done(choose);
            });
        loader.mouseDown(MouseAt(loader));
    }
    // The id of the first item of the pack menu that stands for the named preset.
    static int IdOf(PresetLoaderComponent& loader, const std::string& name)
    {
        // Fills mItems, whose positions give the menu ids: the item at index 0 has id 1. When used
        // as an argument of PressAndChoose() this runs before the replacement shower exists and so
        // leaves no "menu" in the journal. An unknown name gives 0, which acts like a dismissed
        // menu.
        loader.GetPopupMenu().ShowPopupMenu(PresetPopupMenu::kPackMenu, false);
        const auto& items = loader.GetPopupMenu().mItems;
        for (size_t index = 0; index < items.size(); ++index)
            if (items[index].preset.name == name)
                return static_cast<int>(index) + 1;
        return 0;
    }

    ButtonBench mBench;
    SignalJournal mJournal;
};

TEST_F(PresetLoaderComponentTest, ModesAndBooleansComeFromTheAttributes)
{
    // Mode names are case-sensitive: "Single" is not recognised and ends up as 2, the same as
    // "all" or no attribute at all.
    const struct {
        const char* attributes;
        int mode;
    } cases[] = {{"mode='single'", 0}, {"mode='multi'", 1}, {"mode='all'", 2}, {"mode='Single'", 2}, {"", 2}};
    int index = 0;
    for (const auto& c : cases) {
        PresetLoaderComponent& loader = Build("l" + std::to_string(index++), c.attributes);
        EXPECT_EQ(loader.GetPopupMenu().GetLoadMode(), c.mode) << c.attributes;
        EXPECT_TRUE(loader.GetDisplayPresetName());
    }
    EXPECT_FALSE(Build("quiet", "display-preset-name='false'").GetDisplayPresetName());
    EXPECT_FALSE(Build("no-children", "display-multi-child='0'").GetPopupMenu().mShowMultiChildren);
    // Booleans are accepted as "false" or "0", but "yes" makes the build fail instead of falling
    // back to a default. The bench is called directly because Build() would throw here.
    EXPECT_FALSE(mBench.Build("<presetloader title='bad' x='0' y='0' w='10' h='10' display-multi-child='yes'/>"));
    EXPECT_NE(mBench.Error().find("Invalid argument for attribute "), std::string::npos) << mBench.Error();
}

TEST_F(PresetLoaderComponentTest, APressAnnouncesOpensTheMenuAndAPickIsShownAndAnnounced)
{
    PresetLoaderComponent& loader = Build("loader");
    mJournal.Watch<const std::string&>(loader, PresetLoaderComponent::kOpenPopupSignal);
    mJournal.Watch<const std::string&>(loader, "ComponentChanged");
    PressAndChoose(loader, 0); // dismissed
    // The announcement comes before the menu, so a listener can still act before it is shown. A
    // dismissed menu changes neither the text nor the selection signal.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"PresetLoader_OpenPopup(loader)", "menu"}));
    EXPECT_EQ(loader.GetText(), "");

    PressAndChoose(loader, IdOf(loader, "Warm Pad"));
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"PresetLoader_OpenPopup(loader)", "menu", "ComponentChanged(loader)"}));
    EXPECT_EQ(loader.GetText(), "Warm Pad");

    // The modified mark is added once.
    mManager.GetCurrentPreset().modified = true;
    loader.RefreshModifiedMark();
    loader.RefreshModifiedMark();
    EXPECT_EQ(loader.GetText(), "Warm Pad*");
    // Setting the preset writes the bare name even though the current preset is still flagged as
    // modified; the mark returns only with a refresh. Neither this call, with false as its last
    // argument, nor the refreshes send "ComponentChanged".
    loader.SetPreset({loader.GetPopupMenu().mSelectedPreset, 0}, false);
    EXPECT_EQ(loader.GetText(), "Warm Pad");
    EXPECT_TRUE(mJournal.Take().empty());
}

TEST_F(PresetLoaderComponentTest, WithoutDisplayingTheNameAPickStillAnnouncesAndTheTextStays)
{
    PresetLoaderComponent& loader = Build("quiet", "display-preset-name='false' text='Pick'");
    mJournal.Watch<const std::string&>(loader, "ComponentChanged");
    PressAndChoose(loader, IdOf(loader, "Warm Pad"));
    // Only "ComponentChanged" is watched in this test, so the announcement of the opening menu
    // does not appear.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"menu", "ComponentChanged(quiet)"}));
    EXPECT_EQ(loader.GetText(), "Pick");
    mManager.GetCurrentPreset().modified = true;
    loader.RefreshModifiedMark();
    // The modified mark belongs to the preset name, so a fixed text does not get it either.
    EXPECT_EQ(loader.GetText(), "Pick");
}

TEST_F(PresetLoaderComponentTest, HoveringTellsThePresetAndItsPart)
{
    PresetLoaderComponent& loader = Build("loader");
    mJournal.Watch<const std::string&>(loader, PresetLoaderComponent::kHoveredSignal);
    // Without a preset the hover signal carries an empty text, and leaving the widget sends an
    // empty text too. These are the first two entries expected at the end.
    loader.mouseEnter(MouseAt(loader));
    loader.mouseExit(MouseAt(loader));
    Ondrel::PresetDataId multi;
    multi.name = "Choir";
    multi.mode = 1;
    multi.instrumentId = 5; // no part names
    // An instrument without part names still leaves the space between name and part, which gives
    // "Choir " with a trailing blank.
    loader.SetPreset({multi, 0}, false);
    loader.mouseEnter(MouseAt(loader));
    multi.instrumentId = 13;
    loader.SetPreset({multi, 0}, false);
    // Parts count from zero here, so part 2 is shown as "Voice 3".
    loader.GetPopupMenu().mSelectedPart = 2;
    loader.mouseEnter(MouseAt(loader));
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"CurrentPresetNameHovered()", "CurrentPresetNameHovered()",
                                        "CurrentPresetNameHovered(Choir )", "CurrentPresetNameHovered(Choir Voice 3)"}));
}

TEST_F(PresetLoaderComponentTest, DisabledWidgetsIgnorePressesUnlessAskedAndTakeTheDisabledColour)
{
    PresetLoaderComponent& loader = Build("off", "disable-color='ff336699'");
    PresetLoaderComponent& reacting = Build("reacting", "react-to-mouse-when-disabled='1'");
    for (PresetLoaderComponent* widget : {&loader, &reacting})
        mJournal.Watch<const std::string&>(*widget, PresetLoaderComponent::kOpenPopupSignal);
    loader.setEnabled(false);
    reacting.setEnabled(false);
    EXPECT_EQ(loader.Foreground().GetColour(), juce::Colour(0xff336699u));
    // The answer 1 would pick an entry if the menu opened. An empty journal rules out both the
    // announcement and the menu.
    PressAndChoose(loader, 1);
    EXPECT_TRUE(mJournal.Take().empty());
    PressAndChoose(reacting, 0);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"PresetLoader_OpenPopup(reacting)", "menu"}));
    loader.setEnabled(true);
    // Enabling the widget takes the disabled colour away again and restores the foreground of a
    // widget built without a text colour.
    EXPECT_EQ(loader.Foreground().GetColour(), juce::Colour(0x00FFFFFFu));
}

TEST_F(PresetLoaderComponentTest, APressWithoutABrowserControllerShowsNothing)
{
    // This stub offers no browser controller, unlike the fixture's manager. It is declared before
    // the bench that points to it and so outlives it.
    Ondrel::StubPresetManager bare;
    ButtonBench bench(&bare);
    ASSERT_TRUE(bench.Build("<presetloader title='lonely' x='0' y='0' w='100' h='20'/>")) << bench.Error();
    PresetLoaderComponent& loader = bench.Get<PresetLoaderComponent>("lonely");
    bool shown = false;
    // Just notes that a menu was asked for and never calls back, since the expected outcome is
    // that nothing is shown.
    PopupMenuRunner::ScopedShower shower(
        [&shown](const juce::PopupMenu&, const juce::PopupMenu::Options&, PopupMenuRunner::Callback) { shown = true; });
    EXPECT_NO_THROW(loader.mouseDown(MouseAt(loader)));
    EXPECT_FALSE(shown);
}

TEST_F(PresetLoaderComponentTest, TheNameAndItsModifiedMarkAreDrawn)
{
    PresetLoaderComponent& loader =
        Build("look", "text-color='ffffffff' bg-color='ff303040' font-size='14' text-justification='centred'");
    PaintProbe plain(160, 24, juce::Colours::black, "plain");
    loader.SetPreset({[] {
                          Ondrel::PresetDataId preset;
                          preset.name = "Warm Pad";
                          return preset;
                      }(),
                      0},
                     false);
    // Must be painted before the mark is added, because both pictures come from the same widget.
    plain.PaintComponent(loader);
    plain.Save("warm-pad");
    mManager.GetCurrentPreset().modified = true;
    loader.RefreshModifiedMark();
    PaintProbe marked(160, 24, juce::Colours::black, "marked");
    marked.PaintComponent(loader);
    marked.Save("warm-pad-modified");
    EXPECT_EQ(loader.GetText(), "Warm Pad*");
    // The mark draws more text pixels than the bare name.
    int plainLit = 0;
    int markedLit = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 160; ++x) {
            // Counts white text only: the background's strongest component is 0x40, a brightness
            // of about 0.25, well below 0.6.
            plainLit += plain.At(x, y).getBrightness() > 0.6f ? 1 : 0;
            markedLit += marked.At(x, y).getBrightness() > 0.6f ? 1 : 0;
        }
    // Makes sure the name itself is drawn; otherwise the mark alone could satisfy the comparison
    // that follows.
    EXPECT_GT(plainLit, 20);
    // The text is centred, so adding the mark shifts the name. Total counts are compared for that
    // reason, not single pixels.
    EXPECT_GT(markedLit, plainLit);
}

} // namespace
