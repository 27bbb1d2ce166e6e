#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"

#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::Debug {

class WidgetEditor;

// The base of the widget editor's two panels. A panel is no component of its
// own: it drives a panel component of the built tool GUI, found by name.
class WidgetEditorPanel : public DeclarativeUI::ISmartComponentListener {
public:
    WidgetEditorPanel(Ondrel::IPresetManager* presetManager, DeclarativeUI::SmartComponent* panelComponent,
                      WidgetEditor* owner);
    ~WidgetEditorPanel() override = default;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    virtual void Init();
    // Closes the side panel, then opens or closes the panel component.
    virtual void Show(bool shown);

    // The "Component \"<name>\" not found." text the tools throw.
    static std::string NotFoundMessage(const std::string& name);
    // The built tool GUI's component of that name; throws the not-found message without one.
    DeclarativeUI::SmartComponent* FindComponent(const std::string& name) const;
    // Throws the not-found message for name when component is null (a failed cast included).
    static void CheckComponent(const void* component, const std::string& name);
    template <class T>
    T* FindComponentAs(const std::string& name) const
    {
        T* component = dynamic_cast<T*>(FindComponent(name));
        CheckComponent(component, name);
        return component;
    }

    DeclarativeUI::SmartComponent* GetPanelComponent() const { return mPanelComponent; }
    DeclarativeUI::SmartComponent* GetSidePanel() const { return mSidePanel; }

protected:
    std::string mGuiName;
    Ondrel::IPresetManager* mPresetManager;
    DeclarativeUI::SmartComponent* mPanelComponent;
    WidgetEditor* mOwner;
    DeclarativeUI::SmartComponent* mSidePanel = nullptr;
};

} // namespace Ondrel::JuceOndrelLib::Debug
