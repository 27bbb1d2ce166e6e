#pragma once

#include <string>

namespace OrvexTest {

// The least "MessagePopup" a GUI needs: 300 x 150, hidden, with its title,
// message and two buttons ("Buttons 1" at x 0, "Buttons 2" at x 100).
inline const std::string kMessagePopupXml =
    "<message-popup title='MessagePopup' x='0' y='0' w='300' h='150' hide='1'>"
    "<label title='MessagePopup Title' x='0' y='0' w='300' h='20'/>"
    "<label title='MessagePopup Message' x='0' y='30' w='300' h='60'/>"
    "<button title='MessagePopup Buttons 1' x='0' y='120' w='60' h='20'/>"
    "<button title='MessagePopup Buttons 2' x='100' y='120' w='60' h='20'/></message-popup>";

// The least "TextInputPopup": title, glyph and message labels, its text box and two buttons.
inline const std::string kTextInputPopupChildren =
    "<label title='TextInputPopup Title' x='0' y='0' w='260' h='20'/>"
    "<label title='TextInputPopup Title Icon' x='270' y='0' w='20' h='20'/>"
    "<label title='TextInputPopup Message' x='0' y='25' w='300' h='20'/>";
inline const std::string kTextInputPopupXml =
    "<text-input-popup title='TextInputPopup' x='0' y='0' w='300' h='150' hide='1'>" + kTextInputPopupChildren +
    "<textbox title='TextInputPopup Text Entry' x='10' y='60' w='280' h='24' editable='true'/>"
    "<button title='TextInputPopup Buttons 1' x='0' y='120' w='60' h='20'/>"
    "<button title='TextInputPopup Buttons 2' x='100' y='120' w='60' h='20'/>"
    "</text-input-popup>";

} // namespace OrvexTest
