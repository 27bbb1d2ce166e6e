#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "SampleBrowser/NewSampleBankList.h"
#include "SampleBrowser/NewSampleList.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;
namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// Posted by the browser to itself after a deletion, so that the lists are
// refilled once the confirmation popup's click has been handled.
struct NewSampleBrowserMessage : juce::Message {
    enum Kind : int { BankDeleted = 0, SampleDeleted = 1 };
    explicit NewSampleBrowserMessage(int what) : kind(what) {}
    int kind;
};

// "newsamplebrowser": picks the sample file of the plug-in's sample-path
// parameters from the factory and user banks below the samples root, or
// from folders the user registered by reference; previews the sample under
// the keyboard cursor through an optional cue parameter; steps from sample
// to sample across banks; imports files and folders and deletes user banks
// and samples after confirmation. Six named descendants: the bank list, the
// user folder list, the sample list, the close and the two import buttons.
// Message thread only.
class NewSampleBrowser : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::IViewControlled,
                         public NewSampleBankList::Owner,
                         public NewSampleList::Owner,
                         public juce::MessageListener {
public:
    // Longer sample paths are refused.
    static constexpr std::size_t kMaxSamplePathBytes = 256;

    struct Settings {
        std::string sampleRoot;
        std::string defaultBank;
        std::string defaultSample;
        std::string defaultUserBank;
        std::string bankSubfolder;
        DeclarativeUI::ParamId selectorId = DeclarativeUI::kNoParamId;
        DeclarativeUI::ParamId cueId = DeclarativeUI::kNoParamId;
        std::vector<DeclarativeUI::ParamId> samplePathIds;
    };

    NewSampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<DeclarativeUI::ParamId>& ids, Settings settings);
    ~NewSampleBrowser() override;

    // Errors (roles, parameters, root, attributes) throw Ondrel::CException.
    static std::unique_ptr<NewSampleBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    // --- component ------------------------------------------------------------
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void Open() override;
    void Close() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void handleMessage(const juce::Message& message) override;

    // --- the lists' owner ---------------------------------------------------------
    void OnMoveToSampleList() override;
    void OnBankSelected(const std::string& name, bool factory) override;
    void OnBankDeleted(const std::string& name) override;
    void OnMoveToBankList() override;
    void LoadSample(const std::string& path, bool clear, int64_t depth) override;
    void LoadCueSample(const std::string& path, int64_t depth) override;
    void RemoveSample(const std::string& path) override;
    void OnItemDoubleClicked(const std::string& name) override;

    // --- browsing -----------------------------------------------------------------
    // Refills the lists (a list refills only when forced or when its folder
    // changed) and shows the loaded sample (or the cue) in the sample list.
    void UpdateLists(bool refreshBanks, bool refreshSamples, bool fillSamples, bool cue);
    void SetBrowsedBank(bool factory, const std::string& name);
    void ViewFactoryBankList(int value);
    void LoadRelativeSample(int delta, bool notify);
    void LoadInSampleRoot(const std::string& text);
    void ShowLoadingFailed(const std::string& reason);
    void ClearLoadedSample();

    // --- file operations ------------------------------------------------------------
    void AddSample(const std::string& source, bool refresh, bool select);
    void AddSamples(const std::string& list);
    void AddMultipleSamples(const std::string& list);
    void AddFolder(const std::string& path, bool refresh);

    // --- state, read by tests and tools ---------------------------------------------
    DeclarativeUI::ParamId GetActiveSampleParamId();
    const Settings& GetSettings() const { return mSettings; }
    const std::string& GetLoadedBankFolder() const { return mLoadedBankFolder; }
    const std::string& GetLoadedBankName() const { return mLoadedBankName; }
    const std::string& GetLoadedSamplePath() const { return mLoadedSamplePath; }
    const std::string& GetCueSamplePath() const { return mCueSamplePath; }
    const std::string& GetBrowsedBankFolder() const { return mBrowsedBankFolder; }
    const std::string& GetBrowsedBankName() const { return mBrowsedBankName; }
    bool IsFolderMode() const { return mFolderMode; }
    NewSampleBankList* GetCurrentBankList() const { return mCurrentBankList; }
    NewSampleBankList* GetBankList(bool folderMode) const { return mBankLists[folderMode ? 1 : 0]; }
    NewSampleList* GetSampleList() const { return mSampleList; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // "Factory" or "User" followed by "/" and the bank sub-folder when one is set.
    std::string BankFolder(bool factory) const;
    // The user banks' folder: root + "/User" + the sub-folder part.
    std::string UserBanksFolder() const;
    void GrabBrowserFocus();
    // Steps the bank list back (-1) or forward (+1) until a bank with samples shows.
    void StepBank(int direction, bool notify);
    bool SelectBank(int64_t index, bool notify);
    // Whether the path is one of the sample list's own rows, below the root or a registered folder.
    bool IsDeletableSample(const std::string& path) const;
    // Whether the name is a user bank of the bank list, one plain folder name.
    bool IsDeletableUserBank(const std::string& name) const;
    bool AcceptsExtension(const std::string& path) const;
    void EmitText(const std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>>& signal,
                  const std::string& text);

    Settings mSettings;
    std::string mLoadedBankFolder;
    std::string mLoadedBankName;
    std::string mLoadedSamplePath;
    std::string mCueSamplePath;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFileNameChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSamplePathChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenFolderNavigator;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenFileNavigator;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mRemovedSample;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mRemovedFolder;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mSwitchedToFactoryBankList;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mSampleDoubleClicked;
    std::string mBrowsedBankFolder;
    std::string mBrowsedBankName;
    bool mBrowsedBankIsFactory = false;
    NewSampleBankList* mCurrentBankList = nullptr;
    NewSampleList* mSampleList = nullptr;
    std::array<NewSampleBankList*, 2> mBankLists{nullptr, nullptr};
    DeclarativeUI::SmartComponent* mCloseButton = nullptr;
    DeclarativeUI::SmartComponent* mImportFolderButton = nullptr;
    DeclarativeUI::SmartComponent* mImportSampleButton = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    bool mSwitching = false;
    bool mFolderMode = false;
    int64_t mDepth = 0;
};

} // namespace Ondrel::JuceOndrelLib
