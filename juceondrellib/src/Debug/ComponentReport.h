#pragma once

#include <string>

namespace juce {
class Component;
} // namespace juce

namespace Ondrel::JuceOndrelLib::Debug {

// A component as a test host reads it back, one "key value" line each, every place in pixels of the
// window the component lives in (its top-level component's peer: the panel's, a menu's or a page's
// own) and only the part that its ancestors leave visible:
//   name ...                          (its name in the GUI)
//   window 0x...                      (the X window of that peer, 0x0 without one)
//   showing 0|1
//   enabled 0|1                       (it and its ancestors are enabled)
//   bounds x y w h                    (0 0 0 0 while it is not showing)
//   reached 0|1                       (a click at the bounds' centre lands on it or inside it)
//   focused 0|1                       (it or a child has the keyboard focus: typing goes there)
//   toggle 0|1                        (buttons with a state)
//   text ...                          (what it draws as text; a text box's whole text; else
//                                      its accessibility title, a menu item's text)
//   font h                            (the pixel height of the font its text is drawn with: a smart
//                                      component's with a text, a result list's rows'; else absent)
//   accessible title<TAB>description<TAB>help   (what a screen reader says of it; components that
//                                      have an accessibility handler)
//   rows n                            (result lists, columns of a column browser), then for each
//                                     visible row
//   selected [i]                      (columns of a column browser: the selected row, if any)
//   row i x y w h<TAB>cells joined by " | "
//   child x y w h<TAB>name<TAB>text   (each showing child, in z order)
// Line breaks inside texts become spaces; the rows and children listed are bounded. Message thread.
class ComponentReport {
public:
    static constexpr int kMostRows = 64;
    static constexpr int kMostChildren = 128;
    // The most components a search by name visits.
    static constexpr int kMostSearched = 100000;
    // The name a test host asks for to read FindSmallestText's component (no shipped GUI gives it).
    static constexpr const char* kSmallestTextName = ":smallest-text";

    static std::string Describe(const juce::Component& component);
    // The showing component of that name found last along the desktop's windows and their children
    // (depth first, bounded): the items of an open menu are the children of the last "menu". Null
    // when none shows.
    static const juce::Component* FindShowing(const std::string& name);
    // The component that has the keyboard focus; null when none has.
    static const juce::Component* FindFocused();
    // The showing component, in any of the desktop's windows, whose text is drawn with the smallest
    // font (the "font" line), where any of it is visible; null when none draws text.
    static const juce::Component* FindSmallestText();
};

} // namespace Ondrel::JuceOndrelLib::Debug
