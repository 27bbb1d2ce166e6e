/*
 * Refills the pack list at each click before opening it, so the popup shows what the browser
 * controller returns at that moment. The sorted packs come first, then a separator and two fixed
 * entries.
 */
#include "ComboBoxSoundDesigner.h"

#include <algorithm>
#include <exception>

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

ComboBoxSoundDesigner::ComboBoxSoundDesigner(SoundDesignerModeController& controller)
    : juce::ComboBox(juce::String()), mController(controller)
{
    setTextWhenNothingSelected("Select Bank");
    setJustificationType(juce::Justification::centred);
}

void ComboBoxSoundDesigner::RebuildList()
{
    clear(juce::dontSendNotification);
    std::vector<std::string> packs = mController.RequireBrowserController().GetPackNames(2, 2, 5);
    std::sort(packs.begin(), packs.end());
    // Ids start at 1 because JUCE keeps 0 for "nothing selected". With three packs, the fixed
    // entries get 4 and 5.
    int id = 1;
    for (const std::string& pack : packs)
        addItem(juce::String::fromUTF8(pack.c_str()), id++);
    addSeparator();
    addItem(SoundDesignerModeController::kFullResultList, id++);
    addItem(kFromSelection, id);
}

void ComboBoxSoundDesigner::mouseDown(const juce::MouseEvent&)
{
    try {
        RebuildList();
    } catch (const std::exception& error) {
        mController.SetStatus(error.what(), Error);
        mController.ShowProgress();
        return;
    }
    showPopup();
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
