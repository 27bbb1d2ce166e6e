#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "SampleBrowser/SampleBankList.h"
#include "SampleBrowser/SampleList.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;

// The first-generation sample browser (tag "samplebrowser"): a panel with a
// factory bank list, an optional user bank list and a sample list, from
// which the user picks the sample that the current sample-path parameter
// plays. It copies folders and files into user banks, deletes user banks
// and samples after confirmation, steps across banks and tells other
// widgets about the loaded sample through signals. With several sample
// slots, a discrete slot selector picks the current one; slots may have an
// additional parameter (factory or user display). Message thread only.
class SampleBrowser : public ATopLevelComponent,
                      public DeclarativeUI::IViewControlled,
                      public SampleBankList::Owner,
                      public SampleList::Owner,
                      public juce::MessageListener {
public:
    struct Settings {
        std::string rootFolder;
        std::string defaultBank;
        std::string defaultSample;
        std::string defaultUserBank;
        std::string bankSubfolder;
        bool additionalParameters = false;
    };

    SampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<DeclarativeUI::ParamId>& ids, Settings settings);
    ~SampleBrowser() override;

    // Errors throw Ondrel::CException beginning "SampleBrowser : ".
    static std::unique_ptr<SampleBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // --- SmartComponent / top-level panel -----------------------------------
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void Open() override;
    void Close() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // --- parameters ------------------------------------------------------
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // --- list owners -----------------------------------------------------
    void OnMoveToSampleList() override;
    void OnBankSelected(const std::string& name, bool factory) override;
    void OnBankDeleted(const std::string& name) override;
    void OnMoveToBankList() override;
    void OnSampleSelected(const std::string& path, bool clear) override;
    void OnSampleDeleted(const std::string& path) override;
    void OnCloseRequested(const std::string& name) override;
    void handleMessage(const juce::Message& message) override;

    // --- operations behind the slots --------------------------------------
    void UpdateLists(bool forceBanks, bool forceSamples);
    void ViewFactoryBankList(bool factory);
    void LoadRelativeSample(int step);
    void AddFolder(const std::string& path, bool refresh);
    void AddSample(const std::string& path, bool refresh, bool select);
    void AddMultipleSamples(const std::string& paths);
    void ShowLoadingFailed(const std::string& reason);

    int GetSampleCount() const { return mSampleCount; }
    bool IsSingleMode() const { return mSingleMode; }
    int GetCurrentSlot();
    const std::string& GetLoadedBankRoot() const { return mLoadedBankRoot; }
    const std::string& GetLoadedBankName() const { return mLoadedBankName; }
    const std::string& GetLoadedSampleName() const { return mLoadedSampleName; }
    const std::string& GetBrowsedBankRoot() const { return mBrowsedBankRoot; }
    const std::string& GetBrowsedBankName() const { return mBrowsedBankName; }
    SampleBankList* GetCurrentBankList() const { return mCurrentBankList; }
    SampleList* GetSampleList() const { return mSampleList; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // "Factory" or "User", then "/" and the bank sub-folder when one is set.
    std::string BankRoot(bool factory) const;
    std::string FactoryBankRoot() const { return BankRoot(true); }
    // root/User(/sub-folder).
    std::string UserBanksFolder() const;
    int CurrentSampleIndex();
    int CurrentAdditionalIndex();
    DeclarativeUI::IParameterController* ControllerAt(int index);
    int IndexOfParam(DeclarativeUI::ParamId id) const;
    void SetBrowsedBank(bool factory, const std::string& name);
    void BrowseCurrentSampleBank();
    void ShowCurrentSample(int sampleIndex);
    void ApplySlotChange();
    void SetCurrentAdditional(float value);
    // Selects a bank of the current bank list (refilling the sample list).
    void SelectBank(std::size_t index);
    void StepToBank(int direction);

    int mSampleCount = 1;
    bool mSingleMode = true;
    Settings mSettings;
    std::string mLoadedBankRoot;
    std::string mLoadedBankName;
    std::string mLoadedSampleName;

    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFileNameChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&, int)>> mFileNameChangedOnIdx;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenFolderNavigator;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenFileNavigator;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mRemovedSample;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mRemovedFolder;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mSwitchedToFactoryBankList;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mAdditionalDisplaySelected;

    std::string mBrowsedBankRoot;
    std::string mBrowsedBankName;
    bool mBrowsingFactory = true;
    SampleBankList* mCurrentBankList = nullptr;
    SampleList* mSampleList = nullptr;
    SampleBankList* mFactoryBankList = nullptr;
    SampleBankList* mUserBankList = nullptr;
    DeclarativeUI::SmartComponent* mCloseButton = nullptr;
    DeclarativeUI::SmartComponent* mImportFolderButton = nullptr;
    DeclarativeUI::SmartComponent* mImportSampleButton = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    bool mUpdating = false;
    bool mSwitching = false;
};

} // namespace Ondrel::JuceOndrelLib
