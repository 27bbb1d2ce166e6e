/*
 * Acts as the root of a GUI's component tree: it owns the drawing context, hands it to the tree
 * and keeps the attached base view at its own size. SetBaseView attaches the view and settles
 * whether the GUI counts as loaded, reporting a builder error if there is one. Later size changes
 * come through SetSize or a layout, which share mInSetSize so that the base view is resized once
 * per outermost request. Scale refreshes feed the display's scale into the context.
 */
#include "ViewComp.h"

#include "BaseView.h"
#include "DisplayLookup.h"
#include "OndrelContext.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "ViewPlatform.h"
#include "Preset/data/ProductInfoUrl.h"
#include "dialogs/MessagePopup.h"

#include <algorithm>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The first component of that name ends the search. If it is not a MessagePopup the cast gives
// null, and the caller falls back to a platform alert just as when nothing was found.
MessagePopup* FindMessagePopup(SmartComponent& root)
{
    SmartComponent* found = nullptr;
    for (const auto& entry : root.GetSmartChildren()) {
        if (entry.name == "MessagePopup")
            found = entry.child.get();
        else
            found = entry.child->FindChild("MessagePopup", true);
        if (found != nullptr)
            break;
    }
    return dynamic_cast<MessagePopup*>(found);
}

} // namespace

ViewComp::ViewComp(const std::string& name) : SmartComponent(name), mRootContext(std::make_unique<OndrelContext>())
{
    mLastFrameTime = SteadyNanoseconds();
    RegisterSignal("GuiWillRebuild", e_void_void, &mGuiWillRebuild);
    RegisterSlot("SetOpenGLRendering", e_void_int, std::function<void(int)>([this](int value) {
                     mRenderingEnabled = value == 0;
                 }));
    SetContext(mRootContext.get());
    if (Background().GetColour() != juce::Colour(kFillColour))
        SetBackgroundColour(juce::Colour(kFillColour));
    // JUCE paints nothing behind an opaque component, so this one has to cover its whole area
    // itself.
    setOpaque(true);
}

ViewComp::~ViewComp()
{
    // The render thread draws this tree: it stops before any of it goes.
    DestroyOpenGLContext();
    // mRootContext is destroyed before the SmartComponent base, so children left to the base
    // destructor would outlive the context they were given.
    RemoveAllSmartChildren();
    SetContext(nullptr);
}

void ViewComp::SetBaseView(BaseView* baseView)
{
    mBaseView = baseView;
    // A null base view only clears the pointer; size, visibility and load state stay as they are.
    if (baseView == nullptr)
        return;
    setVisible(true);
    baseView->addAndMakeVisible(this, -1);
    // Moves the view to the base view's origin and keeps its size.
    setBounds(0, 0, getWidth(), getHeight());
    // A missing builder counts as loaded, because only a non-empty mLastError is reported.
    UIBuilder* builder = baseView->mBuilder;
    if (builder != nullptr && !builder->mLastError.empty())
        ReportLoadError(builder->mLastError);
    else
        baseView->mGuiLoaded = true;
}

// Needs mBaseView to be set, as both outcomes write its mGuiLoaded. A popup found in the tree
// shows the error inside the GUI, which then counts as loaded; without one a platform alert is
// shown and the GUI counts as not loaded.
void ViewComp::ReportLoadError(const std::string& error)
{
    // "Reinstall" is offered only where the product names a place to reinstall from.
    const std::optional<std::string> reinstallUrl = ReinstallUrl();
    mErrorPopup = FindMessagePopup(*this);
    if (mErrorPopup != nullptr) {
        const std::string message = "Error on GUI loading: " + error;
        mErrorPopup->SetPopupType(IMessagePopup::Error);
        mErrorPopup->SetMessage(message);
        mErrorPopup->SetButton(0, "Ok", [] { return true; }, true, true);
        // The callback runs after this function has returned, so it holds its own copy of the
        // optional URL.
        mErrorPopup->SetButton(
            1, "Reinstall",
            [reinstallUrl] {
                if (reinstallUrl)
                    ViewPlatform::LaunchUrl(*reinstallUrl);
                return true;
            },
            reinstallUrl.has_value(), true);
        mErrorPopup->Open();
        mBaseView->mGuiLoaded = true;
        return;
    }
    const std::string title = "Error while loading the plugin interface";
    if (!reinstallUrl) {
        ViewPlatform::ShowAlert({title, "Something went wrong, we strongly recommend you to reinstall the product.",
                                 "Ok", ""},
                                [](int) {});
        mBaseView->mGuiLoaded = false;
        return;
    }
    ViewPlatform::ShowAlert({title, "Something went wrong, we strongly recommend you to reinstall the product.",
                             "Reinstall", "Cancel"},
                            [url = *reinstallUrl](int result) {
                                if (result != 0)
                                    ViewPlatform::LaunchUrl(url);
                            });
    mBaseView->mGuiLoaded = false;
}

std::optional<std::string> ViewComp::ReinstallUrl() const
{
    if (mBaseView == nullptr || mBaseView->mBuilder == nullptr)
        return std::nullopt;
    return GetProductInfoUrl(mBaseView->mBuilder->GetPresetManager(), 5, std::string(kResourcesUrlKey));
}

void ViewComp::PaintOverlay(juce::Graphics& g)
{
    if (!mDebugRepaint)
        return;
    const float hue = static_cast<float>(std::rand()) / 2147483648.0f;
    // An alpha of 64 out of 255 is about a quarter, so the content stays readable under the tint.
    g.setColour(juce::Colour::fromHSV(hue, 0.7f, 0.7f, 1.0f).withAlpha(static_cast<juce::uint8>(64)));
    // The clip bounds cover just the area being redrawn, which is what the tint is meant to show.
    g.fillRect(g.getClipBounds());
}

void ViewComp::SetShowRepaintZones(bool on)
{
    // Switching off needs one more paint to wipe the tints left on screen. repaint() only queues
    // it, so the flag is already off when it runs on the message thread.
    if (mDebugRepaint.load() && !on)
        repaint();
    mDebugRepaint.store(on);
}

void ViewComp::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Zero means not yet taken: the first layout with a non-zero width fixes the reference, and
    // later ones leave it alone.
    if (mReferenceWidth == 0.0f)
        mReferenceWidth = static_cast<float>(getWidth());
    mRootContext->UpdateFrameBuffer();
    // Inside SetSize this is skipped, since SetSize resizes the base view itself once its bounds
    // are final.
    if (!mInSetSize)
        ResizeBaseViewToFit();
}

void ViewComp::RefreshScaledContent()
{
    SmartComponent::RefreshScaledContent();
    StoreMaximumDisplayScale();
    if (GetContext() == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;
    // The centre decides, so a view lying across two displays takes the scale of the one holding
    // its middle. If no display is found, the previous pixel scale stays.
    const auto display = DisplayLookup::Containing(localPointToGlobal(getLocalBounds().getCentre()));
    if (display && display->scale > 0.0)
        GetContext()->SetPixelScale(static_cast<float>(display->scale));
    GetContext()->UpdateFrameBuffer();
}

void ViewComp::SetSize(int width, int height)
{
    // Keeps the height as asked for, before the cap. With a limit of 700 and a request of 900, 900
    // is stored here and the view becomes 700 high; the width is not capped.
    mRequestedHeight = height;
    const int limit = GetSpaceBelowOnDisplay();
    const bool outermost = !mInSetSize;
    mInSetSize = true;
    setBounds(getX(), getY(), width, std::min(limit, height));
    // Only the outermost call clears the flag. A nested call leaves it true, so the outer one
    // still counts as running.
    mInSetSize = !outermost;
    if (outermost) {
        ResizeBaseViewToFit();
        mLastFrameTime = SteadyNanoseconds();
    }
}

int ViewComp::GetSpaceBelowOnDisplay() const
{
    return SmartComponent::GetSpaceBelowOnDisplay() - kDisplayBottomMargin;
}

void ViewComp::ResizeBaseViewToFit()
{
    // Layouts can run before a base view is attached.
    if (mBaseView != nullptr)
        mBaseView->setBounds(0, 0, getWidth(), getHeight());
}

void ViewComp::StoreMaximumDisplayScale()
{
    // Starting from 1 keeps the result at 1 or more, even with no displays listed; scales of 1.25
    // and 2 give 2.
    float largest = 1.0f;
    for (const DisplayLookup::Display& display : DisplayLookup::All())
        largest = std::max(largest, static_cast<float>(display.scale));
    mMaximumDisplayScale = largest;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
