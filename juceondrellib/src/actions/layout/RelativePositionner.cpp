/*
 * Reads positioning rules from XML and moves one target component next to another whenever a
 * component named in the rules changes. Create builds the rule list, the constructor subscribes to
 * the components it names, and the listener callbacks and the "reposition" slot all end in
 * RunRules. That method tries the rules in order through Reposition and stops at the first that
 * returns true. The rule list also serves as the list of subscriptions, so it must not change
 * while listeners are registered, except in onSmartComponentDeleted, which unsubscribes first.
 */
#include "RelativePositionner.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// "Component <name> not found for Positionner <action>" when the attribute names no component.
SmartComponent* OptionalComponent(const rapidxml::xml_node<char>* node, const char* attribute,
                                  const std::string& action, DeclarativeUI::SShared& shared, const char* location)
{
    const auto* found = node->first_attribute(attribute);
    if (found == nullptr)
        return nullptr;
    // Constants are replaced before the lookup, so the attribute may hold a constant, and the
    // error shows the resolved name.
    const std::string name = shared.ReplaceConstants(found->value());
    const auto component = shared.mComponents.find(name);
    if (component == shared.mComponents.end() || component->second == nullptr)
        throw Ondrel::CException("Component " + name + " not found for Positionner " + action, location, __LINE__);
    return component->second;
}

// Rounds to the nearest integer with halves going up, for negative values too: 2.5 gives 3 and
// -2.5 gives -2. A plain cast would pull both towards zero.
int Near(float v)
{
    return static_cast<int>(std::floor(v + 0.5f));
}

} // namespace

RelativePositionner* RelativePositionner::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    // OptionalComponent returns null for an absent attribute, so the mandatory "comp" has to be
    // checked before it is called.
    XMLUtils::ThrowIfAttributeMissing(node->first_attribute("comp"), "Create", __LINE__, "comp", "");
    SmartComponent* target = OptionalComponent(node, "comp", name, shared, "Create");
    std::vector<SRelativePositionnerInfo> infos;
    for (const auto* condition = node->first_node("condition"); condition != nullptr;
         condition = condition->next_sibling("condition"))
        infos.push_back(GetInfo(condition, name, shared));
    // Without "condition" children the element itself is read as the only rule. As soon as there
    // is one such child, rule attributes on the element itself are not read.
    if (node->first_node("condition") == nullptr)
        infos.push_back(GetInfo(node, name, shared));
    return new RelativePositionner(name, target, infos);
}

RelativePositionner::SRelativePositionnerInfo RelativePositionner::GetInfo(const rapidxml::xml_node<char>* node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    SRelativePositionnerInfo info;
    info.reference = OptionalComponent(node, "reference_comp", name, shared, "GetInfo");
    info.ifComp = OptionalComponent(node, "if_comp", name, shared, "GetInfo");
    if (const auto* direction = node->first_attribute("direction")) {
        const std::string text = shared.ReplaceConstants(direction->value());
        // The position in this table is stored as the direction, so the order must stay that of
        // the Direction enum: "left" is found at 2, which is kLeft.
        static const char* const kNames[] = {"top", "bottom", "left", "right"};
        const auto found = std::find(std::begin(kNames), std::end(kNames), text);
        if (found == std::end(kNames))
            throw Ondrel::CException("Direction " + text + " unknown for Positionner " + name, "GetInfo", __LINE__);
        info.direction = static_cast<int>(found - std::begin(kNames));
    }
    // Taken as written, without constant replacement; atof gives 0 for text that does not start
    // with a number.
    if (const auto* offset = node->first_attribute("offset"))
        info.offset = static_cast<float>(std::atof(offset->value()));
    if (const auto* adapt = node->first_attribute("adapt_size"))
        info.adaptSize = XMLUtils::ReadBoolAttribute(adapt, name, shared);
    if (const auto* adapt = node->first_attribute("adapt_visibility"))
        info.adaptVisibility = XMLUtils::ReadBoolAttribute(adapt, name, shared);
    // Looks at the presence of the attributes, not their values: an offset of 0 without a
    // reference still throws. "if_comp" does not count as a setting, so a rule holding only that
    // is accepted.
    const bool settings = node->first_attribute("offset") != nullptr || node->first_attribute("direction") != nullptr ||
                          node->first_attribute("adapt_size") != nullptr ||
                          node->first_attribute("adapt_visibility") != nullptr;
    if (info.reference == nullptr && settings)
        throw Ondrel::CException("reference_comp is mandatory for repositionner " + name, "GetInfo", __LINE__);
    return info;
}

RelativePositionner::RelativePositionner(const std::string& name, SmartComponent* target,
                                         const std::vector<SRelativePositionnerInfo>& infos)
    : mTarget(target), mInfos(infos)
{
    this->name = name;
    RegisterSlot("reposition", DeclarativeUI::e_void_void, std::function<void()>([this] { RunRules(); }));
    // The target is not subscribed to unless a rule also names it as reference or condition.
    for (SmartComponent* component : Watched())
        component->AddListener(this);
}

// After onSmartComponentDeleted the rules are empty, so Watched returns nothing and the loop does
// not touch a component that is gone.
RelativePositionner::~RelativePositionner()
{
    for (SmartComponent* component : Watched())
        component->RemoveListener(this);
}

// Collects the components in order of first appearance and drops nulls and repeats. A component
// that serves two rules, or is both reference and condition of one, therefore gets a single
// AddListener and a single RemoveListener.
std::vector<SmartComponent*> RelativePositionner::Watched() const
{
    std::vector<SmartComponent*> watched;
    for (const SRelativePositionnerInfo& info : mInfos)
        for (SmartComponent* component : {info.reference, info.ifComp})
            if (component != nullptr && std::find(watched.begin(), watched.end(), component) == watched.end())
                watched.push_back(component);
    return watched;
}

void RelativePositionner::RunRules()
{
    for (const SRelativePositionnerInfo& info : mInfos)
        if (Reposition(info))
            return;
}

// Returns whether the rule was the one to use, not whether the target moved. False lets RunRules
// go on to the next rule.
bool RelativePositionner::Reposition(const SRelativePositionnerInfo& info)
{
    if (mDisabled || mTarget == nullptr)
        return false;
    if (info.ifComp != nullptr && !info.ifComp->mRequestedVisible)
        return false;
    if (info.reference == nullptr)
        return false; // nothing to follow
    // Passed on before the target's own flag is tested below, so the reference's visibility is
    // taken into account in the same run.
    if (info.adaptVisibility)
        mTarget->setVisible(info.reference->mRequestedVisible);
    // A hidden target keeps its bounds, but the rule still counts as applied, so no later rule
    // takes over.
    if (!mTarget->mRequestedVisible)
        return true;
    // JUCE bounds are relative to the parent and nothing is converted here, so the two positions
    // are comparable when both components share a parent.
    const juce::Rectangle<int> r = info.reference->getBounds();
    int x = mTarget->getX(), y = mTarget->getY(), w = mTarget->getWidth(), h = mTarget->getHeight();
    const bool vertical = info.direction == kTop || info.direction == kBottom;
    // Adapts only the axis across the direction: above or below takes the reference's width and
    // left edge, left or right its height and top edge. Without adaptSize the target keeps its
    // present size and its place on that axis.
    if (info.adaptSize && vertical) {
        w = r.getWidth();
        x = r.getX();
    } else if (info.adaptSize) {
        h = r.getHeight();
        y = r.getY();
    }
    switch (info.direction) {
    // With the reference at y 100 and a target 20 high, offset 0 gives y 80, so the edges touch.
    // Offset 0.5 gives 90, overlapping by half the target, and -0.5 gives 70, leaving a gap of 10.
    case kTop:
        y = r.getY() - h + Near(static_cast<float>(h) * info.offset);
        break;
    // A positive offset moves the target down here as well, which now opens a gap: a reference
    // bottom at 140, height 20 and offset 0.25 give y 145.
    case kBottom:
        y = r.getBottom() + Near(static_cast<float>(h) * info.offset);
        break;
    case kLeft:
        x = r.getX() - w + Near(static_cast<float>(w) * info.offset);
        break;
    // Stands for kRight, the one direction left over.
    default:
        x = r.getRight() + Near(static_cast<float>(w) * info.offset);
        break;
    }
    mTarget->setBounds(x, y, w, h);
    return true;
}

void RelativePositionner::onSmartComponentDeleted(SmartComponent* component)
{
    // Stop listening to the others; the one that goes unregisters itself.
    for (SmartComponent* watched : Watched())
        if (watched != component)
            watched->RemoveListener(this);
    mDisabled = true;
    // Cleared last because Watched reads the rules to find the listeners to remove. From here on
    // no pointer to a watched component is kept, and the disabled flag makes Reposition refuse
    // even a rule passed in directly.
    mInfos.clear();
}

} // namespace Ondrel::JuceOndrelLib
