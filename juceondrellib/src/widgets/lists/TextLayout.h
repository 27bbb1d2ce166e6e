#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// A paragraph of rich text declared inline ("content" children): runs in
// their own fonts, sizes and colours, line breaks and live parameter texts.
// What a run leaves unset (colour, font, size, justification, text area)
// comes from the component's own text look, so ordinary text attributes
// style it. Message thread only.
class TextLayout : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    // One run of text; a parameter run holds an index into the parameter list.
    struct AttributedString {
        std::variant<std::string, unsigned> content;
        std::optional<juce::Colour> colour;
        std::optional<juce::Font> font;
        std::optional<float> size; // points before scaling
    };
    using Runs = std::vector<AttributedString>;

    TextLayout(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<DeclarativeUI::ParamId>& ids, Runs runs);
    ~TextLayout() override;

    // Errors (unknown elements, children of "param" or "br", a "param" without
    // its attribute) throw Ondrel::CException.
    static std::unique_ptr<TextLayout> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);
    // Reads one "content" node into runs, its parameters into ids.
    static void GetAttributedStringFromXML(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared, Runs& runs,
                                           std::vector<DeclarativeUI::ParamId>& ids);
    // Reads the children of node with parent's properties as defaults.
    static void RecursiveParseXML(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared, Runs& runs,
                                  std::vector<DeclarativeUI::ParamId>& ids, const AttributedString& parent);
    // XML indentation removed: see the rule in the source.
    static std::string ProcessText(const std::string& text);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // Lays the runs out again with the current defaults, scale and values.
    void RebuildLayout();

    const Runs& GetRuns() const { return mRuns; }
    const juce::TextLayout& GetLayout() const { return mLayout; }
    const juce::AttributedString& GetAttributedText() const { return mAttributed; }

private:
    std::string TextOf(const AttributedString& run);
    // The text look's area in the component.
    juce::Rectangle<float> TextArea() const;

    Runs mRuns;
    juce::AttributedString mAttributed;
    juce::TextLayout mLayout;
};

} // namespace Ondrel::JuceOndrelLib
