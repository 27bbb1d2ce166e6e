/*
 * Listens to the mouse events of the whole widget tree and passes those on parameter-bound widgets
 * to the host callback. The three mouse handlers differ only in the touch code they give to
 * Report, which finds the parameter and drops events that have none.
 */
#include "GUI/AAXJucedBaseView.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/views/ViewComp.h"

namespace Ondrel::WrapperLib {

AAXJucedBaseView::AAXJucedBaseView(BaseController* controller, Steinberg::ViewRect* rect,
                                   JuceOndrelLib::DeclarativeUI::UIBuilder* builder,
                                   JuceOndrelLib::DeclarativeUI::ViewComp* root, bool guiBuilt)
    : JucedBaseView(controller, rect, builder, root, guiBuilt)
{
    // Every widget's mouse events, nested ones included.
    if (root != nullptr) {
        root->addMouseListener(this, true);
        // A SafePointer becomes null when its component is deleted, so the destructor can tell
        // whether the root still exists.
        mListenedRoot = root;
    }
}

AAXJucedBaseView::~AAXJucedBaseView()
{
    if (juce::Component* root = mListenedRoot.getComponent())
        root->removeMouseListener(this);
}

void AAXJucedBaseView::mouseDown(const juce::MouseEvent& event)
{
    Report(event, kTouchDown);
}

void AAXJucedBaseView::mouseUp(const juce::MouseEvent& event)
{
    Report(event, kTouchUp);
}

void AAXJucedBaseView::mouseDrag(const juce::MouseEvent& event)
{
    Report(event, kTouchDrag);
}

void AAXJucedBaseView::Report(const juce::MouseEvent& event, int32_t code)
{
    auto* bound = dynamic_cast<JuceOndrelLib::DeclarativeUI::IViewControlled*>(event.eventComponent);
    if (bound == nullptr)
        return;
    // An empty parameter list is reported (logged) by the lookup itself.
    const auto id = static_cast<int32_t>(bound->GetParamIdFromIdx(0));
    if (id < 0 || !mHostCallback)
        return;
    mHostCallback(id, code);
}

} // namespace Ondrel::WrapperLib
