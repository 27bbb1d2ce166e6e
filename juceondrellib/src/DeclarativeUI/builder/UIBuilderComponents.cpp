// The components node: every element a widget attached to its parent, named,
// given its common attributes and its own children; xml-file components.
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "log/CTiming.h"
#include "BuilderConstants.h"
#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilder.h"
#include "UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/windows/TextTooltipManager.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;
using namespace BuilderConstants;

// Elements read by the widget that contains them.
constexpr std::array<std::string_view, 10> kSkippedTags{"graphics",       "multiple_params", "input-submenu",
                                                        "output-submenu", "submenu",         "signals",
                                                        "point",          "lookandfeel",     "content",
                                                        "project-save-popup"};

// In a slot's view these xml-file components stay empty; their files are not read.
constexpr std::array<std::string_view, 2> kSlotUnreadFiles{"gui_xml/gui-macro-generated.xml",
                                                           "gui_xml/gui-tuto-instrument-view-generated.xml"};

// Shared panels whose actions a slot's view does not build.
constexpr std::array<std::string_view, 13> kSlotPanelFiles{
    "gui_xml/gui-tuto-generated.xml",
    "gui_xml/gui-about-generated.xml",
    "gui_xml/gui-toolbar-generated.xml",
    "gui_xml/GX7-tutorial-generated.xml",
    "gui_xml/gui-side-panel-generated.xml",
    "gui_xml/gui-preset-info-generated.xml",
    "gui_xml/gui-preset-info-overriden.xml",
    "gui_xml/gui-preset-browser-generated.xml",
    "gui_xml/gui-bottom-toolbar-generated.xml",
    "gui_xml/gui-preset-browser-common-generated.xml",
    "gui_xml/gui-preset-browser-common-overriden.xml",
    "gui_xml/gui-preset-browser-with-info-generated.xml",
    "gui_xml/gui-preset-browser-with-info-overriden.xml"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool HasChildElement(const Node* node)
{
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            return true;
    return false;
}

int64_t NowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

void UIBuilder::SetParentSizeConstants(const SmartComponent* parent)
{
    NumericConstant(kParentWidth) = parent->getWidth();
    NumericConstant(kParentHeight) = parent->getHeight();
}

void UIBuilder::SetPreviousSiblingConstants(const SmartComponent* parent)
{
    const std::string& last = parent->GetLastAddedChildName();
    const auto& children = parent->GetSmartChildren();
    // The last child added is normally the last record.
    const auto found = std::find_if(children.rbegin(), children.rend(),
                                    [&last](const SmartComponent::SmartChildEntry& entry) { return entry.name == last; });
    if (found == children.rend() || !found->child)
        return;
    const juce::Rectangle<int> bounds = found->child->getBounds();
    NumericConstant(kPreviousXBegin) = bounds.getX();
    NumericConstant(kPreviousXEnd) = bounds.getRight();
    NumericConstant(kPreviousXCentre) = bounds.getX() + bounds.getWidth() / 2;
    NumericConstant(kPreviousYBegin) = bounds.getY();
    NumericConstant(kPreviousYEnd) = bounds.getBottom();
    NumericConstant(kPreviousYCentre) = bounds.getY() + bounds.getHeight() / 2;
}

bool UIBuilder::BuildComponentsNode(rapidxml::xml_node<char>* node, SmartComponent* parent, int depth)
{
    SetParentSizeConstants(parent);
    UIBuilderUtils::ForEachChildNode(
        node, mShared, {}, [this, parent, depth](Node* child) { BuildComponentsChild(child, parent, depth); },
        UIBuilderUtils::kNumericLoopValues | UIBuilderUtils::kTimeLoops);
    return true;
}

void UIBuilder::BuildComponentsChild(rapidxml::xml_node<char>* child, SmartComponent* parent, int depth)
{
    const std::string_view tag = XMLUtils::TagOf(child);
    if (tag == "components")
        BuildComponentsNode(child, parent, depth);
    else if (tag != "params")
        BuildComponentNode(child, parent, depth);
    SetParentSizeConstants(parent);
    SetPreviousSiblingConstants(parent);
}

void UIBuilder::BuildComponentNode(rapidxml::xml_node<char>* node, SmartComponent* parent, int depth)
{
    std::string tag(XMLUtils::TagOf(node));
    if (tag == "component") {
        const Node* style = UIBuilderUtils::GetStyle(mShared, node->first_attribute("predefined-style"));
        const auto* attribute = XMLUtils::GetAttribute("component", node, style);
        tag = attribute == nullptr
                  ? std::string("smartcomponent")
                  : mShared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()));
        if (tag.empty())
            throw Ondrel::CException(
                "Use of generic component tag <component/> but \"component\" attribute is left empty.", __FILE__,
                __LINE__);
    }
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert(tag);
    if (Contains(kSkippedTags, tag))
        return;
    if (tag == "xmlfile_component") {
        BuildXMLFileComponentNode(parent, depth, node);
        return;
    }

    const int64_t t0 = NowMicroseconds();
    const auto* title = node->first_attribute("title");
    if (title == nullptr)
        throw Ondrel::CException(tag + ": Attribute (title) required not defined. Parent: " +
                                     parent->getName().toStdString(),
                                 __FILE__, __LINE__);
    const std::string name = mShared.ReplaceConstants(std::string(title->value(), title->value_size()));
    bool buildChildren = true;
    std::unique_ptr<SmartComponent> created(CreateComponentFromTag(node, tag, name, buildChildren));
    if (!created)
        throw Ondrel::CException("[XML] " + std::string(static_cast<std::size_t>(4 * std::max(depth, 0)), ' ') +
                                     "(" + std::to_string(depth) + ") Node not existing " + tag + " title = " + name,
                                 "BuildComponentNode", __LINE__);
    SmartComponent* component = AttachComponent(parent, std::move(created), node);
    int& spent = mComponentBuildTimes[tag];
    spent += static_cast<int>(NowMicroseconds() - t0);

    if (buildChildren && !BuildComponentsNode(node, component, depth + 1))
        throw Ondrel::CException("[XML] Error to build children of node " + tag + " title = " + name,
                                 "BuildComponentNode", __LINE__);
    const int64_t t2 = NowMicroseconds();
    component->UpdateAfterChildrenLoading();
    mComponentBuildTimes[tag] += static_cast<int>(NowMicroseconds() - t2);
}

SmartComponent* UIBuilder::AttachComponent(SmartComponent* parent, std::unique_ptr<SmartComponent> component,
                                           rapidxml::xml_node<char>* node)
{
    SmartComponent* raw = component.get();
    raw->setVisible(true);
    parent->addChildComponent(raw);
    try {
        raw->InheritContextFromParent();
        for (std::string_view name : {kParentWidth, kParentHeight, kPreviousXBegin, kPreviousXEnd, kPreviousYBegin,
                                      kPreviousYEnd, kFill})
            NumericConstant(name) = 0.0;
        raw->mBuilderFlags = mFlags;
        ApplyCommonAttributes(node, *raw);
        if (mShared.mTextTooltipManager != nullptr && !raw->mTooltip.empty())
            mShared.mTextTooltipManager->AddComponent(raw, raw);
    } catch (...) {
        // Nothing owns the widget yet: it leaves the tree and is deleted here.
        parent->removeChildComponent(raw);
        throw;
    }
    SmartComponent* added = parent->AddSmartChild(std::move(component));
    const std::string name = added->getName().toStdString();
    if (!mShared.mComponents.emplace(name, added).second)
        throw Ondrel::CException("Component " + name + " already found.", __FILE__, __LINE__);
    return added;
}

void UIBuilder::BuildXMLFileComponentNode(SmartComponent* parent, int depth, rapidxml::xml_node<char>* node)
{
    const auto* title = node->first_attribute("title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", {});
    const std::string name = mShared.ReplaceConstants(std::string(title->value(), title->value_size()));
    if (HasChildElement(node))
        throw Ondrel::CException("XML File component " + name + " Should not have children", __FILE__, __LINE__);
    Ondrel::CTiming timing("XML File component " + name, CLog::kInfo, true, "timing");
    const auto* file = node->first_attribute("filename");
    XMLUtils::ThrowIfAttributeMissing(file, __FILE__, __LINE__, "filename", {});
    const std::string filename = mShared.ReplaceConstants(std::string(file->value(), file->value_size()));
    if (mShared.mSlotIndex != 0 && Contains(kSlotUnreadFiles, filename)) {
        parent->AddSmartChild(std::make_unique<SmartComponent>(name));
        return;
    }
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kInfo, "Read xmlfilecomponent ", filename);
    ReadXmlSubFile(filename, [this, parent, depth, &name, &filename](Node* root) {
        ReadXmlFileComponentContent(root, parent, depth, name, filename);
    });
}

void UIBuilder::ReadXmlFileComponentContent(rapidxml::xml_node<char>* root, SmartComponent* parent, int depth,
                                            const std::string& name, const std::string& filename)
{
    BuildConstantsAndMacrosNode(root->first_node("constants"), false);
    Node* styles = root->first_node("predefined-styles");
    if (styles != nullptr)
        ReadPredefinedStylesNode(styles);
    Node* templates = root->first_node("templates");
    if (templates != nullptr)
        LoadTemplatesNode(templates);
    if (Node* components = root->first_node("components")) {
        if (components->first_attribute() != nullptr) {
            SmartComponent* wrapper = AttachComponent(parent, std::make_unique<SmartComponent>(name), components);
            BuildComponentsNode(components, wrapper, depth);
            wrapper->UpdateAfterChildrenLoading();
        } else {
            BuildComponentsNode(components, parent, depth);
        }
    }
    if (styles != nullptr)
        CleanPredefinedStylesFromNode(styles);
    if (mShared.mSlotIndex != 0 && Contains(kSlotPanelFiles, filename)) {
        parent->AddSmartChild(std::make_unique<SmartComponent>(name));
        return;
    }
    if (Node* actions = root->first_node("actions"))
        BuildActionsNode(actions);
    if (templates != nullptr)
        RemoveTemplatesOf(templates);
}

MultiSampleMemory* UIBuilder::GetSampleMemoryFromNode(rapidxml::xml_node<char>* node)
{
    const Node* style = UIBuilderUtils::GetStyle(mShared, node->first_attribute("predefined-style"));
    const int index =
        XMLUtils::GetRequiredAttribute<int>("memory-index", node, style, mShared.mNumericConstants, INT_MAX, {});
    for (const auto& memory : mShared.mSampleMemories)
        if (memory && memory->GetMemoryIndex() == index)
            return memory.get();
    return nullptr;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
