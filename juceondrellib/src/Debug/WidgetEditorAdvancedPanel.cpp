/*
 * Shows one widget's XML and its predefined styles in two code editors, previews them and writes
 * edits back to the GUI files. A widget comes in through SetWidget as ready text, or through
 * LoadComponent, which searches the GUI files by name and falls back to LoadTemplatedComponent for
 * controls made by a template. Both ways end in RefreshEditors and a preview build. CollectStyle
 * fills mStyleTexts and mStyleFiles side by side, and mCurrentStyle is the index into them. Init
 * must run before a widget is loaded, since the later calls use its component pointers unchecked.
 */
#include "Debug/WidgetEditorAdvancedPanel.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Debug/TemplatedControlSearch.h"
#include "Debug/WidgetPreviewer.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/manager/IPresetManager.h"
#include "files/Resources.h"
#include "Utils/XMLDeclarationSearch.h"
#include "xml/XmlDocument.h"
#include "xml/XmlPrinter.h"
#include "xml/XmlSourceText.h"
#include "widgets/buttons/Button.h"
#include "widgets/controls/CodeBox.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <set>

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

constexpr juce::uint32 kPreviewTextColour = 0xFFD3D3D3;
// A style chain longer than this is cut (each style name is also collected once per chain).
constexpr int kMaxStyleChain = 64;

std::string ResourcesFolder()
{
    return Ondrel::Resources::GetInstance()->GetResourcesFolder();
}

std::string Print(const rapidxml::xml_node<char>* node)
{
    std::string text;
    xml_tools::PrintNode(text, node, 0, 0);
    return text;
}

// The shared context to resolve titles with: the main GUI's, else an empty one.
BasicShared& SharedContext(Ondrel::IPresetManager* presetManager, BasicShared& fallback)
{
    DeclarativeUI::UIBuilder* main = presetManager != nullptr ? presetManager->GetControllerObject() : nullptr;
    return main != nullptr ? static_cast<BasicShared&>(main->GetShared()) : fallback;
}

// The files the "predef-xml-file" elements of the GUI file's styles node name; none when it does not parse.
std::vector<std::string> StyleFilesOf(const std::string& guiFile)
{
    // The names are copied out, because the document that owns the characters ends with the try
    // block.
    std::vector<std::string> files;
    try {
        const auto document = xml_tools::ParseString(xml_tools::ReadFileToBuffer(guiFile), false);
        rapidxml::xml_node<char>* root = document->Root();
        rapidxml::xml_node<char>* styles = root != nullptr ? root->first_node("predefined-styles") : nullptr;
        for (rapidxml::xml_node<char>* file = styles != nullptr ? styles->first_node("predef-xml-file") : nullptr;
             file != nullptr; file = file->next_sibling("predef-xml-file"))
            if (const rapidxml::xml_attribute<char>* filename = file->first_attribute("filename"))
                files.emplace_back(filename->value(), filename->value_size());
    } catch (const Ondrel::CException&) {
        // An unreadable main GUI offers no style files.
    }
    return files;
}

} // namespace

WidgetEditorAdvancedPanel::WidgetEditorAdvancedPanel(Ondrel::IPresetManager* presetManager,
                                                     DeclarativeUI::SmartComponent* panelComponent,
                                                     WidgetEditor* owner)
    : WidgetEditorPanel(presetManager, panelComponent, owner)
{
}

WidgetEditorAdvancedPanel::~WidgetEditorAdvancedPanel()
{
    // The preview goes first, then this object leaves the editors it listened to. An editor is
    // null when Init found no CodeBox of its name.
    mPreviewer.reset();
    for (CodeBox* editor : {mComponentEditor, mStyleEditor})
        if (editor != nullptr)
            editor->RemoveEditorListener(this);
}

void WidgetEditorAdvancedPanel::Init()
{
    WidgetEditorPanel::Init();
    mPreviewComponent = FindComponent("widget-previewer");
    mPreviewer = std::make_unique<WidgetPreviewer>(mPresetManager, mPreviewComponent);
    // dynamic_cast gives null for a missing part as well as for one of another class, so the one
    // check further down covers both.
    mComponentEditor = dynamic_cast<CodeBox*>(FindComponent("component-editor"));
    mComponentFileLabel = FindComponent("component-editor-filename");
    mComponentSaveButton = dynamic_cast<Button*>(FindComponent("component-editor-save"));
    mStyleEditor = dynamic_cast<CodeBox*>(FindComponent("style-editor"));
    mStyleCountLabel = FindComponent("style-editor-button-notifications");
    mStyleFileLabel = FindComponent("style-editor-filename");
    mPreviousStyleButton = dynamic_cast<Button*>(FindComponent("style-editor-previous"));
    mNextStyleButton = dynamic_cast<Button*>(FindComponent("style-editor-next"));
    mStyleSaveButton = dynamic_cast<Button*>(FindComponent("style-editor-save"));
    mEraseButton = dynamic_cast<Button*>(FindComponent("erase-all-button"));
    // The parts have different classes; as const void* they fit one table.
    const std::pair<const void*, const char*> checks[] = {
        {mPreviewComponent, "widget-previewer"},
        {mComponentEditor, "component-editor"},
        {mComponentFileLabel, "component-editor-filename"},
        {mComponentSaveButton, "component-editor-save"},
        {mStyleEditor, "style-editor"},
        {mStyleCountLabel, "style-editor-button-notifications"},
        {mStyleFileLabel, "style-editor-filename"},
        {mPreviousStyleButton, "style-editor-previous"},
        {mNextStyleButton, "style-editor-next"},
        {mStyleSaveButton, "style-editor-save"},
        {mEraseButton, "erase-all-button"},
    };
    // Has to come before the first use of the parts: the calls from here to the end of Init, Clear
    // and ShowNoWidget included, dereference them.
    for (const auto& [component, name] : checks)
        CheckComponent(component, name);
    mPreviewComponent->SetTextColour(juce::Colour(kPreviewTextColour));
    mComponentEditor->AddEditorListener(this);
    mStyleEditor->AddEditorListener(this);
    for (Button* button : {mComponentSaveButton, mPreviousStyleButton, mNextStyleButton, mStyleSaveButton, mEraseButton})
        button->AddListener(this);
    Clear();
    ShowNoWidget();
}

void WidgetEditorAdvancedPanel::ShowNoWidget()
{
    // The old preview's children are taken out first, so that they do not stay beside the message.
    mPreviewComponent->RemoveAllSmartChildren();
    mPreviewComponent->SetText(WidgetPreviewer::kNoWidgetText);
}

void WidgetEditorAdvancedPanel::Clear()
{
    mComponentEditor->SetText("");
    mStyleEditor->SetText("");
    mComponentFileLabel->SetText("");
    mStyleFileLabel->SetText("");
    // A braced list needs a single element type, hence the casts to the common base. Hiding is
    // done here: RefreshEditors shows the controls it has content for and hides none.
    for (DeclarativeUI::SmartComponent* component :
         {static_cast<DeclarativeUI::SmartComponent*>(mStyleCountLabel), static_cast<DeclarativeUI::SmartComponent*>(mPreviousStyleButton),
          static_cast<DeclarativeUI::SmartComponent*>(mNextStyleButton), static_cast<DeclarativeUI::SmartComponent*>(mComponentSaveButton),
          static_cast<DeclarativeUI::SmartComponent*>(mStyleSaveButton), static_cast<DeclarativeUI::SmartComponent*>(mEraseButton)})
        component->setVisible(false);
    mStyleTexts.clear();
    mComponentText.clear();
    mStyleFiles.clear();
    // Back to the first style, the one RefreshEditors shows.
    mCurrentStyle = 0;
}

void WidgetEditorAdvancedPanel::RefreshEditors()
{
    mComponentEditor->SetHighlightedText(mComponentText);
    if (mComponentFound) {
        mComponentFileLabel->SetText(mComponentFile);
        mComponentSaveButton->setVisible(true);
    }
    // A single style shows the count 1 and no arrows; from two on the arrows appear as well.
    if (!mStyleTexts.empty()) {
        mStyleEditor->SetHighlightedText(mStyleTexts.front());
        mStyleCountLabel->SetText(std::to_string(mStyleTexts.size()));
        mStyleCountLabel->setVisible(true);
        if (mStyleTexts.size() >= 2) {
            mPreviousStyleButton->setVisible(true);
            mNextStyleButton->setVisible(true);
        }
        // CollectStyle records a file with each style it finds; texts handed to SetWidget bring
        // none.
        if (!mStyleFiles.empty()) {
            mStyleFileLabel->SetText(mStyleFiles.front());
            mStyleSaveButton->setVisible(true);
        }
    }
    mEraseButton->setVisible(true);
}

void WidgetEditorAdvancedPanel::SetWidget(const std::string& widgetText, const std::vector<std::string>& styleTexts)
{
    // A new element: nothing of the one shown before (its template line, its save's outcome) holds for it.
    mTemplateLine.clear();
    mSaveMessage.clear();
    mComponentText = widgetText;
    mStyleTexts = styleTexts;
    RefreshEditors();
    // Ready text was not found inside a loop, so no loop values are passed.
    mPreviewer->BuildPreview(mComponentText, mStyleTexts, {});
}

void WidgetEditorAdvancedPanel::LoadComponent(const std::string& componentName)
{
    Clear();
    ShowNoWidget();
    // shared may refer to this object, which is therefore declared first and lives to the end of
    // the function.
    BasicShared fallback;
    BasicShared& shared = SharedContext(mPresetManager, fallback);
    std::unique_ptr<xml_tools::XmlDocument> holder;
    const XMLUtils::ComponentDeclaration found = XMLUtils::FindComponentDeclaration(
        ResourcesFolder(), mGuiName + "_gui.xml", "components", componentName, holder, shared, false, true);
    mComponentFound = found.node != nullptr;
    mComponentFile = found.file;
    mTemplateLine.clear();
    mSaveMessage.clear();
    mVariables = found.loopValues;
    if (found.node != nullptr) {
        // The node points into the document in holder, so its text and styles are copied out here,
        // before the reset below.
        mComponentText = Print(found.node);
        CollectPredefinedStyles(found.node);
    }
    // From here on found.node must not be used, which is why the next test asks mComponentFound.
    holder.reset();
    // An element written out in the GUI files wins; the template search runs only when there is
    // none.
    if (!mComponentFound)
        LoadTemplatedComponent(componentName);
    // Runs for an unknown name too: the component editor then gets an empty text, while its file
    // label and save button stay as Clear left them.
    RefreshEditors();
    mPreviewer->BuildPreview(mComponentText, mStyleTexts, mVariables);
}

void WidgetEditorAdvancedPanel::LoadTemplatedComponent(const std::string& componentName)
{
    // The search fills and reads the template table of the main GUI's context, so unlike the
    // direct search it has no empty context to fall back on.
    DeclarativeUI::UIBuilder* main = mPresetManager != nullptr ? mPresetManager->GetControllerObject() : nullptr;
    if (main == nullptr)
        return;
    // Find clears the template table of the context it is given, both at its start and at its end.
    const TemplatedControlSearch::Result found =
        TemplatedControlSearch::Find(ResourcesFolder(), mGuiName + "_gui.xml", componentName, main->GetShared());
    if (!found.found)
        return;
    // The same fields as after a direct find, plus mTemplateLine, by which SaveRefusal keeps the
    // resolved element from being written back.
    mComponentFound = true;
    mComponentFile = found.file;
    mTemplateLine = found.instanceTag;
    mVariables = found.loopValues;
    mComponentText = found.text;
    try {
        // The styles the resolved element names (the template's own text names them through its parameters).
        const auto document = xml_tools::ParseString(found.text, false);
        // CollectStyle copies what it finds, so this short-lived document need not outlast the
        // call.
        CollectPredefinedStyles(document->Document().first_node());
    } catch (const Ondrel::CException&) {
        // The element is shown without its styles.
    }
}

// Adds the style called name to the two lists and returns its full title, from which
// CollectPredefinedStyles reads the next style of the chain. The result is empty when no file has
// the style, which ends the chain there.
std::string WidgetEditorAdvancedPanel::CollectStyle(const std::string& name)
{
    BasicShared fallback;
    BasicShared& shared = SharedContext(mPresetManager, fallback);
    const std::string folder = ResourcesFolder();
    const std::string mainFile = mGuiName + "_gui.xml";
    std::unique_ptr<xml_tools::XmlDocument> holder;
    XMLUtils::ComponentDeclaration found =
        XMLUtils::FindComponentDeclaration(folder, mainFile, "predefined-styles", name, holder, shared, false, true);
    if (found.node == nullptr) {
        // Styles kept in style files that the main GUI's styles node names.
        const std::vector<std::string> styleFiles = StyleFilesOf(folder + mainFile);
        // The files are tried in the order the main GUI names them, and the first one that has the
        // style wins.
        for (const std::string& file : styleFiles) {
            found = XMLUtils::FindComponentDeclaration(folder, file, "predefined-styles", name, holder, shared, false,
                                                       false);
            if (found.node != nullptr)
                break;
        }
    }
    if (found.node == nullptr)
        return {};
    // Text and file are added together, so one index serves both lists.
    mStyleTexts.push_back(Print(found.node));
    mStyleFiles.push_back(found.file);
    return xml_tools::GetPredefinedStyleTitle(found.node);
}

// Collects the styles of an element and then, by recursion, those of its children, so the
// element's own style comes first in the lists and is the one shown at the start. Nodes that are
// not elements, such as comments, are passed over. The set of names seen belongs to one element: a
// style used by a parent and by its child is listed for both.
void WidgetEditorAdvancedPanel::CollectPredefinedStyles(const rapidxml::xml_node<char>* element)
{
    if (element == nullptr || element->type() != rapidxml::node_element)
        return;
    std::string name = xml_tools::GetPredefinedStyleTitle(element);
    std::set<std::string> chain;
    // insert reports a name already seen: the chain a, b, a stops at the second a with two styles
    // collected. The step limit ends a very long chain that has no repeat.
    for (int step = 0; !name.empty() && step < kMaxStyleChain && chain.insert(name).second; ++step) {
        const std::string title = CollectStyle(name);
        // The part behind the first colon names the next style: the title knob:base leads to base,
        // and a title without a colon ends the chain.
        const std::size_t colon = title.find(':');
        name = colon == std::string::npos ? std::string() : title.substr(colon + 1);
    }
    for (const rapidxml::xml_node<char>* child = element->first_node(); child != nullptr; child = child->next_sibling())
        CollectPredefinedStyles(child);
}

void WidgetEditorAdvancedPanel::ShowCurrentStyle()
{
    // The stored text replaces the editor's content, so what was typed there without Return is
    // lost.
    mStyleEditor->SetHighlightedText(mStyleTexts[mCurrentStyle]);
    // A style without a known file leaves the label as it is.
    if (mCurrentStyle < mStyleFiles.size())
        mStyleFileLabel->SetText(mStyleFiles[mCurrentStyle]);
}

void WidgetEditorAdvancedPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mEraseButton) {
        // Empties the panel only; the GUI files are not touched.
        Clear();
        ShowNoWidget();
        if (mPanelComponent != nullptr)
            mPanelComponent->repaint();
    } else if (component == mPreviousStyleButton) {
        if (mCurrentStyle == 0)
            return;
        --mCurrentStyle;
        ShowCurrentStyle();
    } else if (component == mNextStyleButton) {
        // Written as an addition because size() - 1 would wrap to a huge number for an empty list.
        // The arrows stop at both ends and do not go round.
        if (mCurrentStyle + 1 >= mStyleTexts.size())
            return;
        ++mCurrentStyle;
        ShowCurrentStyle();
    } else if (component == mComponentSaveButton) {
        SaveEditorText(false);
    } else if (component == mStyleSaveButton) {
        SaveEditorText(true);
    }
}

void WidgetEditorAdvancedPanel::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // False when no style is loaded, as after Clear, where index 0 meets a size of 0; the style
    // editor's text is then ignored.
    if (mCurrentStyle < mStyleTexts.size()) {
        mStyleTexts[mCurrentStyle] = mStyleEditor->GetEditor().getText().toStdString();
        mStyleEditor->SetHighlightedText(mStyleTexts[mCurrentStyle]);
    }
    // Return in either editor takes over both texts, so the preview is built from what the two
    // editors show.
    mComponentText = mComponentEditor->GetEditor().getText().toStdString();
    mComponentEditor->SetHighlightedText(mComponentText);
    mPreviewer->BuildPreview(mComponentText, mStyleTexts, mVariables);
}

std::string WidgetEditorAdvancedPanel::SaveRefusal(bool style, const std::string& file) const
{
    // Tested for both kinds of text. The template rule below concerns the component alone, because
    // the styles of a templated control were found in files as they stand and can be written back
    // there.
    if (file.empty())
        return "no file holds this element";
    // The control's element is the template's content with the line's values in it: written back, it would
    // land on no element of the file (or on another of the same title).
    if (!style && !mTemplateLine.empty())
        return "made by its <" + mTemplateLine + "> line; edit that line or the template";
    return {};
}

bool WidgetEditorAdvancedPanel::RefuseSave(bool style, const std::string& file, const std::string& reason)
{
    mSaveMessage = "Not saved: " + reason;
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "[WidgetEditor] ", file, ": ", mSaveMessage);
    // In place of the file's name, which the message concerns.
    (style ? mStyleFileLabel : mComponentFileLabel)->SetText(mSaveMessage);
    // Constant, so that SaveEditorText can log, show the reason and leave in one statement.
    return false;
}

bool WidgetEditorAdvancedPanel::SaveEditorText(bool style)
{
    // The last outcome is dropped first, so a message that is empty after the call means the save
    // went through.
    mSaveMessage.clear();
    // Keeps the indexing below in range; with no style files loaded, even index 0 is refused.
    if (style && mCurrentStyle >= mStyleFiles.size())
        return RefuseSave(style, {}, "this style was not found in a file");
    const std::string file = style ? mStyleFiles[mCurrentStyle] : mComponentFile;
    if (const std::string refusal = SaveRefusal(style, file); !refusal.empty())
        return RefuseSave(style, file, refusal);
    // Saves what the editor shows now, including edits not yet taken over by Return, so the file
    // can be ahead of the preview.
    const std::string text = (style ? mStyleEditor : mComponentEditor)->GetEditor().getText().toStdString();
    try {
        const auto document = xml_tools::ParseString(text, false);
        // Only the first top-level node of the text is passed on. It is null for a text without
        // one, which the message below allows for.
        const rapidxml::xml_node<char>* element = document->Document().first_node();
        if (!xml_tools::ReplaceNodeInFile(ResourcesFolder() + file, element))
            return RefuseSave(style, file,
                              "the file holds no such element titled \"" +
                                  (element != nullptr ? xml_tools::GetAttributeValue(element, "title") : std::string()) +
                                  "\"");
    } catch (const Ondrel::CException& error) {
        // A text that does not parse is refused here, before ReplaceNodeInFile is reached, with
        // the error's own words as the reason.
        return RefuseSave(style, file, error.what());
    }
    (style ? mStyleFileLabel : mComponentFileLabel)->SetText(file);
    // By now the label shows the file's name again, in place of an earlier refusal.
    return true;
}

} // namespace Ondrel::JuceOndrelLib::Debug
