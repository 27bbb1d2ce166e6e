#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;

// The fixed text of a local preset manager's error code; "" outside 0 to 10.
std::string LocalPresetErrorText(int code);
// Turns the popup into the error popup showing that text (hidden when empty) with one "Ok", and opens it.
void ShowLocalPresetError(MessagePopup& popup, int code);

} // namespace Ondrel::JuceOndrelLib
