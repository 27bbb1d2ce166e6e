/*
 * Shows help text in a description label and in a popup bubble, and signals when a tooltip starts
 * or stops showing. Create builds the manager from XML, UpdateAfterChildrenLoading passes its look
 * on to the bubble, and InitAfterAllGUILoaded finds the label and the component that will hold the
 * bubble. The label's texts come through ShowDescription; a timed message locks it, so
 * ShowDescription and ClearMessage do nothing until its timer has run out. The bubble takes its
 * target from ShowTooltipMessage and its content from ShowPopup.
 */
#include "widgets/windows/MessageManager.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/GetSmartComponentAttribute.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/controls/AutoScrollLabel.h"
#include "widgets/windows/MessageManagerControlled.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

// The first drawing context from the component upwards.
DeclarativeUI::OndrelContext* FindContext(const DeclarativeUI::SmartComponent* component)
{
    for (; component != nullptr; component = component->GetSmartParent())
        if (DeclarativeUI::OndrelContext* context = component->GetContext())
            return context;
    return nullptr;
}

rapidxml::xml_node<char>* FindMultipleParamsChild(rapidxml::xml_node<char>* node)
{
    // Looks at direct children only and compares with the name's stored length, as rapidxml names
    // need not end with a zero byte.
    for (rapidxml::xml_node<char>* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (std::string_view(child->name(), child->name_size()) == "multiple_params")
            return child;
    return nullptr;
}

} // namespace

MessageManager::MessageManager(const std::string& name)
    : SmartComponent(name),
      mShowingTooltipSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mPopup(name + "_Pop")
{
    RegisterSlots();
    RegisterSignal("is-showing-tooltip", DeclarativeUI::e_void_int, mShowingTooltipSignal.get());
    // The manager itself lets clicks through to what lies beneath it, while its children can still
    // receive them.
    setInterceptsMouseClicks(false, true);
}

MessageManager::~MessageManager()
{
    stopTimer(kRequestTimer);
    stopTimer(kTimedMessageTimer);
}

void MessageManager::RegisterSlots()
{
    RegisterSlot("show-msg-window", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([](const std::string&) {}));
    RegisterSlot("show-msg-notif", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) { ShowDescription(text); }));
    RegisterSlot("ShowDescription", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int mode) { mShowDescriptionMode = mode; }));
}

std::unique_ptr<MessageManager> MessageManager::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    std::unique_ptr<MessageManager> manager;
    // A "multiple_params" child selects the variant that is built with parameter ids; the
    // attributes read below apply to both kinds.
    if (FindMultipleParamsChild(node) != nullptr) {
        const auto parameters =
            DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
        manager = std::make_unique<MessageManagerControlled>(name, shared.mGenerator, parameters.paramIds);
    } else {
        manager = std::make_unique<MessageManager>(name);
    }
    // A manager declared without a place (the usual case) reads only its look.
    if (node->first_attribute("x") != nullptr)
        DeclarativeUI::GetSmartComponentAttribute(node, *manager, shared);
    else
        manager->ReadXmlAttributes(node, style, shared, {}, false);
    const auto& constants = shared.mNumericConstants;
    manager->mPopupActive = XMLUtils::GetBoolAttribute("popup-active", node, style, true, constants);
    manager->mTextPopupActive = XMLUtils::GetBoolAttribute("text-popup-active", node, style, false, constants);
    manager->mShowDescriptionMode = XMLUtils::GetAttribute<int>("show-description", node, style, constants, 0, 2);
    if (const auto colour = AColour::GetOptionalColourAttribute("popup-bg-color", node, style, shared))
        manager->mPopupBgColour = *colour;
    // The manager's own text colour is the default for the bubble, so this has to follow the
    // reading of its look above.
    manager->mPopupTextColour = manager->GetTextColour();
    if (const auto colour = AColour::GetOptionalColourAttribute("popup-text-color", node, style, shared))
        manager->mPopupTextColour = *colour;
    // Stays empty when absent, which makes InitAfterAllGUILoaded fall back to the GUI's root
    // component.
    manager->mTooltipRoot = XMLUtils::GetAttributeString(shared, "tooltip-root", node, style, {});
    return manager;
}

void MessageManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    if (parent != nullptr && parent != mParent)
        mParent = parent;
}

void MessageManager::UpdateAfterChildrenLoading()
{
    // Picks up the parent once more before the check; ShowDescription and ShowPopup do nothing
    // while mParent is null, so a missing one is reported here.
    parentHierarchyChanged();
    if (mParent == nullptr)
        throw Ondrel::CException("The parent component of toplevel " + getName().toStdString() +
                                     " should be a smartcomponent",
                                 __FILE__, __LINE__);
    mPopup.setInterceptsMouseClicks(false, true);
    // The bubble joins the component tree only in ShowPopup, so it is handed the nearest context
    // found from the manager upwards.
    mPopup.SetContext(FindContext(this));
    if (mPopup.Background().GetColour() != mPopupBgColour)
        mPopup.Background().SetColour(mPopupBgColour);
    if (mPopup.GetTextColour() != mPopupTextColour)
        mPopup.SetTextColour(mPopupTextColour);
    mPopup.Text().SetJustification(Text().GetJustification());
    mPopup.SetFont(Text().GetFont(), false);
    mPopup.Text().SetFontSize(Text().GetFontSize());
    // Comes last, because it passes on the two colours settled above.
    mPopup.SetColours(mPopup.GetTextColour(), mPopup.Background().GetColour());
}

void MessageManager::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    if (!mTooltipRoot.empty())
        mPopupRoot = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, mTooltipRoot, "messagemanager", {});
    else
        mPopupRoot = shared.mRootComponent;
    // The label is optional: if the name is unknown or belongs to another type of component, the
    // pointer is null and the label methods do nothing.
    const auto found = shared.mComponents.find(kDescriptionLabelName);
    mDescriptionLabel = found == shared.mComponents.end() ? nullptr : dynamic_cast<AutoScrollLabel*>(found->second);
}

void MessageManager::RenderOpenGLRecursive(int originX, int originY)
{
    // Catches a manager that is rendered before it was told of OpenGL; OnOpenGLAttached sets the
    // flag, so this happens once until the next detach.
    if (mUsesOpenGL && !mOpenGLAttached)
        OnOpenGLAttached();
    SmartComponent::RenderOpenGLRecursive(originX, originY);
}

void MessageManager::OnOpenGLAttached()
{
    SmartComponent::OnOpenGLAttached();
    // A bubble inside the GUI's tree is attached with it.
    if (mPopup.getParentComponent() == nullptr)
        mPopup.OnOpenGLAttached();
    mOpenGLAttached = true;
}

void MessageManager::OnOpenGLDetached()
{
    SmartComponent::OnOpenGLDetached();
    // The same test as on attaching: a bubble that has a parent by now is left to that parent's
    // tree.
    if (mPopup.getParentComponent() == nullptr)
        mPopup.OnOpenGLDetached();
    mOpenGLAttached = false;
}

void MessageManager::EmitShowingTooltip(int showing)
{
    (*mShowingTooltipSignal)(showing);
}

std::string MessageManager::GetDescriptionText() const
{
    return mDescriptionLabel != nullptr ? mDescriptionLabel->GetText() : std::string();
}

void MessageManager::SetLabelText(const std::string& text)
{
    // Setting the same text again returns early, so a label that is already scrolling does not
    // start over.
    if (mDescriptionLabel == nullptr || mDescriptionLabel->GetText() == text)
        return;
    mDescriptionLabel->SetText(text);
    mDescriptionLabel->StartScrolling();
    mDescriptionLabel->repaint();
}

void MessageManager::ClearLabel()
{
    if (mDescriptionLabel == nullptr)
        return;
    mDescriptionLabel->SetText("");
    mDescriptionLabel->StopScrolling();
    mDescriptionLabel->repaint();
}

void MessageManager::ShowDescription(const std::string& text)
{
    // A running timed message keeps the label, and the new text is dropped, not queued.
    if (mParent == nullptr || isTimerRunning(kTimedMessageTimer))
        return;
    SetLabelText(text);
    EmitShowingTooltip(1);
}

void MessageManager::ShowTimedMessage(const std::string& text, int durationMs)
{
    // The old timer has to stop first, or ShowDescription would see it running and refuse the new
    // text. The new one starts last for the same reason.
    stopTimer(kTimedMessageTimer);
    ShowDescription(text);
    startTimer(kTimedMessageTimer, durationMs);
}

void MessageManager::timerCallback(int timerId)
{
    if (timerId != kTimedMessageTimer)
        return;
    // JUCE timers repeat until stopped, so this makes the message a single shot.
    stopTimer(kTimedMessageTimer);
    EmitShowingTooltip(0);
    ClearLabel();
    // The delegate is called after the clean-up, so a text it shows in response is not wiped by
    // ClearLabel.
    if (mDelegate != nullptr)
        mDelegate->timerCallback(kTimedMessageTimer);
}

void MessageManager::ClearMessage()
{
    // A timed message goes only when its own timer runs out; until then the bubble is left alone
    // too.
    if (isTimerRunning(kTimedMessageTimer))
        return;
    EmitShowingTooltip(0);
    ClearLabel();
    // Ends a delay that is still running, so that it does not outlast the message it belonged to.
    mPopup.StopDelayTimer();
    mPopup.setVisible(false);
    // The bubble may be a desktop window of its own or a child of the popup root; only the former
    // has to be taken off the desktop.
    if (mPopup.isOnDesktop())
        mPopup.removeFromDesktop();
}

void MessageManager::RestartPopupTimer(int delayMs)
{
    mPopup.StopDelayTimer();
    // A delay of 0 or less becomes 1 millisecond.
    mPopup.startTimer(std::max(delayMs, 1));
}

void MessageManager::ShowTooltipMessage(DeclarativeUI::SmartComponent* widget)
{
    // A null widget clears the target but leaves the offsets and side of the previous one.
    mPopup.SetTarget(widget);
    if (widget != nullptr) {
        mPopup.SetPopupPosition(widget->GetPopupPosition());
        const float scale = mPopup.GetScale();
        // The widget's offsets are unscaled: 8 at a popup scale of 1.5 becomes 12.
        mPopup.SetOffsets(static_cast<float>(widget->mTooltipOffsetXLeft) * scale,
                          static_cast<float>(widget->mTooltipOffsetX) * scale,
                          static_cast<float>(widget->mTooltipOffsetY) * scale);
        mPopup.SetOnLeft(widget->mTooltipOnLeft);
    }
    mPopup.SetFreshPlacement();
    // Has to come last, since the place depends on the target, offsets and side set above.
    mPopup.UpdatePosition();
}

void MessageManager::ShowPopup(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos,
                               DeclarativeUI::SmartComponent* container)
{
    // Either popup flag is enough to go on, but an empty list shows nothing and leaves a visible
    // bubble as it was.
    if (mParent == nullptr || !(mPopupActive || mTextPopupActive) || !mPopupEnabledForTarget || infos.empty())
        return;
    // Without a container the bubble is one line of text, one and a half times the font size high:
    // 14 gives 21.
    if (container == nullptr) {
        // The text drawable's size already carries the context's scale.
        const int height = static_cast<int>(mPopup.Text().GetFontSize() * 1.5f);
        mPopup.setBounds(mPopup.getX(), mPopup.getY(), mPopup.getWidth(), height);
    }
    // This set-up is skipped while the bubble is visible or its delay runs; such calls only
    // replace the content, and the template chosen earlier stays.
    if (!mPopup.isTimerRunning() && !mPopup.isVisible()) {
        // The root can be null, and the bubble is then not attached to it. Adding it as a child
        // does not hand over ownership; it remains a member of the manager.
        if (juce::Component* root = mPopupRoot.getComponent()) {
            mPopup.setVisible(true);
            root->addChildComponent(mPopup);
        }
        mPopup.SelectTemplate(container);
        mPopup.setAlwaysOnTop(true);
        mPopup.toFront(false);
    }
    // Follows the choice of template and runs on each call that gets this far, so a changing value
    // is updated in the open bubble.
    mPopup.SetContent(infos);
    mPopup.repaint();
}

} // namespace Ondrel::JuceOndrelLib
