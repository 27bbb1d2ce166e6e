#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;
class ProgressBarPopup;
class TextInputPopup;
namespace DeclarativeUI {
class SShared;
}

// Mixed into widgets that use the GUI's shared popups: finds them by name
// once the GUI is built and opens the message popup in one call. The GUI
// tree owns the popups. Message thread only.
class PopupsHelper {
public:
    virtual ~PopupsHelper() = default;

    // Keeps "MessagePopup", "TextInputPopup" and mPopupPrefix +
    // "ProgressBarPopup" when they are of those classes; null otherwise.
    virtual void InitPopups(DeclarativeUI::SShared& shared);
    // Info type with the title and message; wait: no button until the
    // caller closes it, else one "Ok". Nothing without a message popup.
    void OpenMessagePopup(const std::string& title, const std::string& message, bool wait);

    MessagePopup* mMessagePopup = nullptr;
    TextInputPopup* mTextInputPopup = nullptr;
    ProgressBarPopup* mProgressBarPopup = nullptr;
    std::string mPopupPrefix;
};

} // namespace Ondrel::JuceOndrelLib
