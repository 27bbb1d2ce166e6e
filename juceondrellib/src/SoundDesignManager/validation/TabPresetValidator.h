#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "SoundDesignManager/window/ObserverSoundDesigner.h"
#include "PresetValidatorContainer.h"
#include "SoundDesignManager/window/SDLookAndFeel.h"

namespace Ondrel {
class PresetValidationReport;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class GroupPresetToValidate;
class SoundDesignerModeController;

// The "Validation" tab: the error and warning results of the last run by
// kind, stacked or side by side, rebuilt when a task ends while it shows,
// and their export to CSV.
class TabPresetValidator : public juce::Component, public juce::Button::Listener, public ObserverSoundDesigner {
public:
    TabPresetValidator(SoundDesignerModeController& controller, float width, float height);
    ~TabPresetValidator() override;

    void OnSelectionChanged() override {}
    void OnTaskFinished(const int& currentTab) override;
    void FillContainerComponent(PresetValidatorContainer& container, const PresetValidationReport& results);
    // Asks for a file (asynchronously) and writes the results; refused while a task runs.
    void ExportResultsToCsv();
    bool WriteResultsToCsv(const juce::File& file) const;
    void DeselectOtherGroups(const GroupPresetToValidate& group);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    PresetValidatorContainer& GetErrors() { return mErrors; }
    PresetValidatorContainer& GetWarnings() { return mWarnings; }
    juce::GroupComponent& GetErrorsFrame() { return mErrorsFrame; }
    juce::GroupComponent& GetWarningsFrame() { return mWarningsFrame; }

private:
    void LayOutSection(bool errors, bool sideBySide);

    SDLookAndFeel mLookAndFeel;
    juce::GroupComponent mWarningsFrame{{}, "Warnings "};
    juce::GroupComponent mErrorsFrame{{}, "Errors "};
    juce::Viewport mWarningsView;
    juce::Viewport mErrorsView;
    PresetValidatorContainer mWarnings;
    PresetValidatorContainer mErrors;
    juce::TextButton mExportButton{"Export"};
    SoundDesignerModeController& mController;
    juce::Colour mBackground;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
