#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ButtonBase;
namespace DeclarativeUI {
class SmartComponent;
}

// What every popup panel of the GUI shares: a title with an icon glyph, a
// message, up to three buttons and an optional check box, found among the
// popup's children by name (the popup's whole name, a blank and the role),
// with its height fitted to the message. Message thread only.
class IMessagePopup {
public:
    enum PopupType : int { Save = 0, Delete = 1, Error = 4, Warning = 5, Info = 6 };

    // One of the three buttons: the child, what its click runs (true: the
    // click may close the popup) and whether it may close the popup at all.
    struct PopupButton {
        ButtonBase* button = nullptr;
        std::function<bool()> onClick;
        bool closeOnClick = true;
    };
    // The optional check box: while enabled and ticked, a click on a listed
    // button index (3: anything else) runs the callback.
    struct Checkbox {
        bool enabled = false;
        DeclarativeUI::SmartComponent* container = nullptr;
        ButtonBase* box = nullptr;
        DeclarativeUI::SmartComponent* text = nullptr;
        std::function<bool()> callback;
        std::vector<int> buttonIndexes;
        void Reset();
    };

    virtual DeclarativeUI::SmartComponent& GetComponent() = 0;
    virtual const DeclarativeUI::SmartComponent& GetComponent() const = 0;
    virtual ~IMessagePopup();
    // Title and glyph of the type, no message, one "Ok" button, no check box.
    virtual void SetPopupType(int type);
    // Binds the named children; throws when the name lacks the type name or
    // the title or message child is missing.
    virtual void BuildFromChildren();
    // The implementing class's type name ("MessagePopup", "TextInputPopup", ...).
    virtual const std::string& GetPopupTypeName() const = 0;

    // Shows the message (hidden when empty) and fits the popup to it.
    void SetMessage(std::string_view text);
    // Index 0 to 2; a slot without a button drops the call.
    void SetButton(unsigned index, const std::string& text, std::function<bool()> onClick, bool visible,
                   bool closeOnClick);
    void OnButtonClicked(DeclarativeUI::SmartComponent* clicked);
    // With auto-resize, grows or shrinks the popup downward to the message's
    // laid-out height; the buttons keep their distance to the bottom edge.
    void AutoResizeToMessage(std::string_view text);
    // The same for the message it shows, laid out at the popup's present size.
    void RefitToMessage();
    // The popup turned into an error that tells `message` as a sentence, with its Ok button alone
    // (from a button's click too: the click then answers false, and the popup stays to tell it).
    void TellError(const std::string& message);
    // The same for what the user should know after a click went through (an information).
    void TellInfo(const std::string& message);

    DeclarativeUI::SmartComponent* GetTitleComponent() const { return mTitle; }
    DeclarativeUI::SmartComponent* GetTitleIconComponent() const { return mTitleIcon; }
    DeclarativeUI::SmartComponent* GetMessageComponent() const { return mMessage; }
    const std::array<PopupButton, 3>& GetButtons() const { return mButtons; }
    int GetFixedHeight() const { return mFixedHeight; }

    Checkbox mCheckbox;
    bool mWaiting = false;
    bool mAutoResize = true;

protected:
    // The title text and icon glyph of a popup type.
    static std::pair<std::string, std::string> TitleAndGlyph(int type);
    // The popup height that does not grow with the message.
    void MeasureFixedHeight();

    DeclarativeUI::SmartComponent* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mTitleIcon = nullptr;
    DeclarativeUI::SmartComponent* mMessage = nullptr;
    DeclarativeUI::SmartComponent* mSeparator = nullptr;
    std::array<PopupButton, 3> mButtons;
    bool mResizing = false;
    int mFixedHeight = 0;
};

} // namespace Ondrel::JuceOndrelLib
