#include "widgets/lists/TextLayout.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderTextWalker.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cctype>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;

std::string NameOf(const Node* node)
{
    return {node->name(), node->name_size()};
}

std::string ValueOf(const Node* node)
{
    return {node->value(), node->value_size()};
}

bool IsText(const Node* node)
{
    return node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata;
}

// "param" and "br" stand alone.
void ThrowIfHasChild(const Node* element)
{
    const Node* child = element->first_node();
    if (child == nullptr)
        return;
    const std::string found = IsText(child) ? ValueOf(child) : NameOf(child);
    throw CException("[TextLayout] node <" + NameOf(element) + "> can't have child nodes ! (Found " + found + ")",
                     __FILE__, __LINE__);
}

// A "font" element's properties over a copy of the parent run.
TextLayout::AttributedString ReadFontRun(const Node* element, DeclarativeUI::SShared& shared,
                                         const TextLayout::AttributedString& parent)
{
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, element->first_attribute("style"));
    if (style == nullptr)
        style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, element->first_attribute("predefined-style"));
    TextLayout::AttributedString run = parent;
    if (const auto* colour = XMLUtils::GetAttribute("text-color", element, style))
        run.colour = AColour::GetColourFromAttribute(colour, shared);
    if (const auto* font = XMLUtils::GetAttribute("font", element, style))
        run.font = CSingleton<AFont>::GetInstance()->GetFont(
            shared.ReplaceConstants(std::string(font->value(), font->value_size())));
    if (const auto* size = XMLUtils::GetAttribute("fontsize", element, style))
        run.size = static_cast<float>(XMLUtils::EvaluateNumber(shared, std::string(size->value(), size->value_size())));
    return run;
}

} // namespace

TextLayout::TextLayout(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<DeclarativeUI::ParamId>& ids, Runs runs)
    : SmartComponent(name), IViewControlled(generator, ids, this), mRuns(std::move(runs))
{
}

TextLayout::~TextLayout() = default;

std::unique_ptr<TextLayout> TextLayout::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    Runs runs;
    std::vector<DeclarativeUI::ParamId> ids;
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "content", [&](Node* content) { GetAttributedStringFromXML(content, shared, runs, ids); }, 0);
    return std::make_unique<TextLayout>(name, shared.mGenerator, ids, std::move(runs));
}

void TextLayout::GetAttributedStringFromXML(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                            Runs& runs, std::vector<DeclarativeUI::ParamId>& ids)
{
    RecursiveParseXML(node, shared, runs, ids, AttributedString{});
}

void TextLayout::RecursiveParseXML(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared, Runs& runs,
                                   std::vector<DeclarativeUI::ParamId>& ids, const AttributedString& parent)
{
    DeclarativeUI::UIBuilderUtils::ForEachChildNodeWithText(
        node, shared,
        [&](Node* child) {
            if (IsText(child)) {
                AttributedString run = parent;
                run.content = shared.ReplaceConstants(ProcessText(ValueOf(child)));
                runs.push_back(std::move(run));
                return;
            }
            const std::string tag = NameOf(child);
            if (tag == "font") {
                RecursiveParseXML(child, shared, runs, ids, ReadFontRun(child, shared, parent));
            } else if (tag == "param") {
                const auto* attribute = child->first_attribute("param");
                XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, "param", {});
                bool internal = false;
                const int id = DeclarativeUI::ParametersAttributes::FindParamId(
                    "TextLayout", shared, std::string(attribute->value(), attribute->value_size()), internal);
                AttributedString run = parent;
                run.content = static_cast<unsigned>(ids.size());
                ids.push_back(static_cast<DeclarativeUI::ParamId>(id));
                runs.push_back(std::move(run));
                ThrowIfHasChild(child);
            } else if (tag == "br") {
                AttributedString run = parent;
                run.content = std::string("\n");
                runs.push_back(std::move(run));
                ThrowIfHasChild(child);
            } else {
                throw CException("[TextLayout] found unknown node <" + tag + "> !", __FILE__, __LINE__);
            }
        });
}

// A text written on one line is kept as it is. One spread over several
// indented XML lines keeps its leading spaces, and each line loses its
// indentation; the lines are joined directly, so a word at a line's end
// needs a trailing space to stay apart from the next.
std::string TextLayout::ProcessText(const std::string& text)
{
    if (text.find('\n') == std::string::npos)
        return text;
    const std::size_t spaces = text.find_first_not_of(' ');
    std::string result = text.substr(0, spaces == std::string::npos ? text.size() : spaces);
    std::size_t start = result.size();
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t first = start;
        while (first < end && std::isspace(static_cast<unsigned char>(text[first])))
            ++first;
        result.append(text, first, end - first);
        start = end + 1;
    }
    return result;
}

void TextLayout::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The plain text would show under the rich one.
    SetTextShown(false);
    RebuildLayout();
}

void TextLayout::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    RebuildLayout();
}

void TextLayout::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    RebuildLayout();
    repaint();
}

std::string TextLayout::TextOf(const AttributedString& run)
{
    if (const auto* text = std::get_if<std::string>(&run.content))
        return *text;
    const auto index = static_cast<std::size_t>(std::get<unsigned>(run.content));
    const auto& entries = GetEntries();
    if (index >= entries.size() || !entries[index].controller)
        return {};
    const DeclarativeUI::IParameterController& controller = *entries[index].controller;
    if (!controller.IsDataParam())
        return controller.GetValueText();
    std::string data = controller.GetValueAsString();
    return data.substr(0, data.find('\0'));
}

juce::Rectangle<float> TextLayout::TextArea() const
{
    return Text().GetResolvedRect();
}

void TextLayout::RebuildLayout()
{
    const juce::Colour defaultColour = Text().GetColour();
    const juce::Font defaultFont = Text().GetFont();
    const float defaultSize = defaultFont.getHeightInPoints();
    const float scale = GetScale();

    mAttributed = juce::AttributedString();
    mAttributed.setLineSpacing(0.0f);
    mAttributed.setWordWrap(juce::AttributedString::byWord);
    mAttributed.setReadingDirection(juce::AttributedString::natural);
    for (const AttributedString& run : mRuns) {
        const juce::Font& font = run.font ? *run.font : defaultFont;
        const float points = run.size ? *run.size * scale : defaultSize;
        mAttributed.append(juce::String::fromUTF8(TextOf(run).c_str()), font.withPointHeight(points),
                           run.colour.value_or(defaultColour));
    }
    mAttributed.setJustification(juce::Justification(Text().GetJustification()));
    const juce::Rectangle<float> area = TextArea();
    mLayout.createLayout(mAttributed, area.getWidth(), area.getHeight());
}

void TextLayout::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    mLayout.draw(g, TextArea());
}

} // namespace Ondrel::JuceOndrelLib
