#pragma once

#include "Utils/ScopedRunnerShower.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel::JuceOndrelLib {

// Shows popup menus for the whole library without a modal loop: the menu
// opens asynchronously and its result (the chosen item id, 0 when dismissed)
// reaches a callback on the message thread. Tests replace the way menus are
// shown, to inspect the built menu and answer an id without a display.
class PopupMenuRunner {
public:
    using Callback = std::function<void(int)>;
    using Shower = std::function<void(const juce::PopupMenu&, const juce::PopupMenu::Options&, Callback)>;

    // Shows the menu with the options; done runs once with the result.
    static void Show(const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Callback done);
    // During a menu's callback: the component that had the keys when the menu opened (the menu's
    // window may have taken them meanwhile), so that a popup its choice opens can give them back there;
    // null otherwise.
    static juce::Component* FocusedBeforeMenu();
    // Replaces how menus are shown (an empty one restores JUCE's); returns the previous one.
    static Shower SetShower(Shower shower);

    // A shower set for a scope, the previous one restored at its end.
    using ScopedShower = ScopedRunnerShower<PopupMenuRunner>;
};

} // namespace Ondrel::JuceOndrelLib
