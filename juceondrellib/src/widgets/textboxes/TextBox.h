#pragma once

#include "Utils/GlobalMouseWatch.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
class KeysHold;
} // namespace DeclarativeUI

// The text field of "textbox" and "codebox": the component shows its text
// through its own drawable and through an inner juce::TextEditor; edit mode
// decides whether the editor is what the user sees and types into. Entered
// and assigned texts pass the text pipeline (FilterInputText), which
// canonicalises them by data type. Message thread only.
//
// The editor is made on first need (editing, focus, a caller asking for it):
// every editor made or destroyed costs a round trip to the display server, and
// most boxes are never edited. Until then the box keeps the editor's settings
// and paints the editor's text itself, laid out the way the editor would.
// Multi-line, scrolling and password boxes make theirs at once.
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
    // Being edited, with text typed since it was last given or validated.
    bool HoldsTypedText() const { return mEditing && GetText() != mGivenText; }
    // The value the box stands for changed while the user types there: the typing stays, and Escape
    // (or a left edit compared with it) goes by the new value.
    void SetGivenText(std::string_view text) { mGivenText = std::string(text); }
    void StartEditing();
    void CommitText();
    // Takes what was typed and leaves edit mode.
    void EndEditing();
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
    // The editor, made now if it is not yet.
    juce::TextEditor& GetEditor();
    bool HasEditor() const { return mEditor != nullptr; }
    // The editor's text (what it holds, or will hold once made).
    juce::String GetEditorText() const;
    // Editor settings that do not make the editor.
    void SetEditorColour(int colourId, juce::Colour colour);
    juce::Colour FindEditorColour(int colourId) const;
    void SetEditorJustification(juce::Justification justification);
    void SetEditorEnabled(bool enabled);
    // What every mouse release on the desktop goes through (ends edit mode on a click outside).
    juce::MouseListener& GetGlobalMouseListener() { return mGlobalMouseHandler; }
    // Whether that listener is on the desktop: only while the box edits or its editor has the focus.
    bool IsListeningGlobally() const { return mGlobalWatch.IsOn(); }

    // --- settings -----------------------------------------------------------------
    int GetDataType() const { return mDataType; }
    bool IsNumeric() const { return mDataType == Dec || mDataType == Hex; }
    bool IsEllipsized() const { return mEllipsized; }
    const std::string& GetFullText() const { return mFullText; }
    bool mFocusEditorWhenEditing = true;
    bool mEditOnFocus = true;
    // An edit the user leaves for another control (Tab, a click on it) or by a click outside ends
    // validated when its text differs from the one last given or validated, and Escape puts that text
    // back. Off: only Return validates, and a click outside at the next loss of the focus.
    bool mValidateWhenLeft = false;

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
    void paint(juce::Graphics& g) override;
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
    bool IsEditorVisible() const;
    void SetEditorVisible(bool visible);
    // The editor's accessibility title, kept until the editor is made.
    void SetEditorTitle(const juce::String& title);
    // Called once the editor is made (it is made on first need): subclasses attach to it here.
    virtual void EditorMade(juce::TextEditor& /*editor*/) {}

    bool mEditing = false;
    bool mGestureAllowed = true;
    int mDiscreteOffset = 0;
    bool mForceEmptyText = false;
    bool mHideEditorIfNotFocused = false;
    std::string mFullText;

private:
    // What the editor is set to while it is not made; it gets all of it when it is.
    struct SEditorSettings {
        juce::String name;
        juce::String text;
        bool visible = true;
        bool enabled = true;
        bool multiLine = false;
        bool returnStartsNewLine = false;
        juce::juce_wchar passwordChar = 0;
        juce::Rectangle<int> bounds;
        // JUCE's own defaults until the layout sets them.
        juce::BorderSize<int> border{1, 1, 1, 3};
        int leftIndent = 4;
        int topIndent = 4;
        juce::Justification justification{juce::Justification::topLeft};
        juce::Font font{14.0f};
        // The colour the text was set in (the editor keeps it until the text changes).
        juce::Colour textColour;
        std::vector<std::pair<int, juce::Colour>> colours;
        juce::String placeholder;
        juce::Colour placeholderColour;
        juce::String title;
        juce::String description;
        juce::String help;
    };

    class GlobalMouseHandler : public juce::MouseListener {
    public:
        explicit GlobalMouseHandler(TextBox* owner) : mOwner(owner) {}
        void mouseUp(const juce::MouseEvent& e) override;
        TextBox* mOwner;
    };

    static AttributesMap BuildAttributesMap(const AttributesMap& base);
    // Makes the editor from the kept settings (TextBoxEditor.cpp).
    void MakeEditor();
    // The editor's single line of text or its placeholder, where the editor would draw it.
    void PaintEditorStandIn(juce::Graphics& g) const;
    bool IsMultiLine() const;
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
    // The text last given (SetText) or validated: what a left edit is compared with, what Escape restores.
    std::string mGivenText;
    juce::Colour mFocusedBorderColour{kUnsetColour};
    juce::Colour mNormalBorderColour{kUnsetColour};
    juce::Colour mNormalFillColour;
    GlobalMouseHandler mGlobalMouseHandler;
    GlobalMouseWatch mGlobalWatch{mGlobalMouseHandler};
    std::unique_ptr<juce::TextEditor::InputFilter> mInputFilter;
    SEditorSettings mEditorSettings;
    std::unique_ptr<juce::TextEditor> mEditor;
    // The watch that keeps the editor's keys while its window lacks the focus (one for all boxes),
    // taken at the first edit.
    std::unique_ptr<juce::SharedResourcePointer<DeclarativeUI::KeysHold>> mKeysHold;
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
    juce::TextEditor& editor = GetEditor();
    const juce::Range<int> selection = editor.getHighlightedRegion();
    const int caret = editor.getCaretPosition();
    const bool readOnly = editor.isReadOnly();
    for (juce::TextEditor::Listener* listener : mEditorListeners)
        editor.removeListener(listener);
    editor.setInputFilter(nullptr, false);
    editor.setReadOnly(true);
    fill();
    editor.setReadOnly(readOnly);
    editor.setInputFilter(mInputFilter.get(), false);
    for (juce::TextEditor::Listener* listener : mEditorListeners)
        editor.addListener(listener);
    const int length = editor.getTotalNumChars();
    editor.setCaretPosition(juce::jmin(caret, length));
    if (!selection.isEmpty() && selection.getEnd() <= length)
        editor.setHighlightedRegion(selection);
}

} // namespace Ondrel::JuceOndrelLib
