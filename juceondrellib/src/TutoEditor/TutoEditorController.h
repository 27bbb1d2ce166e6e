#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "TutoEditor/SignalTarget.h"
#include "TutoEditor/StepController.h"
#include "TutoEditor/TutoCompObserver.h"

#include <cstdint>
#include <ctime>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
class PresetSpellChecker;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {
class TutorialAction;
class TutoZoneSelection;
} // namespace Ondrel::JuceOndrelLib::Tutorials

namespace Ondrel::JuceOndrelLib::TutoEditor {

// The tutorial editor's model: the open tutorial's document and its steps,
// the current step, the links to the tutorial engine and the live GUI, the
// spell checker and the selection mode that decides what a click on a GUI
// component does. The views read and change its members and are told of
// every change, synchronously. Never placed in the GUI. Message thread only.
class TutoEditorController : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::SmartComponent {
public:
    using StepList = std::list<StepController>;

    static constexpr uint8_t kNotListed = 255;

    TutoEditorController(IPresetManager* presetManager, Tutorials::TutorialAction* tutoAction,
                         Tutorials::TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* sharedContext,
                         bool debugMode);
    ~TutoEditorController() override;
    TutoEditorController(const TutoEditorController&) = delete;
    TutoEditorController& operator=(const TutoEditorController&) = delete;

    // --- the live GUI ---
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // --- the open tutorial ---
    // A file that does not parse throws its parse error to the caller.
    void LoadTutoFromPath(const std::string& path);
    void LoadTutoFromName(const std::string& name);
    void SaveTuto();
    void RunTuto();
    void SelectStep(int index);
    void RemoveStep(int index);
    void RemoveSubstep(int position);
    void ResolveStepComponents();
    // Back to no open tutorial (after the file was deleted).
    void ResetTutorial();

    // --- steps and observers ---
    void AddObserver(TutoCompObserver* observer);
    void NotifyObservers();
    void AddStep();
    void MoveStepUp();
    void MoveStepDown();
    StepController* CurrentStep();
    // The current step's 1-based position, 1 without one.
    int CurrentStepNumber() const;

    // --- selection, signal targets and zones ---
    void ApplySelectionMode();
    void SetSignalSlot(const std::string& name, int slot);
    void RemoveSignal(const std::string& name);
    DeclarativeUI::SmartComponent* GetSignalTarget(int row) const;
    void ResolveZoneParents();
    void WriteZonesIntoText(std::string& text, std::size_t start);

    static std::string GetDateString();
    static std::string FormatDate(const std::tm& time);

    IPresetManager* mPresetManager = nullptr;
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    std::string mDocumentText;
    rapidxml::xml_node<char>* mRootNode = nullptr;
    Tutorials::TutorialAction* mTutoAction = nullptr;
    Tutorials::TutoZoneSelection* mZoneSelection = nullptr;
    StepList mSteps;
    std::vector<DeclarativeUI::SmartComponent*> mHighlightedComponents;
    std::map<int, std::unique_ptr<SignalTarget>> mSignalTargets;
    StepList::iterator mCurrentStep;
    std::string mTutoPath;
    uint8_t mTutoIndex = 0;
    juce::String mEmptyText;
    std::vector<std::string> mSpellWarnings;
    std::string mTutoPresetPrefix;
    std::string mTutoPresetFolder;
    bool mTutoOpen = false;
    std::unique_ptr<PresetSpellChecker> mSpellChecker;
    std::vector<TutoCompObserver*> mObservers;
    DeclarativeUI::SShared* mSharedContext = nullptr;
    int mSelectionMode = 0;
    int mSelectedSignalRow = 0;
    DeclarativeUI::SmartComponent* mRootComponent = nullptr;
    DeclarativeUI::SmartComponent* mTopToolbar = nullptr;
    DeclarativeUI::SmartComponent* mMainViewport = nullptr;
    DeclarativeUI::SmartComponent* mBottomToolbar = nullptr;
    bool mDebugMode = false;

    // Marks a component on screen (its selection overlay) or unmarks it; null is ignored.
    static void SetMarked(DeclarativeUI::SmartComponent* component, bool marked);

private:
    // The overlay shows a copy of zones; redrawn and repainted.
    void ShowZones(const std::vector<Tutorials::Zone>& zones);
    void ShowCurrentStepZones();
    StepList::iterator FindStep(int index);
    DeclarativeUI::SmartComponent* FindComponent(const std::string& name) const;
    void SelectComponent(DeclarativeUI::SmartComponent& component);
    void SelectSignalTarget(DeclarativeUI::SmartComponent& component);
    DeclarativeUI::SmartComponent* ChooseZoneParent(const Tutorials::Zone& zone, float margin) const;
    void SetOverlayVisible(bool visible);
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
