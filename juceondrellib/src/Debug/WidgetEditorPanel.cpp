/*
 * Connects a panel to the components of the tool GUI, which it looks up by name through the owning
 * editor. A missing component ends in an exception, so Init stops at the first one that cannot be
 * found.
 */
#include "Debug/WidgetEditorPanel.h"

#include "log/CException.h"
#include "Debug/MainGuiName.h"
#include "Debug/WidgetEditor.h"
#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib::Debug {

WidgetEditorPanel::WidgetEditorPanel(Ondrel::IPresetManager* presetManager,
                                     DeclarativeUI::SmartComponent* panelComponent, WidgetEditor* owner)
    : mGuiName(MainGuiName()), mPresetManager(presetManager), mPanelComponent(panelComponent), mOwner(owner)
{
    name = "Widget Editor Catalog Listener";
}

std::string WidgetEditorPanel::NotFoundMessage(const std::string& name)
{
    return "Component \"" + name + "\" not found.";
}

DeclarativeUI::SmartComponent* WidgetEditorPanel::FindComponent(const std::string& name) const
{
    // A panel without an owner takes the same path as an unknown name, so callers get an exception
    // and not a null pointer.
    DeclarativeUI::SmartComponent* component = mOwner != nullptr ? mOwner->FindToolComponent(name) : nullptr;
    if (component == nullptr)
        throw Ondrel::CException(NotFoundMessage(name), __FILE__, __LINE__);
    return component;
}

void WidgetEditorPanel::CheckComponent(const void* component, const std::string& name)
{
    if (component == nullptr)
        throw Ondrel::CException(NotFoundMessage(name), __FILE__, __LINE__);
}

void WidgetEditorPanel::Init()
{
    mSidePanel = FindComponent("side-panel");
}

void WidgetEditorPanel::Show(bool shown)
{
    // The side panel is null until Init has run; a show before that still opens or closes the
    // panel component itself.
    if (mSidePanel != nullptr)
        mSidePanel->Close();
    if (mPanelComponent == nullptr)
        return;
    if (shown)
        mPanelComponent->Open();
    else
        mPanelComponent->Close();
}

} // namespace Ondrel::JuceOndrelLib::Debug
