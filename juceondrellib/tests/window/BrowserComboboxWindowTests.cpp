// The bank combo box in a real window on a virtual display: its button opens
// JUCE's menu (asynchronously, no modal loop) under the combo box, the menu
// is read back from the X server and written to
// "paint-output/BrowserComboboxWindow-*.png", and a click on an entry with
// the pointer writes the bank into the text box.
#include "ButtonTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "window/ShownWindow.h"
#include "window/XWindowGrab.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/buttons/ButtonBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BrowserCombobox;

// A 240 x 32 combo box "box" of the item type: light text on a dark box, a blue button.
std::string ComboXml(const std::string& itemType)
{
    return "<browsercombobox title='box' x='0' y='0' w='240' h='32' item-type='" + itemType +
           "' bg-color='ff202830'>"
           "<textbox title='box text' x='4' y='4' w='200' h='24' text-color='ffffffff' bg-color='ff303848' "
           "font-size='14'/>"
           "<button title='box button' x='208' y='4' w='28' h='24' bg-color='ff5080c0'/></browsercombobox>";
}

// The showing desktop windows other than the given ones (menus), in desktop order.
std::vector<juce::Component*> OtherDesktopWindows(std::initializer_list<const juce::Component*> known)
{
    std::vector<juce::Component*> windows;
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i) {
        juce::Component* window = desktop.getComponent(i);
        if (window->isShowing() && std::find(known.begin(), known.end(), window) == known.end())
            windows.push_back(window);
    }
    return windows;
}

juce::Component* OtherDesktopWindow(const juce::Component& own)
{
    const std::vector<juce::Component*> windows = OtherDesktopWindows({&own});
    return windows.empty() ? nullptr : windows.front();
}

TEST(BrowserComboboxWindow, TheBankMenuOpensUnderTheBoxAndAClickChoosesABank)
{
    StartJuceOnce();
    PresetMenuDatabase presets;
    presets.Add("A", "Mine", false, "Bass");
    presets.Add("B", "Zeta", false, "Lead");
    presets.Add("C", "Alpha", false, "Lead");
    ButtonBench bench(&presets.mManager, 240, 32);
    ASSERT_TRUE(bench.Build(ComboXml("Packs"))) << bench.Error();
    BrowserCombobox& box = bench.Get<BrowserCombobox>("box");
    box.SetText("Zeta");

    ShownWindow window(240, 32);
    window.addAndMakeVisible(bench.Root());
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(pointer.MoveTo(*box.GetButton(), {14, 12}));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    juce::Component* menu = nullptr;
    ASSERT_TRUE(PumpMessagesUntil([&] { return (menu = OtherDesktopWindow(window)) != nullptr; }, 5000));
    XPointer::Settle(400);

    // Under the box, at least as wide, one entry per user bank.
    const juce::Rectangle<int> menuArea = menu->getScreenBounds();
    const juce::Rectangle<int> boxArea = box.getScreenBounds();
    EXPECT_GE(menuArea.getWidth(), boxArea.getWidth());
    EXPECT_GE(menuArea.getY(), boxArea.getBottom() - 1);
    const juce::Image shown = GrabWindow(*menu);
    ASSERT_TRUE(shown.isValid());
    EXPECT_TRUE(WritePng(shown, "paint-output/BrowserComboboxWindow-bank-menu.png"));
    EXPECT_TRUE(WritePng(GrabWindow(window), "paint-output/BrowserComboboxWindow-box-before.png"));

    // The third of three entries: the lowest part of the menu.
    const juce::Point<int> third(menuArea.getWidth() / 2, menuArea.getHeight() * 5 / 6);
    ASSERT_TRUE(pointer.MoveTo(*menu, third));
    XPointer::Settle(300);
    ASSERT_TRUE(pointer.Button(true));
    pointer.Button(false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return box.GetTextBox()->GetText() == "Alpha"; }, 5000))
        << box.GetTextBox()->GetText();
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    PumpMessagesUntil([&] { return OtherDesktopWindow(window) == nullptr; }, 3000);
    window.repaint();
    XPointer::Settle(300);
    EXPECT_TRUE(WritePng(GrabWindow(window), "paint-output/BrowserComboboxWindow-box-after.png"));
}

TEST(BrowserComboboxWindow, TheTypesMenuOpensFromTheTextWithOneSubmenuPerType)
{
    StartJuceOnce();
    PresetMenuDatabase presets;
    ButtonBench bench(&presets.mManager, 240, 32);
    ASSERT_TRUE(bench.Build(ComboXml("Types"))) << bench.Error();
    BrowserCombobox& box = bench.Get<BrowserCombobox>("box");

    ShownWindow window(240, 32);
    window.addAndMakeVisible(bench.Root());
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    // In types mode the read-only text opens the menu too.
    ASSERT_TRUE(pointer.MoveTo(*box.GetTextBox(), {40, 12}));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    juce::Component* menu = nullptr;
    ASSERT_TRUE(PumpMessagesUntil([&] { return (menu = OtherDesktopWindow(window)) != nullptr; }, 5000));
    XPointer::Settle(400);
    const int typeCount = static_cast<int>(box.GetItems().size());
    ASSERT_GT(typeCount, 2);

    // Hovering the first type opens its submenu beside the menu.
    const int rowHeight = menu->getHeight() / typeCount;
    ASSERT_TRUE(pointer.MoveTo(*menu, {menu->getWidth() / 2, rowHeight / 2}));
    juce::Component* submenu = nullptr;
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            const std::vector<juce::Component*> menus = OtherDesktopWindows({&window, menu});
            submenu = menus.empty() ? nullptr : menus.front();
            return submenu != nullptr;
        },
        5000));
    XPointer::Settle(400);
    EXPECT_GE(submenu->getScreenX(), menu->getScreenBounds().getRight() - 4);
    EXPECT_TRUE(WritePng(GrabWindow(*menu), "paint-output/BrowserComboboxWindow-types-menu.png"));
    EXPECT_TRUE(WritePng(GrabWindow(*submenu), "paint-output/BrowserComboboxWindow-types-submenu.png"));

    // Dismissed: nothing chosen.
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessagesUntil([&] { return OtherDesktopWindow(window) == nullptr; }, 3000);
    EXPECT_EQ(box.GetTextBox()->GetText(), "");
    EXPECT_EQ(box.GetCurrentType(), "");
}

} // namespace
