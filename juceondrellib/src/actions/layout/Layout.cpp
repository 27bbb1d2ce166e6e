/*
 * Lines up the children of one component along a main axis, horizontal or vertical, and keeps
 * their lengths and the size of that component in step. Create turns the XML node into a
 * LayoutAttribute, the constructor starts listening to the widgets, and onAllGUILoaded measures
 * them and does the first placement. ApplyLayout fits the item lengths to the component, while
 * ResizeLayout fits the component to its items and places them in a row. Both change widgets that
 * can report back through onSmartComponentResized, so mApplyingLayout and mResizingLayout mark
 * changes made by the layout itself. The stored item lengths link these passes and may hold
 * fractions that the integer widget bounds cannot.
 */
#include "Layout.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "actions/params/ActionAttributes.h"
#include "actions/tabbed/TabbedGroup.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr const char* kLogCategory = "gui";

std::string_view TextOf(const rapidxml::xml_attribute<char>& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

std::string NameOf(const SmartComponent& component)
{
    return component.getName().toStdString();
}

[[noreturn]] void ThrowNotFound(const std::string& name)
{
    throw Ondrel::CException("The layout component " + name + " has not been found.", __FILE__, __LINE__);
}

// An arithmetic expression truncated toward zero and kept in 32 bits.
std::optional<int32_t> ReadLength(const char* attribute, const rapidxml::xml_node<char>* node, const SShared& shared)
{
    const auto value = XMLUtils::GetOptionalIntAttribute(attribute, node, nullptr, shared.mNumericConstants,
                                                         std::numeric_limits<int32_t>::max());
    // An absent attribute stays distinct from 0, so that ReadItem can leave the item's default
    // maximum alone and look at other attributes instead.
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(std::max<long long>(*value, std::numeric_limits<int32_t>::min()));
}

// "min-width": a valid expression whose leading decimal digits give the value.
int32_t ReadMinWidth(const rapidxml::xml_node<char>* node, const SShared& shared, const std::string& itemName)
{
    // The value is dropped: this call evaluates the whole text as an expression, while the length
    // itself comes from the leading digits read below.
    XMLUtils::GetOptionalFloatAttribute("min-width", "", node, nullptr, shared.mNumericConstants);
    const std::string_view text = TextOf(*node->first_attribute("min-width"));
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        throw Ondrel::CException("Layout item " + itemName + ": min-width \"" + std::string(text) +
                                     "\" does not start with a decimal integer",
                                 __FILE__, __LINE__);
    return value;
}

// Needs layout.component and layout.horizontal already set: the child is looked up directly under
// that component, and the axis decides which width or height attributes are allowed.
Layout::LayoutItem ReadItem(const rapidxml::xml_node<char>* node, const Layout::LayoutAttribute& layout,
                            SShared& shared)
{
    const auto* title = node->first_attribute("title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", {});
    const std::string childName = shared.ReplaceConstants(std::string(TextOf(*title)));
    SmartComponent* child = layout.component != nullptr ? layout.component->FindChild(childName, false) : nullptr;
    if (child == nullptr)
        throw Ondrel::CException("The layout child component " + childName +
                                     " has not been found. Must be a DIRECT child of layout component " +
                                     (layout.component != nullptr ? NameOf(*layout.component) : std::string()),
                                 __FILE__, __LINE__);
    Layout::LayoutItem item;
    item.component = child;
    // The first of the three spellings that is present decides, even when its value is false.
    // fixed-length works on either axis; the other two must name the main axis of the layout.
    if (node->first_attribute("fixed-length") != nullptr) {
        item.fixed = ActionAttributes::ReadBool(node, shared, "fixed-length", false);
    } else if (node->first_attribute("fixed-width") != nullptr) {
        if (!layout.horizontal)
            throw Ondrel::CException("Can't have items with fixed-width in a vertical layout. Prefer to use "
                                     "fixed-length instead of fixed-width or fixed-height.",
                                     __FILE__, __LINE__);
        item.fixed = ActionAttributes::ReadBool(node, shared, "fixed-width", false);
    } else if (node->first_attribute("fixed-height") != nullptr) {
        if (layout.horizontal)
            throw Ondrel::CException("Can't have items with fixed-height in an horizontal layout. Prefer to use "
                                     "fixed-length instead of fixed-width or fixed-height.",
                                     __FILE__, __LINE__);
        item.fixed = ActionAttributes::ReadBool(node, shared, "fixed-height", false);
    }
    // These two flags choose between the declared and the present length of a fixed item in
    // FixedLength, so they are read for fixed items only.
    if (item.fixed) {
        item.forceUpdate = ActionAttributes::ReadBool(node, shared, "force-update", false);
        item.neverResize = ActionAttributes::ReadBool(node, shared, "never-resize", false);
    }
    item.minLength = ReadLength("min-length", node, shared).value_or(0);
    if (const auto maxLength = ReadLength("max-length", node, shared)) {
        item.maxLength = *maxLength;
    } else if (node->first_attribute("min-width") != nullptr) {
        if (!layout.horizontal)
            throw Ondrel::CException("Can't have items with min-width in a vertical layout. Prefer to use "
                                     "min-length instead of min-width or min-height.",
                                     __FILE__, __LINE__);
        item.minLength = ReadMinWidth(node, shared, childName);
    } else if (node->first_attribute("min-height") != nullptr) {
        if (layout.horizontal)
            throw Ondrel::CException("Can't have items with min-height in an horizontal layout. Prefer to use "
                                     "min-length instead of min-width or min-height.",
                                     __FILE__, __LINE__);
        item.minLength = ReadLength("min-height", node, shared).value_or(0);
    }
    item.keepRatio = ActionAttributes::ReadBool(node, shared, "keep-ratio", false);
    // A keep-ratio length follows from the cross length alone, so a fixed or minimum length would
    // contradict it.
    if (item.keepRatio && (item.minLength > 0 || item.fixed))
        throw Ondrel::CException("Layout item  " + childName +
                                     ": can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")",
                                 __FILE__, __LINE__);
    // Only a first measure; onAllGUILoaded takes it again once the whole interface exists.
    item.length = static_cast<float>(layout.horizontal ? child->getWidth() : child->getHeight());
    return item;
}

} // namespace

Layout* Layout::Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared)
{
    // All attributes are read before the constructor body runs, so an error in the XML throws
    // before any component has this layout as a listener.
    return new Layout(name, GetLayoutAttribute(node, name, shared));
}

Layout::LayoutAttribute Layout::GetLayoutAttribute(const rapidxml::xml_node<char>* node, const std::string& /*name*/,
                                                   SShared& shared)
{
    LayoutAttribute layout;
    // In a hosted run such a layout is left at its default attributes: no component is looked up
    // and no items are read.
    if (shared.mHosted && ActionAttributes::ReadBool(node, shared, "ignore-if-hosted", false))
        return layout;
    if (const auto* component = node->first_attribute("component")) {
        const std::string componentName = shared.ReplaceConstants(std::string(TextOf(*component)));
        const auto found = shared.mComponents.find(componentName);
        if (found == shared.mComponents.end() || found->second == nullptr)
            ThrowNotFound(componentName);
        layout.component = found->second;
    } else {
        layout.component = shared.mRootComponent;
    }
    if (const auto* group = node->first_attribute("tabbed-group")) {
        const std::string groupName = shared.ReplaceConstants(std::string(TextOf(*group)));
        const auto found = shared.mActions.find(groupName);
        // An action of that name which is not a TabbedGroup gives null as well and is reported as
        // not found.
        layout.tabbedGroup = found != shared.mActions.end() ? dynamic_cast<TabbedGroup*>(found->second) : nullptr;
        if (layout.tabbedGroup == nullptr)
            ThrowNotFound(groupName);
    }
    layout.horizontal = ActionAttributes::ReadBool(node, shared, "horizontal", false);
    if (const auto* listen = node->first_attribute("listen-comps"))
        layout.listenComps = XMLUtils::ResolveBoolWithConstant(TextOf(*listen), "listen-comps", "layout", nullptr);
    if (layout.component != nullptr) {
        // Takes the height the component has at this moment as the fixed one, not a number from
        // the XML.
        if (ActionAttributes::ReadBool(node, shared, "fixed-height", false))
            layout.fixedHeight = layout.component->getHeight();
        if (ActionAttributes::ReadBool(node, shared, "fixed-width", false))
            layout.fixedWidth = layout.component->getWidth();
    }
    layout.fitToScreen = ActionAttributes::ReadBool(node, shared, "fit-to-screen", false);
    // Comes last because ReadItem uses the component and the direction set above.
    ForEachItemNode(node, shared, "[LAYOUT]",
                    [&](rapidxml::xml_node<char>* child) { layout.items.push_back(ReadItem(child, layout, shared)); });
    return layout;
}

void Layout::ForEachItemNode(const rapidxml::xml_node<char>* node, SShared& shared, const std::string& prefix,
                             const std::function<void(rapidxml::xml_node<char>*)>& item)
{
    UIBuilderUtils::ForEachChildNode(
        const_cast<rapidxml::xml_node<char>*>(node), shared, {},
        [&](rapidxml::xml_node<char>* child) {
            const std::string_view tag(child->name(), child->name_size());
            // Accepted here without being passed on as items; a tag other than these and
            // smartcomponent is an error.
            if (tag == "group" || tag == "replace")
                return;
            if (tag != "smartcomponent")
                throw Ondrel::CException(prefix + " Unknown node " + std::string(tag), "GetLayoutAttribute", __LINE__);
            item(child);
        },
        0);
}

Layout::Layout(const std::string& layoutName, const LayoutAttribute& attributes)
    : mHorizontal(attributes.horizontal),
      mFixedHeight(attributes.fixedHeight),
      mFixedWidth(attributes.fixedWidth),
      mListenComps(attributes.listenComps),
      mFitToScreen(attributes.fitToScreen),
      mComponent(attributes.component),
      mItems(attributes.items),
      mTabbedGroup(attributes.tabbedGroup)
{
    name = layoutName;
    for (const LayoutItem& item : mItems) {
        // The owner no longer places the child itself.
        item.component->mLayoutMode = SmartComponent::Fixed;
        item.component->AddListener(this);
    }
    if (mComponent != nullptr)
        mComponent->AddListener(this);
    // Both slots lead to a full ResizeLayout. The index of resize-end is a position in mItems, in
    // XML order, and a negative or too large one is ignored.
    RegisterSlot("resizelayout", e_void_void, std::function<void()>([this] { ResizeLayout(mComponent); }));
    RegisterSlot("resize-end", e_void_int, std::function<void(int)>([this](int index) {
                     if (index >= 0 && static_cast<std::size_t>(index) < mItems.size())
                         ResizeLayout(mItems[static_cast<std::size_t>(index)].component);
                 }));
}

// The listener base unregisters from every component still watched.
Layout::~Layout()
{
    // Slots are cut off first, so that no signal can start a layout while the items are being
    // cleared.
    EndSlotConnections();
    mItems.clear();
    mComponent = nullptr;
}

// Length along the direction in which the items are lined up; CrossLength is the other one. Code
// written with this pair serves both directions.
int Layout::AxisLength(const SmartComponent& component) const
{
    return mHorizontal ? component.getWidth() : component.getHeight();
}

int Layout::CrossLength(const SmartComponent& component) const
{
    return mHorizontal ? component.getHeight() : component.getWidth();
}

// With actual set, the length the widget has now; otherwise the one declared in the XML times the
// widget's scale, so 40 declared at scale 1.5 gives 60.
float Layout::FixedLength(const LayoutItem& item, bool actual) const
{
    if (actual)
        return static_cast<float>(AxisLength(*item.component));
    const juce::Rectangle<int>& declared = item.component->mXmlBounds;
    return static_cast<float>(mHorizontal ? declared.getWidth() : declared.getHeight()) *
           item.component->GetScale();
}

float Layout::VisibleLength() const
{
    // Counts by requested visibility, which already holds the new state while a change is being
    // announced. Hidden items keep their stored length but add nothing.
    float total = 0.0f;
    for (const LayoutItem& item : mItems)
        if (item.component->mRequestedVisible)
            total += item.length;
    return total;
}

// Takes a placement in pixels relative to mComponent, which must not be null; ResizeLayout and
// ApplyLayout test it first. A child without an entry is skipped.
void Layout::UpdatePlacementRecord(const SmartComponent& child, int x, int y, int w, int h) const
{
    // Rewritten so that the owner's own placement of the child agrees with the layout's.
    SmartComponent::SmartChildEntry* entry = mComponent->FindEntry(&child);
    if (entry == nullptr)
        return;
    double referenceW = 0.0;
    double referenceH = 0.0;
    // The search starts at the component itself and goes up to the nearest drawable that has an
    // area. A child 50 wide in an area 200 wide is then recorded with a relative width of 0.25.
    for (const IDrawable* drawable = mComponent; drawable != nullptr; drawable = drawable->GetParent())
        if (const auto& area = drawable->GetArea()) {
            referenceW = area->getWidth();
            referenceH = area->getHeight();
            break;
        }
    // Without a reference size a relative record would be meaningless: none is kept.
    if (referenceW > 0.0 && referenceH > 0.0)
        entry->relativeBounds = juce::Rectangle<double>(x / referenceW, y / referenceH, w / referenceW, h / referenceH);
    else
        entry->relativeBounds.reset();
    const double scale = mComponent->GetScale();
    // Stored without the scale: x 30 and width 60 at scale 1.5 become 20 and 40. A scale of 0 is
    // treated as 1 to avoid the division by zero.
    entry->unscaledBounds = juce::Rectangle<int>(x, y, w, h).toDouble() / (scale != 0.0 ? scale : 1.0);
}

void Layout::onAllGUILoaded()
{
    mInitialising = true;
    // Connected before anything is placed, so a failure throws while the widgets are still
    // untouched.
    if (mTabbedGroup != nullptr &&
        !SignalConnector(*mTabbedGroup, *this).Connect("ChangeFinishedForComponent", "resize-end")) {
        mInitialising = false;
        throw Ondrel::CException("Cannot connect signal ChangeFinished from TabbedGroup to slot resize-end from Layout",
                                 __FILE__, __LINE__);
    }
    // The widgets may have changed size since ReadItem measured them, and both the initial length
    // and ApplyLayout build on these values.
    for (LayoutItem& item : mItems)
        item.length = static_cast<float>(AxisLength(*item.component));
    if (mComponent != nullptr) {
        const int length = InitialMainLength();
        if (mHorizontal)
            mComponent->SetSize(length, mComponent->getHeight());
        else
            mComponent->SetSize(mComponent->getWidth(), length);
        // The component first takes its size from the items and the items are lined up;
        // ApplyLayout then fits them into that size and stretches each across the full cross
        // length.
        ResizeLayout(mComponent);
        ApplyLayout(true);
    }
    mInitialising = false;
}

// A positive fixed length wins; otherwise the visible items decide, with the fraction of their sum
// cut off.
int Layout::InitialMainLength() const
{
    const int32_t fixed = mHorizontal ? mFixedWidth : mFixedHeight;
    return fixed > 0 ? fixed : static_cast<int>(VisibleLength());
}

// The argument serves only as a null test: whichever component is named, the whole layout is done
// again.
void Layout::ResizeLayout(SmartComponent* changed)
{
    if (changed == nullptr || mComponent == nullptr)
        return;
    // While this is set, resize reports from children are ignored in onSmartComponentResized, and
    // one from the main component does not set its size a second time.
    mResizingLayout = true;
    int cross = 0;
    for (const LayoutItem& item : mItems)
        if (item.component->isVisible())
            cross = std::max(cross, CrossLength(*item.component));
    // No visible child, or only children without extent: the component keeps its present cross
    // length instead of collapsing to 0.
    if (cross == 0)
        cross = CrossLength(*mComponent);
    const int w = mHorizontal ? GetLayoutWidth() : cross;
    const int h = mHorizontal ? cross : GetLayoutHeight();
    mComponent->SetBounds(juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
    int position = 0;
    // Each child keeps its own main length and takes the full cross length. For heights 20, 30 and
    // 40 with the second hidden, the tops are 0, 20 and 20, and the visible stack is 60 high.
    for (const LayoutItem& item : mItems) {
        SmartComponent& child = *item.component;
        const juce::Rectangle<int> place = mHorizontal
                                               ? juce::Rectangle<int>(position, 0, child.getWidth(), mComponent->getHeight())
                                               : juce::Rectangle<int>(0, position, mComponent->getWidth(), child.getHeight());
        UpdatePlacementRecord(child, place.getX(), place.getY(), place.getWidth(), place.getHeight());
        SetItemBounds(&child, place.getX(), place.getY(), place.getWidth(), place.getHeight());
        // Hidden children keep their place in the order but take no room.
        if (child.mRequestedVisible) {
            position += AxisLength(child);
            OLOG(kLogCategory, CLog::kInfo, mHorizontal ? "update width of layout " : "update height of layout ",
                 position, " by adding component ", NameOf(child));
        }
    }
    SetLayoutSize(w, h);
    mResizingLayout = false;
}

// Recomputes the item lengths so that the visible ones fill the component's main length. With
// fillCrossLength each child is stretched across the component, otherwise it keeps its own cross
// length.
void Layout::ApplyLayout(bool fillCrossLength)
{
    if (mComponent == nullptr)
        return;
    mApplyingLayout = true;
    const auto mainLength = static_cast<float>(AxisLength(*mComponent));
    const int mainCross = CrossLength(*mComponent);
    // Positive when the visible items are too long for the component, negative when there is room
    // left over.
    float excess = VisibleLength() - mainLength;
    float flexible = 0.0f;
    for (LayoutItem& item : mItems) {
        const bool visible = item.component->mRequestedVisible;
        if (item.fixed) {
            item.length = FixedLength(item, item.neverResize);
        } else if (item.keepRatio) {
            // Scales the length with the cross length: an item 100 wide and 50 high in a layout 80
            // high becomes 100 * 80 / 50 = 160 wide. The extra 60 is added to the excess, so the
            // flexible items make up for it.
            const int cross = CrossLength(*item.component);
            float length = item.length;
            if (cross != mainCross) {
                if (mainCross != 0)
                    length *= static_cast<float>(mainCross);
                if (cross != 0)
                    length /= static_cast<float>(cross);
            }
            if (visible)
                excess += length - item.length;
            item.length = length;
        } else if (visible) {
            flexible += item.length;
        }
    }
    // Flexible items absorb the whole excess but cannot go below 0. With a main length of 300, a
    // fixed item of 60 and flexible ones of 100 and 200, the excess is 60 and the target 300 - 60
    // = 240; the two become 80 and 160.
    const float target = std::max(0.0f, flexible - std::min(excess, flexible));
    for (LayoutItem& item : mItems) {
        if (item.fixed || item.keepRatio)
            continue;
        // The target is held at 1 or more here, because lengths scaled to 0 would lose their
        // proportions and could not grow again. Hidden flexible items are scaled by the same
        // factor, so they fit in when shown later.
        if (flexible >= 1.0f)
            item.length *= std::max(target, 1.0f) / flexible;
        else if (target >= 1.0f)
            item.length *= target;
    }
    // The carry lets the rounding of one item flow into the next, so the
    // items fill the length without drift.
    float ideal = 0.0f;
    float actual = 0.0f;
    float carry = 0.0f;
    // When both are 0 the rounded length replaces the stored one. Otherwise the stored length
    // keeps its fraction, and it is this fraction that gives the carry something to pass on.
    const bool lengthsFixed = mFixedHeight == 0 && mFixedWidth == 0;
    for (LayoutItem& item : mItems) {
        SmartComponent& child = *item.component;
        float length = item.length;
        if (item.fixed) {
            length = FixedLength(item, item.neverResize);
            item.length = length;
        } else if (!item.keepRatio) {
            const float scale = child.GetScale();
            // With stored lengths 33.4, 33.4 and 33.2 the carries are 0, 0.4 and -0.2, giving 33,
            // 34 and 33, exactly 100; rounding each alone would give 99.
            length = std::roundf(item.length + carry);
            length = std::max(length, static_cast<float>(item.minLength) * scale);
            // Applied after the minimum, so the maximum wins if the two conflict. Both limits are
            // in unscaled units and are multiplied by the child's scale.
            length = std::min(length, static_cast<float>(item.maxLength) * scale);
            // A scaled limit can be fractional: a minimum of 15 at scale 1.5 is 22.5 and becomes
            // 22, since widget bounds are whole numbers.
            length = std::truncf(length);
            if (lengthsFixed)
                item.length = length;
        }
        const int cross = fillCrossLength ? mainCross : CrossLength(child);
        const int at = static_cast<int>(actual);
        const int size = static_cast<int>(length);
        const juce::Rectangle<int> place =
            mHorizontal ? juce::Rectangle<int>(at, 0, size, cross) : juce::Rectangle<int>(0, at, cross, size);
        UpdatePlacementRecord(child, place.getX(), place.getY(), place.getWidth(), place.getHeight());
        SetItemBounds(&child, place.getX(), place.getY(), place.getWidth(), place.getHeight());
        if (child.mRequestedVisible) {
            ideal += item.length;
            // Read back from the widget after placing it, so the next item starts where this one
            // really ends. A hidden item is placed too but does not move the position on.
            actual += static_cast<float>(AxisLength(child));
            carry = ideal - actual;
        }
    }
    mApplyingLayout = false;
}

void Layout::onSmartComponentResized(SmartComponent* component)
{
    // Without listen-comps the layout ignores size changes of its own component as well as those
    // of the items.
    if (!mListenComps || component == nullptr)
        return;
    // Done before ApplyLayout, which measures its excess from the stored lengths. Items with
    // force-update or never-resize take the widget's present length, other fixed items the
    // declared one.
    for (LayoutItem& item : mItems)
        if (item.fixed)
            item.length = FixedLength(item, item.forceUpdate || item.neverResize);
    // A reference, because a resize of the main component updates the member itself. A negative
    // value means that the items determine the main length; otherwise the component's length is
    // given and the items share it.
    int32_t& fixedMain = mHorizontal ? mFixedWidth : mFixedHeight;
    if (component == mComponent) {
        ApplyLayout(true);
        if (fixedMain >= 0) {
            // The new length becomes the fixed one, so later calls of GetLayoutWidth or
            // GetLayoutHeight return the size just set from outside.
            fixedMain = AxisLength(*mComponent);
            return;
        }
        // The size set below can bring a further call of this method for the same component; the
        // flag stops it from setting the size again and so from recursing.
        if (!mResizingLayout) {
            mResizingLayout = true;
            const int length = static_cast<int>(VisibleLength());
            if (mHorizontal)
                mComponent->SetSize(length, mComponent->getHeight());
            else
                mComponent->SetSize(mComponent->getWidth(), length);
            mResizingLayout = false;
        }
        return;
    }
    // These reports come from the layout's own placement; treating them as outside changes would
    // start another layout from within the running one.
    if (mApplyingLayout || mResizingLayout)
        return;
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [&](const LayoutItem& item) { return item.component == component; });
    if (found == mItems.end())
        return;
    const int newLength = AxisLength(*component);
    if (fixedMain < 0) {
        // Nothing is taken from the other items here: the changed one keeps its new length and the
        // component grows or shrinks with it.
        found->length = static_cast<float>(newLength);
        ResizeLayout(component);
        return;
    }
    // The total is given, so the neighbours pay for the change; ApplyLayout then rounds and limits
    // the lengths, and ResizeLayout lines up the items again.
    ShareOutResize(*found, newLength);
    ApplyLayout(false);
    ResizeLayout(component);
}

// Gives one item a new length and takes the difference from the others in proportion to their
// lengths. With 100, 100 and 200, none fixed, resizing the first to 160 takes 60 from the others'
// 300: they become 80 and 160, and the sum stays 400.
void Layout::ShareOutResize(LayoutItem& resized, int newLength)
{
    float total = 0.0f;
    for (const LayoutItem& item : mItems)
        total += item.length;
    // Leaves at least 1 of the total to the other items, and never goes below 0.
    const float target = std::max(0.0f, std::min(total - 1.0f, static_cast<float>(newLength)));
    const float delta = target - resized.length;
    const float others = total - resized.length;
    resized.length += delta;
    // With no other length to share with, the division below would be by zero.
    if (others <= 0.0f)
        return;
    // Fixed items are left as they are although their lengths count in others; ApplyLayout, which
    // the caller runs next, fits the flexible ones to the real length.
    for (LayoutItem& item : mItems)
        if (&item != &resized && !item.fixed)
            item.length -= item.length * delta / others;
}

bool Layout::onSmartComponentVisibilityChanging(SmartComponent* component, bool /*visible*/)
{
    // The requested visibility already holds the new value.
    if (mTabbedGroup == nullptr && mListenComps)
        onSmartComponentResized(component);
    return true;
}

void Layout::onSmartComponentDeleted(SmartComponent* component)
{
    // The main component's own children follow it and clear the layout; it
    // is forgotten at once so that nothing reaches it afterwards.
    if (component == mComponent) {
        // The items are kept for now; with the component null, ResizeLayout and ApplyLayout return
        // before they touch one.
        mComponent = nullptr;
        return;
    }
    // The loss of a single item ends the whole layout: the remaining widgets stay where they are
    // and are no longer managed.
    mItems.clear();
    mComponent = nullptr;
}

void Layout::SetItemBounds(SmartComponent* component, int x, int y, int w, int h)
{
    component->setBounds(x, y, w, h);
}

void Layout::SetLayoutSize(int w, int h)
{
    // A vertical layout with a positive fixed height keeps the size it already has.
    if (mComponent == nullptr || (!mHorizontal && mFixedHeight > 0))
        return;
    mComponent->SetSize(w, h);
}

// A fixed height of 0 or more is returned as it is. Otherwise a vertical layout adds up the
// requested children and gives at least 1, while a horizontal one takes the tallest child, hidden
// ones included.
int Layout::GetLayoutHeight()
{
    if (mFixedHeight >= 0)
        return mFixedHeight;
    int height = 0;
    for (const LayoutItem& item : mItems) {
        if (mHorizontal)
            height = std::max(height, item.component->getHeight());
        else if (item.component->mRequestedVisible)
            height += item.component->getHeight();
    }
    return mHorizontal ? height : std::max(height, 1);
}

// Mirrors GetLayoutHeight: here the horizontal layout adds up the widths and the vertical one
// takes the widest. ResizeLayout asks only for the main axis, so it uses the sums or the fixed
// value.
int Layout::GetLayoutWidth()
{
    if (mFixedWidth >= 0)
        return mFixedWidth;
    int width = 0;
    for (const LayoutItem& item : mItems) {
        if (!mHorizontal)
            width = std::max(width, item.component->getWidth());
        else if (item.component->mRequestedVisible)
            width += item.component->getWidth();
    }
    return mHorizontal ? std::max(width, 1) : width;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
