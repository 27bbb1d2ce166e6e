#pragma once

#include "DeclarativeUI/component/MouseEnterGroup.h"
#include "widgets/buttons/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

class TextBox;

// A toggle button whose label can be edited in place: a click on an editable
// button opens a text box over the label; Return or a focus loss writes the
// typed text back, Escape abandons it. The button keeps its whole text while
// it shows a shortened label, and may carry a remove button (the cross of a
// filter chip). Every item of the filter lists is one. Message thread only.
class EditableButton : public Button, public MouseEnterGroup, public juce::TextEditor::Listener {
public:
    // The valid file-name characters: what a button declared in XML accepts.
    static constexpr int kXmlMaxLength = 32;

    EditableButton(const std::string& name, bool editable);
    ~EditableButton() override;

    // The creator of "editablebutton" (errors throw Ondrel::CException).
    static std::unique_ptr<EditableButton> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    // Shortens the shown label to mMaxDisplayLength characters (the first
    // ones, "..." and the last four); GetText keeps the whole text.
    void SetText(std::string_view text) override;
    const std::string& GetText() const override;
    // The label as shown.
    virtual const std::string& GetDisplayedText() const;

    // The endings of an edit (the inner editor's listener calls).
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void LayoutChildren() override;

    // The remove button of the owning list (owned here; null to drop it).
    void SetRemoveButton(std::unique_ptr<juce::Component> button);
    juce::Component* GetRemoveButton() const { return mRemoveButton.get(); }
    // The in-place editor; null before the first edit.
    TextBox* GetEditor() const { return mEditor.get(); }
    bool IsEditorShown() const;
    // Ends an edit under way without storing its text (the owning list takes the item back).
    void CancelEditing();

    int mMaxDisplayLength = 0;
    int mMaxLength = kXmlMaxLength;
    std::string mAllowedCharacters;
    bool mEditable;
    bool mRespectTextDisplay = false;

protected:
    void OnGroupEnter(const juce::MouseEvent& e) override;
    void OnGroupExit(const juce::MouseEvent& e) override;

private:
    void CreateEditor();
    void ShowEditor();
    void HideEditor();
    // The state colours of the label (and of the background with background) again.
    void RestoreStateColours(bool background);
    juce::Rectangle<int> EditorBounds() const;

    std::unique_ptr<juce::Component> mRemoveButton;
    std::unique_ptr<TextBox> mEditor;
    std::string mFullText;
    bool mSettingText = false;
    bool mLabelHidden = false;
};

} // namespace Ondrel::JuceOndrelLib
