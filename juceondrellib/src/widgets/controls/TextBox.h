#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The text field of "textbox" and "codebox": the component shows its text
// through its own drawable and through an inner juce::TextEditor; edit mode
// decides whether the editor is what the user sees and types into. Entered
// and assigned texts pass the text pipeline (FilterInputText), which
// canonicalises them by data type. Message thread only.
class TextBox : public DeclarativeUI::SmartComponent, public juce::TextEditor::Listener {
public:
    enum DataType : int { String = 0, Filename = 1, LimitedString = 2, Dec = 3, Hex = 4 };

    // What the GUI XML says of a text box (GetTextBoxAttribute reads it).
    struct STextBoxAttribute {
        int dataType = String;
        bool editable = false;
        bool useIBeamCursor = false;
        bool showScrollbar = false;
        int scrollbarWidth = -1;
        bool multiline = false;
        bool returnStartsNewLine = false;
        bool immediateTextUpdate = true;
        juce::juce_wchar passwordChar = 0;
        int maxLength = 0;
        juce::Colour highlightColour{0x00FFFFFFu};
        juce::Colour highlightedTextColour{0x00FFFFFFu};
        juce::Colour focusedBorderColour{0x00FFFFFFu};
        std::string emptyText;
        bool forceEmptyText = false;
        int discreteOffset = 0;
        bool justifyTextEditor = false;
        bool hideEditorIfNotFocused = false;
        bool dontEditOnSimpleClick = false;
        bool fitToText = false;
    };

    // The characters a limited-string box accepts.
    static constexpr const char* kLimitedStringCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    // No colour given.
    static constexpr juce::uint32 kUnsetColour = 0x00FFFFFFu;

    TextBox(const std::string& name, const STextBoxAttribute& attributes);
    ~TextBox() override;

    // A TextBoxControlled when the node (or its style) names a "param", else a plain box.
    static std::unique_ptr<TextBox> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared);

    // --- the text pipeline ------------------------------------------------------
    void SetText(std::string_view text) override;
    virtual void FilterInputText(std::string_view text);
    // The text-changed hook: tells the listeners (bound boxes also write the parameter).
    virtual void EncodeText();

    // --- edit mode ----------------------------------------------------------------
    void SetEditing(bool editing);
    bool IsEditing() const { return mEditing; }
    void StartEditing();
    void CommitText();
    void SetEditable(bool editable);
    bool IsEditable() const;
    void SelectAllText();
    virtual void SetEndEditPending(bool pending) { mEndEditPending = pending; }
    virtual void NotifyEditFinished(bool validated);

    // --- look ---------------------------------------------------------------------
    void SetEmptyText(const std::string& text);
    const std::string& GetEmptyText() const { return mEmptyText; }
    void LayoutEditor();
    void UpdateBorderColour(bool focused);
    void SetTextColour(juce::Colour colour) override;
    void SetFont(const juce::Font& font, bool alsoSetSize) override;
    virtual void UpdateEditorTitle();
    void SetAccessibilityInfo(const juce::String& title, const juce::String& description, const juce::String& help,
                              bool notify);

    // --- the inner editor ----------------------------------------------------------
    // Replaces the input filter by a length and character restriction.
    void SetInputRestriction(int maxLength, const char* allowedCharacters);
    void AddEditorListener(juce::TextEditor::Listener* listener);
    void RemoveEditorListener(juce::TextEditor::Listener* listener);
    juce::TextEditor& GetEditor() { return mEditor; }
    const juce::TextEditor& GetEditor() const { return mEditor; }
    // What every mouse release on the desktop goes through (ends edit mode on a click outside).
    juce::MouseListener& GetGlobalMouseListener() { return mGlobalMouseHandler; }
    // Whether that listener is on the desktop: only while the box edits or its editor has the focus.
    bool IsListeningGlobally() const { return mListeningGlobally; }

    // --- settings -----------------------------------------------------------------
    int GetDataType() const { return mDataType; }
    bool IsNumeric() const { return mDataType == Dec || mDataType == Hex; }
    bool IsEllipsized() const { return mEllipsized; }
    const std::string& GetFullText() const { return mFullText; }
    bool mFocusEditorWhenEditing = true;
    bool mEditOnFocus = true;

    // --- juce::TextEditor::Listener --------------------------------------------------
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    // --- juce::Component and SmartComponent --------------------------------------------
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void focusGained(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    const AttributesMap& GetAttributesMap() const override;

    // The accessibility handler: an editable text.
    class TextBoxAH : public SmartComponentAH {
    public:
        explicit TextBoxAH(TextBox& box) : SmartComponentAH(box, juce::AccessibilityRole::editableText) {}
    };

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

    // Sets the displayed text from a bound value: the editor follows, nothing is written back.
    void ShowTextFromModel(const std::string& text);
    // The editor shows exactly the displayed text when the box hides it outside edit mode.
    void UpdateEditorVisibilityForText();
    bool EditorHasFocus() const;
    bool IsEllipsisOn() const;
    // Runs fill with the editor's listeners and input filter taken off and made read-only
    // (no notification, no filtering, no undo step); caret and selection restored after.
    template <class Fill>
    void FillEditorSilently(Fill&& fill);

    juce::TextEditor mEditor;
    bool mEditing = false;
    bool mGestureAllowed = true;
    int mDiscreteOffset = 0;
    bool mForceEmptyText = false;
    bool mHideEditorIfNotFocused = false;
    std::string mFullText;

private:
    class GlobalMouseHandler : public juce::MouseListener {
    public:
        explicit GlobalMouseHandler(TextBox* owner) : mOwner(owner) {}
        void mouseUp(const juce::MouseEvent& e) override;
        TextBox* mOwner;
    };

    static AttributesMap BuildAttributesMap(const AttributesMap& base);
    void InstallInputFilter(int maxLength);
    void SetEditorText(const std::string& text);
    void EmitCurrentlyEditing(bool editing);
    // Puts the global listener on the desktop or takes it off as edit mode and focus require
    // (adding it costs a round trip to the display server, so idle boxes hold none).
    void UpdateGlobalListening();
    std::string EllipsizedForEditor(const std::string& text);
    juce::Rectangle<int> EditorBoundsFromTextArea() const;

    int mDataType = String;
    bool mEditable = false;
    bool mShowScrollbar = false;
    int mScrollbarWidth = -1;
    bool mInWheelMove = false;
    std::string mEmptyText;
    bool mImmediateTextUpdate = true;
    bool mEllipsized = false;
    bool mJustifyTextEditor = false;
    bool mFitToText = false;
    bool mDontEditOnSimpleClick = false;
    bool mEndEditPending = false;
    juce::Colour mFocusedBorderColour{kUnsetColour};
    juce::Colour mNormalBorderColour{kUnsetColour};
    juce::Colour mNormalFillColour;
    GlobalMouseHandler mGlobalMouseHandler;
    bool mListeningGlobally = false;
    std::unique_ptr<juce::TextEditor::InputFilter> mInputFilter;
    // An editor that stays empty: the input filter runs against it when a whole text is set.
    // One for all boxes, taken at the first filtering: every editor made or destroyed costs
    // a round trip to the display server (JUCE's editors listen to the whole desktop).
    std::unique_ptr<juce::SharedResourcePointer<juce::TextEditor>> mScratchEditor;
    // The editor's listeners, the box first (kept to take them off during a silent fill).
    std::vector<juce::TextEditor::Listener*> mEditorListeners;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mReturnKeyPressed;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mEscapeKeyPressed;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mTextEditorFocusLost;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mCurrentlyEditing;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mTextValidatedSuccessfully;
};

// The attribute record of a text box node (the node first, then its "predefined-style").
// Errors throw Ondrel::CException.
TextBox::STextBoxAttribute GetTextBoxAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

template <class Fill>
void TextBox::FillEditorSilently(Fill&& fill)
{
    const juce::Range<int> selection = mEditor.getHighlightedRegion();
    const int caret = mEditor.getCaretPosition();
    const bool readOnly = mEditor.isReadOnly();
    for (juce::TextEditor::Listener* listener : mEditorListeners)
        mEditor.removeListener(listener);
    mEditor.setInputFilter(nullptr, false);
    mEditor.setReadOnly(true);
    fill();
    mEditor.setReadOnly(readOnly);
    mEditor.setInputFilter(mInputFilter.get(), false);
    for (juce::TextEditor::Listener* listener : mEditorListeners)
        mEditor.addListener(listener);
    const int length = mEditor.getTotalNumChars();
    mEditor.setCaretPosition(juce::jmin(caret, length));
    if (!selection.isEmpty() && selection.getEnd() <= length)
        mEditor.setHighlightedRegion(selection);
}

} // namespace Ondrel::JuceOndrelLib
