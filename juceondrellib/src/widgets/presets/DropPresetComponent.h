#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}
class IPresetDragSource;

// An area onto which one dragged preset is dropped to load it into a slot:
// it lights up while such a drag hovers, fades a hint when a preset drag
// starts anywhere, tells its enclosing drop groups, and emits "SlotToLoad"
// with the preset's file and its slot. The drag-only form only reports drags
// (of any number of presets) and takes no drop. Message thread only.
class DropPresetComponent : public DeclarativeUI::SmartComponent,
                            public juce::DragAndDropTarget,
                            public juce::Timer {
public:
    static constexpr unsigned kFadeSteps = 10;
    static constexpr int kFirstStepMs = 10;
    static constexpr int kStepMs = 100;

    DropPresetComponent(const std::string& name, int slot, bool dragOnly, juce::Colour dragColour);
    ~DropPresetComponent() override;

    // "slot" (own node, constants substituted; not a number throws), "drag_only" and "fg_drag_color".
    static std::unique_ptr<DropPresetComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintOverlay(juce::Graphics& g) override;
    void timerCallback() override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // The slots "StartDraggingPreset" and "DisableDropPreset".
    void StartHint();
    void SetDisabledValue(int value) { mEnabled = value <= 0; }

    int GetSlot() const { return mSlot; }
    bool IsDropEnabled() const { return mEnabled; }
    bool IsDragOnly() const { return mDragOnly; }
    juce::Colour GetCurrentColour() const { return mCurrentColour; }

private:
    static IPresetDragSource* SourceOf(const SourceDetails& details);
    void ShowColour(juce::Colour colour);

    int mSlot;
    unsigned mCountdown = kFadeSteps;
    bool mEnabled = true;
    bool mDragOnly;
    juce::Colour mDragColour;
    juce::Colour mNormalColour{0x00ffffff};
    juce::Colour mCurrentColour{0x00ffffff};
    DeclarativeUI::NamedSignal<void(const std::string&, int)> mSlotToLoad;
    DeclarativeUI::NamedSignal<void(int)> mDragEnteredOnDragOnly;
    DeclarativeUI::NamedSignal<void()> mDragEnter;
    DeclarativeUI::NamedSignal<void()> mDragExit;
    DeclarativeUI::NamedSignal<void(int)> mDragIsOver;
};

} // namespace Ondrel::JuceOndrelLib
