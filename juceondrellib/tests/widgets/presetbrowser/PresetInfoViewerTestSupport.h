/*
 * Assembles the panel's markup from small string helpers, one for each kind of child. ViewerXml
 * stacks the children from top to bottom and wraps them in the panel element. The fixture looks
 * several of them up by these exact titles, so a renamed title has to change in both places.
 */
#pragma once

// The information panel's XML: every child it requires, the optional artist
// editor and the three characteristics sets, each of them skippable.
#include <string>

namespace OrvexTest {

inline std::string InfoBox(const std::string& title, int y)
{
    return "<textbox title='" + title + "' x='0' y='" + std::to_string(y) + "' w='300' h='20' editable='true'/>";
}

// The inner text box and button take their titles from the outer one, which keeps them distinct
// between the two selectors. Their widths, 270 and 30, fill the 300 of the combobox.
inline std::string InfoCombo(const std::string& title, const std::string& itemType, int y)
{
    return "<browsercombobox title='" + title + "' x='0' y='" + std::to_string(y) + "' w='300' h='20' item-type='" +
           itemType + "'><textbox title='" + title + " text' x='0' y='0' w='270' h='20'/><button title='" + title +
           " button' x='270' y='0' w='30' h='20'/></browsercombobox>";
}

inline std::string InfoList(const std::string& title, int y)
{
    return "<smartfilledcomponent title='" + title + "' x='0' y='" + std::to_string(y) +
           "' w='300' h='60' item-h='20'/>";
}

// The panel with every child; `skip` leaves one titled child out.
inline std::string ViewerXml(const std::string& skip = {}, const std::string& attributes = {})
{
    std::string children;
    // The whole title is compared, so the default empty `skip` matches no child and everything is
    // added.
    const auto add = [&](const std::string& title, const std::string& xml) {
        if (title != skip)
            children += xml;
    };
    add("Preset Name Editor", InfoBox("Preset Name Editor", 0));
    add("Preset Sound Designer Editor", InfoBox("Preset Sound Designer Editor", 30));
    add("Preset Artist Editor", InfoBox("Preset Artist Editor", 60));
    add("Preset Comments Editor", InfoBox("Preset Comments Editor", 90));
    add("Preset Type Selector", InfoCombo("Preset Type Selector", "Types", 120));
    add("Preset Pack Selector", InfoCombo("Preset Pack Selector", "Packs", 150));
    add("preset_viewer_characteristics", InfoList("preset_viewer_characteristics", 180));
    std::string sets;
    int y = 250;
    for (const char* set : {"Characteristics Set Styles", "Characteristics Set Genres",
                            "Characteristics Set Characteristics"}) {
        if (set != skip)
            sets += InfoList(set, y);
        // The position advances for a skipped set too, so the others stay put: the sets start at
        // 250, 320 and 390, and the last ends at 450, inside the panel's height of 480.
        y += 70;
    }
    return "<preset-viewer title='Preset Info Viewer' x='0' y='0' w='320' h='480'" + attributes + ">" + children +
           sets + "</preset-viewer>";
}

} // namespace OrvexTest
