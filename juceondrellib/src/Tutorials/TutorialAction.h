#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "Tutorials/TutorialPreSignals.h"
#include "Tutorials/TutorialRecords.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {
class MessagePopup;
class MultipleStepComponentAnimator;
class ZoomableComponent;
namespace DeclarativeUI {
class SShared;
class SmartComponent;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::Tutorials {

class TutoFocusComponent;
class TutoListComponent;
class TutoTextDisplay;
class TutorialStepRunner;

// The engine of the interactive tutorials ("tuto_action"): holds the
// tutorials read from the tutorial folder, offers the first-start or update
// tour once, starts, steps through and closes one tutorial at a time, and
// drives the overlay components of the GUI build, which it finds by name and
// never owns. Message thread only.
class TutorialAction : public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::Slots,
                       public DeclarativeUI::Signals {
public:
    using Tutorial = Tutorials::Tutorial;
    using Action = Tutorials::Action;
    using Screen = Tutorials::Screen;
    using TextItem = Tutorials::TextItem;
    using Zone = Tutorials::Zone;
    using Tooltip = Tutorials::Tooltip;
    using ParamSetting = Tutorials::ParamSetting;
    using PreSignal = Tutorials::PreSignal;
    using ConditionKind = Tutorials::ConditionKind;

    static constexpr const char* kStartOnLaunchKey = "StartTutoOnLaunch";
    static constexpr const char* kNewsKey = "StartNewsTuto";
    static constexpr float kNewsOffered = 3.0f;

    // Owned by the caller. Reads "launch-first-time" and "param" (the host
    // parameter) and every tutorial file once; reader errors leave it.
    static TutorialAction* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                  IPresetManager& presetManager, DeclarativeUI::SShared& shared);

    TutorialAction(const std::string& name, std::string tutorialsFolder, IPresetManager& presetManager,
                   const std::vector<DeclarativeUI::ParamId>& paramIds, std::vector<Tutorial> tutorials,
                   DeclarativeUI::SShared& shared, std::string newsTutoName, bool hasCategory, std::string listTitle);
    ~TutorialAction() override;
    TutorialAction(const TutorialAction&) = delete;
    TutorialAction& operator=(const TutorialAction&) = delete;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // The running tutorial lives in its main container: whatever stops it showing (Escape, the side
    // panel's toggle, a page that takes the side panel's place) ends the tutorial whole.
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // Finds the overlay components (missing ones throw), the animators, reads
    // the tutorials into the list, watches the top-level panels and offers the tour.
    void onAllGUILoaded() override;
    // Only the host parameter matters: it names the host's routing tutorial.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void ReloadTutorials(DeclarativeUI::SShared& shared);
    std::vector<std::string> GetTutoNames() const;
    std::vector<std::pair<std::string, std::string>> GetTutoList() const;
    // -1 (logged) when no tutorial has that name.
    int32_t GetTutoIdFromName(const std::string& name) const;
    // False, with nothing changed, for an index outside the list.
    bool LoadTuto(int32_t index);
    // 1: the next step; anything else: the previous one. Past either end it closes.
    bool ShowStep(int32_t direction);
    bool CloseTuto();
    // Launching from the list: at once for an unmodified preset, else after
    // the override prompt; an unknown name opens the error popup.
    void ShouldOverrideCurrentPresetAndLoadTuto(int32_t index);
    void ShouldOverrideCurrentPresetAndLoadTuto(const std::string& name);

    static std::string GetTutoDisplayName(const std::string& name);
    static std::vector<std::pair<std::string, std::vector<std::string>>> GetTutosByCategory(
        const std::vector<Tutorial>& tutorials);

    // Runs an engine operation for a click, slot or popup callback: an error
    // raised inside it is logged ("gui", error) instead of reaching the host.
    static bool RunGuarded(const char* where, const std::function<bool()>& operation);

    const std::vector<Tutorial>& GetTutorials() const { return mTutorials; }
    const std::string& GetListTitle() const { return mListTitle; }
    const std::string& GetHostName() const { return mHostName; }
    const std::string& GetNewsTutoName() const { return mNewsTutoName; }
    bool HasCategory() const { return mHasCategory; }
    bool IsRunning() const { return mCurrentTutorialIndex != -1; }
    int32_t GetCurrentTutorialIndex() const { return mCurrentTutorialIndex; }
    std::size_t GetStepIndex() const { return mStepIndex; }
    const std::vector<Action>& GetSteps() const { return mSteps; }
    const std::string& GetTutorialsFolder() const { return mTutorialsFolder; }
    const std::vector<MultipleStepComponentAnimator*>& GetAnimators() const { return mAnimators; }
    TutoFocusComponent* GetFocus() const { return mFocus; }
    TutoListComponent* GetList() const { return mList; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    // The tutorial files of the folder, read; parameter ids go to paramIds.
    static void ReadTutorials(const std::string& folder, DeclarativeUI::SShared& shared,
                              std::vector<Tutorial>& tutorials, bool& hasCategory, std::string& newsTutoName,
                              std::vector<uint32_t>& paramIds);
    void FindComponents();
    void OfferTour();
    void RunTour(bool firstStart, bool offerUpdate);
    // The toolbar's "TutoClicked", which the GUI description connects to what opens the list; false
    // without the toolbar.
    bool OpenTutorialList();
    bool ExecuteAction(const Action* action);
    void ShowZones(const Screen& screen);
    void ShowHighlighted(const Screen& screen);
    void ShowTexts(const Screen& screen, std::size_t index);
    void SetAnimatorsSuspended(bool suspended);
    // What a step shows alone: the open top-level panels, and the pages of the Escape order but the
    // side panel the tutorial runs in, close.
    void CloseOpenPanels();
    // The overlay without the closed tutorial's zones, tooltips and highlighted components; the
    // keyboard focus, when it was on what closed, on the GUI's root.
    void ClearOverlay();
    // "MessagePopup", or a standard runtime error.
    JuceOndrelLib::MessagePopup& RequireMessagePopup() const;
    // The error look with the message and an "Ok" that switches the preset library off.
    void OpenErrorPopup(JuceOndrelLib::MessagePopup& popup, const std::string& message);
    void SwitchLibraryButtonOff() const;
    float ReadPreference(const char* key) const;

    std::vector<Tutorial> mTutorials;
    const Tutorial* mCurrentTutorial = nullptr;
    std::string mListTitle;
    std::string mName;
    std::vector<Action> mSteps;
    const Action* mCurrentStep = nullptr;
    std::size_t mStepIndex = 0;
    int32_t mCurrentTutorialIndex = -1;
    std::string mNewsTutoName;
    DeclarativeUI::SShared& mShared;
    TutoFocusComponent* mFocus = nullptr;
    DeclarativeUI::SmartComponent* mMain = nullptr;
    TutoListComponent* mList = nullptr;
    TutoTextDisplay* mTextDisplay = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    ZoomableComponent* mTextViewport = nullptr;
    std::vector<MultipleStepComponentAnimator*> mAnimators;
    IPresetManager& mPresetManager;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mTutoLaunched;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mTutoLaunchedVoid;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mTutoClosedVoid;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mTutoHelpLaunched;
    TutorialPreSignals mPreSignals;
    std::unique_ptr<TutorialStepRunner> mRunner;
    std::string mTutorialsFolder;
    std::string mHostName;
    bool mHasCategory = false;
    bool mMainShowing = false;
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
