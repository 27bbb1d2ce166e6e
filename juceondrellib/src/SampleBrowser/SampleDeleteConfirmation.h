#pragma once

#include <functional>
#include <string>

namespace juce {
class Component;
}

namespace Ondrel::JuceOndrelLib {

class MessagePopup;

// The confirmation both generations of sample browsers ask before a sample
// file or a bank folder is deleted: the texts, and the shared message popup
// set up as a deletion popup with "Ok" and "Cancel". Nothing is deleted
// before "Ok". Message thread only.
class SampleDeleteConfirmation {
public:
    // The first generation writes a blank before "?", the second does not.
    enum class Spacing { BlankBeforeQuestionMark, NoBlank };

    // "Are you sure you want to delete <type> <name> ? This will affect all
    // presets using this <type>.\nIf this <type> was used in the current
    // preset, it will be removed as well." (name: the sample's stem).
    static std::string SampleText(const std::string& sampleType, const std::string& name, Spacing spacing);
    // "Are you sure you want to delete bank <name> ? All presets using
    // <type>s coming from this bank will be affected.\nIf any <type>s of this
    // bank were used in the current preset, they will be removed from their slots."
    static std::string BankText(const std::string& sampleType, const std::string& name, Spacing spacing);

    // Deletion type, message (hidden when empty, the popup fitted to it),
    // "Ok" running onConfirm while requester still exists, "Cancel" doing
    // nothing; both close the popup. Then opens it.
    static void Ask(MessagePopup& popup, juce::Component& requester, const std::string& message,
                    std::function<void()> onConfirm);
};

} // namespace Ondrel::JuceOndrelLib
