/*
 * Turns XML rules into bounds and visibility for one target component. Create looks up the target
 * and collects one rule per "condition" child, or a single rule from the node itself, and the
 * constructor then listens to the components those rules name. Their move, resize and show events,
 * the GUI-loaded event and the "reposition" slot lead to ApplyRules, which hands the rules to
 * Reposition in order until one returns true. The deletion of a watched component sets mDisabled
 * and empties the rules, and nothing here turns the action on again.
 */
#include "actions/RelativePositionner.h"

#include "CException.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;
using DeclarativeUI::SmartComponent;

// Null means the attribute is absent, which callers accept as "no such component". A name that is
// given but unknown, or registered with a null pointer, throws instead, so a misspelt name is not
// taken for an omitted one.
SmartComponent* ReadComponent(const Node& node, const char* attribute, const std::string& name,
                              DeclarativeUI::SShared& shared)
{
    if (node.first_attribute(attribute) == nullptr)
        return nullptr;
    const std::string title = XMLUtils::GetRequiredAttributeString(shared, attribute, &node);
    const auto found = shared.mComponents.find(title);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException("Component " + title + " not found for Positionner " + name, __FILE__, __LINE__);
    return found->second;
}

// Rounds to the nearest integer with halves going up, for negative values too: 2.5 gives 3 and
// -2.5 gives -2. A plain cast would cut towards zero.
int Near(float value)
{
    return static_cast<int>(std::floor(value + 0.5f));
}

} // namespace

RelativePositionner* RelativePositionner::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    const std::string comp = XMLUtils::GetRequiredAttributeString(shared, "comp", node);
    const auto found = shared.mComponents.find(comp);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException("Component " + comp + " not found for Positionner " + name, __FILE__, __LINE__);
    std::vector<SRelativePositionnerInfo> infos;
    // Document order becomes the order in which the rules are tried. As soon as one "condition"
    // exists, the placement attributes on the parent node are not read; they count only in the
    // fallback below.
    for (const Node* child = node->first_node("condition"); child != nullptr; child = child->next_sibling("condition"))
        infos.push_back(GetInfo(child, name, shared));
    if (infos.empty())
        infos.push_back(GetInfo(node, name, shared));
    return new RelativePositionner(name, found->second, infos);
}

RelativePositionner::SRelativePositionnerInfo RelativePositionner::GetInfo(const rapidxml::xml_node<char>* node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    SRelativePositionnerInfo info;
    info.reference = ReadComponent(*node, "reference_comp", name, shared);
    info.ifComp = ReadComponent(*node, "if_comp", name, shared);
    if (node->first_attribute("direction") != nullptr) {
        // The position in this array is stored as the direction, so the order must match the
        // Direction enum: "left" sits at index 2, which is kLeft.
        static const std::array<const char*, 4> kDirections{"top", "bottom", "left", "right"};
        const std::string direction = XMLUtils::GetRequiredAttributeString(shared, "direction", node);
        // Replaces the default kTop while searching, so that an unknown word ends in the throw
        // below and not in a silent "top".
        info.direction = -1;
        for (size_t i = 0; i < kDirections.size(); ++i)
            if (direction == kDirections[i])
                info.direction = static_cast<int>(i);
        if (info.direction < 0)
            throw Ondrel::CException("Direction " + direction + " unknown for Positionner " + name, __FILE__,
                                     __LINE__);
    }
    // The text is copied by its length because rapidxml values need not be zero-terminated. Text
    // that atof can't read as a number gives 0.
    if (const auto* offset = node->first_attribute("offset"); offset != nullptr)
        info.offset = static_cast<float>(std::atof(std::string(offset->value(), offset->value_size()).c_str()));
    if (const auto* adaptSize = node->first_attribute("adapt_size"); adaptSize != nullptr)
        info.adaptSize = XMLUtils::ReadBoolAttribute(adaptSize, "relative-positionner", shared);
    if (const auto* adaptVisibility = node->first_attribute("adapt_visibility"); adaptVisibility != nullptr)
        info.adaptVisibility = XMLUtils::ReadBoolAttribute(adaptVisibility, "relative-positionner", shared);
    // A rule without a reference is accepted only when it asks for no placement at all. Reposition
    // returns false for such a rule, so the next one gets its turn.
    const bool placed = node->first_attribute("offset") != nullptr || node->first_attribute("direction") != nullptr ||
                        node->first_attribute("adapt_size") != nullptr ||
                        node->first_attribute("adapt_visibility") != nullptr;
    if (info.reference == nullptr && placed)
        throw Ondrel::CException("reference_comp is mandatory for repositionner " + name, __FILE__, __LINE__);
    return info;
}

RelativePositionner::RelativePositionner(const std::string& positionnerName, DeclarativeUI::SmartComponent* target,
                                         const std::vector<SRelativePositionnerInfo>& infos)
    : mTarget(target), mInfos(infos)
{
    name = positionnerName;
    RegisterSlot("reposition", DeclarativeUI::e_void_void, std::function<void()>([this] { ApplyRules(); }));
    for (const SRelativePositionnerInfo& info : mInfos) {
        if (info.reference != nullptr)
            info.reference->AddListener(this);
        if (info.ifComp != nullptr)
            info.ifComp->AddListener(this);
    }
}

RelativePositionner::~RelativePositionner()
{
    // Called while mTarget and mInfos still exist, since the "reposition" callback captures this
    // and reads both.
    EndSlotConnections();
}

void RelativePositionner::ApplyRules()
{
    for (const SRelativePositionnerInfo& info : mInfos)
        if (Reposition(info))
            return;
}

bool RelativePositionner::Reposition(const SRelativePositionnerInfo& info)
{
    if (mDisabled || mTarget == nullptr || info.reference == nullptr)
        return false;
    // A rule whose condition fails returns false, which lets ApplyRules go on to the next one.
    if (info.ifComp != nullptr && !info.ifComp->mRequestedVisible)
        return false;
    const SmartComponent& reference = *info.reference;
    // Comes before the test below, which reads the target's own visibility flag.
    if (info.adaptVisibility)
        mTarget->setVisible(reference.mRequestedVisible);
    // A hidden target keeps its bounds, yet the rule counts as applied. Returning false would let
    // a later rule run and perhaps show the target again.
    if (!mTarget->mRequestedVisible)
        return true;
    // Starting from the current bounds keeps what the rule doesn't set: "top" without adapt_size
    // leaves x, width and height alone.
    int x = mTarget->getX();
    int y = mTarget->getY();
    int w = mTarget->getWidth();
    int h = mTarget->getHeight();
    const bool vertical = info.direction == kTop || info.direction == kBottom;
    // Only the dimension across the direction is adapted: width and x for top or bottom, height
    // and y for left or right. The one the switch uses for placing stays the target's own.
    if (info.adaptSize && vertical) {
        w = reference.getWidth();
        x = reference.getX();
    } else if (info.adaptSize) {
        h = reference.getHeight();
        y = reference.getY();
    }
    // A positive offset moves down or right whatever the side. With a reference at y 100 and a
    // target 40 high, "top" at offset -0.25 gives 100 - 40 - 10 = 50, a gap of 10, while +0.25
    // gives 70, an overlap of 10.
    switch (info.direction) {
    case kTop:
        y = reference.getY() - h + Near(static_cast<float>(h) * info.offset);
        break;
    case kBottom:
        y = reference.getBottom() + Near(static_cast<float>(h) * info.offset);
        break;
    case kLeft:
        x = reference.getX() - w + Near(static_cast<float>(w) * info.offset);
        break;
    default:
        x = reference.getRight() + Near(static_cast<float>(w) * info.offset);
        break;
    }
    mTarget->setBounds(x, y, w, h);
    return true;
}

void RelativePositionner::onSmartComponentDeleted(DeclarativeUI::SmartComponent* /*component*/)
{
    // The rules hold raw pointers, and one component may serve several of them, so the whole list
    // goes whichever component was deleted. The flag also stops a direct call to Reposition with a
    // rule the caller kept.
    mDisabled = true;
    mInfos.clear();
}

} // namespace Ondrel::JuceOndrelLib
