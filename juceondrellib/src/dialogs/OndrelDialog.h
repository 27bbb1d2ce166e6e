#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// A small form in its own desktop window: a description line, labelled
// one-line text fields and a row of buttons at the bottom right. Shown
// modally (the result, the index of the button that closed it or -1, comes
// back through a callback once the window is gone: there is no nested modal
// loop) or non-modally. The typed values are stored by field name when the
// dialog closes and read back with GetAttributeValue. Message thread only.
class OndrelDialog : public DeclarativeUI::SmartComponent,
                     public juce::ComboBox::Listener,
                     public juce::TextEditor::Listener,
                     public juce::Button::Listener,
                     public juce::ComponentListener,
                     public juce::MessageListener {
public:
    class TempDialog;
    using ButtonCallback = std::function<bool(OndrelDialog*)>;
    using ResultCallback = std::function<void(int)>;

    static constexpr juce::uint32 kModalBackground = 0xFF27272Du;
    static constexpr juce::uint32 kDarkeningColour = 0x80000000u;

    OndrelDialog(const std::string& name, int width, int height, juce::Component* host, bool onTop);
    ~OndrelDialog() override;

    // The creator of "dialog".
    static std::unique_ptr<OndrelDialog> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    // A text of -1 height fills the dialog above the button row; an empty text collapses the line.
    virtual void SetDescription(const juce::String& text, int height);
    // The text in bold red in place of the description.
    virtual void ShowError(const juce::String& text, bool enableOk);
    void buttonClicked(juce::Button* button) override;
    virtual void OnTextEdited(juce::TextEditor& editor);
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void componentVisibilityChanged(juce::Component& component) override;
    void handleMessage(const juce::Message& message) override;
    void comboBoxChanged(juce::ComboBox* comboBox) override;

    void AddButton(const juce::String& text, ButtonCallback callback);
    void AddTextField(const std::string& name, const std::string& label, const std::string& defaultText, int height,
                      int maxLength, ButtonCallback callback, bool noValidation);

    // Opens the window modally and returns at once; onResult receives the
    // button index (-1 when closed) after the values are stored and the
    // window is gone.
    void RunModal(ResultCallback onResult = {});
    void StoreFieldValues();
    // The value stored under the field's name; an unknown name is logged and gives "".
    std::string GetAttributeValue(const std::string& name) const;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void Open() override;
    void Close() override;
    void visibilityChanged() override;
    void childBoundsChanged(juce::Component* child) override;

    // An optional component under the fields; the dialog does not own it.
    void SetCustomComponent(juce::Component* component);

    bool IsModal() const { return mModal; }
    const std::string& GetWindowTitle() const { return mWindowTitle; }
    void SetWindowTitle(std::string title) { mWindowTitle = std::move(title); }
    TempDialog* GetWindow() const { return mWindow.get(); }
    juce::Label& GetDescription() { return mDescription; }
    juce::TextButton* GetButton(std::size_t index) const;
    std::size_t GetButtonCount() const { return mButtons.size(); }
    juce::TextEditor* GetTextField(std::size_t index) const;
    juce::Label* GetFieldLabel(std::size_t index) const;
    int GetEditLength() const { return mEditLength; }
    int GetFieldInset() const { return mFieldInset; }
    DeclarativeUI::SmartComponent& GetTransparentPanel() { return mTransparentPanel; }

protected:
    struct ButtonEntry {
        std::unique_ptr<juce::TextButton> button;
        ButtonCallback callback;
    };
    struct TextFieldEntry {
        std::unique_ptr<juce::TextEditor> editor;
        ButtonCallback callback;
        bool noValidation = false;
    };

    const std::vector<ButtonEntry>& Buttons() const { return mButtons; }
    const std::vector<TextFieldEntry>& TextFields() const { return mTextFields; }
    // The index of the bottom button, -1 when it is none of them.
    int IndexOfButton(const juce::Button* button) const;
    // Runs the callback of the button at index; true: the modal run ends with that index.
    void RunButton(std::size_t index);
    juce::Component* CustomComponent() const { return mCustomComponent; }

    int mFieldInset = 100;
    int mEditLength = 128;
    std::function<void()> mAfterOk;

private:
    void ShowWindow(juce::Colour background);
    void TearDownWindow();

    int mMarginX = 10;
    int mButtonGap = 20;
    int mSpacingY = 5;
    int mButtonRowHeight = 32;
    bool mModal = true;
    std::string mWindowTitle;
    int mBaseWidth;
    int mBaseHeight;
    std::vector<ButtonEntry> mButtons;
    juce::Label mDescription{"DialogDescription", {}};
    std::vector<TextFieldEntry> mTextFields;
    std::vector<std::unique_ptr<juce::Label>> mLabels;
    juce::Component* mCustomComponent = nullptr;
    juce::Component* mHost;
    float mComponentHeight = -1.0f;
    std::vector<juce::Component*> mLayoutStack;
    std::unordered_map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
    DeclarativeUI::SmartComponent* mParentComponent = nullptr;
    DeclarativeUI::SmartComponent mTransparentPanel;
    bool mOnTop;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mCloseSignal;
};

} // namespace Ondrel::JuceOndrelLib
