/*
 * Moves and shows or hides groups of components according to named layouts read from XML. Create
 * resolves the components, turns their positions into shares of the parent's size and picks the
 * plain or the parameter-driven class. UseLayout goes from an index to a name in the `layouts`
 * list, then to the layout of that name, and multiplies the shares by the parent's size at that
 * moment. Component pointers are held without ownership.
 */
#include "Positionner.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "PositionnerControlled.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kSource = "juceondrellib/src/actions/Positionner";

// Gives null both for an unknown name and for a name registered without a component, so callers
// need one test.
SmartComponent* FindComponent(DeclarativeUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : found->second;
}

// A share of a parent's size; a parent without that size gives 0.
float Ratio(float position, int size)
{
    return size > 0 ? position / static_cast<float>(size) : 0.0f;
}

} // namespace

Positionner* Positionner::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared)
{
    const std::string parentName = XMLUtils::GetRequiredAttributeString(shared, "parent", node);
    SmartComponent* parent = FindComponent(shared, parentName);
    if (parent == nullptr)
        throw Ondrel::CException(name + ": Component " + parentName + " not found.", kSource, __LINE__);
    auto& constants = shared.mNumericConstants;
    // PW and PH let formulas refer to the parent's size: with a width of 800, "PW/2" gives 400.
    // They are written into the shared constants themselves, so they must be set before any
    // formula is evaluated and they remain after Create returns.
    constants["PW"] = parent->getWidth();
    constants["PH"] = parent->getHeight();
    const auto expression = [&](const rapidxml::xml_attribute<char>* attribute) {
        return static_cast<float>(ArithmeticExpression(attribute->value()).Evaluate(constants));
    };

    std::vector<SPositionnerLayout> layouts;
    for (const auto* layoutNode = node->first_node("layout"); layoutNode != nullptr;
         layoutNode = layoutNode->next_sibling("layout")) {
        SPositionnerLayout layout;
        layout.name = XMLUtils::GetRequiredAttributeString(shared, "name", layoutNode);
        // A layout joins the list only after its components are read, so this compares it with
        // earlier ones only. The component check below works per layout; the same component may
        // appear in several layouts.
        if (std::any_of(layouts.begin(), layouts.end(), [&](const auto& l) { return l.name == layout.name; }))
            throw Ondrel::CException("[Positionner] " + name + " - layout " + layout.name + " already found", "Create",
                                     __LINE__);
        for (const auto* item = layoutNode->first_node("component"); item != nullptr;
             item = item->next_sibling("component")) {
            SPositionnerComponent entry;
            entry.name = XMLUtils::GetRequiredAttributeString(shared, "name", item);
            if (std::any_of(layout.components.begin(), layout.components.end(),
                            [&](const auto& c) { return c.name == entry.name; }))
                throw Ondrel::CException("[Positionner] " + name + " - layout " + layout.name + " - component " +
                                             entry.name + " already found",
                                         "Create", __LINE__);
            entry.component = FindComponent(shared, entry.name);
            if (entry.component == nullptr)
                throw Ondrel::CException("Component " + entry.name + " not found for Positionner " + name, "Create",
                                         __LINE__);
            // The edge attribute wins over the centre one, and with neither the present position
            // is kept. The centre form uses the component's size at build time: center-x 400 with
            // a width of 100 gives a left edge of 350.
            const auto axis = [&](const char* edge, const char* centre, int current, int size) {
                if (const auto* value = item->first_attribute(edge))
                    return expression(value);
                if (const auto* value = item->first_attribute(centre))
                    return expression(value) - 0.5f * static_cast<float>(size);
                return static_cast<float>(current);
            };
            SmartComponent& component = *entry.component;
            // A left edge of 200 in a parent 800 wide is stored as 0.25. UseLayout multiplies by
            // the size of the component's own parent, so the position is reproduced when that is
            // the parent named here.
            entry.xRatio = Ratio(axis("x", "center-x", component.getX(), component.getWidth()), parent->getWidth());
            entry.yRatio = Ratio(axis("y", "center-y", component.getY(), component.getHeight()), parent->getHeight());
            if (const auto* hide = item->first_attribute("hide"))
                entry.visible = !XMLUtils::ResolveConstantReference(hide->value(), "hide", name, constants);
            layout.components.push_back(std::move(entry));
        }
        layouts.push_back(std::move(layout));
    }
    const auto* list = node->first_node("layouts");
    xml_tools::CheckMandatoryNode(list, kSource, __LINE__, "layouts", "");
    std::vector<std::string> names;
    // The order of the items defines the indices for UseLayout. A layout that is defined but not
    // listed cannot be reached by index.
    for (const auto* item = list->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        names.push_back(XMLUtils::GetRequiredAttributeString(shared, "name", item));
    if (node->first_attribute("param") == nullptr)
        return new Positionner(name, std::move(layouts), std::move(names), parent);
    // ReadParameterAttributes takes a non-const node, hence the cast.
    auto* element = const_cast<rapidxml::xml_node<char>*>(node);
    const auto parameter = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(element, name, shared, "param");
    return new PositionnerControlled(name, std::move(layouts), std::move(names), parent, shared.mGenerator,
                                     parameter.paramId);
}

Positionner::Positionner(const std::string& name, std::vector<SPositionnerLayout> layouts,
                         std::vector<std::string> names, SmartComponent* parent)
    : mLayouts(std::move(layouts)), mLayoutNames(std::move(names)), mParent(parent)
{
    // The argument hides the inherited member of the same name, so this-> is needed.
    this->name = name;
    for (const std::string& item : mLayoutNames)
        if (std::none_of(mLayouts.begin(), mLayouts.end(), [&](const auto& l) { return l.name == item; }))
            throw Ondrel::CException("[Positionner] " + name + " - layout " + item + " not found", "Positionner",
                                     __LINE__);
    // Registration comes after the name check: if the constructor throws, the destructor does not
    // run and could not remove the listener.
    if (mParent != nullptr)
        mParent->AddListener(this);
}

Positionner::~Positionner()
{
    if (mParent != nullptr)
        mParent->RemoveListener(this);
}

// The index counts in mLayoutNames, not in mLayouts: with A and B defined but listed as B, A,
// index 0 applies B.
void Positionner::UseLayout(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mLayoutNames.size())
        return;
    const std::string& wanted = mLayoutNames[static_cast<std::size_t>(index)];
    const auto layout = std::find_if(mLayouts.begin(), mLayouts.end(), [&](const auto& l) { return l.name == wanted; });
    if (layout == mLayouts.end())
        return;
    for (const SPositionnerComponent& entry : layout->components) {
        SmartComponent& component = *entry.component;
        component.setVisible(entry.visible);
        // A component without a parent only changes its visibility. The cast drops the fraction,
        // so half of 333 becomes 166, and the component's size stays as it is.
        if (const juce::Component* parent = component.getParentComponent())
            component.setBounds(static_cast<int>(static_cast<float>(parent->getWidth()) * entry.xRatio),
                                static_cast<int>(static_cast<float>(parent->getHeight()) * entry.yRatio),
                                component.getWidth(), component.getHeight());
    }
}

// Clearing the pointer keeps the destructor from calling RemoveListener on a parent that no longer
// exists.
void Positionner::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mParent)
        mParent = nullptr;
}

// The slot is created when it is asked for by name; false tells the caller that the name is not
// known here.
bool Positionner::RegisterSlotImpl(const std::string& slot)
{
    if (slot != "UseLayout")
        return false;
    RegisterSlot(slot, DeclarativeUI::e_void_int, std::function<void(int)>([this](int index) { UseLayout(index); }));
    return true;
}

} // namespace Ondrel::JuceOndrelLib
