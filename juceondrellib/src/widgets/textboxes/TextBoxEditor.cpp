// The text box's inner editor: made on first need from the settings the box
// keeps, and until then stood in for by the box's own painting of its text.
#include "widgets/textboxes/TextBox.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

// The editor keeps this much free space right of its text (JUCE's TextEditor).
constexpr int kEditorRightEdgeSpace = 2;

} // namespace

juce::TextEditor& TextBox::GetEditor()
{
    if (!mEditor)
        MakeEditor();
    return *mEditor;
}

void TextBox::MakeEditor()
{
    const SEditorSettings& settings = mEditorSettings;
    mEditor = std::make_unique<juce::TextEditor>(settings.name);
    juce::TextEditor& editor = *mEditor;
    editor.setPopupMenuEnabled(false);
    // The box forwards the mouse and hands the keyboard focus over itself.
    editor.setInterceptsMouseClicks(false, false);
    editor.setWantsKeyboardFocus(false);
    // The box selects the text where it means to: a window's focus event that hands the keys back
    // keeps what was typed and where the caret stood.
    editor.setSelectAllWhenFocused(false);
    editor.setInputFilter(mInputFilter.get(), false);
    if (settings.passwordChar != 0)
        editor.setPasswordCharacter(settings.passwordChar);
    editor.setScrollbarsShown(mShowScrollbar);
    if (mScrollbarWidth != -1)
        editor.setScrollBarThickness(mScrollbarWidth);
    editor.setMultiLine(settings.multiLine, settings.multiLine);
    editor.setReturnKeyStartsNewLine(settings.returnStartsNewLine);
    editor.setEscapeAndReturnKeysConsumed(false);
    editor.setEnabled(settings.enabled);
    editor.setJustification(settings.justification);
    editor.setBounds(settings.bounds);
    editor.setBorder(settings.border);
    editor.setIndents(settings.leftIndent, settings.topIndent);
    editor.setTitle(settings.title);
    editor.setDescription(settings.description);
    editor.setHelpText(settings.help);
    editor.setTextToShowWhenEmpty(settings.placeholder, settings.placeholderColour);
    // The text goes in with the font and colour it was shown in.
    editor.applyFontToAllText(settings.font, true);
    editor.setColour(juce::TextEditor::textColourId, settings.textColour);
    editor.setText(settings.text, false);
    editor.setCaretPosition(0);
    for (const auto& [id, colour] : settings.colours)
        editor.setColour(id, colour);
    // Behind whatever children the box has gained since it was made.
    addChildComponent(editor, 0);
    editor.setVisible(settings.visible);
    for (juce::TextEditor::Listener* listener : mEditorListeners)
        editor.addListener(listener);
    EditorMade(editor);
    repaint();
}

juce::String TextBox::GetEditorText() const
{
    return mEditor ? mEditor->getText() : mEditorSettings.text;
}

void TextBox::SetEditorColour(int colourId, juce::Colour colour)
{
    if (mEditor) {
        mEditor->setColour(colourId, colour);
        return;
    }
    auto& colours = mEditorSettings.colours;
    const auto found = std::find_if(colours.begin(), colours.end(),
                                    [colourId](const auto& entry) { return entry.first == colourId; });
    if (found != colours.end())
        found->second = colour;
    else
        colours.emplace_back(colourId, colour);
    repaint();
}

juce::Colour TextBox::FindEditorColour(int colourId) const
{
    if (mEditor)
        return mEditor->findColour(colourId);
    const auto& colours = mEditorSettings.colours;
    const auto found = std::find_if(colours.begin(), colours.end(),
                                    [colourId](const auto& entry) { return entry.first == colourId; });
    // An editor without a colour of its own takes its look-and-feel's, which is the box's.
    return found != colours.end() ? found->second : getLookAndFeel().findColour(colourId);
}

void TextBox::SetEditorJustification(juce::Justification justification)
{
    mEditorSettings.justification = justification;
    if (mEditor)
        mEditor->setJustification(justification);
    else
        repaint();
}

void TextBox::SetEditorEnabled(bool enabled)
{
    mEditorSettings.enabled = enabled;
    if (mEditor)
        mEditor->setEnabled(enabled);
}

bool TextBox::IsEditorVisible() const
{
    return mEditor ? mEditor->isVisible() : mEditorSettings.visible;
}

void TextBox::SetEditorVisible(bool visible)
{
    if (mEditor) {
        mEditor->setVisible(visible);
        return;
    }
    if (visible != mEditorSettings.visible) {
        mEditorSettings.visible = visible;
        repaint();
    }
}

bool TextBox::IsMultiLine() const
{
    return mEditor ? mEditor->isMultiLine() : mEditorSettings.multiLine;
}

void TextBox::paint(juce::Graphics& g)
{
    SmartComponent::paint(g);
    // The editor, a child, would paint over all of the box's own painting.
    if (!mEditor && mEditorSettings.visible)
        PaintEditorStandIn(g);
}

void TextBox::PaintEditorStandIn(juce::Graphics& g) const
{
    const SEditorSettings& settings = mEditorSettings;
    if (settings.bounds.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(settings.bounds);
    g.setColour(FindEditorColour(juce::TextEditor::backgroundColourId));
    g.fillRect(settings.bounds);

    const juce::Rectangle<int> view = settings.border.subtractedFrom(settings.bounds);
    g.reduceClipRegion(view);
    const juce::Justification justification = settings.justification;
    if (settings.text.isEmpty()) {
        const juce::Rectangle<int> area(settings.bounds.getX() + settings.leftIndent,
                                        settings.bounds.getY() + settings.topIndent,
                                        view.getWidth() - settings.leftIndent,
                                        settings.bounds.getHeight() - settings.topIndent);
        if (settings.placeholder.isEmpty() || area.isEmpty())
            return;
        g.setColour(settings.placeholderColour);
        g.setFont(settings.font);
        g.drawText(settings.placeholder, area, justification, true);
        return;
    }

    // One line split into runs of blanks and of other characters, each measured
    // on its own and placed after the previous one, as the editor lays them out.
    const juce::Font& font = settings.font;
    std::vector<std::pair<juce::String, float>> runs;
    float lineWidth = 0.0f;
    for (auto p = settings.text.getCharPointer(); !p.isEmpty();) {
        const auto start = p;
        const bool blank = p.isWhitespace();
        int count = 0;
        while (!p.isEmpty() && p.isWhitespace() == blank) {
            ++p;
            ++count;
        }
        juce::String run(start, static_cast<size_t>(count));
        const float width = font.getStringWidthFloat(run);
        runs.emplace_back(std::move(run), width);
        lineWidth += width;
    }
    const float textWidth =
        static_cast<float>(std::max(1, view.getWidth() - settings.leftIndent - kEditorRightEdgeSpace));
    const float textHeight = static_cast<float>(std::max(1, view.getHeight() - settings.topIndent));
    float x = 0.0f;
    if (justification.testFlags(juce::Justification::horizontallyCentred))
        x = std::max(0.0f, (textWidth - lineWidth) * 0.5f);
    else if (justification.testFlags(juce::Justification::right))
        x = std::max(0.0f, textWidth - lineWidth);
    const float lineHeight = font.getHeight();
    float y = 0.0f;
    if (!justification.testFlags(juce::Justification::top)) {
        const float below = std::max(0.0f, textHeight - lineHeight);
        y = justification.testFlags(juce::Justification::bottom) ? below : below * 0.5f;
    }
    const auto transform = juce::AffineTransform::translation(
        static_cast<float>(view.getX() + settings.leftIndent), static_cast<float>(view.getY() + settings.topIndent) + y);
    const auto baseline = static_cast<float>(juce::roundToInt(lineHeight - font.getDescent()));
    g.setColour(settings.textColour);
    g.setFont(font);
    for (const auto& [run, width] : runs) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(font, run, x, baseline);
        glyphs.draw(g, transform);
        x += width;
    }
}

} // namespace Ondrel::JuceOndrelLib
