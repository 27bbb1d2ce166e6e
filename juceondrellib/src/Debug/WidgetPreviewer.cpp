/*
 * Turns a widget's XML text and its styles into live components inside the preview component.
 * BuildPreview drives the path: the styles, constants and variables in the text are replaced, the
 * result is wrapped in a small GUI document and parsed, its widget is centred, and a builder from
 * the preset manager builds it into the preview root. The builder and the document are kept as
 * members while the widgets are shown, and the next build replaces them in a fixed order. A parse
 * or build failure ends as a text in the preview component.
 */
#include "Debug/WidgetPreviewer.h"

#include "log/CException.h"
#include "Debug/MainGuiName.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/manager/IPresetManager.h"
#include "files/Resources.h"
#include "text/StringUtils.h"
#include "xml/XmlDocument.h"
#include "xml/XmlSourceText.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <set>

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

// The layout constants a preview resolves against its own root, never the main GUI's values.
const std::vector<std::string> kLayoutConstants = {"PW", "PH", "PXE", "PYE", "FILL"};
// The opening of a style element up to its first attribute: "<predefined-style ".
constexpr std::size_t kStyleOpeningLength = 18;

std::string StyleName(const std::string& styleText)
{
    return xml_tools::GetAttributeValueFromText(styleText, "title", true);
}

// The style's own attribute list: the text after its opening, without its title and its "/>".
std::string StyleAttributes(const std::string& styleText)
{
    // For a style text <predefined-style title="a" w="10"/> the cut at 18 leaves title="a"
    // w="10"/>, and removing the title and the "/>" leaves the w attribute, ready to stand inside
    // a widget's tag.
    std::string attributes = styleText.size() > kStyleOpeningLength ? styleText.substr(kStyleOpeningLength) : "";
    xml_tools::RemoveAttributeFromText(attributes, "title");
    const std::size_t end = attributes.find("/>");
    if (end != std::string::npos)
        attributes.erase(end, 2);
    return attributes;
}

// The chain holds the names on the current path of base styles, so a cycle ends: with a based on b
// and b on a, expanding a gives a's attributes, then b's, and the return to a adds nothing. A
// style's own attributes come before those of its base.
void ExpandInto(const std::string& name, const std::vector<std::string>& styleTexts, std::set<std::string>& chain,
                std::string& result)
{
    if (!chain.insert(name).second)
        return;
    for (const std::string& style : styleTexts) {
        if (StyleName(style) != name)
            continue;
        result += StyleAttributes(style);
        std::string before;
        std::string base;
        // The part of the title after the colon names the base style; without one the expansion
        // stops here.
        xml_tools::SplitAtColon(xml_tools::GetAttributeValueFromText(style, "title", false), before, base);
        if (!base.empty())
            ExpandInto(base, styleTexts, chain, result);
    }
    // Leaving the path frees the name, so a base reached again by another route is expanded again
    // and not mistaken for a cycle.
    chain.erase(name);
}

// Renames the first attribute called from (after the node's first attribute) and gives it value.
void RenameAttribute(rapidxml::xml_node<char>& node, const char* from, const char* to, const char* value)
{
    rapidxml::xml_attribute<char>* attribute = node.first_attribute();
    for (attribute = attribute != nullptr ? attribute->next_attribute() : nullptr; attribute != nullptr;
         attribute = attribute->next_attribute()) {
        // The lengths are compared first, so "x" does not match a longer name that merely starts
        // with it.
        if (attribute->name_size() == std::strlen(from) && std::strncmp(attribute->name(), from, attribute->name_size()) == 0) {
            // rapidxml stores these pointers without copying the text, so both strings must
            // outlive the document; the callers pass literals.
            attribute->name(to);
            attribute->value(value);
            return;
        }
    }
}

// The preview widget is centred in the preview: its x and y (never its first attribute) become centre positions.
void CentreWidget(rapidxml::xml_node<char>& root)
{
    // Relies on PreviewDocumentText placing the widget first inside the root element.
    rapidxml::xml_node<char>* widget = root.first_node();
    if (widget == nullptr || widget->type() != rapidxml::node_element)
        return;
    const rapidxml::xml_attribute<char>* first = widget->first_attribute();
    if (first == nullptr || first->next_attribute() == nullptr)
        return;
    RenameAttribute(*widget, "x", "center-x", "PW/2");
    RenameAttribute(*widget, "y", "center-y", "PH/2");
}

} // namespace

std::string ExpandPredefinedStyle(const std::string& name, const std::vector<std::string>& styleTexts)
{
    std::string result;
    std::set<std::string> chain;
    ExpandInto(name, styleTexts, chain, result);
    return result;
}

std::string InsertCheckBoundsOff(const std::string& text)
{
    std::string result = text;
    // The first '>' closes the outer element's opening tag, so nested elements stay unchanged: <a
    // w="5"/> becomes <a w="5" check-bounds="0"/>. Text without a '>' comes back as it was.
    std::size_t close = result.find('>');
    if (close == std::string::npos)
        return result;
    if (close > 0 && result[close - 1] == '/')
        --close;
    result.insert(close, " check-bounds=\"0\"");
    return result;
}

WidgetPreviewer::WidgetPreviewer(Ondrel::IPresetManager* presetManager, DeclarativeUI::SmartComponent* previewComponent)
    : mGuiName(MainGuiName()),
      mPresetManager(presetManager),
      mPreviewComponent(previewComponent),
      mPreviewRoot(std::make_unique<DeclarativeUI::SmartComponent>("Widget Preview Root"))
{
    // The root itself lets clicks through, while the widgets built into it still receive them.
    mPreviewRoot->setInterceptsMouseClicks(false, true);
}

WidgetPreviewer::~WidgetPreviewer()
{
    // The built widgets go while their builder still exists.
    mPreviewRoot->RemoveAllSmartChildren();
    mPreviewBuilder.reset();
}

std::string WidgetPreviewer::ProcessWidgetText(const std::string& widgetText,
                                               const std::vector<std::string>& styleTexts,
                                               const std::map<std::string, std::string>& variables) const
{
    // The order matters: styles are expanded first so that constants and variables inside their
    // attributes are replaced by the later steps too.
    std::string text = InsertCheckBoundsOff(widgetText);
    for (const std::string& style : styleTexts) {
        const std::string name = StyleName(style);
        // The match is on the exact attribute text, so a reference to a style that is not in
        // styleTexts stays in the widget.
        StringUtils::ReplaceAllInPlace(text, "predefined-style=\"" + name + "\"",
                                       ExpandPredefinedStyle(name, styleTexts));
    }
    DeclarativeUI::UIBuilder* mainBuilder = mPresetManager != nullptr ? mPresetManager->GetControllerObject() : nullptr;
    if (mainBuilder != nullptr)
        text = StringUtils::SubstituteConstantValues(text, mainBuilder->GetShared().mNumericConstants, kLayoutConstants);
    // The variable syntax follows the main GUI's version: above 1 it is the brace form, otherwise
    // the constant form. Without a main builder the brace form is assumed.
    const bool braceSyntax = mainBuilder == nullptr || mainBuilder->GetSyntaxVersion() > 1;
    return braceSyntax ? stlutils::replace_variables(text, variables) : stlutils::replace_constants(text, variables);
}

std::string WidgetPreviewer::PreviewDocumentText(const std::string& processedText)
{
    std::string document = "<components title=\"GUI\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">";
    if (processedText.empty())
        document += "<smartcomponent title=\"message\" center-x=\"PW/2\" center-y=\"PH/2\" w=\"FILL\" h=\"20\" "
                    "text-color=\"BABABA\" font-size=\"20\" text=\"No widget to show\"/>";
    else
        document += processedText;
    document += "<smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\" hide=\"1\"/> </components>";
    return document;
}

void WidgetPreviewer::ShowMessage(const std::string& text) const
{
    // Needs a preview component, which BuildPreview has checked before it gets here. Widgets of a
    // partly finished build are removed so that the message stands alone.
    mPreviewRoot->RemoveAllSmartChildren();
    mPreviewComponent->RemoveAllSmartChildren();
    mPreviewComponent->SetText(text);
}

void WidgetPreviewer::BuildPreview(const std::string& widgetText, const std::vector<std::string>& styleTexts,
                                   const std::map<std::string, std::string>& variables)
{
    // An empty text leaves the preview that is already shown untouched.
    if (widgetText.empty() || mPreviewComponent == nullptr)
        return;
    // The old widgets go now, while the builder that made them is still held; it is replaced
    // further down.
    mPreviewRoot->RemoveAllSmartChildren();
    mPreviewComponent->RemoveAllSmartChildren();
    mPreviewComponent->SetText("");
    // The root is added as a plain child component, not as a smart child, so the previewer remains
    // its owner.
    if (mPreviewRoot->getParentComponent() != mPreviewComponent)
        mPreviewComponent->addAndMakeVisible(*mPreviewRoot);
    // Sized before the build, because PW and PH in the preview document resolve against this root.
    mPreviewRoot->setBounds(mPreviewComponent->getLocalBounds());

    std::unique_ptr<xml_tools::XmlDocument> document;
    try {
        document = xml_tools::ParseString(PreviewDocumentText(ProcessWidgetText(widgetText, styleTexts, variables)),
                                          false);
    } catch (const Ondrel::CException& error) {
        const std::string message = error.what();
        ShowMessage(message.empty() ? kNoWidgetText : message);
        return;
    }
    rapidxml::xml_node<char>* root = document->Document().first_node("components");
    if (root == nullptr)
        return;
    CentreWidget(*root);

    std::unique_ptr<DeclarativeUI::UIBuilder> builder =
        mPresetManager != nullptr ? mPresetManager->CreateUIBuilder(0, mPreviewRoot.get()) : nullptr;
    // The old builder goes before the document it built from.
    mPreviewBuilder = std::move(builder);
    // Moving the pointer does not move the document, so root still points to a valid node for the
    // build below.
    mPreviewDocument = std::move(document);
    const std::string mainGui = Ondrel::Resources::GetInstance()->GetResourcesFolder() + mGuiName + "_gui.xml";
    // A missing preset manager also ends here, since it leaves the builder null.
    if (mPreviewBuilder == nullptr || !mPreviewBuilder->BuildUI(mainGui, "", "", true, root))
        ShowMessage(kNotAvailableText);
}

} // namespace Ondrel::JuceOndrelLib::Debug
