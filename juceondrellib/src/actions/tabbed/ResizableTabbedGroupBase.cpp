/*
 * Keeps a base component sized to the page on show plus margins. The base and margins come from
 * XML or from SetBaseComponent; after that ShowCurrent records a page and calls ResizeBase, either
 * on a tab change or through FollowResize when the page itself changes size. Without a base the
 * page is still recorded but nothing is resized.
 */
#include "ResizableTabbedGroupBase.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLDoubleAttributes.h"
#include "TabbedGroup.h"

#include <rapidxml/rapidxml.hpp>

#include <limits>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

int ReadTruncated(const char* name, const rapidxml::xml_node<char>* node, const SShared& shared, int current)
{
    // An absent attribute keeps the member's present value, so resize-flags stays at 2, height
    // only, unless something sets it.
    if (node->first_attribute(name) == nullptr)
        return current;
    const double value = XMLUtils::GetDoubleAttributeWithMax(name, node, nullptr, shared.mNumericConstants, 0.0,
                                                             std::numeric_limits<double>::max());
    // Margins of a component: kept inside the int range.
    const double limit = std::numeric_limits<int>::max();
    // Clamped before the cast because converting a double outside the int range is undefined. The
    // cast drops the fraction, so 12.9 becomes 12.
    return static_cast<int>(value < -limit ? -limit : value > limit ? limit : value);
}

} // namespace

void ResizableTabbedGroupBase::ReadBaseComponent(const rapidxml::xml_node<char>* node, const SShared& shared)
{
    if (const auto* base = node->first_attribute("base-component")) {
        const auto found = shared.mComponents.find(shared.ReplaceConstants({base->value(), base->value_size()}));
        // When the attribute is present but names no known component, a base set earlier is
        // cleared too.
        mBaseComponent = found != shared.mComponents.end() ? found->second : nullptr;
    }
    mBaseW = ReadTruncated("base-w", node, shared, mBaseW);
    mBaseH = ReadTruncated("base-h", node, shared, mBaseH);
    mResizeFlags = ReadTruncated("resize-flags", node, shared, mResizeFlags);
}

void ResizableTabbedGroupBase::SetBaseComponent(SmartComponent* component, int w, int h)
{
    mBaseComponent = component;
    // Null clears the base but keeps the margins, and no listener is added.
    if (component == nullptr)
        return;
    // With w at 0 and a component 300 wide the margin becomes 300, so the base's size at this
    // moment is what page widths are added to.
    mBaseW = w > 0 ? w : component->getWidth();
    mBaseH = h > 0 ? h : component->getHeight();
    component->AddListener(&mGroup);
}

void ResizableTabbedGroupBase::ResizeBase(SmartComponent* page) const
{
    if (mBaseComponent == nullptr)
        return;
    // Each direction is independent: with flags 2, mBaseH 40 and a page 200 high, the height
    // becomes 240 and the width stays as it is. A null page adds 0, leaving just the margin.
    const int width = (mResizeFlags & 1) != 0 ? mBaseW + (page != nullptr ? page->getWidth() : 0)
                                              : mBaseComponent->getWidth();
    const int height = (mResizeFlags & 2) != 0 ? mBaseH + (page != nullptr ? page->getHeight() : 0)
                                               : mBaseComponent->getHeight();
    mBaseComponent->setBounds(mBaseComponent->getX(), mBaseComponent->getY(), width, height);
}

void ResizableTabbedGroupBase::ShowCurrent(SmartComponent* page)
{
    mCurrentComponent = page;
    ResizeBase(page);
}

void ResizableTabbedGroupBase::FollowResize(SmartComponent* component, const TabbedGroup& group)
{
    if (component == nullptr)
        return;
    // A visible off component takes precedence over the pages. Otherwise the pages are tried in
    // tab order and the first visible one counts as shown, whatever mCurrentComponent says.
    SmartComponent* shown = group.GetComponentOff();
    if (shown == nullptr || !shown->isVisible()) {
        shown = nullptr;
        for (const TabbedGroup::Connection& connection : group.GetConnections()) {
            SmartComponent* page = PageComponent(connection.components);
            if (page != nullptr && page->isVisible()) {
                shown = page;
                break;
            }
        }
    }
    // A resized component that is not the one on show, such as a hidden page, fails this test and
    // leaves the base alone.
    if (shown == component)
        ShowCurrent(component);
}

bool ResizableTabbedGroupBase::ForgetBase(const SmartComponent* component)
{
    // The null test comes first because with no base set a null component would otherwise compare
    // equal and be reported as the base.
    if (component == nullptr || component != mBaseComponent)
        return false;
    mBaseComponent = nullptr;
    return true;
}

SmartComponent* ResizableTabbedGroupBase::PageComponent(const std::vector<SmartComponent*>& page)
{
    return page.empty() ? nullptr : page.front();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
