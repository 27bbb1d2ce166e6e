/*
 * Offers the channels in a popup menu and moves the row's assignment to the one picked. The menu
 * answers through a callback, which hands the choice to ApplyChannelChoice.
 */
#include "Midi/MidiAssignementChannel.h"

#include "Utils/PopupMenuRunner.h"

namespace Ondrel::JuceOndrelLib {

namespace {
// The item kept visible when the menu opens.
constexpr int kVisibleItem = 4;
} // namespace

MidiAssignementChannel::MidiAssignementChannel(const std::string& name, IMidiAssignmentManager* store, int ccNumber,
                                               int channel, bool controllerEditMode)
    : MidiAssignementWidgetBase(store, ccNumber, channel, controllerEditMode), SmartComponent(name)
{
}

void MidiAssignementChannel::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    if (IsMouseBlocked())
        return;
    juce::PopupMenu menu;
    for (int item = 1; item <= kChannelCount; ++item)
        menu.addItem(item, juce::String(item));
    // The cell may be deleted before the callback runs, for instance when the list rebuilds its
    // rows; the SafePointer then reads as null and the choice is dropped.
    const juce::Component::SafePointer<MidiAssignementChannel> self(this);
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(this).withItemThatMustBeVisible(kVisibleItem),
                          [self](int choice) {
                              if (self != nullptr)
                                  self->ApplyChannelChoice(choice);
                          });
}

void MidiAssignementChannel::ApplyChannelChoice(int choice)
{
    if (choice <= 0 || choice > kChannelCount || choice == mChannel + 1)
        return;
    // Menu items count from 1 and channels from 0, so item 10 means channel 9. mChannel changes
    // only after the move, which still needs it to find the old slot.
    const int newChannel = choice - 1;
    MoveAssignment(mCCNumber, newChannel, false);
    mChannel = newChannel;
}

} // namespace Ondrel::JuceOndrelLib
