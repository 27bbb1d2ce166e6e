/*
 * Turns a numeric preset error code into fixed English text and shows it in a popup owned by the
 * caller. The popup function gets its wording from the lookup, so both always agree.
 */
#include "widgets/presets/LocalPresetErrors.h"

#include "dialogs/MessagePopup.h"

#include <array>

namespace Ondrel::JuceOndrelLib {

std::string LocalPresetErrorText(int code)
{
    // An entry's position is its code, so code 6 gives the text about an existing preset, and
    // reordering entries would change what the codes say.
    static const std::array<const char*, 11> kTexts{"No error.",
                                                    "Could not load/save parameters.",
                                                    "File not found.",
                                                    "Could not open file.",
                                                    "Corrupted file.",
                                                    "Could not read file.",
                                                    "Preset already existing. Please choose another name.",
                                                    "Could not create file.",
                                                    "Invalid file name.",
                                                    "Could not write in file.",
                                                    "Removing factory presets is not allowed."};
    // The sign test must precede the cast, which would turn -1 into a huge index.
    return code < 0 || code >= static_cast<int>(kTexts.size()) ? std::string() : kTexts[static_cast<std::size_t>(code)];
}

void ShowLocalPresetError(MessagePopup& popup, int code)
{
    popup.SetPopupType(IMessagePopup::Error);
    popup.SetMessage(LocalPresetErrorText(code));
    popup.SetButton(0, "Ok", [] { return true; }, true, true);
    popup.Open();
}

} // namespace Ondrel::JuceOndrelLib
