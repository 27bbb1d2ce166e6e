#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class IViewControlled;
class SmartComponent;
} // namespace DeclarativeUI

// Where a tooltip manager shows its texts: a tooltip window or the message panel.
class ITooltipDisplay {
public:
    virtual ~ITooltipDisplay() = default;
    virtual void ShowTooltipText(const std::string& text) = 0;
    virtual void HideTooltipText() = 0;
};

// A small window that shows one tooltip text.
// TEMPORARY: a plain component holding the text, until the basic controls
// bring the bubble with its timing and fading.
class Tooltip : public juce::Component, public ITooltipDisplay {
public:
    Tooltip() = default;
    void ShowTooltipText(const std::string& text) override;
    void HideTooltipText() override;
    const std::string& GetText() const { return mText; }

private:
    std::string mText;
};

// Watches components (as the listener "Tooltip_Listener") and shows the
// tooltip of the one under the mouse on its display target.
// TEMPORARY: no delays, fading or placement, until the basic controls land.
template <class Source>
class TooltipManager : public DeclarativeUI::ISmartComponentListener {
public:
    explicit TooltipManager(juce::Component& target) : mTarget(target) { name = "Tooltip_Listener"; }
    // A manager that owns its display (the tooltip window of "text_tooltip").
    explicit TooltipManager(std::unique_ptr<juce::Component> ownedTarget)
        : mOwnedTarget(std::move(ownedTarget)), mTarget(*mOwnedTarget)
    {
        name = "Tooltip_Listener";
    }
    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    void AddComponent(DeclarativeUI::SmartComponent* component, Source* source)
    {
        if (mComponents.emplace(component, source).second)
            Attach(component);
    }
    juce::Component& GetTarget() const { return mTarget; }
    DeclarativeUI::SmartComponent* GetCurrentComponent() const { return mCurrentComponent; }

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override
    {
        const auto found = mComponents.find(component);
        if (found == mComponents.end())
            return;
        mCurrentComponent = component;
        if (auto* display = dynamic_cast<ITooltipDisplay*>(&mTarget))
            display->ShowTooltipText(TooltipText(*found->second));
    }
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override
    {
        if (component != mCurrentComponent)
            return;
        mCurrentComponent = nullptr;
        if (auto* display = dynamic_cast<ITooltipDisplay*>(&mTarget))
            display->HideTooltipText();
    }
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override
    {
        mComponents.erase(component);
        if (component == mCurrentComponent)
            mCurrentComponent = nullptr;
    }

protected:
    virtual std::string TooltipText(Source& source) const = 0;

private:
    // The listener base cuts the links when either side goes.
    void Attach(DeclarativeUI::SmartComponent* component);

    std::map<DeclarativeUI::SmartComponent*, Source*> mComponents;
    DeclarativeUI::SmartComponent* mCurrentComponent = nullptr;
    std::unique_ptr<juce::Component> mOwnedTarget;
    juce::Component& mTarget;
};

// Shows a component's "tooltip" text.
class TextTooltipManager : public TooltipManager<DeclarativeUI::SmartComponent> {
public:
    using TooltipManager::TooltipManager;

protected:
    std::string TooltipText(DeclarativeUI::SmartComponent& source) const override;
};

// Shows the parameter tooltip of a parameter widget.
class ParamTooltipManager : public TooltipManager<DeclarativeUI::IViewControlled> {
public:
    using TooltipManager::TooltipManager;

protected:
    std::string TooltipText(DeclarativeUI::IViewControlled& source) const override;
};

} // namespace Ondrel::JuceOndrelLib
