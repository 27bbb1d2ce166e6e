/*
 * Composes the two deletion questions and sets up the message popup that asks them. The texts are
 * plain string building with no popup involved, so a caller picks one, or passes its own, and
 * hands it to Ask, which returns without waiting for the answer.
 */
#include "SampleBrowser/SampleDeleteConfirmation.h"

#include "dialogs/MessagePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

namespace {

const char* QuestionMark(SampleDeleteConfirmation::Spacing spacing)
{
    return spacing == SampleDeleteConfirmation::Spacing::BlankBeforeQuestionMark ? " ?" : "?";
}

} // namespace

std::string SampleDeleteConfirmation::SampleText(const std::string& sampleType, const std::string& name,
                                                 Spacing spacing)
{
    return "Are you sure you want to delete " + sampleType + " " + name + QuestionMark(spacing) +
           " This will affect all presets using this " + sampleType + ".\nIf this " + sampleType +
           " was used in the current preset, it will be removed as well.";
}

std::string SampleDeleteConfirmation::BankText(const std::string& sampleType, const std::string& name,
                                               Spacing spacing)
{
    // The plural is the type plus "s", so "sample" gives "samples"; a type with an irregular
    // plural would read wrongly here.
    return "Are you sure you want to delete bank " + name + QuestionMark(spacing) + " All presets using " +
           sampleType + "s coming from this bank will be affected.\nIf any " + sampleType +
           "s of this bank were used in the current preset, they will be removed from their slots.";
}

void SampleDeleteConfirmation::Ask(MessagePopup& popup, juce::Component& requester, const std::string& message,
                                   std::function<void()> onConfirm)
{
    popup.SetPopupType(IMessagePopup::Delete);
    popup.SetMessage(message);
    const juce::Component::SafePointer<juce::Component> guard(&requester);
    // The callback runs after Ask has returned, so it owns onConfirm by move and holds the
    // requester only weakly. Capturing the requester by reference would leave it dangling once
    // that component is deleted.
    popup.SetButton(0, "Ok", [guard, confirm = std::move(onConfirm)] {
        // The list may have been rebuilt while the popup was open.
        if (guard != nullptr && confirm)
            confirm();
        return true;
    }, true, true);
    popup.SetButton(1, "Cancel", [] { return true; }, true, true);
    popup.Open();
}

} // namespace Ondrel::JuceOndrelLib
