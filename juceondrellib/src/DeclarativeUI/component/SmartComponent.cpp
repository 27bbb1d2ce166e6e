/*
 * Implements a JUCE component that owns its children, lays them out from stored places and turns
 * JUCE callbacks into signals and listener calls. A changed size runs LayoutChildren, which sets
 * the children's bounds and so reaches the levels below through their own resized. The fit-to-text
 * methods store the new place in the parent before they change the size, so that a later layout
 * keeps it. Listener calls go through NotifyListeners, and since a listener may delete the
 * component, several handlers hold a SafePointer and test it before they go on. Ownership in
 * mSmartChildren is separate from JUCE's own child list.
 */
#include "SmartComponent.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/views/DisplayLookup.h"
#include "DeclarativeUI/attributes/GetSmartComponentAttribute.h"
#include "DeclarativeUI/signals/IRegisterSignalSlotListener.h"
#include "ISmartComponentListener.h"
#include "ModalKeyScope.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/lookandfeel/BaseLookAndFeel.h"
#include "graphics/effects/ComponentFXStack.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {
// A layout product rounded as the layout rounds: add one half, truncate.
int RoundForLayout(double value)
{
    // 2.5 gives 3 and 2.4 gives 2. The cast cuts toward zero, so -2.7 becomes -2.2 and then -2.
    return static_cast<int>(value + 0.5);
}
} // namespace

SmartComponent::SmartComponent(const std::string& name)
    : juce::Component(juce::String::fromUTF8(name.data(), static_cast<int>(name.size())))
{
    SetTitle(name);
    mHoverDrawable.SetTitle(name);
    mDisableDrawable.SetTitle(name);
    SetRepaintOnMouseActivity(false);
    // The component handles the repaints of its own drawable side; AddExtraDrawable gives the
    // extra drawables the same handler.
    SetRepaintHandler(this);
    // Part by part: what the hover and disabled looks leave unset comes from the normal look.
    mHoverDrawable.SetParent(this);
    mDisableDrawable.SetParent(this);
}

SmartComponent::~SmartComponent()
{
    // A listener on its way out is not told, but it still forgets this component, so that
    // its own destructor never reaches back into freed memory.
    NotifyListeners([this](ISmartComponentListener* listener) {
        if (!listener->destroying)
            listener->onSmartComponentDeleted(this);
        listener->watchedComponents.erase(this);
    });
    // Emptied before the steps below, so that a notification they cause finds no listener and
    // returns at once.
    mListeners.clear();
    // JUCE keeps only a bare pointer to the look and feel, so it is unset while mLookAndFeel still
    // holds a live object.
    if (mLookAndFeel)
        setLookAndFeel(nullptr);
    mSignalSlotListener = nullptr;

    // The signals go in the reverse order of their slots, before the children and the extra
    // drawables are deleted.
    for (auto signal = mBuiltInSignals.rbegin(); signal != mBuiltInSignals.rend(); ++signal)
        signal->reset();
    RemoveAllSmartChildren();
    mExtraDrawables.clear();
    mLookAndFeel.reset();
}

// --- owned children ----------------------------------------------------------

SmartComponent* SmartComponent::AddSmartChild(std::unique_ptr<SmartComponent> child)
{
    if (!child)
        return nullptr;
    // Only ownership and the stored place are handled here. The child is not added to JUCE's child
    // list, so this call alone does not make it appear.
    SmartChildEntry entry;
    // A copy of the name the child has now. The searches and the release by name compare with this
    // copy, so renaming the child later does not change what they find.
    entry.name = child->getName().toStdString();
    const juce::Rectangle<int> bounds = child->getBounds();
    // A parent without a size gives nothing to divide by. relativeBounds then stays unset, and
    // LayoutChildren leaves a RelativeToParent child where it is until StoreRelativeBounds fills
    // it in.
    if (getWidth() > 0 && getHeight() > 0) {
        const float invW = 1.0f / static_cast<float>(getWidth());
        const float invH = 1.0f / static_cast<float>(getHeight());
        // In a parent of 200 by 100, a child at (50, 25) of 100 by 50 is stored as about (0.25,
        // 0.25, 0.5, 0.5).
        entry.relativeBounds = juce::Rectangle<double>(bounds.getX() * invW, bounds.getY() * invH,
                                                       bounds.getWidth() * invW, bounds.getHeight() * invH);
    }
    // Taken as they are, without dividing by the scale as StoreRelativeBounds does: a ByScale
    // child added 40 wide is laid out 80 wide at scale 2.
    entry.unscaledBounds = bounds.toDouble();
    mLastAddedChildName = entry.name;
    // Read before the move below, which leaves child null.
    SmartComponent* added = child.get();
    entry.child = std::move(child);
    mSmartChildren.push_back(std::move(entry));
    return added;
}

// Names need not be unique: the entry added first wins. The caller gets the ownership, while the
// link to the JUCE parent stays until it is removed, as DetachQuietly does.
std::unique_ptr<SmartComponent> SmartComponent::ReleaseSmartChildByName(const std::string& name)
{
    const auto found = std::find_if(mSmartChildren.begin(), mSmartChildren.end(),
                                    [&name](const SmartChildEntry& entry) { return entry.name == name; });
    if (found == mSmartChildren.end())
        return nullptr;
    // Moved out first, because erasing an entry that still owned the child would delete it.
    std::unique_ptr<SmartComponent> child = std::move(found->child);
    mSmartChildren.erase(found);
    return child;
}

// Compares addresses, so it finds the right entry even when siblings share a name.
std::unique_ptr<SmartComponent> SmartComponent::ReleaseSmartChild(SmartComponent* child)
{
    const auto found = std::find_if(mSmartChildren.begin(), mSmartChildren.end(),
                                    [child](const SmartChildEntry& entry) { return entry.child.get() == child; });
    if (found == mSmartChildren.end())
        return nullptr;
    std::unique_ptr<SmartComponent> released = std::move(found->child);
    mSmartChildren.erase(found);
    return released;
}

void SmartComponent::RemoveSmartChild(SmartComponent* child)
{
    // Resetting the returned pointer deletes the child. One that this component does not own gives
    // null here and is left alone.
    ReleaseSmartChild(child).reset();
}

void SmartComponent::RemoveAllSmartChildren()
{
    // The list is read anew each round, so the loop stays valid if a child's destructor takes
    // further entries out.
    while (!mSmartChildren.empty()) {
        // Taken out before it is deleted, so the child's destructor sees a consistent parent.
        std::unique_ptr<SmartComponent> last = std::move(mSmartChildren.back().child);
        mSmartChildren.pop_back();
        last.reset();
    }
}

// Looks at the direct children first and then goes down one subtree after the other, so a match at
// this level comes before a deeper one.
std::unique_ptr<SmartComponent> SmartComponent::DetachQuietly(const std::string& name, bool recursive)
{
    if (std::unique_ptr<SmartComponent> child = ReleaseSmartChildByName(name)) {
        // In a recursive search this runs on the component that owned the child, not on the one
        // where the search began.
        removeChildComponent(child.get());
        return child;
    }
    if (recursive) {
        for (SmartChildEntry& entry : mSmartChildren)
            if (std::unique_ptr<SmartComponent> child = entry.child->DetachQuietly(name, true))
                return child;
    }
    return nullptr;
}

std::unique_ptr<SmartComponent> SmartComponent::DetachSmartChild(const std::string& name, bool recursive)
{
    // The search recurses through the quiet method, so a failed search logs one line and not one
    // for each subtree without a match.
    std::unique_ptr<SmartComponent> child = DetachQuietly(name, recursive);
    if (!child)
        LogChildNotFound(name, recursive);
    return child;
}

// Uses the same order as DetachQuietly, so with duplicate names both settle on the same child. The
// child stays owned by its entry.
SmartComponent* SmartComponent::FindChildQuietly(const std::string& name, bool recursive) const
{
    for (const SmartChildEntry& entry : mSmartChildren)
        if (entry.name == name)
            return entry.child.get();
    if (recursive) {
        for (const SmartChildEntry& entry : mSmartChildren)
            if (SmartComponent* found = entry.child->FindChildQuietly(name, true))
                return found;
    }
    return nullptr;
}

SmartComponent* SmartComponent::FindChild(const std::string& name, bool recursive) const
{
    SmartComponent* found = FindChildQuietly(name, recursive);
    if (found == nullptr)
        LogChildNotFound(name, recursive);
    return found;
}

void SmartComponent::LogChildNotFound(const std::string& name, bool recursive) const
{
    OLOG("gui", CLog::kInfo, "Child ", name, " not found for component ", getName().toStdString(),
         " - recursive search : ", recursive ? 1 : 0);
}

// A missing child is logged by FindChild and then thrown. An empty message gives the standard text
// with the child's name; any other message is thrown unchanged.
SmartComponent* SmartComponent::GetRequiredChild(const std::string& name, bool recursive,
                                                 std::string_view message) const
{
    if (SmartComponent* found = FindChild(name, recursive))
        return found;
    throw Ondrel::CException(message.empty() ? "[SmartComponent] Mandatory child " + name + " not found"
                                             : std::string(message),
                             __FILE__, __LINE__);
}

void SmartComponent::ThrowChildOfWrongType(const std::string& name)
{
    throw Ondrel::CException("[SmartComponent] Mandatory child " + name + " was found but didn't have the expected type",
                             "GetRequiredChildAs", __LINE__);
}

// Plain JUCE components in between are skipped, so the result need not be the direct parent, nor
// the owner of this component.
SmartComponent* SmartComponent::GetSmartParent() const
{
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(parent))
            return smart;
    return nullptr;
}

// The result points into the vector's storage and holds only until an entry is added or removed.
SmartComponent::SmartChildEntry* SmartComponent::FindEntry(const SmartComponent* child)
{
    for (SmartChildEntry& entry : mSmartChildren)
        if (entry.child.get() == child)
            return &entry;
    return nullptr;
}

// --- layout ------------------------------------------------------------------

void SmartComponent::StoreRelativeBoundsInParent()
{
    StoreRelativeBounds(getBounds());
}

namespace {

// A stored fraction that still gives the pixel value is kept: one read back from rounded pixels would
// drift a pixel at each size change.
double KeptOrNew(std::optional<double> stored, int pixels, double over)
{
    // A third of a 100-pixel parent is stored as 0.3333 and laid out as 33. Storing 33 again keeps
    // 0.3333 rather than 0.33, so a parent grown to 1000 pixels gives 333 and not 330.
    if (stored && RoundForLayout(*stored * over) == pixels)
        return *stored;
    return pixels / over;
}

} // namespace

void SmartComponent::StoreRelativeBounds(const juce::Rectangle<int>& bounds)
{
    // This method records a place for later layouts and moves nothing. Without a smart parent, or
    // when that parent does not own this component, there is no entry and nothing is stored.
    SmartComponent* parent = GetSmartParent();
    if (parent == nullptr)
        return;
    SmartChildEntry* entry = parent->FindEntry(this);
    if (entry == nullptr)
        return;
    // The parent's own size, as LayoutChildren multiplies by: its drawable area is brought up to date only
    // after its children are laid out, and a child that stores its place meanwhile would read the old one.
    const double w = parent->getWidth();
    const double h = parent->getHeight();
    if (w > 0.0 && h > 0.0) {
        const std::optional<juce::Rectangle<double>> old = entry->relativeBounds;
        // One reader for the four parts of the old rectangle. Without old bounds it gives nullopt,
        // and KeptOrNew then divides the pixels.
        const auto part = [&old](double (juce::Rectangle<double>::*get)() const noexcept) {
            return old ? std::optional<double>(((*old).*get)()) : std::nullopt;
        };
        entry->relativeBounds = juce::Rectangle<double>(
            KeptOrNew(part(&juce::Rectangle<double>::getX), bounds.getX(), w),
            KeptOrNew(part(&juce::Rectangle<double>::getY), bounds.getY(), h),
            KeptOrNew(part(&juce::Rectangle<double>::getWidth), bounds.getWidth(), w),
            KeptOrNew(part(&juce::Rectangle<double>::getHeight), bounds.getHeight(), h));
    } else {
        // Unset rather than zero: LayoutChildren skips an unset place, while zeros would shrink
        // the child to nothing.
        entry->relativeBounds.reset();
    }
    // A scale of 0 cannot be divided by, so 1 takes its place.
    const double scale = parent->GetScale() != 0.0f ? parent->GetScale() : 1.0;
    const juce::Rectangle<double> unscaled = entry->unscaledBounds;
    // The same keeping rule, with the scale as the factor. At scale 2, a width of 101 pixels keeps
    // a stored 50.25, since 100.5 rounds to 101; a stored 40 would be replaced by 50.5.
    entry->unscaledBounds = juce::Rectangle<double>(KeptOrNew(unscaled.getX(), bounds.getX(), scale),
                                                    KeptOrNew(unscaled.getY(), bounds.getY(), scale),
                                                    KeptOrNew(unscaled.getWidth(), bounds.getWidth(), scale),
                                                    KeptOrNew(unscaled.getHeight(), bounds.getHeight(), scale));
}

void SmartComponent::LayoutChildren()
{
    const double W = getWidth();
    const double H = getHeight();
    for (SmartChildEntry& entry : mSmartChildren) {
        SmartComponent& child = *entry.child;
        // The mode is the child's own, so siblings can follow different rules within one pass.
        switch (child.mLayoutMode) {
        case RelativeToParent:
            if (entry.relativeBounds) {
                const juce::Rectangle<double>& r = *entry.relativeBounds;
                child.setBounds(RoundForLayout(r.getX() * W), RoundForLayout(r.getY() * H),
                                RoundForLayout(r.getWidth() * W), RoundForLayout(r.getHeight() * H));
            }
            break;
        case ByScale:
        case ByDesktopScale: {
            // ByScale uses the context's scale. ByDesktopScale uses half the desktop scale
            // instead: 2.0 gives a factor of 1.0, and a missing context gives 0.5.
            double factor = GetScale();
            if (child.mLayoutMode == ByDesktopScale) {
                const OndrelContext* context = GetContext();
                factor = context ? context->GetDesktopScale() * 0.5 : 0.5;
            }
            // These places depend on the factor alone, not on this component's size: a stored
            // width of 33 at factor 1.5 is 49.5 and becomes 50.
            const juce::Rectangle<double>& u = entry.unscaledBounds;
            child.setBounds(RoundForLayout(u.getX() * factor), RoundForLayout(u.getY() * factor),
                            RoundForLayout(u.getWidth() * factor), RoundForLayout(u.getHeight() * factor));
            break;
        }
        default:
            break;
        }
    }
    UpdateDrawableBounds();
    // The rotation turns about the centre, which moves when the size changes, so the transform is
    // worked out again here.
    SetRotation(mRotation);
    if (mLookAndFeel)
        mLookAndFeel->SetScale(GetScale());
    // Both signals are raised at each layout, so a change of width alone raises HeightChanged too,
    // with the height it already had.
    Raise(BuiltInSignal::HeightChanged, getHeight());
    Raise(BuiltInSignal::WidthChanged, getWidth());
}

void SmartComponent::UpdateDrawableBounds()
{
    const juce::Rectangle<float> local = getLocalBounds().toFloat();
    // This is the drawable side's SetBounds, which takes the local area starting at (0, 0); JUCE's
    // setBounds takes the place within the parent.
    SetBounds(local);
    for (auto& drawable : mExtraDrawables)
        drawable->SetBounds(local);
}

void SmartComponent::RefreshScaledContent()
{
    for (SmartChildEntry& entry : mSmartChildren)
        entry.child->RefreshScaledContent();
}

// This and the two setters below keep the position. A changed size leads to resized and so to a
// new layout of the children.
void SmartComponent::SetSize(int w, int h)
{
    setBounds(getX(), getY(), w, h);
}

void SmartComponent::SetHeight(int h)
{
    setBounds(getX(), getY(), getWidth(), h);
}

void SmartComponent::SetWidth(int w)
{
    setBounds(getX(), getY(), w, getHeight());
}

int SmartComponent::GetSpaceBelowOnDisplay() const
{
    // The display is chosen by this component's top-left corner in screen coordinates. When no
    // display contains it, the largest 32-bit int is returned, which stands for no limit.
    const auto display = DisplayLookup::Containing(localPointToGlobal(juce::Point<int>()));
    return display ? display->userArea.getHeight() - getY() : 2147483647;
}

float SmartComponent::GetScale() const
{
    const OndrelContext* context = GetContext();
    return context ? context->GetScale() : 1.0f;
}

juce::Rectangle<int> SmartComponent::GetScaledBounds() const
{
    const float scale = GetScale();
    const juce::Rectangle<float> scaled = getBounds().toFloat() * scale;
    // Covers every pixel the scaled area touches: x 3 and width 5 at scale 1.5 span 4.5 to 12,
    // which gives x 4 and width 8.
    return scaled.getSmallestIntegerContainer();
}

void SmartComponent::SetRotation(float degrees)
{
    mRotation = degrees;
    if (mRotation != 0.0f) {
        // The factor is pi / 180, so 90 degrees become about 1.5708 radians.
        const float radians = mRotation * 0.017453294f;
        // JUCE applies the transform in the parent's coordinates, so the centre includes the
        // position: a component at (10, 20) of 100 by 40 turns about (60, 40).
        setTransform(juce::AffineTransform::rotation(radians, static_cast<float>(getX() + getWidth() / 2),
                                                     static_cast<float>(getY() + getHeight() / 2)));
    } else if (isTransformed()) {
        // With no rotation, any transform still set is cleared. As LayoutChildren calls this
        // method, that also removes a transform set by other means at the next resize.
        setTransform(juce::AffineTransform());
    }
}

// Fitting the width and fitting the height exclude each other. Turning one on turns the other off;
// turning one off leaves the other as it was.
void SmartComponent::SetFitWidthToText(bool on)
{
    mFitWidthToText = on;
    if (on)
        mFitHeightToText = false;
}

void SmartComponent::SetFitHeightToText(bool on)
{
    mFitHeightToText = on;
    if (on)
        mFitWidthToText = false;
}

void SmartComponent::FitWidthToText()
{
    // The spaces are measured with the text and leave a little room on both sides. If that comes
    // to 80.2 pixels and the padding is 4, the width is 81 + 8 = 89.
    const juce::String padded = " " + juce::String::fromUTF8(GetText().c_str()) + " ";
    const int width = static_cast<int>(std::ceil(GetTextFont().getStringWidthFloat(padded))) +
                      2 * mPaddingForFitToText;
    // Stored before the size changes, so that a parent layout set off by the resize already works
    // with the new width.
    StoreRelativeBounds(getBounds().withWidth(width));
    SetWidth(width);
}

void SmartComponent::FitHeightToText(int extra)
{
    const std::string& text = GetText();
    // Empty text counts as one line of the font, so the component keeps a usable height.
    const float textHeight = text.empty() ? GetTextFont().getHeight() : Text().GetTextWidth(text, false).getHeight();
    // A text height of 30.4 with extra 2 and padding 3 gives 31 + 2 + 6 = 39.
    const int height = static_cast<int>(std::ceil(textHeight)) + extra + 2 * mPaddingForFitToText;
    StoreRelativeBounds(getBounds().withHeight(height));
    SetHeight(height);
}

// --- open, close, text, alpha -------------------------------------------------

void SmartComponent::OpenOrClose(int n)
{
    if (n >= 1)
        Open();
    else
        Close();
}

void SmartComponent::CloseOrOpen(int n)
{
    if (n >= 1)
        Close();
    else
        Open();
}

void SmartComponent::SetUrl(const std::string& url)
{
    mUrl = url;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void SmartComponent::SetText(std::string_view text)
{
    // The same text raises no signal and fits nothing. This also ends the loop when a slot of
    // TextChanged sets the text it was just given.
    if (text == GetText())
        return;
    ADrawable::SetText(text);
    if (HasSignal(BuiltInSignal::TextChanged))
        Raise(BuiltInSignal::TextChanged, GetText());
    Raise(BuiltInSignal::TextChangedVoid);
    // Fitting comes after the signals and reads the text again, so it measures what a slot may
    // have set meanwhile. The height is fitted only for the multi-line layout.
    if (Text().GetLayout() == TextDrawable::MultiLine && mFitHeightToText)
        FitHeightToText(0);
    else if (mFitWidthToText)
        FitWidthToText();
    RepaintPaintBounds();
}

void SmartComponent::SetAlpha(bool recursive, float alpha)
{
    // JUCE keeps the alpha in 8 bits, so it is brought to a step of 1/255 before the comparison:
    // 0.5 becomes 128 / 255, about 0.502. Values outside 0 to 1 end at the nearest limit.
    const float clamped = juce::jlimit(0.0f, 255.0f, std::round(alpha * 255.0f));
    const float stored = clamped / 255.0f;
    if (stored != getAlpha())
        setAlpha(stored); // calls alphaChanged
    // The children are gone through even when this component already had the alpha, as theirs may
    // differ.
    if (recursive)
        for (SmartChildEntry& entry : mSmartChildren)
            entry.child->SetAlpha(true, alpha);
}

bool SmartComponent::IsHovered() const
{
    // The false leaves out the children: the pointer over a child does not count. The forced flag
    // stands in for a pointer that is not there.
    return isMouseOver(false) || mForcedHover;
}

bool SmartComponent::IsDisabledHere() const
{
    // JUCE's isEnabled also asks the parents, so a component inside a disabled parent counts as
    // disabled.
    return !isEnabled();
}

// --- configuration ------------------------------------------------------------

void SmartComponent::SetExtendedPaintingBounds(const juce::Rectangle<double>& factors)
{
    mExtendedPaintingBounds = factors;
    UpdatePaintClipping();
}

void SmartComponent::SetFXStack(std::unique_ptr<ComponentFXStack> stack)
{
    mFXStack = std::move(stack);
    UpdatePaintClipping();
}

std::unique_ptr<ComponentFXStack> SmartComponent::ReleaseFXStack()
{
    return std::move(mFXStack);
}

void SmartComponent::SetOwnLookAndFeel(std::unique_ptr<BaseLookAndFeel> lookAndFeel)
{
    // The new object is installed before the assignment below deletes the old one, so JUCE does
    // not hold a pointer to a deleted look and feel in between.
    setLookAndFeel(lookAndFeel.get());
    mLookAndFeel = std::move(lookAndFeel);
}

void SmartComponent::AddExtraDrawable(std::unique_ptr<IDrawable> drawable)
{
    // The drawable must not be null. It gets its context, handler and area before it joins the
    // list; later sizes reach it through UpdateDrawableBounds.
    drawable->SetContext(GetContext());
    drawable->SetRepaintHandler(this);
    drawable->SetBounds(getLocalBounds().toFloat());
    mExtraDrawables.push_back(std::move(drawable));
}

std::vector<std::unique_ptr<IDrawable>> SmartComponent::ReleaseExtraDrawables()
{
    std::vector<std::unique_ptr<IDrawable>> released = std::move(mExtraDrawables);
    mExtraDrawables.clear();
    // The drawables can outlive this component once the caller owns them, so their link back to it
    // is cut.
    for (auto& drawable : released)
        drawable->SetRepaintHandler(nullptr);
    repaint();
    return released;
}

// --- accessibility ----------------------------------------------------------------

void SmartComponent::SetAccessibilityInfo(const juce::String& title, const juce::String& description,
                                          const juce::String& help, bool notify)
{
    // The component's setters would notify on their own; these texts change quietly.
    juce::Component::setTitle(title);
    juce::Component::setDescription(description);
    juce::Component::setHelpText(help);
    // One titleChanged event stands for all three texts, and none is sent when JUCE has no handler
    // for the component.
    if (notify)
        if (juce::AccessibilityHandler* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

std::unique_ptr<juce::AccessibilityHandler> SmartComponent::createAccessibilityHandler()
{
    return std::make_unique<SmartComponentAH>(*this);
}

// The press action is built before mComponent is set. That works because the lambda stores only
// this and reads the member when the press comes.
SmartComponent::SmartComponentAH::SmartComponentAH(SmartComponent& component, juce::AccessibilityRole role)
    : juce::AccessibilityHandler(component, role,
                                 juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                                        [this] { OnPress(); })),
      mComponent(component)
{
}

void SmartComponent::SmartComponentAH::OnPress()
{
    // A press from assistive technology takes the path of the return key, so the modal redirect
    // and mClickOnReturnKey apply to it as well.
    mComponent.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
}

// --- listeners and events -------------------------------------------------------

namespace {
SmartComponent::UrlOpener& UrlOpenerSlot()
{
    // Made at the first use and shared by all components, so SetUrlOpener changes the opener for
    // the whole process.
    static SmartComponent::UrlOpener opener = [](const std::string& url) {
        juce::URL(juce::String::fromUTF8(url.data(), static_cast<int>(url.size()))).launchInDefaultBrowser();
    };
    return opener;
}

} // namespace

// The component is its event and originating component: JUCE's
// getScreenPosition dereferences the event component, so listeners asking
// for it must not meet a null one.
juce::MouseEvent SmartComponent::MakeSyntheticMouseEvent(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    // The event sits at (0, 0) with no modifiers or mouse buttons set, so a listener that asks for
    // the left button is told it is not down.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, {}, now, 1, false);
}

void SmartComponent::SetUrlOpener(UrlOpener opener)
{
    UrlOpenerSlot() = std::move(opener);
}

template <class Call>
void SmartComponent::NotifyListeners(Call&& call)
{
    if (mListeners.empty())
        return;
    // Over a copy: a listener may remove itself, or another, while it is told;
    // and it may delete this component (a popup closing itself): then stop.
    const std::vector<ISmartComponentListener*> listeners(mListeners.begin(), mListeners.end());
    // This also works when called from the destructor, because JUCE clears such pointers only in
    // the base class's destructor, which runs later.
    const juce::Component::SafePointer<juce::Component> self(this);
    for (ISmartComponentListener* listener : listeners) {
        // A listener removed earlier in this round may already be deleted, so only its address is
        // looked up here. One added during the round is first told at the next event.
        if (mListeners.count(listener) == 0)
            continue;
        call(listener);
        // No member is read after the deletion. The caller is not told of it, so one that goes on
        // using the component needs its own SafePointer.
        if (self == nullptr)
            return;
    }
}

std::string SmartComponent::DescribeForLog(int x, int y) const
{
    std::string text = "Component " + getName().toStdString() + " (x:" + std::to_string(x) + ",y:" + std::to_string(y) +
                       ")(w:" + std::to_string(getWidth()) + ",h:" + std::to_string(getHeight()) + ")";
    if (const juce::Component* parent = getParentComponent())
        text += " Parent " + parent->getName().toStdString() + " (w:" + std::to_string(parent->getWidth()) +
                ",h:" + std::to_string(parent->getHeight()) + ")";
    return text;
}

void SmartComponent::LogMouseEvent(const char* word, const juce::MouseEvent& e, bool isDown) const
{
    const int level = isDown && IsGuiDebugMode() ? CLog::kNotice : CLog::kInfo;
    CLog& log = *CSingleton<CLog>::GetInstance();
    // Asked before the text is built, since mouse moves come often and the description joins many
    // strings.
    if (!log.IsEnabled("gui_event", level))
        return;
    OLOG("gui_event", level, word, " ", DescribeForLog(e.x, e.y), " on component ", getName().toStdString());
}

void SmartComponent::AddListener(ISmartComponentListener* listener)
{
    // A listener already being destroyed is refused, as the pointer kept here would soon be a dead
    // one.
    if (listener == nullptr || listener->destroying)
        return;
    OLOG("gui", CLog::kDebug, "Add Listeners for widget ", getName().toStdString(), " : ", listener->name);
    // The link is kept on both sides, so that whichever object goes first can be taken out of the
    // other. The two sets must change together.
    listener->watchedComponents.insert(this);
    mListeners.insert(listener);
}

void SmartComponent::RemoveListener(ISmartComponentListener* listener)
{
    // The name is read only when the listener was registered, which null never is, since
    // AddListener refuses it.
    if (mListeners.erase(listener) > 0)
        OLOG("gui", CLog::kDebug, "Remove Listeners for widget ", getName().toStdString(), " : ", listener->name);
    if (listener != nullptr)
        listener->watchedComponents.erase(this);
}

void SmartComponent::SetForcedHover(bool hovered, const juce::MouseEvent* event)
{
    mForcedHover = hovered;
    if (mRepaintOnMouseActivity)
        RepaintPaintBounds();
    // Without an event only the state and the look change; with one, the enter or exit handler
    // also raises its signal and tells the listeners.
    if (event == nullptr)
        return;
    if (hovered)
        mouseEnter(*event);
    else
        mouseExit(*event);
}

void SmartComponent::SimulateMouseClick()
{
    // The steps run in the order of a real click. Each handler may delete the component, so the
    // pointer is tested before a member is touched again.
    const juce::MouseEvent event = MakeSyntheticMouseEvent(*this);
    const juce::Component::SafePointer<juce::Component> self(this);
    mouseDown(event);
    if (self == nullptr)
        return;
    // On during the release, so that IsHovered answers true for the code that runs then, even if
    // the click came from a key.
    mForcedHover = true;
    if (mRepaintOnMouseActivity)
        RepaintPaintBounds();
    mouseUp(event);
    if (self == nullptr)
        return;
    mForcedHover = false;
    if (mRepaintOnMouseActivity)
        RepaintPaintBounds();
}

void SmartComponent::SetMouseScreenPosition(const juce::MouseEvent& e, juce::Point<int> point, bool onScreen)
{
    e.source.enableUnboundedMouseMovement(false);
    // Without a display (headless tools and tests) there is no cursor to move.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;
    const float scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    // On X11 warping the pointer is all it takes; the mouse and the cursor never come apart.
    if (IsSetUpHostKindTwo()) {
        const juce::Point<float> away(-1.0f, -1.0f);
        juce::Desktop::setMousePosition((scale != 1.0f ? away * scale : away).roundToInt());
        return;
    }
    // onScreen means the point is already in screen coordinates; otherwise it is local to this
    // component and converted first.
    juce::Point<float> target = onScreen ? point.toFloat() : localPointToGlobal(point.toFloat());
    if (scale != 1.0f)
        target *= scale;
    // With a global scale of 1.5, a target of (100, 40) has become (150, 60) by now.
    juce::Desktop::setMousePosition(target.roundToInt());
}

void SmartComponent::SetRepaintOnMouseActivity(bool on)
{
    mRepaintOnMouseActivity = on;
    // JUCE's own flag covers the real mouse, while mRepaintOnMouseActivity covers the forced
    // hover, so both must be set together.
    setRepaintsOnMouseActivity(on);
}

void SmartComponent::mouseMove(const juce::MouseEvent& e)
{
    LogMouseEvent("Move", e);
    const juce::Component::SafePointer<juce::Component> self(this);
    if (!IsMouseBlocked())
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseMove(this, e); });
    // In GUI debug mode the top-level component's name shows what is under the pointer.
    if (self != nullptr && IsGuiDebugMode())
        getTopLevelComponent()->setName(juce::String::fromUTF8(DescribeForLog(e.x, e.y).c_str()));
}

void SmartComponent::mouseEnter(const juce::MouseEvent& e)
{
    // Entering and leaving are reported even while the mouse is blocked, unlike moves, drags,
    // presses and releases.
    Raise(BuiltInSignal::MouseHover, 1);
    LogMouseEvent("Enter", e);
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseEnter(this, e); });
}

void SmartComponent::mouseExit(const juce::MouseEvent& e)
{
    Raise(BuiltInSignal::MouseHover, 0);
    LogMouseEvent("Exit", e);
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseExit(this, e); });
}

void SmartComponent::mouseDown(const juce::MouseEvent& e)
{
    // The signals come before the block test, so their slots hear of a press that the listeners
    // and the address opener do not.
    if (HasSignal(BuiltInSignal::MouseDown))
        Raise(BuiltInSignal::MouseDown, getName().toStdString());
    Raise(BuiltInSignal::MouseDownVoid);
    Raise(BuiltInSignal::MouseClick, 1);
    LogMouseEvent("Down", e, true);
    if (IsMouseBlocked())
        return;
    // The opener is tested too, because calling an empty std::function would throw.
    if (!mUrl.empty() && UrlOpenerSlot())
        UrlOpenerSlot()(mUrl);
    const juce::Component::SafePointer<juce::Component> self(this);
    // The click is told at the press or at the release, not at both: mouseUp tests the opposite of
    // this flag.
    if (mClickOnMouseDown)
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentClicked(this, e); });
    if (self != nullptr)
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseDown(this, e); });
}

void SmartComponent::mouseDrag(const juce::MouseEvent& e)
{
    LogMouseEvent("Drag", e);
    const juce::Component::SafePointer<juce::Component> self(this);
    if (!IsMouseBlocked())
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseDrag(this, e); });
    // Raised even while the mouse is blocked. The value is relative to this component, so it is
    // negative above its top edge.
    if (self != nullptr)
        Raise(BuiltInSignal::ComponentDraggedY, e.y);
}

void SmartComponent::mouseUp(const juce::MouseEvent& e)
{
    Raise(BuiltInSignal::MouseUpVoid);
    Raise(BuiltInSignal::MouseClick, 0);
    LogMouseEvent("Up", e);
    if (IsMouseBlocked())
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    // The click is told before the release, so a component deleted by its click listener reports
    // no mouse up.
    if (!mClickOnMouseDown)
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentClicked(this, e); });
    if (self != nullptr)
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMouseUp(this, e); });
}

void SmartComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    Raise(BuiltInSignal::MouseDoubleClickVoid);
    LogMouseEvent("Double Click", e);
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentDoubleClicked(this, e); });
}

bool SmartComponent::keyPressed(const juce::KeyPress& key)
{
    // Behind a modal panel a component takes no key: the panel does.
    if (ModalKeyScope::Redirects(*this, key))
        return true;
    // A key on a control focused by a click: from now on the user works it from the keyboard.
    if (mFocusByMouse && mAccessibilityLayer != nullptr) {
        // Done before the key is handled, so the outline appears even for a key that nothing here
        // uses.
        mFocusByMouse = false;
        repaint();
    }
    if (mAccessibilityLayer != nullptr && HandleAccessibilityKey(key))
        return true;
    const int code = key.getKeyCode();
    // Space presses a focused button or switch as Return does.
    const bool space = code == juce::KeyPress::spaceKey && !key.getModifiers().isAnyModifierKeyDown()
                       && PressesOnSpace();
    if (code == juce::KeyPress::returnKey || space) {
        if (!mClickOnReturnKey) {
            // With clicks on Return turned off, the listeners are told but the key is not
            // consumed, and JUCE goes on to offer it elsewhere.
            NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentReturnKey(this); });
            return false;
        }
        SimulateMouseClick();
        // The click may have deleted this component, so nothing of it is read after the call.
        return true;
    }
    const bool up = code == juce::KeyPress::upKey;
    if (up || code == juce::KeyPress::downKey) {
        bool handled = false;
        NotifyListeners([&](ISmartComponentListener* listener) {
            // The call stands to the left of the ||, so a listener is still told after another one
            // has handled the key.
            handled = listener->onSmartComponentArrowKey(this, up) || handled;
        });
        return handled;
    }
    if (code == juce::KeyPress::escapeKey) {
        bool handled = false;
        NotifyListeners([&](ISmartComponentListener* listener) {
            handled = listener->onSmartComponentEscapeKey(this) || handled;
        });
        // This is a local value, so it can be returned even if a listener deleted the component,
        // as when Escape closes a popup.
        return handled;
    }
    return false;
}

void SmartComponent::focusGained(FocusChangeType cause)
{
    // The keys given back with the window's focus (after a menu's window took them) come as they
    // went: a click's focus shows no outline then either.
    if (cause != focusChangedDirectly || !mFocusLeftWithWindow)
        mFocusByMouse = cause == focusChangedByMouseClick;
    if (mAccessibilityLayer != nullptr)
        repaint(); // the focus outline
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentFocusGained(this); });
}

void SmartComponent::focusLost(FocusChangeType /*cause*/)
{
    // Taken by another window (a menu's) rather than by another component of this one.
    const juce::ComponentPeer* peer = getPeer();
    // A component without a peer is on no window, which counts the same as its window having lost
    // the focus.
    mFocusLeftWithWindow = peer == nullptr || !peer->isFocused();
    if (mAccessibilityLayer != nullptr)
        repaint();
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentFocusLost(this); });
}

void SmartComponent::ForEachListener(const std::function<void(ISmartComponentListener*)>& call)
{
    // The template is defined in this source file, so code elsewhere reaches it through this
    // std::function form, with the same rules for removal and deletion.
    NotifyListeners(call);
}

void SmartComponent::NotifyToggled()
{
    NotifyListeners([this](ISmartComponentListener* listener) { listener->onSmartComponentToggled(this); });
}

void SmartComponent::setVisible(bool shouldBeVisible)
{
    const bool wasVisible = isVisible();
    // Kept even when a listener refuses the change, so it can differ from isVisible.
    mRequestedVisible = shouldBeVisible;
    bool allowed = true;
    NotifyListeners([&](ISmartComponentListener* listener) {
        // The listener's answer stands first, so an earlier refusal does not keep the next one
        // from being asked. One refusal is enough to stop the change.
        allowed = listener->onSmartComponentVisibilityChanging(this, shouldBeVisible) && allowed;
    });
    if (allowed) {
        juce::Component::setVisible(shouldBeVisible);
        // Passes isShowing rather than the argument: a component made visible inside a hidden
        // parent is still not on the screen.
        NotifyShowingChanged(isShowing());
        // The children's own flags have not changed, so JUCE does not call this for them.
        for (SmartChildEntry& entry : mSmartChildren)
            entry.child->visibilityChanged();
    }
    // These signals follow the request, whether or not a listener refused it. The Switch signals
    // also need the opposite state before: a second setVisible(true) raises IsVisible but not
    // SwitchToVisible.
    Raise(BuiltInSignal::VisibilityChanged, shouldBeVisible ? 1 : 0);
    if (shouldBeVisible) {
        Raise(BuiltInSignal::IsVisible);
        if (!wasVisible)
            Raise(BuiltInSignal::SwitchToVisible);
    } else {
        Raise(BuiltInSignal::IsNotVisible);
        if (wasVisible)
            Raise(BuiltInSignal::SwitchToNotVisible);
    }
}

void SmartComponent::NotifyShowingChanged(bool showing)
{
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentShowingChanged(this, showing); });
    // A hidden child is skipped with all below it, since it shows neither before nor after. The
    // children are told before this component raises its own IsShown.
    for (SmartChildEntry& entry : mSmartChildren)
        if (entry.child->isVisible())
            entry.child->NotifyShowingChanged(showing);
    Raise(BuiltInSignal::IsShown, showing ? 1 : 0);
}

void SmartComponent::enablementChanged()
{
    // JUCE also calls this when a parent is enabled or disabled, so the signal reports the state
    // that results from the whole chain.
    Raise(BuiltInSignal::EnablementChanged, IsDisabledHere() ? 0 : 1);
    RepaintPaintBounds();
}

void SmartComponent::resized()
{
    // The children are laid out first, so a listener finds their new bounds and can still change
    // them.
    LayoutChildren();
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentResized(this); });
    RepaintPaintBounds();
}

void SmartComponent::moved()
{
    // No layout is needed for a move, because the children's places are relative to this
    // component.
    NotifyListeners([&](ISmartComponentListener* listener) { listener->onSmartComponentMoved(this); });
    RepaintPaintBounds();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
