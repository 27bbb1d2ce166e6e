#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;
class Combobox;
class DispersionSlider;
class Led;

// "dispersion_panel": per-voice offsets of several synthesizer parameters.
// Its parameters are "Dispersion_ParameterSelection" (discrete, K targets),
// then one data parameter per target holding one float per voice, then
// optionally one LED feedback parameter per voice. A combo box chooses the
// target, one bipolar slider per voice edits it, "RST" zeroes it, "EXP"
// writes every target to a text file ("<name> : v0, v1, ...", one line per
// target) and "IMP" reads such a file back. All children are built here at
// fixed places. Message thread only; the file dialogs do not block.
class DispersionPanel : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::ISmartComponentListener {
public:
    static constexpr const char* kSelectionName = "Dispersion_ParameterSelection";

    // The listed parameters are known by their own names.
    DispersionPanel(const std::string& name, int voices, const std::vector<DeclarativeUI::ParamId>& ids,
                    DeclarativeUI::IParameterControllerGenerator* generator);
    ~DispersionPanel() override;

    // The creator of "dispersion_panel" (errors throw Ondrel::CException).
    static std::unique_ptr<DispersionPanel> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* clicked, const juce::MouseEvent& e) override;

    // Writes every slider's value, in voice order, to the selected target.
    void WriteSelectedTarget();
    bool IsUpdatingSliders() const { return mUpdatingSliders; }
    // Ask for a file, then write or read it.
    void ExportValues();
    void ImportValues();
    // The file work itself; false when the file could not be written or read.
    bool ExportTo(const juce::File& file);
    bool ImportFrom(const juce::File& file);

    int GetTargetCount() const { return mNbSelectionValues; }
    const std::vector<DispersionSlider*>& GetVoiceSliders() const { return mVoiceSliders; }
    const std::vector<Led*>& GetVoiceLeds() const { return mVoiceLeds; }
    Combobox& GetSelection() const { return *mParameterSelection; }
    Button& GetResetButton() const { return *mResetButton; }
    Button& GetExportButton() const { return *mExportButton; }
    Button& GetImportButton() const { return *mImportButton; }

private:
    // The id of the target shown now (none when the selection names no target).
    DeclarativeUI::ParamId SelectedTarget();
    void Validate(int voices);
    void BuildChildren(const std::string& name, int voices, DeclarativeUI::IParameterControllerGenerator* generator);
    std::vector<float> TargetValues(DeclarativeUI::ParamId id);
    void WriteTarget(DeclarativeUI::ParamId id, const std::vector<float>& values);
    // Hands over a child built here; the panel keeps a typed pointer.
    template <class T>
    T* Adopt(std::unique_ptr<T> child);

    std::vector<DeclarativeUI::ParamId> mParamIds;
    std::vector<std::string> mParamNames;
    DeclarativeUI::ParamId mSelectionId = DeclarativeUI::kNoParamId;
    int mNbSelectionValues = 0;
    std::vector<DispersionSlider*> mVoiceSliders;
    std::vector<Led*> mVoiceLeds;
    Combobox* mParameterSelection = nullptr;
    Button* mResetButton = nullptr;
    Button* mExportButton = nullptr;
    Button* mImportButton = nullptr;
    bool mUpdatingSliders = false;
    // The children until they join the smart children (which then own them).
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mUnattached;
};

} // namespace Ondrel::JuceOndrelLib
