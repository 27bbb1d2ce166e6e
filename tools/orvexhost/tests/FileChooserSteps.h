#pragma once

// Steps of the journeys through JUCE's own file chooser, a window of its own beside the panel's.
#include "Journey.h"

#include <gtest/gtest.h>

#include <string>

namespace FileChooserSteps {

// The component with the keyboard focus once it lies in another window than the panel's.
inline ComponentView FocusOutside(Journey& journey, const std::string& panelWindow)
{
    return journey.WaitFor(":focused", [&](const ComponentView& focused) {
        return focused.found && !focused.window.empty() && focused.window != panelWindow;
    });
}

// A click in the chooser's file name box. JUCE names none of the chooser's parts: the box is the
// one-line field along the bottom of the file browser, the largest part of the chooser's content.
inline void ClickFileNameBox(Journey& journey, const ComponentView& dialog)
{
    // The box has the keys already (the chooser gives them to it as it opens): the click lands on it.
    if (dialog.bounds.h > 0 && dialog.bounds.h < 40) {
        journey.MoveTo(dialog.window, dialog.bounds.x + dialog.bounds.w / 2, dialog.bounds.y + dialog.bounds.h / 2);
        journey.Input("click 1");
        return;
    }
    // The chooser's content component bears the chooser's name too, and lies deeper: it is found last.
    const ComponentView content = journey.Component(dialog.name);
    const ComponentView::Part* browser = nullptr;
    for (const ComponentView::Part& child : content.children)
        if (browser == nullptr || child.area.w * child.area.h > browser->area.w * browser->area.h)
            browser = &child;
    ASSERT_NE(browser, nullptr) << "the chooser shows nothing";
    journey.MoveTo(dialog.window, browser->area.x + browser->area.w / 2 + 10, browser->area.y + browser->area.h - 16);
    journey.Input("click 1");
    // The box has the keys once the focus is on a one-line part of the chooser.
    const ComponentView box = journey.WaitFor(":focused", [&](const ComponentView& focused) {
        return focused.window == dialog.window && focused.bounds.h > 0 && focused.bounds.h < 40;
    });
    ASSERT_TRUE(box.window == dialog.window && box.bounds.h < 40) << "the chooser's file name box took no focus";
}

// "Import..." of the settings menu, the archive's name typed into the chooser's file name box (the
// chooser opens in the home folder), Return, and the chooser gone.
inline void ImportFromMenu(Journey& journey, const std::string& panelWindow, const std::string& fileName)
{
    journey.Click("Toolbar_Settings_Button");
    journey.ChooseFromMenu("Import...");
    const ComponentView chooser = FocusOutside(journey, panelWindow);
    EXPECT_TRUE(chooser.found && chooser.window != panelWindow) << "no file chooser took the keyboard";
    ClickFileNameBox(journey, chooser);
    journey.Input("key ctrl+a");
    journey.Input("type --delay 40 " + ShellWord(fileName));
    journey.Input("key Return");
    // The chooser gone, the message has the pointer's clicks again.
    journey.WaitFor(":focused", [&](const ComponentView& focused) { return focused.window != chooser.window; });
}

} // namespace FileChooserSteps
