#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "Midi/MidiAssignementWidgetBase.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The "Ch" cell of a MIDI assignment row: a click opens the menu of the
// channels 1..16 and moves the row's assignment to the chosen channel. The
// list paints the channel text under it. Message thread only.
class MidiAssignementChannel : public MidiAssignementWidgetBase, public DeclarativeUI::SmartComponent {
public:
    static constexpr int kChannelCount = 16;

    MidiAssignementChannel(const std::string& name, IMidiAssignmentManager* store, int ccNumber, int channel,
                           bool controllerEditMode);

    void mouseUp(const juce::MouseEvent& e) override;

    // The menu's choice: 1..16 moves to channel choice - 1; 0 (dismissed) or the same channel does nothing.
    void ApplyChannelChoice(int choice);
};

} // namespace Ondrel::JuceOndrelLib
