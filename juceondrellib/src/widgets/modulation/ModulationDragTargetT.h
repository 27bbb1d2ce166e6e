#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// A widget of type View that notices a modulation source dragged over it:
// held there for the delay ("timer-delay", 300 ms by default; at once for 0
// or less) it emits "IsDraggedOverByASource" (once per hover); nothing can
// be dropped on it. Views: Button (a toggle button), SmartComponentMouseGroup
// and SmartComponent. Message thread only.
template <class View>
class ModulationDragTargetT : public View, public juce::DragAndDropTarget, public juce::Timer {
public:
    ModulationDragTargetT(const std::string& name, int delayMs);
    ~ModulationDragTargetT() override;

    // "modulation-drag-target": the view named by "view" ("button" when absent);
    // another view throws.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void timerCallback() override;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    int GetDelay() const { return mDelayMs; }

private:
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mDraggedOver;
    int mDelayMs;
};

} // namespace Ondrel::JuceOndrelLib
