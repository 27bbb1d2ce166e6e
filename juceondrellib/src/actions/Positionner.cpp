/*
 * Turns XML layouts into lists of component placements and applies one of them on request. Create
 * resolves titles to live components, converts pixel places to fractions of the declared parent's
 * size, and returns the plain positionner or the one driven by a parameter. UseLayout goes the
 * other way, from index to name to layout, and multiplies the fractions by the current size of
 * each component's own parent. The positionner listens to the declared parent and the placed
 * components, so a deleted one becomes a null pointer that later calls skip.
 */
#include "actions/Positionner.h"

#include "ArithmeticExpression.h"
#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "actions/PositionnerControlled.h"
#include "xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;
using DeclarativeUI::SmartComponent;

DeclarativeUI::SmartComponent* FindComponent(DeclarativeUI::SShared& shared, const std::string& title)
{
    const auto found = shared.mComponents.find(title);
    return found == shared.mComponents.end() ? nullptr : found->second;
}

// The expression of the edge, else the centre's minus half the size, else the current place.
double ReadEdge(const Node& node, const char* edge, const char* centre, int current, int size,
                DeclarativeUI::SShared& shared)
{
    // The edge attribute wins when both are given. The view is built with value_size because
    // rapidxml values need not be null-terminated.
    if (const auto* attribute = node.first_attribute(edge); attribute != nullptr)
        return ArithmeticExpression(std::string_view(attribute->value(), attribute->value_size()))
            .Evaluate(shared.mNumericConstants);
    // A centre of 100 with a size of 40 gives an edge of 100 - 20 = 80. The size is the one the
    // component has while the XML is read, so a later resize does not shift the stored edge.
    if (const auto* attribute = node.first_attribute(centre); attribute != nullptr)
        return ArithmeticExpression(std::string_view(attribute->value(), attribute->value_size()))
                   .Evaluate(shared.mNumericConstants) -
               0.5 * size;
    return current;
}

// A parent without extent gives no usable ratio: 0 on that axis.
float Ratio(double pixels, int parentSize)
{
    return parentSize > 0 ? static_cast<float>(pixels / parentSize) : 0.0f;
}

SPositionnerLayout ReadLayout(const Node& node, const std::string& name, const std::string& layoutName,
                              const SmartComponent& parent, DeclarativeUI::SShared& shared)
{
    SPositionnerLayout layout{layoutName, {}};
    for (const Node* child = node.first_node("component"); child != nullptr; child = child->next_sibling("component")) {
        const std::string title = XMLUtils::GetRequiredAttributeString(shared, "name", child);
        // A component may appear once per layout, though several layouts can place the same one.
        if (std::any_of(layout.components.begin(), layout.components.end(),
                        [&](const SPositionnerComponent& entry) { return entry.name == title; }))
            throw Ondrel::CException("[Positionner] " + name + " - layout " + layoutName + " - component " + title +
                                         " already found",
                                     __FILE__, __LINE__);
        SmartComponent* component = FindComponent(shared, title);
        if (component == nullptr)
            throw Ondrel::CException("Component " + title + " not found for Positionner " + name, __FILE__,
                                     __LINE__);
        const double x = ReadEdge(*child, "x", "center-x", component->getX(), component->getWidth(), shared);
        const double y = ReadEdge(*child, "y", "center-y", component->getY(), component->getHeight(), shared);
        // Without a "hide" attribute the component shows; the flag is inverted when stored as
        // visible.
        bool hidden = false;
        if (const auto* hide = child->first_attribute("hide"); hide != nullptr)
            hidden = XMLUtils::ReadBoolAttribute(hide, "component", shared);
        layout.components.push_back(
            {title, component, Ratio(x, parent.getWidth()), Ratio(y, parent.getHeight()), !hidden});
    }
    return layout;
}

} // namespace

Positionner* Positionner::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared)
{
    const std::string parentName = XMLUtils::GetRequiredAttributeString(shared, "parent", node);
    SmartComponent* parent = FindComponent(shared, parentName);
    if (parent == nullptr)
        throw Ondrel::CException(name + ": Component " + parentName + " not found.", __FILE__, __LINE__);
    // Left set for the expressions of this positionner and after it.
    shared.mNumericConstants["PW"] = parent->getWidth();
    // Both constants must be set before the layouts are read, because ReadEdge evaluates against
    // this map. With a parent 400 wide, an x of "PW" gives 400 and a stored ratio of 1.
    shared.mNumericConstants["PH"] = parent->getHeight();

    std::vector<SPositionnerLayout> layouts;
    for (const Node* child = node->first_node("layout"); child != nullptr; child = child->next_sibling("layout")) {
        const std::string layoutName = XMLUtils::GetRequiredAttributeString(shared, "name", child);
        if (std::any_of(layouts.begin(), layouts.end(),
                        [&](const SPositionnerLayout& layout) { return layout.name == layoutName; }))
            throw Ondrel::CException("[Positionner] " + name + " - layout " + layoutName + " already found",
                                     __FILE__, __LINE__);
        layouts.push_back(ReadLayout(*child, name, layoutName, *parent, shared));
    }
    // This list, not the order of the "layout" nodes, fixes which index selects which layout. The
    // loop below uses the node at once, so it relies on the check for a missing one.
    const Node* list = node->first_node("layouts");
    xml_tools::CheckMandatoryNode(list, __FILE__, __LINE__, "layouts", {});
    std::vector<std::string> names;
    for (const Node* item = list->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        names.push_back(XMLUtils::GetRequiredAttributeString(shared, "name", item));

    if (node->first_attribute("param") == nullptr)
        return new Positionner(name, std::move(layouts), std::move(names), parent);
    auto* element = const_cast<Node*>(node);
    const DeclarativeUI::ParametersAttributes::SParameterAttribute parameter =
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(element, name, shared, "param");
    return new PositionnerControlled(name, std::move(layouts), std::move(names), parent, shared.mGenerator,
                                     parameter.paramId);
}

// Checks the listed names before any listener is added, so each index of the list leads to a
// layout. A layout that is defined but not listed is accepted and cannot be selected by index.
// Each entry must hold a non-null component here, which ReadLayout ensures by throwing on unknown
// titles.
Positionner::Positionner(const std::string& positionnerName, std::vector<SPositionnerLayout> layouts,
                         std::vector<std::string> names, DeclarativeUI::SmartComponent* parent)
    : mLayouts(std::move(layouts)), mLayoutNames(std::move(names)), mParent(parent)
{
    name = positionnerName;
    for (const std::string& item : mLayoutNames)
        if (std::none_of(mLayouts.begin(), mLayouts.end(),
                         [&](const SPositionnerLayout& layout) { return layout.name == item; }))
            throw Ondrel::CException("[Positionner] " + name + " - layout " + item + " not found", __FILE__,
                                     __LINE__);
    if (mParent != nullptr)
        mParent->AddListener(this);
    // A placed component that goes is forgotten rather than moved later.
    for (const SPositionnerLayout& layout : mLayouts)
        for (const SPositionnerComponent& entry : layout.components)
            entry.component->AddListener(this);
}

Positionner::~Positionner() = default;

bool Positionner::RegisterSlotImpl(const std::string& slotName)
{
    // The slot is registered when it is asked for by name; other names go to the base class. The
    // callback captures this, so it must not be called after the positionner is gone.
    if (slotName != "UseLayout")
        return Slots::RegisterSlotImpl(slotName);
    RegisterSlot("UseLayout", DeclarativeUI::e_void_int, std::function<void(int)>([this](int index) { UseLayout(index); }));
    return true;
}

void Positionner::UseLayout(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mLayoutNames.size())
        return;
    const std::string& layoutName = mLayoutNames[static_cast<size_t>(index)];
    // The search is by name because the two orders can differ: with layouts a, b and the list b,
    // a, index 0 applies b.
    const auto layout = std::find_if(mLayouts.begin(), mLayouts.end(),
                                     [&](const SPositionnerLayout& entry) { return entry.name == layoutName; });
    if (layout == mLayouts.end())
        return;
    for (const SPositionnerComponent& entry : layout->components) {
        SmartComponent* component = entry.component;
        if (component == nullptr)
            continue;
        // Visibility is set before the parent is checked, so a component without a parent is still
        // shown or hidden, just not moved.
        component->setVisible(entry.visible);
        const juce::Component* parent = component->getParentComponent();
        if (parent == nullptr)
            continue;
        // A ratio of 0.25 in a parent 600 wide gives 150; in one 402 wide, 100.5 is cut to 100.
        const auto x = static_cast<int>(static_cast<float>(parent->getWidth()) * entry.xRatio);
        const auto y = static_cast<int>(static_cast<float>(parent->getHeight()) * entry.yRatio);
        component->setBounds(x, y, component->getWidth(), component->getHeight());
    }
}

void Positionner::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == mParent)
        mParent = nullptr;
    // The scan covers all layouts, since one component can be placed in several and can also be
    // the parent. Entries are set to null rather than erased, so the layouts keep their shape.
    for (SPositionnerLayout& layout : mLayouts)
        for (SPositionnerComponent& entry : layout.components)
            if (entry.component == component)
                entry.component = nullptr;
}

} // namespace Ondrel::JuceOndrelLib
