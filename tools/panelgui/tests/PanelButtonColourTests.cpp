// The hover and pressed colours the shipped GUI files declare show on their controls: the X pointer
// (X test events) moves over a control, presses and releases it, and a snapshot of the window at each
// step holds the declared colour inside the control. Pictures of the steps are written beside the test
// program.
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "Utils/PopupMenuRunner.h"

#include "PanelPresetBrowserFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "BuildTreePath.h"

using namespace PanelTest;

namespace {

// The colour constants of the bundle's constants file, by name.
std::map<std::string, juce::Colour> ColourConstants()
{
    std::map<std::string, juce::Colour> colours;
    const std::string text =
        ReadFile(std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/gui_xml/constants.xml");
    const std::regex colour("<color name=\"([A-Z_0-9]+)\" value=\"(0x[0-9a-fA-F]{8})\"");
    for (std::sregex_iterator it(text.begin(), text.end(), colour), end; it != end; ++it)
        colours[(*it)[1]] = juce::Colour(static_cast<juce::uint32>(std::stoul((*it)[2], nullptr, 16)));
    return colours;
}

// Solid fills are painted exactly: the colour itself, not one near it (some declared pairs differ by one step).
bool SameColour(juce::Colour a, juce::Colour b)
{
    return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
}

// How a control shows its pressed colour.
enum class Pressed { Never, WhileHeld, OnceToggled };

// Where a control shows: the panel itself, or a page or popup the user opens.
enum class Where { Panel, MidiPage, Browser, SavePopup };

struct ColourCase {
    std::string control;
    Where where;
    // Colour constants as the control's file (or its style) declares them.
    std::string normal;
    std::string hover;
    std::string pressed;
    Pressed how;
};

// Header, MIDI page and browser controls of each kind that declares hover and pressed colours.
const std::vector<ColourCase> kCases = {
    {"MIDI Page Toggle", Where::Panel, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON", Pressed::OnceToggled},
    {"Tutorials Toggle", Where::Panel, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON", Pressed::OnceToggled},
    {"VST3_CtrlAllSoundsOff", Where::Panel, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON", Pressed::WhileHeld},
    {"GUI Size", Where::Panel, "CURVE_BG", "KNOB_TRACK", "", Pressed::Never},
    {"MIDI Learn", Where::MidiPage, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON", Pressed::OnceToggled},
    {"Toolbar_MidiConfig_MidiMenu", Where::MidiPage, "KNOB_BODY", "BUTTON_HOVER", "", Pressed::Never},
    {"Midi Assign From List", Where::MidiPage, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON", Pressed::WhileHeld},
    {"All Sounds Button", Where::Browser, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON", Pressed::WhileHeld},
    {"User Filter Button", Where::Browser, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON", Pressed::OnceToggled},
    // A push button of the "momentary" style that is no parameter's (its menu answered by nothing).
    {"PresetSavePopup Save Type Selector button", Where::SavePopup, "KNOB_BODY", "BUTTON_HOVER", "SWITCH_ON",
     Pressed::WhileHeld},
};

class PanelButtonColours : public PanelPresetBrowser {
protected:
    // The window's pixel inside a control, left of any centred text, away from its border and corners.
    juce::Colour ShownColour(juce::Component& control, const std::string& picture)
    {
        const juce::Rectangle<int> area = Root().getLocalArea(&control, control.getLocalBounds());
        juce::Image image;
        {
            const Ondrel::JuceOndrelLib::DeclarativeUI::ComponentTexture::SoftwareSnapshotScope software;
            image = Root().createComponentSnapshot(area, true, 1.0f);
        }
        juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(picture);
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
        return image.getPixelAt(6, image.getHeight() / 2);
    }
    // The pointer away from every control checked here: over the header's title.
    void MoveAway() { ASSERT_TRUE(Pointer().MoveTo(Root(), {20, 25})); }
    void Expect(juce::Component& control, const std::string& state, const std::string& constant)
    {
        const auto declared = mColours.find(constant);
        ASSERT_NE(declared, mColours.end()) << constant;
        std::string picture = "colour-" + control.getName().toStdString() + "-" + state + ".png";
        std::replace(picture.begin(), picture.end(), ' ', '-');
        const juce::Colour shown = ShownColour(control, picture);
        EXPECT_TRUE(SameColour(shown, declared->second))
            << control.getName() << " " << state << ": shows " << shown.toDisplayString(true) << ", declared "
            << constant << " " << declared->second.toDisplayString(true);
    }
    // The page opened, and closed again, by the user's clicks.
    void Show(Where where, bool open)
    {
        switch (where) {
        case Where::Panel:
            return;
        case Where::MidiPage:
            RealClick(Widget("MIDI Page Toggle"));
            return;
        case Where::Browser:
            RealClick(Widget(open ? "Toolbar_Preset_Lib" : "Preset Browser Close"));
            return;
        case Where::SavePopup:
            if (!open) {
                RealClick(Widget("PresetSavePopup Save Buttons Cancel"));
                return;
            }
            const Ondrel::JuceOndrelLib::PopupMenuRunner::ScopedShower menu(
                [](const juce::PopupMenu& shown, const juce::PopupMenu::Options&,
                   Ondrel::JuceOndrelLib::PopupMenuRunner::Callback done) {
                    for (juce::PopupMenu::MenuItemIterator it(shown, true); it.next();)
                        if (it.getItem().text.startsWith("Save Preset As") && it.getItem().action)
                            it.getItem().action();
                    done(0);
                });
            RealClick(*Widget<Ondrel::JuceOndrelLib::BrowserToolbarPreset>("ToolbarPreset").GetSettingsButton());
            return;
        }
    }
    void Press(bool down)
    {
        ASSERT_TRUE(Pointer().Button(down));
        Pump(30);
    }

    std::map<std::string, juce::Colour> mColours = ColourConstants();
};

TEST_F(PanelButtonColours, TheDeclaredHoverAndPressedColoursShowUnderTheRealPointer)
{
    OpenWithBank();
    ASSERT_TRUE(Pointer().IsOpen());
    DeclineTour();
    // Menus the pressed controls open are dismissed at once.
    const Ondrel::JuceOndrelLib::PopupMenuRunner::ScopedShower noMenus(
        [](const juce::PopupMenu&, const juce::PopupMenu::Options&,
           Ondrel::JuceOndrelLib::PopupMenuRunner::Callback done) { done(0); });
    for (const ColourCase& c : kCases) {
        SCOPED_TRACE(c.control);
        Show(c.where, true);
        SmartComponent& control = Widget(c.control);
        ASSERT_TRUE(PumpUntil([&] { return control.isShowing(); })) << c.control;
        MoveAway();
        Expect(control, "normal", c.normal);
        ASSERT_TRUE(Pointer().MoveTo(control, control.getLocalBounds().getCentre()));
        Pump(30);
        Expect(control, "hover", c.hover);
        if (c.how == Pressed::WhileHeld) {
            Press(true);
            Expect(control, "held", c.pressed);
            Press(false);
        } else if (c.how == Pressed::OnceToggled) {
            Press(true);
            Press(false);
            MoveAway();
            Expect(control, "on", c.pressed);
            RealClick(control); // back off
        }
        MoveAway();
        Show(c.where, false);
        Pump(30);
    }
}

} // namespace
