#pragma once

#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The message part of a popup: a title and a message text and two buttons.
class IMessagePopup {
public:
    // Returns true when the click closes the popup.
    using ButtonCallback = std::function<bool()>;
    enum Type : int { Save = 0, Delete = 1, Error = 4, Warning = 5, Info = 6 };

    virtual ~IMessagePopup() = default;
    // The title of the type (0 "Save", 1 "Delete", 4 "Error", 5 "Warning",
    // any other "Info"); the message is cleared.
    virtual void SetPopupType(int type) = 0;
    // The message component is shown when the text is not empty.
    virtual void SetMessageText(const std::string& text) = 0;
    virtual void SetButton(int index, const std::string& text, ButtonCallback onClick, bool visible,
                           bool closes) = 0;
    // With auto-resize on, fits the message's height to the text and moves what lies below.
    virtual void AutoResizeToMessage(const std::string& text) = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
