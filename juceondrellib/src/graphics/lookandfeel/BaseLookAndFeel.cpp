/*
 * Sets up the colours, settings, fonts and close-button images that the drawing code of a JUCE
 * look and feel draws on. Construction fills in defaults or copies another look and feel;
 * ReadLookAndFeelNode then changes them from XML, following included files recursively. Colours
 * found in the XML go through a callback, so the caller decides which names are accepted and where
 * the values end up, while numeric and text settings go straight into the maps of this object. The
 * popup-menu font is derived from those settings by SetScale, so that call has to follow the
 * reading of the XML.
 */
#include "BaseLookAndFeel.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "files/Resources.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/ReadableFontHeight.h"
#include "graphics/drawables/ZeroedDrawableText.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;

// A code point from Unicode's private use area: it has a meaning only in a font that defines it,
// hence the icon font in StyleCloseButtonImages.
constexpr juce::juce_wchar kCloseGlyph = 0xE905;

// The JUCE ids a copy takes over from the look and feel it copies.
const int kCopiedColourIds[] = {
    juce::PopupMenu::backgroundColourId,          juce::PopupMenu::headerTextColourId,
    juce::PopupMenu::textColourId,                juce::PopupMenu::highlightedBackgroundColourId,
    juce::PopupMenu::highlightedTextColourId,     juce::ScrollBar::backgroundColourId,
    juce::ScrollBar::thumbColourId,               juce::TextButton::buttonColourId,
    juce::TextButton::textColourOffId,            juce::TextButton::textColourOnId,
    juce::ComboBox::outlineColourId,              juce::ComboBox::backgroundColourId,
    juce::ComboBox::textColourId,                 juce::ComboBox::buttonColourId,
    juce::ComboBox::arrowColourId,                juce::Label::textColourId,
    juce::TextEditor::backgroundColourId,         juce::TextEditor::outlineColourId,
    juce::TextEditor::focusedOutlineColourId,     juce::TextEditor::shadowColourId,
    juce::TextEditor::highlightColourId,          juce::TextEditor::highlightedTextColourId,
    juce::TextEditor::textColourId,               juce::CaretComponent::caretColourId,
    juce::TooltipWindow::backgroundColourId,      juce::TooltipWindow::textColourId,
    juce::TooltipWindow::outlineColourId,         juce::Slider::textBoxOutlineColourId,
};

std::string RequiredAttribute(const Node* node, const char* name)
{
    // rapidxml returns null for an absent attribute, so the check has to come before the value is
    // read. The copy goes by length and does not depend on a terminator in the parsed text.
    const auto* attribute = node->first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return std::string(attribute->value(), attribute->value_size());
}

// Each of red, green and blue multiplied and truncated; alpha kept.
juce::Colour ScaledChannels(juce::Colour colour, float factor)
{
    // The factor must lie in 0..1 for the product to fit a byte. White at 0.625 gives 255 * 0.625
    // = 159.375, stored as 159.
    const auto scale = [factor](juce::uint8 channel) { return static_cast<juce::uint8>(channel * factor); };
    return juce::Colour(scale(colour.getRed()), scale(colour.getGreen()), scale(colour.getBlue()),
                        colour.getAlpha());
}

} // namespace

BaseLookAndFeel::BaseLookAndFeel(const std::string& name) : mName(name)
{
    setUsingNativeAlertWindows(true);
    // A virtual call inside a constructor runs this class's version, even when a derived class
    // overrides it.
    ApplyDefaultColours();
    // The keys listed here and in mTextSettings are the complete set of setting names: reading the
    // XML changes values but never adds a name. A new setting therefore needs its default here
    // first.
    mNumericSettings = {{"combo-roundedcorner", 5.0f},          {"combo-two-triangles", 0.0f},
                        {"combo-txt-padding", 2.0f},            {"scrollbar-roundedcorner", 0.0f},
                        {"scrollbar-thumbindent", 2.0f},        {"popupmenu-item-height", 32.0f},
                        {"popupmenu-rounded-corner-size", 0.0f}};
    mTextSettings = {{"popupmenu-submenu-icon", ""}, {"popupmenu-tick-icon", ""}};
}

BaseLookAndFeel::BaseLookAndFeel(const std::string& name, const juce::LookAndFeel& source) : BaseLookAndFeel(name)
{
    // The delegated constructor has already set the defaults, so the source's colours replace them
    // here and not the other way round.
    for (const int id : kCopiedColourIds)
        setColour(id, source.findColour(id));
    // A source that is some other JUCE look and feel makes the cast null, and the default settings
    // stay. The name and the close-button images are not taken from the source.
    if (const auto* base = dynamic_cast<const BaseLookAndFeel*>(&source)) {
        mLibraryToggleLook = base->mLibraryToggleLook;
        mNumericSettings = base->mNumericSettings;
        mTextSettings = base->mTextSettings;
        mPopupMenuFont = base->mPopupMenuFont;
    }
}

BaseLookAndFeel::~BaseLookAndFeel() = default;

const std::vector<std::pair<std::string, std::vector<int>>>& BaseLookAndFeel::CustomisableColours()
{
    // One name may drive several ids: "combobox-text" colours the text, the button and the arrow
    // together. The table is built on the first call and shared by all instances.
    static const std::vector<std::pair<std::string, std::vector<int>>> table = {
        {"popupmenu-bg", {juce::PopupMenu::backgroundColourId}},
        {"popupmenu-text", {juce::PopupMenu::textColourId}},
        {"popupmenu-active-bg", {juce::PopupMenu::highlightedBackgroundColourId}},
        {"popupmenu-active-text", {juce::PopupMenu::highlightedTextColourId}},
        {"popupmenu-header-color", {juce::PopupMenu::headerTextColourId}},
        {"popupmenu-separator-color", {PopupMenuSeparatorColourId}},
        {"scrollbar-bg", {juce::ScrollBar::backgroundColourId}},
        {"scrollbar-thumb", {juce::ScrollBar::thumbColourId}},
        {"combobox-bg", {juce::ComboBox::backgroundColourId}},
        {"combobox-text",
         {juce::ComboBox::textColourId, juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId}},
    };
    return table;
}

void BaseLookAndFeel::ApplyDefaultColours()
{
    const AColour& named = *AColour::GetInstance();
    // These start from the shared named colours as they are at the time of the call; a later
    // change to a named colour does not reach the ids set here.
    const std::pair<int, const char*> namedColours[] = {
        {juce::PopupMenu::backgroundColourId, "popupmenu-bg"},
        {juce::PopupMenu::headerTextColourId, "popupmenu-header-color"},
        {juce::PopupMenu::textColourId, "popupmenu-text"},
        {juce::PopupMenu::highlightedBackgroundColourId, "popupmenu-active-bg"},
        {juce::PopupMenu::highlightedTextColourId, "popupmenu-active-text"},
        {PopupMenuSeparatorColourId, "popupmenu-separator-color"},
        {juce::ScrollBar::backgroundColourId, "scrollbar-bg"},
        {juce::ScrollBar::thumbColourId, "scrollbar-thumb"},
    };
    for (const auto& [id, name] : namedColours)
        setColour(id, named.GetColour(name));
    // The values are 0xAARRGGBB: 0xff103d6a is opaque with red 16, green 61 and blue 106, while
    // 0x00000000 is fully transparent, so an outline in it does not show. No id is in both lists,
    // so their order does not matter.
    const std::pair<int, juce::uint32> fixedColours[] = {
        {juce::TextButton::buttonColourId, 0xff111111},      {juce::TextButton::textColourOffId, 0xffffffff},
        {juce::TextButton::textColourOnId, 0xff99b9e7},      {juce::ComboBox::outlineColourId, 0x00000000},
        {juce::Label::textColourId, 0xffd3d3d3},             {juce::TextEditor::backgroundColourId, 0xff000000},
        {juce::TextEditor::outlineColourId, 0xff808080},     {juce::TextEditor::focusedOutlineColourId, 0xffd3d3d3},
        {juce::TextEditor::shadowColourId, 0xff555555},      {juce::TextEditor::highlightColourId, 0xffffffff},
        {juce::TextEditor::highlightedTextColourId, 0xff000000}, {juce::TextEditor::textColourId, 0xffffffff},
        {juce::CaretComponent::caretColourId, 0xffffffff},   {juce::TooltipWindow::backgroundColourId, 0xff103d6a},
        {juce::TooltipWindow::textColourId, 0xffd3d3d3},     {juce::TooltipWindow::outlineColourId, 0xff9ae6ff},
        {juce::Slider::textBoxOutlineColourId, 0x00000000},
    };
    for (const auto& [id, argb] : fixedColours)
        setColour(id, juce::Colour(argb));
}

bool BaseLookAndFeel::InitFromXML(const rapidxml::xml_node<char>* node, const BasicShared& context)
{
    // Children take effect as they are read, so when a bad one throws, those before it have
    // already been applied.
    return ReadLookAndFeelNode(node, context, [this](const std::string& name, juce::Colour colour) {
        const auto& table = CustomisableColours();
        const auto entry = std::find_if(table.begin(), table.end(),
                                        [&name](const auto& candidate) { return candidate.first == name; });
        if (entry == table.end())
            throw CException("Colour " + name + " is not a part of the colors available for look'n'feel customization.",
                             __FILE__, __LINE__);
        for (const int id : entry->second)
            setColour(id, colour);
    });
}

bool BaseLookAndFeel::ReadLookAndFeelNode(const rapidxml::xml_node<char>* node, const BasicShared& context,
                                          const ColourSetter& setColour)
{
    // The chain starts empty for each call and does not contain the file that holds the node
    // itself. A loop back to that file is caught at its second inclusion, when its path is already
    // in the chain.
    std::vector<std::string> fileChain;
    ReadNode(node, context, setColour, fileChain);
    return true;
}

void BaseLookAndFeel::ReadNode(const rapidxml::xml_node<char>* node, const BasicShared& context,
                               const ColourSetter& setColour, std::vector<std::string>& fileChain)
{
    // An included file without a "lookandfeel" element ends up here and changes nothing.
    if (node == nullptr)
        return;
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        // Comments and text between the elements are passed over.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag == "xmlfile") {
            // The included content is applied at this point, so a setting after the include
            // overrides the file's value and one before it is overridden.
            IncludeFile(child, context, setColour, fileChain);
        } else if (tag == "user_togglebutton") {
            // The presence of the element is enough; its content is not read, and no other element
            // turns the library look back on.
            mLibraryToggleLook = false;
        } else if (tag == "colour") {
            const std::string name = RequiredAttribute(child, "name");
            const auto* value = child->first_attribute("value");
            XMLUtils::ThrowIfAttributeMissing(value, __FILE__, __LINE__, "value", {});
            // The parameter setColour hides the inherited JUCE method of the same name, so this
            // calls the caller's callback and not LookAndFeel::setColour.
            setColour(name, AColour::GetColourFromAttribute(value, context));
        } else if (tag == "constants") {
            const std::string name = RequiredAttribute(child, "name");
            const std::string value = RequiredAttribute(child, "value");
            // A lookup with find makes a misspelt name an error; operator[] would quietly create a
            // setting that nobody reads.
            const auto setting = mNumericSettings.find(name);
            if (setting == mNumericSettings.end())
                throw CException("Attribute " + name + " not initialized on lookandfeel CTOR", __FILE__, __LINE__);
            // atof takes the leading number and does not report errors: "12px" gives 12, and text
            // without a number gives 0.
            setting->second = static_cast<float>(std::atof(value.c_str()));
        } else if (tag == "string") {
            const std::string name = RequiredAttribute(child, "name");
            const std::string value = RequiredAttribute(child, "value");
            const auto setting = mTextSettings.find(name);
            if (setting == mTextSettings.end())
                throw CException("Attribute " + name + " not initialized on lookandfeel <string>", __FILE__,
                                 __LINE__);
            setting->second = value;
        } else {
            throw CException("[XML] Invalid Node in LookAndFeel: " + tag, __FILE__, __LINE__);
        }
    }
}

void BaseLookAndFeel::IncludeFile(const rapidxml::xml_node<char>* node, const BasicShared& context,
                                  const ColourSetter& setColour, std::vector<std::string>& fileChain)
{
    // Constants are replaced before the search, so a file name may be composed from them.
    const std::string fileName = context.ReplaceConstants(RequiredAttribute(node, "filename"));
    std::string path;
    const bool found = Resources::GetInstance()->FindFile(fileName, path, false, true);
    OLOG("gui", CLog::kInfo, "Read xmlfilecomponent ", found ? path : std::string());
    // A file that is not found is skipped after the log entry with an empty path; a file that is
    // found but refused for reading throws below.
    if (!found)
        return;
    // A file that includes itself, directly or not, would recurse without end.
    if (std::find(fileChain.begin(), fileChain.end(), path) != fileChain.end())
        throw CException("Look and feel file " + path + " includes itself", __FILE__, __LINE__);
    // A file that cannot be read is named with the reason, as the panel shows it.
    if (const std::string refusal = xml_tools::ReadRefusal(path); !refusal.empty())
        throw std::runtime_error(refusal);
    // rapidxml nodes belong to their document and point into the parsed text, so document and
    // buffer have to live until ReadNode has returned.
    const auto document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    const auto* root = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
    xml_tools::CheckMandatoryNode(root, __FILE__, __LINE__, "rootnode in file " + path, {});
    // The chain holds only the files being read at the moment. Including one file twice in a row
    // is therefore allowed, while a file that includes one of its own includers throws. After an
    // exception the pop is skipped, which does no harm because the chain is dropped with the call
    // that made it.
    fileChain.push_back(path);
    ReadNode(root->first_node("lookandfeel"), context, setColour, fileChain);
    fileChain.pop_back();
}

juce::Font BaseLookAndFeel::FontOrFallback(const char* name, const juce::Font& fallback)
{
    // Only a CException is turned into a log entry and the fallback; other exceptions reach the
    // caller.
    try {
        return AFont::GetInstance()->GetFont(name);
    } catch (const CException& error) {
        OLOG("description", CLog::kError, error.what());
        return fallback;
    }
}

juce::Font BaseLookAndFeel::GetFontAwesomeFont()
{
    return FontOrFallback(kSymbolFontName, juce::Font(15.0f, juce::Font::plain));
}

juce::Font BaseLookAndFeel::GetIconFont()
{
    return FontOrFallback(kIconFontName, juce::Font(15.0f, juce::Font::plain));
}

juce::Font BaseLookAndFeel::GetMenuFont()
{
    // The constructor puts this key in the map and nothing removes it, so operator[] finds it and
    // does not insert a zero.
    const float height = mNumericSettings["popupmenu-item-height"];
    juce::Font font = FontOrFallback(kMenuFontName, juce::Font());
    // The item height serves as the font's point height, for the fallback font as well. JUCE's own
    // font height is a different measure, so getHeight does not in general return the same number.
    return font.withPointHeight(height);
}

void BaseLookAndFeel::SetPopupMenuFont(const juce::Font& font)
{
    mPopupMenuFont = font;
}

void BaseLookAndFeel::SetScale(float scale)
{
    mScale = scale;
    // Starting from the unscaled menu font keeps repeated calls from adding up: setting a scale of
    // 2 twice gives the same font as setting it once. The popup-menu font does not follow later
    // changes to the item height until this runs again.
    juce::Font font = GetMenuFont();
    // The limits turn a height of zero or less into 0.1.
    font.setHeight(juce::jlimit(0.1f, 10000.0f, ReadableFontHeight(font.getHeight() * scale, scale)));
    SetPopupMenuFont(font);
}

float BaseLookAndFeel::GetNumericSetting(const std::string& name) const
{
    // Looking up with find keeps the method const and lets an unknown name throw instead of
    // reading as zero.
    const auto found = mNumericSettings.find(name);
    if (found == mNumericSettings.end())
        throw CException("Attribute " + name + " not initialized on lookandfeel CTOR", __FILE__, __LINE__);
    return found->second;
}

std::string BaseLookAndFeel::GetTextSetting(const std::string& name) const
{
    const auto found = mTextSettings.find(name);
    if (found == mTextSettings.end())
        throw CException("Attribute " + name + " not initialized on lookandfeel <string>", __FILE__, __LINE__);
    return found->second;
}

const juce::DrawableText& BaseLookAndFeel::CloseButtonImage(int index)
{
    // The index must be 0, 1 or 2. The images are made once and not replaced, so the returned
    // reference stays valid as long as this object.
    StyleCloseButtonImages();
    return *mCloseButtonImages[static_cast<size_t>(index)];
}

void BaseLookAndFeel::StyleCloseButtonImages()
{
    // Font and colours are fixed at the first call; an icon font that becomes available later does
    // not change the images.
    if (mCloseButtonImagesStyled)
        return;
    mCloseButtonImagesStyled = true;
    const juce::Font iconFont = GetIconFont();
    const juce::Colour normal = juce::Colours::white;
    // From index 0 to 2 the glyph gets darker: channel values of 255, 196 and 159.
    const juce::Colour colours[] = {normal, ScaledChannels(normal, 0.7692308f), ScaledChannels(normal, 0.625f)};
    for (size_t i = 0; i < mCloseButtonImages.size(); ++i) {
        mCloseButtonImages[i] = MakeZeroedDrawableText();
        juce::DrawableText& image = *mCloseButtonImages[i];
        image.setFont(iconFont, true);
        // The three points are the top left, top right and bottom left corners of a 60 by 60 box.
        image.setBoundingBox(juce::Parallelogram<float>({0.0f, 0.0f}, {60.0f, 0.0f}, {0.0f, 60.0f}));
        // setFont with true also takes over the font's own height, so the height of 60 has to be
        // set after it.
        image.setFontHeight(60.0f);
        image.setText(juce::String::charToString(kCloseGlyph));
        image.setColour(colours[i]);
    }
}

} // namespace Ondrel::JuceOndrelLib
