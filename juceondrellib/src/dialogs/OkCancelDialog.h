#pragma once

#include "dialogs/OndrelDialog.h"

namespace Ondrel::JuceOndrelLib {

// A dialog with the fixed buttons "Don't show this again" (hidden unless
// asked for), "Cancel" and "Ok" (results 0, 1 and 2) whose fields are
// validated as configuration names before "Ok" is accepted: an invalid text
// shows why in bold red and disables "Ok" until an edit enables it again.
class OkCancelDialog : public OndrelDialog {
public:
    static constexpr int kDontShowAgain = 0;
    static constexpr int kCancel = 1;
    static constexpr int kOk = 2;

    OkCancelDialog(const std::string& name, const juce::String& description, ButtonCallback onOk,
                   const std::string& okText = {}, const std::string& cancelText = {}, bool showDontShowAgain = false,
                   ButtonCallback onDontShowAgain = {}, const std::string& dontShowAgainText = {});

    // The creator of "okcanceldialog".
    static std::unique_ptr<OkCancelDialog> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    // A validated text field of height 25 taking at most 32 characters.
    void AddField(const std::string& name, const std::string& label, const std::string& defaultText);

    void SetDescription(const juce::String& text, int height) override;
    void ShowError(const juce::String& text, bool enableOk) override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;

    juce::TextButton& OkButton() const { return *GetButton(kOk); }
    juce::TextButton& CancelButton() const { return *GetButton(kCancel); }

private:
    // True when the text is a valid name; otherwise the error is shown and "Ok" disabled.
    bool Validate(const juce::String& text);
};

} // namespace Ondrel::JuceOndrelLib
