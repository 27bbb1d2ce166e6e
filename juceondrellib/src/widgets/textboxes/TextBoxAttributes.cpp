// The text box's GUI XML vocabulary: the attribute record and the map "textbox".
#include "widgets/textboxes/TextBox.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <string_view>
#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

// Names of the data types, in the order they are compared.
constexpr std::pair<std::string_view, int> kDataTypes[] = {{"dec", TextBox::Dec},
                                                           {"string", TextBox::String},
                                                           {"filename", TextBox::Filename},
                                                           {"limited-string", TextBox::LimitedString},
                                                           {"hex", TextBox::Hex}};

// Reads one element's attributes for the length of one GetTextBoxAttribute call. It keeps plain
// pointers to the node and its style and a reference to the shared state, so all three must
// outlive it. The style named by "predefined-style" is looked up once, in the constructor, and
// then goes along with the node into each look-up.
class AttributeReader {
public:
    AttributeReader(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
        : mNode(node),
          mStyle(DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node,
                                                                                         nullptr))),
          mShared(shared),
          mElement(node->name(), node->name_size())
    {
    }

    // Gives null when the attribute is absent, which lets callers tell an attribute that was left
    // out from one that is present but empty.
    const rapidxml::xml_attribute<char>* Find(const char* name) const
    {
        return XMLUtils::GetAttribute(name, mNode, mStyle);
    }
    // Writes to value only when the attribute yields something. Otherwise the caller's field keeps
    // what it held, so the defaults are those of STextBoxAttribute itself and are not repeated
    // here. Int and Colour follow the same pattern.
    void Bool(const char* name, bool& value) const
    {
        if (const auto read = XMLUtils::GetOptionalBoolAttribute(name, mNode, mStyle, mShared.mNumericConstants))
            value = *read;
    }
    void Int(const char* name, int& value) const
    {
        // The result is raised to at least INT_MIN before it is narrowed, so a very large negative
        // number becomes INT_MIN instead of wrapping round to some other int.
        if (const auto read = XMLUtils::GetOptionalIntAttribute(name, mNode, mStyle, mShared.mNumericConstants,
                                                                INT_MAX))
            value = static_cast<int>(std::max<long long>(*read, INT_MIN));
    }
    void Colour(const char* name, juce::Colour& value) const
    {
        const rapidxml::xml_attribute<char>* attribute = Find(name);
        if (attribute == nullptr)
            return;
        value = AColour::GetColourFromAttribute(attribute, mShared);
        // kUnsetColour marks a colour that was never given, as it does in BuildAttributesMap. A
        // colour written out in the XML with that same value could not be told from a missing one,
        // so it is refused with an exception.
        if (value == juce::Colour(TextBox::kUnsetColour))
            throw CException("Cannot use transparentwhite colour for attribute " + std::string(name) +
                                 " on component " + mElement + " as it is the default value",
                             "GetTextBoxAttribute", __LINE__);
    }
    std::string Text(const char* name) const { return XMLUtils::GetAttributeString(mShared, name, mNode, mStyle, {}); }

    // A missing attribute means String. The comparison is exact and case-sensitive, so "Dec" or an
    // empty value matches no entry of kDataTypes and throws.
    int DataType() const
    {
        const rapidxml::xml_attribute<char>* attribute = Find("data-type");
        if (attribute == nullptr)
            return TextBox::String;
        // rapidxml gives a pointer with a length, and the value need not end in a null character,
        // so the length is passed along.
        const std::string_view value(attribute->value(), attribute->value_size());
        for (const auto& [name, type] : kDataTypes)
            if (value == name)
                return type;
        throw CException(mElement + ": unknown data type '" + std::string(value) + "'", __FILE__, __LINE__);
    }

    // Returns 0 for no password character, which MakeEditor takes as leave the editor's text
    // unmasked.
    juce::juce_wchar PasswordChar() const
    {
        const std::string text = Text("password-char");
        if (text.empty())
            return 0;
        const std::u16string units = StringUtils::Utf8ToUtf16(text);
        // The count is in UTF-16 units, not in characters. A bullet (U+2022) is one unit and
        // passes; a character above U+FFFF, such as an emoji, takes two and throws.
        if (units.size() != 1)
            throw CException(mElement + ": password-char: must be only one unicode character.", __FILE__, __LINE__);
        return static_cast<juce::juce_wchar>(units.front());
    }

    // The number added to a discrete parameter's index for display and taken off again from what
    // is typed: with an offset of 1, index 0 is shown as 1.
    int DiscreteOffset() const
    {
        return XMLUtils::GetAttribute<int>("discrete-offset", mNode, mStyle, mShared.mNumericConstants, 0, INT_MAX);
    }

private:
    const rapidxml::xml_node<char>* mNode;
    const rapidxml::xml_node<char>* mStyle;
    DeclarativeUI::SShared& mShared;
    std::string mElement;
};

} // namespace

// Fills the record the TextBox constructor takes. The fields start with the record's defaults and
// change only where an attribute says so, apart from the data type, password character and
// discrete offset, which are always assigned. A bad data type, password character or colour ends
// the call with an exception, so no half-read record is returned.
TextBox::STextBoxAttribute GetTextBoxAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const AttributeReader read(node, shared);
    TextBox::STextBoxAttribute a;
    a.dataType = read.DataType();
    a.passwordChar = read.PasswordChar();
    read.Bool("editable", a.editable);
    // The cursor attribute counts only for an editable box. This test needs the final value of
    // a.editable, so "editable" has to be read first.
    if (a.editable)
        read.Bool("use-ibeam-cursor", a.useIBeamCursor);
    read.Bool("fit-to-text", a.fitToText);
    read.Bool("show-scrollbar", a.showScrollbar);
    read.Int("scrollbar-width", a.scrollbarWidth);
    read.Int("max-length", a.maxLength);
    read.Bool("multiline", a.multiline);
    // The test is for the presence of "multiline", not its value: with multiline="false" the
    // return key attribute is still read, and without "multiline" it is ignored.
    if (read.Find("multiline") != nullptr)
        read.Bool("return-starts-new-line", a.returnStartsNewLine);
    read.Bool("immediate-text-update", a.immediateTextUpdate);
    read.Colour("highlight-color", a.highlightColour);
    read.Colour("highlighted-text-color", a.highlightedTextColour);
    read.Colour("focused-border-color", a.focusedBorderColour);
    // Text returns an empty string for a missing attribute, so without this test the record's own
    // default would be overwritten.
    if (read.Find("empty-text") != nullptr)
        a.emptyText = read.Text("empty-text");
    read.Bool("dont-edit-on-simple-click", a.dontEditOnSimpleClick);
    a.discreteOffset = read.DiscreteOffset();
    read.Bool("justify-text-editor", a.justifyTextEditor);
    read.Bool("hide-editor-if-not-focused", a.hideEditorIfNotFocused);
    read.Bool("force-empty-text", a.forceEmptyText);
    return a;
}

// The map is built on the first call and then shared by every text box, so its accessors take the
// box as an argument and hold no state of one.
const AttributesMap& TextBox::GetAttributesMap() const
{
    static const AttributesMap map = BuildAttributesMap(SmartComponent::GetAttributesMap());
    return map;
}

// Ties each attribute name to a getter, a setter and a default. Several accessors must work both
// before and after the inner editor exists, so they go through TextBox methods that pick the
// editor or the stored settings.
AttributesMap TextBox::BuildAttributesMap(const AttributesMap& base)
{
    using T = TextBox;
    using Colour = juce::Colour;
    AttributesMap m("textbox", base);
    m.DefAccessors(
        "editable", [](const T& t) { return t.IsEditable(); }, [](T& t, bool on) { t.SetEditable(on); }, false);
    m.DefReadWrite("show-scrollbar", &T::mShowScrollbar, false);
    // The init-capture copies id into each lambda. The lambdas outlive the loop, and C++17 does
    // not let a structured binding be captured by its plain name.
    for (const auto& [name, id] : {std::pair{"highlight-color", juce::TextEditor::highlightColourId},
                                   std::pair{"highlighted-text-color", juce::TextEditor::highlightedTextColourId}})
        m.DefAccessors(
            name, [id = id](const T& t) { return t.FindEditorColour(id); },
            [id = id](T& t, Colour c) { t.SetEditorColour(id, c); }, Colour(kUnsetColour));
    m.DefReadWrite("focused-border-color", &T::mFocusedBorderColour, Colour(kUnsetColour));
    // Reading leaves the editor unmade, but setting goes through GetEditor and so makes it, after
    // which IsMultiLine answers from the editor.
    m.DefAccessors(
        "multiline", [](const T& t) { return t.IsMultiLine(); },
        [](T& t, bool on) { t.GetEditor().setMultiLine(on, on); }, false);
    m.DefAccessors(
        "return-starts-new-line",
        [](const T& t) {
            return t.mEditor ? t.mEditor->getReturnKeyStartsNewLine() : t.mEditorSettings.returnStartsNewLine;
        },
        [](T& t, bool on) {
            // The setting is stored even when the editor exists; without an editor it waits here
            // until MakeEditor applies it.
            t.mEditorSettings.returnStartsNewLine = on;
            if (t.mEditor)
                t.mEditor->setReturnKeyStartsNewLine(on);
        },
        false);
    m.DefReadWrite("immediate-text-update", &T::mImmediateTextUpdate, true);
    // The explicit return type makes the getter hand out a reference; with a deduced one it would
    // return a copy of the string.
    m.DefAccessors(
        "empty-text", [](const T& t) -> const std::string& { return t.mEmptyText; },
        [](T& t, const std::string& text) { t.SetEmptyText(text); }, std::string());
    m.DefReadWrite("discrete-offset", &T::mDiscreteOffset, 0);
    return m;
}

} // namespace Ondrel::JuceOndrelLib
