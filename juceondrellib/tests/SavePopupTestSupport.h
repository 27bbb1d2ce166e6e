/*
 * Builds the markup of a preset save popup as plain strings, either whole or with one child
 * missing. SavePopupXml joins the children in a fixed order and uses SavePopupSelector for the two
 * combo boxes; nothing is kept between calls. Names and attributes go in unescaped, so an
 * apostrophe in a name would end the quoted title early.
 */
#pragma once

#include <string>

namespace OrvexTest {

// A combo box of the save popup with its text field and button.
inline std::string SavePopupSelector(const std::string& name, const std::string& itemType, int y)
{
    // Begins with the quote that closes the title, so it must directly follow the name.
    const std::string at = "' x='10' y='" + std::to_string(y) + "' ";
    // The text field (170) and the button (30, at x 170) together fill the box's 200; change these
    // widths together.
    return "<browsercombobox title='" + name + at + "w='200' h='20' item-type='" + itemType + "'>"
           "<textbox title='" + name + " text' x='0' y='0' w='170' h='20'/>"
           "<button title='" + name + " button' x='170' y='0' w='30' h='20'/></browsercombobox>";
}

// The save popup "PresetSavePopup" (400 x 290, hidden) with every child; `leaveOut` names
// the suffix of one child to drop, `attributes` go on the popup's element.
inline std::string SavePopupXml(const std::string& leaveOut = "", const std::string& attributes = "",
                                const std::string& name = "PresetSavePopup")
{
    // The suffix is compared whole, leading space included: " Save Comment Name Editor" drops that
    // box, the same words without the space drop nothing. The empty default equals no suffix, so
    // every child stays.
    const auto box = [&](const std::string& suffix, int y) {
        return suffix == leaveOut ? std::string() :
                                    "<textbox title='" + name + suffix + "' x='10' y='" + std::to_string(y) +
                                        "' w='200' h='20' editable='true'/>";
    };
    // To drop a viewer, `leaveOut` needs the full suffix, such as " Save Viewer Characteristics
    // Genres", not the type alone.
    const auto viewer = [&](const std::string& type, int y) {
        const std::string suffix = " Save Viewer Characteristics " + type;
        return suffix == leaveOut ? std::string() :
                                    "<smartfilledcomponent title='" + name + suffix + "' x='10' y='" +
                                        std::to_string(y) + "' w='300' h='20' item-h='20'/>";
    };
    // The suffix is spelled a second time inside `xml`; the two must agree.
    const auto other = [&](const std::string& suffix, const std::string& xml) {
        return suffix == leaveOut ? std::string() : xml;
    };
    return "<preset-save-popup title='" + name + "' x='0' y='0' w='400' h='290' hide='1' " + attributes + ">" +
           box(" Save Preset Name Editor", 30) + box(" Save Author Name Editor", 55) +
           box(" Save Artist Name Editor", 80) +
           other(" Save Pack Selector", SavePopupSelector(name + " Save Pack Selector", "Packs", 105)) +
           other(" Save Type Selector", SavePopupSelector(name + " Save Type Selector", "Types", 130)) +
           box(" Save Comment Name Editor", 155) + viewer("Styles", 180) + viewer("Genres", 205) +
           viewer("Characteristics", 230) +
           other(" Save Buttons Cancel",
                 "<button title='" + name + " Save Buttons Cancel' x='10' y='260' w='60' h='20'/>") +
           other(" Save Buttons Ok", "<button title='" + name + " Save Buttons Ok' x='100' y='260' w='60' h='20'/>") +
           other(" Toolbar_Save Title", "<label title='" + name + " Toolbar_Save Title' x='0' y='0' w='400' h='20'/>") +
           "</preset-save-popup>";
}

} // namespace OrvexTest
