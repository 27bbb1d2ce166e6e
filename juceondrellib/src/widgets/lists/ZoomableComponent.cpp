/*
 * Builds a scrollable, zoomable view from XML and keeps its scroll position across layouts. Create
 * checks the attributes and constructs the view, UpdateAfterChildrenLoading hangs the attached
 * child under the viewport, and InitAfterAllGUILoaded applies the default scroll. From then on
 * LayoutChildren sizes the viewport and turns mScrollFraction back into pixels, while scrolling
 * outside a layout refreshes that fraction through OnVisibleAreaChanged. mInLayout separates the
 * two directions, so that a layout's own moves do not overwrite the fraction. Several
 * notifications end in FitToAttachedComponent, which may resize the view itself.
 */
#include "widgets/lists/ZoomableComponent.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/ZoomableHeader.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr int kIntMax = 2147483647;
const juce::Colour kDefaultThumbColour{0xff6b6b6fu};

// Rounded to the nearest integer, halves to even, and never below 0.
int RoundedPosition(double value)
{
    // 2.5 gives 2, 3.5 gives 4 and -7 gives 0. Negative values arise when the content is smaller
    // than the viewport, where the scrollable range drops below zero.
    return std::max(0, static_cast<int>(std::nearbyint(value)));
}

bool ReadBool(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
              bool fallback, const DeclarativeUI::SShared& shared)
{
    // The fallback serves only when the lookup returns null; an attribute that is found goes
    // through the parser, whatever its text.
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    return attribute == nullptr ? fallback : XMLUtils::ReadBoolAttribute(attribute, name, shared);
}

} // namespace

ZoomableComponent::ZoomableComponent(const std::string& name, const std::string& attachedName, bool zooming,
                                     bool stretchWidth, bool buttonCombos, bool useKeyboard)
    : SmartComponent(name),
      mViewport(std::make_unique<OndrelViewport>(name + "Viewport")),
      mAttachedName(attachedName),
      mZooming(zooming),
      mStretchWidth(stretchWidth),
      mButtonCombos(buttonCombos),
      mUseKeyboard(useKeyboard)
{
    using namespace DeclarativeUI;
    // The qualifier is needed: a bare name here is the constructor's parameter, not the listener's
    // member.
    ISmartComponentListener::name = name + "_Listener";
    MakeOwnedSignal(mIsScrolling, *this, "IsScrolling", e_void_int);
    // The view is never buffered to an image: its content moves under it.
    setBufferedToImage(false);
    // Registered here so that the viewport reports its area changes to OnVisibleAreaChanged; the
    // destructor takes the registration back.
    mViewport->mListeners.insert(this);
    // The slots are found by these strings and their lambdas capture this, so they must not be
    // invoked once the view is gone.
    RegisterSlot("ChildDraggedY", e_void_int, std::function<void(int)>([this](int y) { ChildDraggedY(y); }));
    RegisterSlot("ScrollToTopLeft", e_void_void, std::function<void()>([this] { ScrollToTopLeft(); }));
    RegisterSlot("ScrollToBottomRight", e_void_void, std::function<void()>([this] { ScrollToBottomRight(); }));
    RegisterSlot("ScrollToProportion", e_void_double_double,
                 std::function<void(double, double)>([this](double fx, double fy) { ScrollToProportion(fx, fy); }));
    mViewport->setWantsKeyboardFocus(useKeyboard);
}

ZoomableComponent::~ZoomableComponent()
{
    // Both timers call back into this object, so they are stopped before anything is taken apart.
    stopTimer(kEndOfScrollingTimer);
    stopTimer(kAutoScrollTimer);
    // Cleared before the content is detached below, because detaching changes the visible area,
    // and a callback at that point would restart the end-of-scrolling timer on a dying object.
    mViewport->mListeners.clear();
    // The attached component is an owned child: the viewport must let go of it first.
    mViewport->setViewedComponent(nullptr, false);
}

std::unique_ptr<ZoomableComponent> ZoomableComponent::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Only the presence of the attribute is checked here. Whether a child of that name exists is
    // known later, in UpdateAfterChildrenLoading, which throws if there is none.
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute("attached_comp", node, style), __FILE__, __LINE__,
                                      "attached_comp", {});
    const std::string attached = XMLUtils::GetAttributeString(shared, "attached_comp", node, style, {});
    if (!XMLUtils::GetAttributeString(shared, "controller_comp", node, style, {}).empty())
        throw Ondrel::CException("Zoomable " + name + " uses deprecated attribute controller_comp", __FILE__,
                                 __LINE__);
    const bool zooming = ReadBool("zooming", node, style, true, shared);
    const bool stretch = ReadBool("stretch-width", node, style, false, shared);
    // FitToAttachedComponent follows one dimension only, so asking for both is refused before the
    // view is built. The attributes map can still switch both flags on later; height then takes
    // precedence.
    if (ReadBool("adapt-to-children-height", node, style, false, shared) &&
        ReadBool("adapt-to-children-width", node, style, false, shared))
        throw Ondrel::CException(name + " : A zoomable comp can't adapt to children both width and height.",
                                 __FILE__, __LINE__);
    const bool combos = ReadBool("button-combos", node, style, true, shared);
    const bool keyboard = ReadBool("use-keyboard", node, style, true, shared);
    auto view = std::make_unique<ZoomableComponent>(name, attached, zooming, stretch, combos, keyboard);
    view->SetAttributesFromXml(node, shared, style);
    return view;
}

void ZoomableComponent::SetAttributesFromXml(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                             const rapidxml::xml_node<char>* style)
{
    const auto integer = [&](const char* name, int fallback) {
        return XMLUtils::GetAttribute<int>(name, node, style, shared.mNumericConstants, fallback, kIntMax);
    };
    // Read before the scroll bars are set up, because SetScrollBarsShown below depends on it. The
    // field's present value is the fallback, so a missing attribute leaves it as it was.
    mScrollXOnDrag = ReadBool("scroll-x-on-drag", node, style, mScrollXOnDrag, shared);
    // An empty value shows both bars, "vertical" and "horizontal" leave only the named one, and
    // other text is read as a boolean that switches both together.
    const std::string show = XMLUtils::GetAttributeString(shared, "show-scrollbar", node, style, {});
    bool showV = true;
    bool showH = true;
    if (show == "vertical") {
        showH = false;
    } else if (show == "horizontal") {
        showV = false;
    } else if (!show.empty()) {
        showV = showH = xml_tools::GetBoolAttributeValue(show, getName().toStdString(), "show-scrollbar");
    }
    const bool withoutBar = ReadBool("scroll-without-bar", node, style, true, shared);
    mShowVerticalBar = showV;
    mShowHorizontalBar = showH;
    // The last argument needs both flags: with scroll-x-on-drag off it is false, even when
    // scroll-without-bar is on.
    mViewport->SetScrollBarsShown(showV, showH, withoutBar, withoutBar && mScrollXOnDrag);
    mViewport->getVerticalScrollBar().setAutoHide(ReadBool("v-scrollbar-autohide", node, style, true, shared));
    mViewport->getHorizontalScrollBar().setAutoHide(ReadBool("h-scrollbar-autohide", node, style, true, shared));
    // JUCE takes a thickness of 0 as a request for the look-and-feel's default width, so a missing
    // attribute gives a default bar, while the unscaled thickness is stored as 0.
    SetScrollBarThickness(integer("scrollbar-width", 0));
    mAdaptToChildrenHeight = ReadBool("adapt-to-children-height", node, style, false, shared);
    mMaxHeight = integer("max-height", 0);
    mAdaptToChildrenWidth = ReadBool("adapt-to-children-width", node, style, false, shared);
    mMaxWidth = integer("max-width", 0);
    const juce::Colour thumb =
        AColour::GetOptionalColourAttribute("scrollbar-color", node, style, shared).value_or(kDefaultThumbColour);
    const juce::Colour track =
        AColour::GetOptionalColourAttribute("scrollbar-bg-color", node, style, shared).value_or(kUnsetColour);
    // Both bars get the same colours, which lets the getters in BuildAttributesMap read the
    // vertical bar alone.
    for (juce::ScrollBar* bar : {&mViewport->getVerticalScrollBar(), &mViewport->getHorizontalScrollBar()}) {
        bar->setColour(juce::ScrollBar::thumbColourId, thumb);
        bar->setColour(juce::ScrollBar::backgroundColourId, track);
    }
    // Only stored here; InitAfterAllGUILoaded applies it.
    mDefaultScroll = {integer("default-scroll-x", 0), integer("default-scroll-y", 0)};
    mForceScrollToEnd = ReadBool("force-scroll-to-end", node, style, mForceScrollToEnd, shared);
    mResizeOnlyOnScaleChange =
        ReadBool("resize-comp-only-on-scale-factor-changed", node, style, mResizeOnlyOnScaleChange, shared);
}

void ZoomableComponent::SetScrollBarThickness(int thickness)
{
    mViewport->setScrollBarThickness(thickness);
    const float scale = GetScale();
    // Dividing by the scale lets LayoutChildren rebuild the thickness for another scale: 10 pixels
    // at scale 2 are kept as 5, which gives 15 at scale 3. A scale of 0 counts as 1 to avoid a
    // division by zero.
    mUnscaledBarThickness = static_cast<double>(thickness) / (scale != 0.0f ? scale : 1.0f);
}

bool ZoomableComponent::MayShowBothBars() const
{
    return mShowVerticalBar && mShowHorizontalBar;
}

const AttributesMap& ZoomableComponent::GetAttributesMap() const
{
    // Built once, on the first call, and then shared by all instances. This works because the
    // accessors receive the view as a parameter and capture nothing.
    static const AttributesMap map = BuildAttributesMap(SmartComponent::GetAttributesMap());
    return map;
}

AttributesMap ZoomableComponent::BuildAttributesMap(const AttributesMap& base)
{
    using Z = ZoomableComponent;
    AttributesMap m("zoomablecomponent", base);
    // The getter returns pixels at the current scale, cut to an integer: an unscaled 5 at scale
    // 1.5 reads as 7. The setter takes pixels too and goes through SetScrollBarThickness, so the
    // viewport and the unscaled value stay in step.
    m.DefAccessors(
        "scrollbar-width",
        [](const Z& z) { return static_cast<int>(z.mUnscaledBarThickness * static_cast<double>(z.GetScale())); },
        [](Z& z, int value) { z.SetScrollBarThickness(value); }, 5);
    // The colours live in the scroll bars, not in a field, so the setter has to write both bars.
    m.DefAccessors(
        "scrollbar-color",
        [](const Z& z) { return z.mViewport->getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId); },
        [](Z& z, juce::Colour c) {
            z.mViewport->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, c);
            z.mViewport->getHorizontalScrollBar().setColour(juce::ScrollBar::thumbColourId, c);
        },
        kDefaultThumbColour);
    m.DefAccessors(
        "scrollbar-bg-color",
        [](const Z& z) {
            return z.mViewport->getVerticalScrollBar().findColour(juce::ScrollBar::backgroundColourId);
        },
        [](Z& z, juce::Colour c) {
            z.mViewport->getVerticalScrollBar().setColour(juce::ScrollBar::backgroundColourId, c);
            z.mViewport->getHorizontalScrollBar().setColour(juce::ScrollBar::backgroundColourId, c);
        },
        kUnsetColour);
    // These entries bind straight to fields that the layout, fitting and mouse code read whenever
    // they run, so no accessor is needed to pass a new value on.
    m.DefReadWrite("zooming", &Z::mZooming, true);
    m.DefReadWrite("stretch-width", &Z::mStretchWidth, false);
    m.DefReadWrite("adapt-to-children-height", &Z::mAdaptToChildrenHeight, false);
    m.DefReadWrite("adapt-to-children-width", &Z::mAdaptToChildrenWidth, false);
    m.DefReadWrite("scroll-x-on-drag", &Z::mScrollXOnDrag, true);
    return m;
}

// Searches the smart children, not the JUCE ones, because after loading the attached component's
// JUCE parent lies inside the viewport. The lookup is repeated on each call, so no pointer to the
// child is cached; the first entry with the name wins.
SmartComponent* ZoomableComponent::GetAttachedComponent() const
{
    for (const SmartChildEntry& entry : GetSmartChildren())
        if (entry.name == mAttachedName)
            return entry.child.get();
    return nullptr;
}

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    SmartComponent* attached = GetAttachedComponent();
    if (attached == nullptr)
        throw Ondrel::CException("ZoomableComponent " + getName().toStdString() + " : undefined attached_comp " +
                                     mAttachedName,
                                 __FILE__, __LINE__);
    // Taken before the removal, since a detached component has no index. The viewport then takes
    // the same place in the z-order.
    const int index = getIndexOfChildComponent(attached);
    removeChildComponent(attached);
    // The false keeps ownership with the smart children: the viewport shows the component but must
    // not delete it.
    mViewport->setViewedComponent(attached, false);
    // addChildComponent does not make a component visible, so this has to be done explicitly.
    mViewport->setVisible(true);
    addChildComponent(mViewport.get(), index);
    for (auto [childName, slot] : {std::pair{"h_zoom_in", &mZoomIn}, std::pair{"h_zoom_out", &mZoomOut}}) {
        *slot = dynamic_cast<Button*>(FindChild(childName, false));
        // The buttons are optional, and a child of another type is ignored as well. They go to the
        // front so that the viewport cannot cover them; the false leaves the keyboard focus alone.
        // Listening to them is what brings their clicks to onSmartComponentClicked.
        if (*slot != nullptr) {
            (*slot)->toFront(false);
            (*slot)->AddListener(this);
        }
    }
}

void ZoomableComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // JUCE limits a view position to the size of the content, so a default scroll set before the
    // content has its size would be cut short.
    mViewport->setViewPosition(mDefaultScroll);
}

void ZoomableComponent::AddHeader(ZoomableHeader* header)
{
    // The pointer is not owned, and each layout dereferences it: it must not be null, and the
    // header must stay alive as long as this view is laid out.
    mHeaders.push_back(header);
}

void ZoomableComponent::LayoutChildren()
{
    // Makes OnVisibleAreaChanged ignore the moves made below. Without it an intermediate size
    // would overwrite the fraction that is about to be restored, and each layout would be
    // signalled as scrolling. The previous value returns on every exit path.
    const juce::ScopedValueSetter<bool> inLayout(mInLayout, true);
    const float scale = GetScale();
    // With the flag set, a plain resize leaves the children's bounds alone and only a new scale
    // lays them out. The stored scale starts at 0, so the first layout at a real scale gets
    // through.
    if (!(mResizeOnlyOnScaleChange && scale == mLastLayoutScale))
        SmartComponent::LayoutChildren();
    mLastLayoutScale = scale;
    UpdateDrawableBounds();
    // The steps below depend on this size: the scroll range and the bar spans are both computed
    // from the viewport's bounds.
    mViewport->setBounds(0, 0, getWidth(), getHeight());
    mViewport->setScrollBarThickness(static_cast<int>(static_cast<double>(GetScale()) * mUnscaledBarThickness));
    RestoreScrollPosition(mForceScrollToEnd);
    PlaceBarsClearOfHeaders();
    if (!mStretchWidth && !mAdaptToChildrenHeight)
        return;
    SmartComponent* attached = GetAttachedComponent();
    if (attached == nullptr)
        return;
    // Stretching comes first, because it can change the attached component's height, which the
    // fitting then reads.
    if (mStretchWidth)
        StretchAttachedWidth(*attached);
    FitToAttachedComponent();
}

// Converts the stored fraction into a view position for the present sizes. The fraction is zero or
// negative when scrolled, as it comes from the content's own offset, hence the minus signs. With
// content 1000 wide in a view of 400, an offset of -150 is stored as -0.25; if the view grows to
// 500, the range is 500 and the position becomes 125.
void ZoomableComponent::RestoreScrollPosition(bool toEnd)
{
    const juce::Component* content = mViewport->getViewedComponent();
    if (content == nullptr)
        return;
    const double rangeX = content->getWidth() - mViewport->getWidth();
    const double rangeY = content->getHeight() - mViewport->getHeight();
    if (toEnd)
        mViewport->setViewPosition(std::max(0, static_cast<int>(rangeX)), std::max(0, static_cast<int>(rangeY)));
    else
        mViewport->setViewPosition(RoundedPosition(rangeX * -mScrollFraction.x),
                                   RoundedPosition(rangeY * -mScrollFraction.y));
}

void ZoomableComponent::PlaceBarsClearOfHeaders()
{
    const int vw = mViewport->getWidth();
    const int vh = mViewport->getHeight();
    // The vertical bar gives way to top and bottom headers, the horizontal bar to left and right
    // ones. In a viewport 300 high, a top header of 40 leaves the span from 40 to 300, and a
    // bottom one leaves 0 to 260.
    for (const ZoomableHeader* header : mHeaders) {
        switch (header->GetFixedEdge()) {
        case ZoomableHeader::kTop:
            mViewport->SetVerticalBarSpan(juce::Range<int>::withStartAndLength(header->getHeight(),
                                                                               vh - header->getHeight()));
            break;
        case ZoomableHeader::kBottom:
            mViewport->SetVerticalBarSpan(juce::Range<int>::withStartAndLength(0, vh - header->getHeight()));
            break;
        case ZoomableHeader::kLeft:
            mViewport->SetHorizontalBarSpan(
                juce::Range<int>::withStartAndLength(header->getWidth(), vw - header->getWidth()));
            break;
        case ZoomableHeader::kRight:
            mViewport->SetHorizontalBarSpan(juce::Range<int>::withStartAndLength(0, vw - header->getWidth()));
            break;
        default:
            break;
        }
    }
}

// Fits the attached component to the view's width and derives its height from the aspect ratio:
// 800 by 400 has ratio 2, so a width of 600 gives a height of 300. The attached component needs a
// height above 0 for the ratio to mean anything.
void ZoomableComponent::StretchAttachedWidth(SmartComponent& attached)
{
    const double ratio = static_cast<double>(attached.getWidth()) / static_cast<double>(attached.getHeight());
    // The ratio is adopted on the first run, marked by -1, or when the component's shape has
    // changed since this method last set it.
    if (mLastObservedRatio == -1.0 || mLastObservedRatio != ratio)
        mAspectRatio = mLastObservedRatio = ratio;
    // When both bars may show, the width leaves room for the vertical one, so that it does not
    // force horizontal scrolling.
    const int allowance = MayShowBothBars() ? mViewport->getScrollBarThickness() : 0;
    const int width = getWidth() - allowance;
    int height = static_cast<int>(static_cast<double>(width) / mAspectRatio);
    // A height within 2 pixels of the view's snaps to it, so a rounding difference does not make
    // the content scroll by a pixel or two.
    if (std::abs(height - getHeight()) <= 2)
        height = getHeight();
    attached.setBounds(attached.getX(), attached.getY(), width, height);
    // The new size moves the end of the content, so the position set earlier in the layout no
    // longer reaches it.
    if (mForceScrollToEnd)
        RestoreScrollPosition(true);
    // Records the shape really obtained, after rounding and snapping. Comparing with it next time
    // keeps those small deviations out of mAspectRatio, which would otherwise drift from layout to
    // layout.
    mLastObservedRatio = static_cast<double>(attached.getWidth()) / static_cast<double>(attached.getHeight());
}

void ZoomableComponent::FitToAttachedComponent()
{
    const SmartComponent* attached = GetAttachedComponent();
    if (attached == nullptr || (!mAdaptToChildrenHeight && !mAdaptToChildrenWidth))
        return;
    const float scale = GetScale();
    if (mAdaptToChildrenHeight) {
        // The maximum is in unscaled units: a max-height of 300 at scale 1.5 allows 450 pixels, so
        // content of 600 gives 450 and content of 200 gives 200.
        const int h = std::min(attached->getHeight(), static_cast<int>(scale * static_cast<float>(mMaxHeight)));
        // Returning on an unchanged size stops the chain in which a resize triggers a layout,
        // which calls this method again.
        if (h == getHeight())
            return;
        SetHeight(h);
    } else {
        const int w = std::min(attached->getWidth(), static_cast<int>(scale * static_cast<float>(mMaxWidth)));
        if (w == getWidth())
            return;
        SetWidth(w);
    }
    // The parent lays this view out at its new size from now on.
    StoreRelativeBoundsInParent();
}

void ZoomableComponent::setVisible(bool shouldBeVisible)
{
    SmartComponent::setVisible(shouldBeVisible);
    FitToAttachedComponent();
}

void ZoomableComponent::RefreshScaledContent()
{
    SmartComponent* attached = GetAttachedComponent();
    if (attached == nullptr)
        return;
    // Refreshed first, because its size may change and the fitting below reads it.
    attached->RefreshScaledContent();
    FitToAttachedComponent();
}

void ZoomableComponent::NotifyShowingChanged(bool showing)
{
    // The base tells the attached component too: it is still an owned child.
    SmartComponent::NotifyShowingChanged(showing);
    if (showing)
        FitToAttachedComponent();
}

void ZoomableComponent::onSmartComponentResized(SmartComponent*)
{
    // Whichever component reports the resize, the fit is computed from the attached one; a report
    // that changes nothing ends at the size comparison.
    FitToAttachedComponent();
}

void ZoomableComponent::OnVisibleAreaChanged(const juce::Rectangle<int>& area)
{
    // Besides changes made by a layout, an area exactly as large as this view is ignored, and the
    // fraction then stays as it was.
    if (mInLayout || (area.getWidth() == getWidth() && area.getHeight() == getHeight()))
        return;
    UpdateScrollFraction();
    // Starting a running timer again resets its interval, so the end is signalled only after 500
    // ms without a further change.
    startTimer(kEndOfScrollingTimer, 500);
    DeclarativeUI::EmitOwnedSignal(mIsScrolling, 1);
    mScrolling = true;
}

void ZoomableComponent::UpdateScrollFraction()
{
    const SmartComponent* attached = GetAttachedComponent();
    if (attached == nullptr)
        return;
    const auto fraction = [](int position, int size, int view) {
        const int range = size - view;
        // Content that exactly fills the view has no range to divide by, and counts as unscrolled.
        return range == 0 ? 0.0f : static_cast<float>(position) / static_cast<float>(range);
    };
    mScrollFraction = {fraction(attached->getX(), attached->getWidth(), mViewport->getWidth()),
                       fraction(attached->getY(), attached->getHeight(), mViewport->getHeight())};
}

void ZoomableComponent::timerCallback(int timerId)
{
    if (timerId == kEndOfScrollingTimer) {
        if (mScrolling) {
            DeclarativeUI::EmitOwnedSignal(mIsScrolling, 0);
            mScrolling = false;
            stopTimer(kEndOfScrollingTimer);
        }
    } else if (timerId == kAutoScrollTimer) {
        // The timer is stopped first and started again only if the view really moved, so
        // auto-scrolling ends by itself at the edge of the content. The first step comes after the
        // 500 ms set in ChildDraggedY, later ones 20 ms apart.
        stopTimer(kAutoScrollTimer);
        const juce::Point<int> before = mViewport->getViewPosition();
        mViewport->setViewPosition(before.x, before.y + mAutoScrollStep);
        if (mViewport->getViewPosition() != before)
            startTimer(kAutoScrollTimer, 20);
    }
}

// Starts scrolling when y lies within about 10 pixels of an edge: in a view 200 high, up to 9
// scrolls up and from 191 scrolls down. While a step is set, a further call cancels it, whatever
// its y.
void ZoomableComponent::ChildDraggedY(int y)
{
    if (mAutoScrollStep == 0 && y <= 9) {
        mAutoScrollStep = -10;
        startTimer(kAutoScrollTimer, 500);
    } else if (mAutoScrollStep == 0 && y > getHeight() - 10) {
        mAutoScrollStep = 10;
        startTimer(kAutoScrollTimer, 500);
    } else if (mAutoScrollStep != 0) {
        mAutoScrollStep = 0;
        stopTimer(kAutoScrollTimer);
    }
}

void ZoomableComponent::ScrollToTopLeft()
{
    if (mViewport->getViewedComponent() != nullptr)
        mViewport->setViewPosition(0, 0);
}

void ZoomableComponent::ScrollToBottomRight()
{
    ScrollToProportion(1.0, 1.0);
}

void ZoomableComponent::ScrollToProportion(double fx, double fy)
{
    const juce::Component* content = mViewport->getViewedComponent();
    if (content == nullptr)
        return;
    // Proportions outside 0 to 1 are cut to the nearest end. With content 1000 wide in a viewport
    // of 400, 0.5 scrolls to 300.
    fx = std::clamp(fx, 0.0, 1.0);
    fy = std::clamp(fy, 0.0, 1.0);
    mViewport->setViewPosition(RoundedPosition((content->getWidth() - mViewport->getWidth()) * fx),
                               RoundedPosition((content->getHeight() - mViewport->getHeight()) * fy));
}

void ZoomableComponent::ScrollAttachedBy(int axis, int delta)
{
    SmartComponent* attached = GetAttachedComponent();
    if (attached == nullptr)
        return;
    // The offset runs from 0 down to the view's size minus the content's. For content 1000 wide in
    // a view of 400 that is -600, so a delta of -100 from -550 stops at -600.
    if (axis == 1)
        attached->setTopLeftPosition(
            std::max(std::min(attached->getX() + delta, 0), getWidth() - attached->getWidth()), attached->getY());
    else if (axis == 0)
        attached->setTopLeftPosition(
            attached->getX(), std::max(std::min(attached->getY() + delta, 0), getHeight() - attached->getHeight()));
    // Updated explicitly, since OnVisibleAreaChanged can return early; otherwise the next layout
    // would bring back the old position.
    UpdateScrollFraction();
}

void ZoomableComponent::AutoScrollAt(int x, int y, int borderThickness, int maximumSpeed)
{
    const juce::Point<int> view = mViewport->getViewPosition();
    // JUCE expects a point relative to the viewport, so the scroll offset is subtracted: content y
    // 730 with the view at 700 becomes 30.
    mViewport->autoScroll(x - view.x, y - view.y, borderThickness, maximumSpeed);
}

void ZoomableComponent::RenderOpenGLRecursive(int originX, int originY)
{
    DeclarativeUI::OndrelContext* context = GetContext();
    if (context == nullptr)
        return;
    const juce::Component* target = context->GetOwnerView();
    const int targetHeight = target != nullptr ? target->getHeight() : getHeight();
    // OpenGL counts y from the bottom, so the clip rectangle is flipped within the target: in a
    // target 600 high, a view 200 high at y 100 starts at 300. Each push needs the pop at the end,
    // so no return may come in between.
    context->PushClipRegion(juce::Rectangle<float>(static_cast<float>(originX),
                                                   static_cast<float>(targetHeight - originY - getHeight()),
                                                   static_cast<float>(getWidth()), static_cast<float>(getHeight())));
    // Drawn separately, because it is not among this view's direct children. getLocalPoint yields
    // its offset through the viewport, scrolling included. Children drawn afterwards, such as the
    // zoom buttons, appear above it.
    if (SmartComponent* attached = GetAttachedComponent(); attached != nullptr && attached->isVisible()) {
        const juce::Point<int> at = getLocalPoint(attached, juce::Point<int>());
        attached->RenderOpenGLRecursive(originX + at.x, originY + at.y);
    }
    for (juce::Component* child : getChildren())
        if (child->isVisible())
            if (auto* smart = dynamic_cast<SmartComponent*>(child))
                smart->RenderOpenGLRecursive(originX + child->getX(), originY + child->getY());
    context->PopClipRegion();
}

void ZoomableComponent::OnOpenGLAttached()
{
    SmartComponent::OnOpenGLAttached();
    // Passed on by hand, since the attached component sits under the viewport rather than directly
    // under this view.
    if (SmartComponent* attached = GetAttachedComponent())
        attached->OnOpenGLAttached();
}

void ZoomableComponent::OnOpenGLDetached()
{
    SmartComponent::OnOpenGLDetached();
    if (SmartComponent* attached = GetAttachedComponent())
        attached->OnOpenGLDetached();
}

} // namespace Ondrel::JuceOndrelLib
