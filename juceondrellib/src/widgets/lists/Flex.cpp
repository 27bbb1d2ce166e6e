/*
 * Lays out smart children with a juce::FlexBox and can make the container itself as long as its
 * children need, at once or through a timed animation. Create reads the XML, and layout stays off
 * until InitAfterAllGUILoaded sets mReady. From then on visibility, scale and child events all
 * lead to PerformLayout, which turns the children into flex items, places them, measures the
 * needed length and then resizes or starts the animation. mInLayout and mAnimating make
 * PerformLayout return at once, so the child callbacks stop a running animation before they ask
 * for a layout. Changes of direction or wrap must go with UpdateAxisFlags, which decides the axis
 * that adapts.
 */
#include "widgets/lists/Flex.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;
using Table = std::map<std::string, int, std::less<>>;

// The numbers in these tables are cast straight to the juce enums, so they have to follow the
// order of the juce enumerators. Texts are matched exactly, including upper and lower case.
const Table kJustify = {{"flex-start", 0}, {"flex-end", 1},      {"center", 2},
                        {"space-between", 3}, {"space-around", 4}, {"space-evenly", 5}};
const Table kAlignContent = {{"stretch", 0}, {"flex-start", 1},    {"flex-end", 2},
                             {"center", 3},  {"space-between", 4}, {"space-around", 5}};
const Table kAlignItems = {{"stretch", 0}, {"flex-start", 1}, {"flex-end", 2}, {"center", 3}};
const Table kWrap = {{"no-wrap", 0}, {"wrap", 1}, {"wrapReverse", 2}};

constexpr int kIntMax = 2147483647;

// One clock shared by all Flex instances. It is empty until SetClock is used, and NowMs then reads
// the steady clock.
Flex::Clock& CurrentClock()
{
    static Flex::Clock clock;
    return clock;
}

int64_t NowMs()
{
    if (CurrentClock())
        return CurrentClock()();
    // A steady clock never goes back, so the elapsed time of an animation step cannot be negative
    // when the system time is changed.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The number of an enumerated attribute; a text outside its table throws.
int ReadEnum(const char* attribute, const Table& table, const char* fallback, const Node* node, const Node* style,
             const SShared& shared)
{
    // The fallback is looked up in the table like any other text, so it must be one of its keys.
    const std::string value = XMLUtils::GetAttributeString(shared, attribute, node, style, fallback);
    const auto found = table.find(value);
    if (found == table.end())
        throw Ondrel::CException(std::string(attribute) + ": '" + value + "' doesn't exist.", __FILE__, __LINE__);
    return found->second;
}

bool ReadBool(const char* name, const Node* node, const Node* style, bool fallback, const SShared& shared)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    return attribute == nullptr ? fallback : XMLUtils::ReadBoolAttribute(attribute, name, shared);
}

// Adds 0.5 and truncates: whole pixels of a positive size.
float Whole(double value)
{
    return static_cast<float>(static_cast<int>(value + 0.5));
}

// A minimum, maximum or margin times k; -1 (not assigned) stays.
float Scaled(int value, float k)
{
    // Multiplying the marker would destroy it: at a factor of 1.5 it would become -1.5, which juce
    // no longer recognises as "not assigned".
    return value == -1 ? -1.0f : static_cast<float>(value) * k;
}

} // namespace

// Returns the previous clock so that the caller can put it back later. Passing an empty one goes
// back to the steady clock.
Flex::Clock Flex::SetClock(Clock clock)
{
    return std::exchange(CurrentClock(), std::move(clock));
}

// These settings hold for a Flex made in code, such as a copied list part. They are not the XML
// fallbacks throughout: "align-items" falls back to "stretch" there, but is flexStart here.
Flex::Flex(const std::string& name) : SmartComponent(name)
{
    ISmartComponentListener::name = name + "_Listener";
    mFlexBox.flexDirection = juce::FlexBox::Direction::row;
    mFlexBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    mFlexBox.alignContent = juce::FlexBox::AlignContent::flexStart;
    mFlexBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    mFlexBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;
}

Flex::~Flex()
{
    // The timer is stopped first, so that no step can run on a Flex that is being taken apart.
    stopTimer();
    UnregisterFromAll();
}

std::unique_ptr<Flex> Flex::Create(rapidxml::xml_node<char>* node, const std::string& name, SShared& shared,
                                   bool horizontal)
{
    // A "param" is read (and its errors raised) as for every widget, then left unused.
    (void)ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const Node* style = UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto flex = std::make_unique<Flex>(name);
    flex->ReadFlexAttributes(node, shared, style, horizontal);
    return flex;
}

void Flex::ReadFlexAttributes(const rapidxml::xml_node<char>* node, SShared& shared,
                              const rapidxml::xml_node<char>* style, bool horizontal)
{
    // The attribute is named after the main axis: a horizontal Flex reads "horizontal-align", a
    // vertical one "vertical-align", and both set justifyContent.
    mFlexBox.justifyContent = static_cast<juce::FlexBox::JustifyContent>(
        ReadEnum(horizontal ? "horizontal-align" : "vertical-align", kJustify, "flex-start", node, style, shared));
    mFlexBox.alignContent =
        static_cast<juce::FlexBox::AlignContent>(ReadEnum("align-content", kAlignContent, "flex-start", node, style, shared));
    mFlexBox.alignItems =
        static_cast<juce::FlexBox::AlignItems>(ReadEnum("align-items", kAlignItems, "stretch", node, style, shared));
    mFlexBox.flexWrap = static_cast<juce::FlexBox::Wrap>(ReadEnum("wrap", kWrap, "no-wrap", node, style, shared));
    // The current value is the fallback for these flags, so a missing attribute leaves the member
    // as it is.
    mIgnoreVisibleState = ReadBool("ignore-visible-state", node, style, mIgnoreVisibleState, shared);
    mIgnoreOwnVisibleState = ReadBool("ignore-own-visible-state", node, style, mIgnoreOwnVisibleState, shared);
    mForceScaleResize = ReadBool("force-scale-resize", node, style, mForceScaleResize, shared);
    const bool reverse = ReadBool("reverse", node, style, false, shared);
    using D = juce::FlexBox::Direction;
    // Written directly, without UpdateAxisFlags; InitAfterAllGUILoaded computes the flags before
    // the first layout can run.
    mFlexBox.flexDirection = horizontal ? (reverse ? D::rowReverse : D::row) : (reverse ? D::columnReverse : D::column);
    // Read as a number and used as a flag: any value other than zero turns the adapting on.
    if (XMLUtils::GetAttribute("adapt-to-children-length", node, style) != nullptr)
        mAdaptToChildrenLength = XMLUtils::GetAttribute<float>("adapt-to-children-length", node, style,
                                                               shared.mNumericConstants, 0.0f, 3.4e38f) != 0.0f;
    mAnimateResize = ReadBool("animate-resize", node, style, mAnimateResize, shared);
    mAnimationDuration =
        XMLUtils::GetAttribute<int>("animation-duration", node, style, shared.mNumericConstants, 200, kIntMax);
    mEasingType =
        Easing::GetEasingTypeFromString(XMLUtils::GetAttributeString(shared, "easing-type", node, style, "OutCubic"));
    mFramesPerSecond = XMLUtils::GetAttribute<int>("animation-frames-per-second", node, style,
                                                   shared.mNumericConstants, mFramesPerSecond, kIntMax);
}

// Works out two facts from direction and wrap. mLastItemIsFarEnd says which item ends farthest out
// when nothing wraps: the last one, or the first one in a reversed direction. mAdaptHeight names
// the side that follows the children: a row without wrap grows in width, a row that wraps grows in
// height, a column without wrap grows in height and a column that wraps grows in width. Run it
// again after each change of either setting.
void Flex::UpdateAxisFlags()
{
    using D = juce::FlexBox::Direction;
    using W = juce::FlexBox::Wrap;
    const D d = mFlexBox.flexDirection;
    const W w = mFlexBox.flexWrap;
    const bool row = d == D::row || d == D::rowReverse;
    mLastItemIsFarEnd = w == W::wrap || (w == W::noWrap && (d == D::row || d == D::column));
    if (row)
        mAdaptHeight = (d == D::row && w != W::noWrap) || (d == D::rowReverse && w == W::wrapReverse);
    else
        mAdaptHeight = w == W::noWrap;
}

// Use this instead of writing flexDirection, so that the axis flags stay in step. It does not lay
// out by itself.
void Flex::SetDirection(juce::FlexBox::Direction direction)
{
    mFlexBox.flexDirection = direction;
    UpdateAxisFlags();
}

// Brings the followed components in line with the owned children. It runs on each change of the
// children, so AddListener is called again for those already followed.
void Flex::WatchChildren()
{
    std::vector<SmartComponent*> owned;
    for (const SmartChildEntry& entry : GetSmartChildren())
        if (entry.child) {
            owned.push_back(entry.child.get());
            entry.child->AddListener(this);
        }
    // Children released or handed out since: this Flex no longer follows them.
    const auto watched = watchedComponents;
    // Works on a copy, so the loop stays valid if RemoveListener edits watchedComponents.
    for (SmartComponent* component : watched)
        if (std::find(owned.begin(), owned.end(), component) == owned.end())
            component->RemoveListener(this);
}

void Flex::childrenChanged()
{
    SmartComponent::childrenChanged();
    WatchChildren();
}

void Flex::setVisible(bool shouldBeVisible)
{
    const bool was = isVisible();
    SmartComponent::setVisible(shouldBeVisible);
    // A hidden Flex skips its layouts unless mIgnoreOwnVisibleState is set, so what it missed is
    // made up when it is shown.
    if (isVisible() != was)
        PerformLayout();
}

void Flex::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    WatchChildren();
    // Does nothing during the first load, when mReady is still false, but takes effect when
    // children are loaded into a finished GUI.
    PerformLayout();
}

// The flags have to be right before mReady opens PerformLayout. mRootView stays null when the root
// component is not a ViewComp, and length changes are then applied without animation.
void Flex::InitAfterAllGUILoaded(SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    UpdateAxisFlags();
    mReady = true;
    mRootView = dynamic_cast<ViewComp*>(shared.mRootComponent);
    PerformLayout();
}

void Flex::InitAsynchronouslyAtTheEnd()
{
    SmartComponent::InitAsynchronouslyAtTheEnd();
    PerformLayout();
}

void Flex::LayoutChildren()
{
    PerformLayout();
}

void Flex::RefreshScaledContent()
{
    // This layout comes first so that the children refresh their content at their new sizes.
    PerformLayout();
    for (const SmartChildEntry& entry : GetSmartChildren())
        entry.child->RefreshScaledContent();
}

void Flex::NotifyShowingChanged(bool showing)
{
    // Taken before the base call, which may change the answer.
    const bool was = isShowing();
    SmartComponent::NotifyShowingChanged(showing);
    if (showing != was)
        PerformLayout();
}

// Leaves the length where the last step put it. With mAnimating cleared, the next PerformLayout
// measures again and starts a new animation from there if the length is still not right.
void Flex::StopAnimation()
{
    mAnimating = false;
    stopTimer();
}

// The animation must stop first, otherwise PerformLayout would return without doing anything. When
// the resize comes from a layout of this Flex, mInLayout makes the second call return.
void Flex::onSmartComponentResized(SmartComponent*)
{
    StopAnimation();
    PerformLayout();
}

void Flex::onSmartComponentDeleted(SmartComponent*)
{
    StopAnimation();
    PerformLayout();
}

void Flex::onSmartComponentShowingChanged(SmartComponent*, bool)
{
    // With the flag set hidden children are laid out as well, so a change of visibility moves
    // nothing.
    if (mIgnoreVisibleState)
        return;
    StopAnimation();
    PerformLayout();
}

// A child's size comes from one of four sources, in this order: its unscaled size times the scale,
// its unscaled size times half the scale, its share of W or H, or the size it has now. At scale
// 1.5 an unscaled 33 gives 49.5 and becomes 50; a relative width of 0.25 in a W of 300 gives 75.
juce::FlexItem Flex::MakeItem(const SmartChildEntry& entry, float W, float H) const
{
    const SmartComponent& child = *entry.child;
    const bool row = mFlexBox.flexDirection == juce::FlexBox::Direction::row ||
                     mFlexBox.flexDirection == juce::FlexBox::Direction::rowReverse;
    // mForceScaleResize works only when it is set on both this Flex and the child; the ByScale
    // mode of the child is enough alone.
    const bool byScale = (mForceScaleResize && child.mForceScaleResize) || child.mLayoutMode == ByScale;
    const bool halfScaled = !byScale && child.mLayoutMode == ByDesktopScale;
    const double scale = GetScale();
    const OndrelContext* context = GetContext();
    // At scale 2 an unscaled 100 stays 100 in this mode; without a context the factor is 0.5.
    const double half = 0.5 * (context != nullptr ? GetScale() : 1.0);
    const auto computed = [&](double unscaled, std::optional<double> relative, double whole, int current) {
        if (byScale)
            return Whole(unscaled * scale);
        if (halfScaled)
            return Whole(unscaled * half);
        // Without a reference size the child keeps its size.
        return relative ? Whole(*relative * whole) : static_cast<float>(current);
    };
    const auto& rel = entry.relativeBounds;
    const auto& un = entry.unscaledBounds;
    // A relative size this close to 1 takes W or H as it is, so rounding cannot leave such a child
    // a pixel off.
    const bool fullWidth = mFullWidth || (rel && std::abs(rel->getWidth() - 1.0) < 0.0001);
    const bool fullHeight = mFullHeight || (rel && std::abs(rel->getHeight() - 1.0) < 0.0001);
    const float width = computed(un.getWidth(), rel ? std::optional(rel->getWidth()) : std::nullopt, W, child.getWidth());
    const float height =
        computed(un.getHeight(), rel ? std::optional(rel->getHeight()) : std::nullopt, H, child.getHeight());

    // juce::FlexItem wants a component it may change, because performLayout later sets the bounds
    // of the child through it.
    juce::FlexItem item(const_cast<SmartComponent&>(child));
    const auto& f = child.mFlexItem;
    // A grow of 0 or more leaves the size along the main axis unassigned, so juce shares out the
    // free space by flexGrow; the size across it stays fixed. A negative grow means that the child
    // takes no part in this and both sizes are fixed.
    if (f.grow >= 0) {
        item.flexGrow = static_cast<float>(f.grow);
        if (row) {
            item.width = juce::FlexItem::notAssigned;
            item.height = fullHeight ? H : height;
        } else {
            item.height = juce::FlexItem::notAssigned;
            item.width = fullWidth ? W : width;
        }
    } else {
        item.flexGrow = 0.0f;
        item.width = fullWidth ? W : width;
        item.height = fullHeight ? H : height;
    }
    // Limits and margins follow the same scaling mode as the size. For a child sized by its share
    // of the parent they are taken as plain pixels.
    const float k = byScale ? static_cast<float>(scale)
                            : halfScaled ? static_cast<float>(child.getDesktopScaleFactor()) : 1.0f;
    item.minWidth = Scaled(f.minWidth, k);
    item.maxWidth = Scaled(f.maxWidth, k);
    item.minHeight = Scaled(f.minHeight, k);
    item.maxHeight = Scaled(f.maxHeight, k);
    item.margin = juce::FlexItem::Margin(Scaled(f.marginTop, k), Scaled(f.marginRight, k), Scaled(f.marginBottom, k),
                                         Scaled(f.marginLeft, k));
    item.order = f.order;
    item.alignSelf = static_cast<juce::FlexItem::AlignSelf>(f.alignSelf);
    item.flexShrink = 1.0f;
    item.flexBasis = 0.0f;
    return item;
}

// Reads the bounds the children have now, so it is meaningful only after performLayout has placed
// them. Both ways add one pixel to the far edge, and an empty Flex needs 1.
int Flex::NeededLength() const
{
    const auto& items = mFlexBox.items;
    if (items.isEmpty())
        return 1;
    if (mFlexBox.flexWrap == juce::FlexBox::Wrap::noWrap) {
        // Without wrap the items lie in one line, so a single item marks the end. If it ends at
        // 120 with a margin of 8, the result is 129.
        const juce::FlexItem& item = mLastItemIsFarEnd ? items.getReference(items.size() - 1) : items.getReference(0);
        const juce::Component& c = *item.associatedComponent;
        return mAdaptHeight ? static_cast<int>(static_cast<float>(c.getBottom()) + item.margin.bottom) + 1
                            : static_cast<int>(static_cast<float>(c.getRight()) + item.margin.right) + 1;
    }
    // With wrap the farthest child can be in any line, so all the children laid out are compared.
    int largest = 0;
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        const SmartComponent& c = *entry.child;
        if (!mIgnoreVisibleState && !c.isVisible())
            continue;
        largest = std::max(largest, mAdaptHeight ? c.getBottom() + c.mFlexItem.marginBottom
                                                 : c.getRight() + c.mFlexItem.marginRight);
    }
    return largest + 1;
}

void Flex::PerformLayout()
{
    // Requests made while a layout or an animation runs are dropped, not queued.
    if (!mReady || mInLayout || (!isVisible() && !mIgnoreOwnVisibleState) || mAnimating)
        return;
    // Set and cleared by hand, so a return added between here and the end of the method would
    // block all later layouts.
    mInLayout = true;
    mFlexBox.items.clearQuick();
    // Relative sizes are taken from the real size of the Flex, also when the area below is given
    // another length.
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    for (const SmartChildEntry& entry : GetSmartChildren())
        if (entry.child && (entry.child->isVisible() || mIgnoreVisibleState))
            mFlexBox.items.add(MakeItem(entry, W, H));
    juce::Rectangle<float> area(0.0f, 0.0f, W, H);
    // The adapting side gets a provisional length in place of the present one, so that the
    // children are not squeezed or wrapped by the very length that is about to be measured.
    if (mAdaptToChildrenLength) {
        if (mAdaptHeight)
            area.setHeight(static_cast<float>(mProvisionalLength));
        else
            area.setWidth(static_cast<float>(mProvisionalLength));
    }
    mFlexBox.performLayout(area);
    if (mAdaptToChildrenLength) {
        const int needed = NeededLength();
        const int current = mAdaptHeight ? getHeight() : getWidth();
        // An unchanged length ends the matter here, so a Flex that already fits does not resize
        // itself again.
        if (needed != current) {
            // The frame rate has to be positive: juce stops the timer for a rate of 0, mAnimating
            // would then never be cleared, and no layout could run any more. During a resolution
            // change the length is set at once.
            const bool canAnimate = mAnimateResize && mRootView != nullptr && !mRootView->mResolutionChangeInProgress &&
                                    mFramesPerSecond > 0;
            if (canAnimate)
                StartAnimation(needed);
            else
                ResizeAdapted(needed);
        }
    }
    UpdateDrawableBounds();
    SetRotation(GetRotation());
    // Sent while mInLayout is still true, so a receiver that changes a child does not start a
    // second layout from inside this one. If an animation has just begun, these are the lengths
    // before its first step.
    Raise(BuiltInSignal::HeightChanged, getHeight());
    Raise(BuiltInSignal::WidthChanged, getWidth());
    mInLayout = false;
}

void Flex::ResizeAdapted(int length)
{
    if (mAdaptHeight)
        SetHeight(length);
    else
        SetWidth(length);
    // The parent lays this Flex out at its new length from now on.
    StoreRelativeBoundsInParent();
}

void Flex::StartAnimation(int target)
{
    // From here until StopAnimation, PerformLayout returns at once and the timer alone changes the
    // length.
    mAnimating = true;
    mProgress = 0.0;
    mTargetLength = target;
    mStartLength = mAdaptHeight ? getHeight() : getWidth();
    mDelta = target - mStartLength;
    mIncreasing = target > mStartLength;
    mLastStepMs = NowMs();
    // A negative duration would never end: it is taken as 0, which completes at the first step.
    const int duration = std::max(mAnimationDuration, 0);
    // Progress per millisecond: with a duration of 500 it is 0.002, so a step after 16 ms adds
    // 0.032.
    mRate = duration > 0 ? 1.0 / duration : std::numeric_limits<double>::infinity();
    startTimerHz(mFramesPerSecond);
}

void Flex::timerCallback()
{
    // Catches a callback that arrives although the animation was stopped.
    if (!mAnimating) {
        stopTimer();
        return;
    }
    const int64_t now = NowMs();
    // Progress follows the elapsed time and not the number of callbacks, so late or skipped ticks
    // do not make the animation longer.
    mProgress = std::min(1.0, mProgress + static_cast<double>(now - mLastStepMs) * mRate);
    if (std::isnan(mProgress))
        mProgress = 1.0; // no time passed with a duration of 0
    mLastStepMs = now;
    const float eased = Easing::ApplyEasing(mEasingType, static_cast<float>(mProgress));
    // From a start of 100 with a delta of 60, an eased value of 0.5 gives 130. A shrinking Flex
    // has a negative delta and uses the same formula.
    const int length = mStartLength + static_cast<int>(static_cast<float>(mDelta) * eased);
    ResizeAdapted(length);
    // The end is judged by the length reached and not by the progress, so the comparison has to
    // turn round for a shrinking Flex.
    if (mIncreasing ? length >= mTargetLength : length <= mTargetLength)
        StopAnimation();
}

const AttributesMap& Flex::GetAttributesMap() const
{
    using D = juce::FlexBox::Direction;
    const bool horizontal = mFlexBox.flexDirection == D::row || mFlexBox.flexDirection == D::rowReverse;
    // Built once, on the first call, and then shared. The accessors therefore take the Flex they
    // work on as an argument.
    static const AttributesMap map = BuildAttributesMap(SmartComponent::GetAttributesMap(), horizontal);
    return map;
}

AttributesMap Flex::BuildAttributesMap(const AttributesMap& base, bool horizontal)
{
    AttributesMap m(horizontal ? "flex-horizontal" : "flex-vertical", base);
    // Goes through SetDirection so that the axis flags follow the new value; the map handles the
    // juce enum as its number.
    m.DefAccessors(
        "direction", [](const Flex& f) { return static_cast<int>(f.mFlexBox.flexDirection); },
        [](Flex& f, int v) { f.SetDirection(static_cast<juce::FlexBox::Direction>(v)); }, 0);
    m.DefAccessors(
        "wrap", [](const Flex& f) { return static_cast<int>(f.mFlexBox.flexWrap); },
        [](Flex& f, int v) {
            // Changing the wrap can change the axis that adapts, so the flags are updated with it.
            // The alignment settings below do not affect them and are written directly.
            f.mFlexBox.flexWrap = static_cast<juce::FlexBox::Wrap>(v);
            f.UpdateAxisFlags();
        },
        0);
    m.DefAccessors(
        "vertical-align", [](const Flex& f) { return static_cast<int>(f.mFlexBox.alignContent); },
        [](Flex& f, int v) { f.mFlexBox.alignContent = static_cast<juce::FlexBox::AlignContent>(v); }, 0);
    m.DefAccessors(
        "align-items", [](const Flex& f) { return static_cast<int>(f.mFlexBox.alignItems); },
        [](Flex& f, int v) { f.mFlexBox.alignItems = static_cast<juce::FlexBox::AlignItems>(v); }, 0);
    m.DefAccessors(
        "horizontal-align", [](const Flex& f) { return static_cast<int>(f.mFlexBox.justifyContent); },
        [](Flex& f, int v) { f.mFlexBox.justifyContent = static_cast<juce::FlexBox::JustifyContent>(v); }, 0);
    m.DefReadWrite("ignore-visible-state", &Flex::mIgnoreVisibleState, false);
    m.DefReadWrite("ignore-own-visible-state", &Flex::mIgnoreOwnVisibleState, false);
    m.DefReadWrite("force-scale-resize", &Flex::mForceScaleResize, true);
    m.DefReadWrite("adapt-to-children-length", &Flex::mAdaptToChildrenLength, false);
    m.DefReadWrite("animate-resize", &Flex::mAnimateResize, false);
    m.DefReadWrite("animation-duration", &Flex::mAnimationDuration, 500);
    m.DefAccessors(
        "easing-type", [](const Flex& f) { return static_cast<unsigned>(f.mEasingType); },
        [](Flex& f, unsigned v) { f.mEasingType = static_cast<Easing::EasingType>(v); }, 2u);
    m.DefReadWrite("animation-frames-per-second", &Flex::mFramesPerSecond, 1000);
    return m;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
