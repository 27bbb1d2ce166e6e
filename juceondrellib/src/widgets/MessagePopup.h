#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "XmlForward.h"
#include "widgets/IMessagePopup.h"

#include <array>
#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// A popup inside the GUI that shows a titled message with up to two buttons.
// TEMPORARY: a plain panel (title, message, two JUCE buttons) that reads no
// attributes of its element, until the windows and dialogs replace it.
class MessagePopup : public SmartComponent, public IMessagePopup {
public:
    explicit MessagePopup(const std::string& name);
    ~MessagePopup() override;

    static std::unique_ptr<MessagePopup> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                SShared& shared);

    void SetPopupType(int type) override;
    void SetMessageText(const std::string& text) override;
    void SetButton(int index, const std::string& text, ButtonCallback onClick, bool visible, bool closes) override;
    void AutoResizeToMessage(const std::string& text) override;

    int GetPopupType() const { return mType; }
    std::string GetTitleText() const;
    std::string GetMessageText() const;
    std::string GetButtonText(int index) const;
    bool IsButtonVisible(int index) const;
    // What a click on the button does.
    void ClickButton(int index);
    bool mAutoResize = true;

    void resized() override;

private:
    struct ButtonEntry {
        std::unique_ptr<juce::TextButton> button;
        ButtonCallback onClick;
        bool closes = true;
    };

    int mType = Info;
    juce::Label mTitle;
    juce::Label mMessage;
    std::array<ButtonEntry, 2> mButtons;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
