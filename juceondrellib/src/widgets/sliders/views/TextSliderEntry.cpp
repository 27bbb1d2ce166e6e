// Typing a value into a text slider: the keyboard focus, the hidden editor
// that opens over the value text, the value texts' analysis and the commit.
#include "widgets/sliders/views/TextSlider.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::kNoParamId;


// An empty text passes, and the order of the characters is not checked: "-12.5" and "1-2" pass,
// "12 dB" does not.
bool OnlyAllowedCharacters(const std::string& text)
{
    return text.find_first_not_of(TextSlider::kAllowedCharacters) == std::string::npos;
}

// A text's number as JUCE reads it (0 when none), as a float.
float NumberOf(const std::string& text)
{
    return static_cast<float>(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())).getDoubleValue());
}

} // namespace

// Copies the slider's colours, font and justification into the editor, so it must run after those
// are set; later changes to them do not reach the editor by themselves.
void TextSlider::SetUpEditor()
{
    ShowTextEditor(false);
    // The final true hands the filter over to the editor, which then deletes it.
    mTextEditor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(kMaxTypedLength,
                                                                                    kAllowedCharacters),
                                true);
    const juce::Colour text = Text().GetColour();
    const juce::Colour fill = Background().GetColour();
    mTextEditor->setColour(juce::TextEditor::backgroundColourId, juce::Colour(kNoColour));
    mTextEditor->setColour(juce::TextEditor::textColourId, text);
    // A selection is shown inverted: the text in the background colour on a bar in the text
    // colour.
    mTextEditor->setColour(juce::TextEditor::highlightedTextColourId, fill);
    mTextEditor->setColour(juce::TextEditor::highlightColourId, text);
    mTextEditor->setColour(juce::TextEditor::outlineColourId, text);
    mTextEditor->setColour(juce::CaretComponent::caretColourId, text);
    mTextEditor->setColour(juce::TextEditor::shadowColourId, juce::Colour(kNoColour));
    const juce::Justification justification(Text().GetJustification());
    if (justification != mTextEditor->getJustificationType())
        mTextEditor->setJustification(justification);
    mTextEditor->applyFontToAllText(Text().GetFont(), true);
    AnalyseValueTexts();
}

// The one switch between value text and editor, which are not shown together. Closing may be
// repeated without harm, as Escape, lost focus and a press elsewhere can all ask for it. Opening
// does not clear the editor, so the character that caused it is kept.
void TextSlider::ShowTextEditor(bool show)
{
    // Set first, so that a notification arriving during the steps below already sees the new
    // state.
    mEditorShown = show;
    if (IsTextShown() == show)
        SetTextShown(!show);
    mTextEditor->setWantsKeyboardFocus(show);
    mTextEditor->setVisible(show);
    mTextEditor->setInterceptsMouseClicks(show, show);
    mTextEditor->setCaretVisible(show);
    if (show) {
        // Comes after the editor is visible and wants the focus, because JUCE gives the keyboard
        // to a component that is showing.
        DeclarativeUI::KeysRecord::Give(*mTextEditor);
    } else {
        mTextEditor->clear();
        StopGlobalListening();
        // Ends the typing state: digits go to the base class again until a new press or a gained
        // focus.
        mHasFocus = false;
    }
    RepaintWholePaintingArea();
}

// --- focus by the mouse -----------------------------------------------------------------------

bool TextSlider::InterceptMouseEvent(int kind, const juce::MouseEvent& /*e*/, ParamId& /*id*/)
{
    // A press that began on the value text does not drag the value.
    if (kind == kDrag && mMouseDownInText)
        return true;
    // Presses return false on each path, so the normal press handling still follows; this step
    // just adds the focus.
    if (kind != kPress || !mKbdEditable)
        return false;
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // If the slider or its editor already has the keys, clearing the editor here would lose what
    // was typed.
    if (mHasFocus && focused != nullptr && (focused == this || isParentOf(focused)))
        return false;
    mTextEditor->clear();
    DeclarativeUI::KeysRecord::Give(*this);
    mHasFocus = true;
    RepaintWholePaintingArea();
    return false;
}

void TextSlider::mouseDown(const juce::MouseEvent& e)
{
    // Stored before the base class sees the press, because CanDrag() and InterceptMouseEvent read
    // it to decide whether a drag may move the value.
    mMouseDownInText = Text().GetTextWidth(GetText(), false).contains(e.position);
    ISlider::mouseDown(e);
    // Registered after the press, and only while the slider still exists.
    juce::MessageManager::callAsync([slider = juce::Component::SafePointer<TextSlider>(this)] {
        if (slider != nullptr)
            slider->StartGlobalListening();
    });
}

void TextSlider::OtherComponentPressed(const juce::MouseEvent& e)
{
    // A press inside the editor places the caret and must not close it.
    if (mKbdEditable && e.eventComponent != mTextEditor.get())
        ShowTextEditor(false);
}

void TextSlider::mouseUp(const juce::MouseEvent& e)
{
    const juce::int64 down = e.mouseDownTime.toMilliseconds();
    const juce::int64 held = std::max<juce::int64>(0, e.eventTime.toMilliseconds() - down);
    // A press at 1000 ms opens the editor if released at 1134 ms, but not at 1133 ms. It goes
    // through the text change handler, which sets the bounds and font first and requires
    // mHasFocus, set by the press itself.
    if (mShowTextEditorOnClick && mKbdEditable && !e.mouseWasDraggedSinceMouseDown() && down > 0 &&
        held >= kLongClickMs)
        textEditorTextChanged(*mTextEditor);
    ISlider::mouseUp(e);
}

void TextSlider::mouseMagnify(const juce::MouseEvent& e, float scale)
{
    if (juce::Component* parent = getParentComponent())
        parent->mouseMagnify(e.getEventRelativeTo(parent), scale);
}

// --- keys -------------------------------------------------------------------------------------------

bool TextSlider::keyPressed(const juce::KeyPress& key)
{
    // An open editor receives its keys directly, so nothing needs to be forwarded then.
    if (!mKbdEditable || !mHasFocus || mEditorShown)
        return ISlider::keyPressed(key);
    const juce::juce_wchar c = key.getTextCharacter();
    const bool allowed = c != 0 && juce::String(kAllowedCharacters).containsChar(c);
    const int code = key.getKeyCode();
    const bool plainReturn =
        code == juce::KeyPress::returnKey &&
        !key.getModifiers().isAnyModifierKeyDown();
    // The hidden editor takes the key. A first "5" is inserted there, its change notification
    // opens the editor, and the "5" is already in it. Return has no effect while the editor is
    // closed, and Escape ends the typing state.
    if (allowed || code == juce::KeyPress::escapeKey || plainReturn)
        return mTextEditor->keyPressed(key);
    // Any other key ends the typing before the base class handles it, so a shortcut does not leave
    // the focus corners behind.
    ShowTextEditor(false);
    return ISlider::keyPressed(key);
}

void TextSlider::focusGained(FocusChangeType cause)
{
    // Covers focus gained without a press, such as by Tab.
    mHasFocus = true;
    ISlider::focusGained(cause);
}

void TextSlider::focusLost(FocusChangeType cause)
{
    // This can also happen when the editor takes the keys from the slider, so during entry
    // mEditorShown is the state to test, not mHasFocus.
    mHasFocus = false;
    ISlider::focusLost(cause);
}

// --- the editor's notifications ------------------------------------------------------------------

void TextSlider::textEditorTextChanged(juce::TextEditor&)
{
    // Lets the first character open the editor and ignores later ones, which would otherwise reset
    // bounds and font at every key.
    if (!mHasFocus || mEditorShown)
        return;
    mTextEditor->setBounds(GetResolvedRect().getSmallestIntegerContainer());
    juce::Font font = Text().GetFont();
    // A font too tall for the editor is reduced: 30 in an editor 20 high becomes 22.
    font.setHeight(std::min(static_cast<float>(mTextEditor->getHeight() + 2), font.getHeight()));
    mTextEditor->applyFontToAllText(font, true);
    ShowTextEditor(true);
}

void TextSlider::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // Without an open editor there is no typed value, and an empty text would be read as 0.
    if (mEditorShown)
        CommitTypedValue();
}

void TextSlider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    ShowTextEditor(false);
}

void TextSlider::textEditorFocusLost(juce::TextEditor&)
{
    ShowTextEditor(false);
}

// --- commit ----------------------------------------------------------------------------------------------

void TextSlider::CommitTypedValue()
{
    try {
        const float typed = static_cast<float>(mTextEditor->getText().getDoubleValue());
        const std::optional<float> position = TypedPosition(typed);
        // No matching value: the editor stays open with its text so that the user can correct it.
        if (!position)
            return;
        const int current = GetCurrentIndex();
        // A negative current index means that none is chosen, and the first parameter is used.
        const ParamId id = GetParamIdFromIdx(current >= 0 ? current : 0);
        SetNormalizedValue(id, GetEffectiveMapping(id), false, *position);
        // Closing clears the editor, so it follows the reading and writing of the value. An
        // exception skips it and leaves the editor open.
        ShowTextEditor(false);
    } catch (const std::out_of_range&) {
        std::cout << "std::out_of_range" << std::flush;
    } catch (const std::invalid_argument&) {
        std::cout << "std::invalid_argument" << std::flush;
    }
}

// For a discrete parameter the typed number is matched with the value texts, or taken as an item
// index when they are not numbers. For a continuous one it is a mapped value that is turned back
// into a position.
std::optional<float> TextSlider::TypedPosition(float v)
{
    DeclarativeUI::IParameterController& controller = GetParameterController(GetMainParamId());
    if (controller.IsDiscrete()) {
        int index = 0;
        if (mTextsAreNumbers) {
            const std::vector<std::string> texts = controller.GetItemList();
            std::vector<float> numbers(texts.size());
            std::transform(texts.begin(), texts.end(), numbers.begin(), NumberOf);
            const auto last = static_cast<int>(numbers.size()) - 1;
            // Rounds up to the next listed number: with 1, 2, 4, 8 a typed 3 finds 4 at index 2,
            // which gives 2/3. Anything above 8 takes the last item.
            if (mTextsOrder == kIncreasing) {
                const auto found = std::lower_bound(numbers.begin(), numbers.end(), v);
                index = found == numbers.end() ? last : static_cast<int>(found - numbers.begin());
            } else if (mTextsOrder == kDecreasing) {
                // The reversed comparison suits falling lists and picks the next smaller number:
                // with 8, 4, 2, 1 a typed 3 finds 2 at index 2.
                const auto found = std::lower_bound(numbers.begin(), numbers.end(), v, std::greater<float>());
                index = found == numbers.end() ? last : static_cast<int>(found - numbers.begin());
            } else {
                // Without an order there is no nearest neighbour to search for, so just an exact
                // match counts.
                const auto found = std::find(numbers.begin(), numbers.end(), v);
                if (found == numbers.end())
                    return std::nullopt;
                index = static_cast<int>(found - numbers.begin());
            }
        } else {
            // Fractions are cut, so 2.9 selects index 2. NaN and values beyond the int range are
            // caught first, as converting them would be undefined.
            index = v <= 0.0f || std::isnan(v) ? 0 : v >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(v);
        }
        const int count = controller.GetItemCount();
        // Spreads the items evenly over 0 to 1: index 2 of 5 items is 0.5. A single item would
        // divide by zero and gets 0.
        return count <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    }
    const PotardMappingVariant& m = GetSliderMapping();
    float fraction = v;
    // A custom mapping receives the typed value as it is, without range limits or scaling.
    if (!m.IsCustom()) {
        const float low = std::min(m.GetMin(), m.GetMax());
        const float high = std::max(m.GetMin(), m.GetMax());
        const float t = std::clamp(v, low, high);
        // Works for reversed ranges too: from 10 down to 0, a typed 2 gives (2 - 10) / (0 - 10) =
        // 0.8. Equal limits would divide by zero.
        fraction = m.GetMax() == m.GetMin() ? 0.0f : (t - m.GetMin()) / (m.GetMax() - m.GetMin());
    }
    float position = m.Mapping().Unmap(fraction);
    // Mirrored after Unmap, because the flip applies to the position and not to the value.
    if (m.IsFlipped())
        position = 1.0f - position;
    return std::clamp(position, 0.0f, 1.0f);
}

// Decides how TypedPosition searches the value texts. It must run again whenever the main
// parameter changes. The order has a meaning only while mTextsAreNumbers is true.
void TextSlider::AnalyseValueTexts()
{
    mTextsOrder = kUnordered;
    DeclarativeUI::IParameterController& controller = GetParameterController(GetMainParamId());
    const std::vector<std::string> texts = controller.GetItemList();
    if (!controller.IsDiscrete() || texts.empty()) {
        mTextsAreNumbers = false;
        return;
    }
    mTextsAreNumbers = OnlyAllowedCharacters(texts.front());
    float previous = NumberOf(texts.front());
    const int count = controller.GetItemCount();
    if (count < 2) {
        mTextsOrder = kIncreasing;
        return;
    }
    // Both start true and each pair of neighbours can rule one out. The comparisons are strict, so
    // equal neighbours as in 1, 1, 2 rule out both and the list stays unordered.
    bool rising = true;
    bool falling = true;
    // A list shorter than the parameter's count ends the analysis at its end.
    for (int i = 1; i < count && i < static_cast<int>(texts.size()); ++i) {
        const std::string& text = texts[static_cast<std::size_t>(i)];
        mTextsAreNumbers = mTextsAreNumbers && OnlyAllowedCharacters(text);
        // After the first text that is no number the rest is skipped. For "1", "2", "off" the
        // order still ends as increasing, but TypedPosition does not read it then.
        if (!mTextsAreNumbers)
            continue;
        const float x = NumberOf(text);
        rising = rising && previous < x;
        falling = falling && previous > x;
        previous = x;
    }
    if (rising)
        mTextsOrder = kIncreasing;
    else if (falling)
        mTextsOrder = kDecreasing;
}

} // namespace Ondrel::JuceOndrelLib
