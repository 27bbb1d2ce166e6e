#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A part of a context menu that the browser controller adds: its callers
// merge the menu and the titled sub-menus into the menu they show.
struct MenuSection {
    std::string title;
    juce::PopupMenu menu;
    std::map<std::string, juce::PopupMenu> subMenus;
    bool flag = false;
    int number = 0;
};

} // namespace Ondrel::JuceOndrelLib
