/*
 * Grows or shrinks the ViewComp that owns a button by fixed amounts when the button's state calls
 * for it. ApplyResize and ResizeForToggle both go through ResizeOrWait, which resizes at once or,
 * while no such view is reachable, marks the resize pending and leaves it to timerCallback.
 */
#include "widgets/controls/WindowResizer.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "Utils/XMLNumericAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

ResizerAttributes ResizerAttributes::Read(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                          const DeclarativeUI::SShared& shared)
{
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    ResizerAttributes amounts;
    amounts.mWidthResize = XMLUtils::GetAttribute<int>("width-resize", node, style, shared.mNumericConstants, 0, kMax);
    amounts.mHeightResize = XMLUtils::GetAttribute<int>("height-resize", node, style, shared.mNumericConstants, 0, kMax);
    return amounts;
}

WindowResizer::WindowResizer(DeclarativeUI::SmartComponent& button, const ResizerAttributes& amounts)
    : ResizerAttributes(amounts), mButton(button)
{
}

WindowResizer::~WindowResizer()
{
    stopTimer();
}

// Null covers a missing context as well as an owner view of another type; callers take it as "not
// yet".
DeclarativeUI::ViewComp* WindowResizer::FindTopView() const
{
    const DeclarativeUI::OndrelContext* context = mButton.GetContext();
    return context != nullptr ? dynamic_cast<DeclarativeUI::ViewComp*>(context->GetOwnerView()) : nullptr;
}

void WindowResizer::Resize(DeclarativeUI::ViewComp& view, int sign)
{
    // The context is not checked here: callers must have just got the view from FindTopView, which
    // goes through it.
    const float scale = mButton.GetContext()->GetScale();
    // Rounding down before the sign is applied makes growing and shrinking cancel out: 25 at scale
    // 1.5 is 37 both ways, whereas flooring -37.5 would give -38.
    const float dw = std::floor(static_cast<float>(mWidthResize) * scale);
    const float dh = std::floor(static_cast<float>(mHeightResize) * scale);
    const auto s = static_cast<float>(sign);
    view.SetSize(static_cast<int>(static_cast<float>(view.getWidth()) + s * dw),
                 static_cast<int>(static_cast<float>(std::max(0, view.mRequestedHeight)) + s * dh));
    mResizePending = false;
}

void WindowResizer::ResizeOrWait(int sign)
{
    if (DeclarativeUI::ViewComp* view = FindTopView()) {
        Resize(*view, sign);
        return;
    }
    // The sign is not stored; timerCallback takes it from the button's state when the view turns
    // up.
    mResizePending = true;
    startTimer(kRetryMs);
}

void WindowResizer::ApplyResize()
{
    if (IsResizerOn())
        ResizeOrWait(+1);
}

// Unlike ApplyResize, an off state takes the amounts away again.
void WindowResizer::ResizeForToggle()
{
    ResizeOrWait(IsResizerOn() ? +1 : -1);
}

void WindowResizer::timerCallback()
{
    if (!mResizePending) {
        stopTimer(); // nothing waits: no idle ticks
        return;
    }
    const DeclarativeUI::OndrelContext* context = mButton.GetContext();
    if (context == nullptr || context->GetOwnerView() == nullptr)
        return; // the next tick retries
    DeclarativeUI::ViewComp* view = FindTopView();
    if (view == nullptr) {
        startTimer(kRetryMs);
        return;
    }
    stopTimer();
    Resize(*view, IsResizerOn() ? +1 : -1);
}

} // namespace Ondrel::JuceOndrelLib
