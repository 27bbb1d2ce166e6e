#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "SoundStore/ISoundStorePage.h"
#include "xml/XmlForward.h"
#include "widgets/lists/ResultList.h"
#include "widgets/lists/ResultListHeader.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class SoundStoreController;
class StoreResultList;
class StoreResultListHeader;
class ZoomableComponent;

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The sound store's page: the view half of the store. It finds its pack
// grids, filters, pack information, preset list and comment box among its
// children once the GUI is built and binds them to the store controller,
// which fills them and calls the operations below. The page shows and hides
// nothing itself: it emits named signals and the GUI file's connections do
// the rest. It also keeps the counts of three new-pack badges that stand
// elsewhere in the GUI. Message thread only.
class SoundStore : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::ISmartComponentListener,
                   public ResultList::IListener,
                   public ResultListHeader::IListener,
                   public ISoundStorePage {
public:
    // Direct children of a badge named with this suffix show its count.
    static constexpr const char* kBadgeCountSuffix = "_Count";

    SoundStore(const std::string& name, IPresetManager* presetManager, SoundStoreController& controller);
    ~SoundStore() override;

    // The creator of "soundstore"; throws Ondrel::CException without a store controller.
    static std::unique_ptr<SoundStore> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                              IPresetManager* presetManager, DeclarativeUI::SShared& shared);

    // Binds the page to its controller, once per controller.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    bool GetBoolAttributeFlag() const override { return false; }

    // --- what the controller calls (ISoundStorePage) --------------------------
    // The selection and comment cleared, the sort back to the name ascending, "ShowPackPage".
    void ShowPackPage() override;
    // "ShowNoResults" and "NoResultsMessage" for the search text.
    void SetNoResults(bool noResults, const std::string& searchText) override;
    // The list focused and, when it has rows, row 0 selected and loaded.
    void SelectFirstPreset() override;
    // The new-pack counts on the three badges (nothing before the page bound).
    void UpdateNewPacksCounts() override;
    // The comment of the row (-1: of the first selected row, or none).
    void OnHoveredRowChanged(int row) override;
    // The signals the controller emits through the page.
    void EmitStoreInitializing(int initializing) override;
    void EmitShowPromos(int show) override;
    void EmitShowCollection(int show) override;
    void EmitCollectionTitle(const std::string& title) override;
    void EmitOpenStore() override;
    bool IsPageShowing() const override { return isShowing(); }
    DeclarativeUI::SmartComponent* FindPageComponent(const std::string& name) override;
    // The preset list, through the page (nothing without one).
    bool HasStoreResultList() const override { return mPresetList != nullptr; }
    void SetStoreRows(std::vector<StoreResultListRow> rows) override;
    int GetStoreRowCount() const override;
    StoreResultListRow GetStoreRow(int row) const override;
    // The focused row, else the first selected one, else -1.
    int GetCurrentStoreRow() const override;
    void FocusStoreRow(int row) override;

    // The first row of that exact name selected and loaded; nothing when none has it.
    void SelectPresetByName(const std::string& presetName);

    // --- the slots ------------------------------------------------------------
    void OnSoundStoreOpened(int open);
    void OnFreeTabOpened();
    void FilterBanks(const std::string& text);

    // --- listeners ------------------------------------------------------------
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // A single or pop-up click loads the row and shows its comment; a double click does nothing.
    void OnRowClicked(int row, int kind) override;
    void OnRowHovered(int row) override { OnHoveredRowChanged(row); }
    // The controller's sort column and direction, then its preset query again.
    void OnSortChanged(int column, unsigned option, bool ascending) override;

    SoundStoreController& GetController() const { return mController; }
    StoreResultList* GetPresetList() const { return mPresetList; }
    StoreResultListHeader* GetPresetListHeader() const { return mPresetListHeader; }
    ZoomableComponent* GetPacksViewport() const { return mPacksViewport; }

    // Kept for UIBuilder::CloseSoundStore; nothing here makes them (none by default).
    SmartComponent* mOfflinePopup = nullptr;
    SmartComponent* mLoginPopup = nullptr;
    SmartComponent* mLoginInProgress = nullptr;

    // The signals, in their registration order.
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mStoreInitializing;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mShowPackPage;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mClosePackPage;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mShowPromos;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mShowCollection;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mCollectionTitle;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenStore;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mCloseStore;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mShowNoResults;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mNoResultsMessage;

private:
    void BindBadges(DeclarativeUI::SShared& shared);
    // The count on each badge that exists and has its count child; the badge shown when above 0.
    void UpdateCountBadges(uint64_t count, const std::vector<SmartComponent*>& badges);
    // The comment of the row's preset in the comment box; the box shown when it is not empty.
    void ShowCommentOf(int row);
    void ClearComment();
    void SetComment(const std::string& comment);

    SoundStoreController& mController;
    StoreResultList* mPresetList = nullptr;
    StoreResultListHeader* mPresetListHeader = nullptr;
    SmartComponent* mCommentText = nullptr;
    SmartComponent* mCommentContainer = nullptr;
    ZoomableComponent* mPacksViewport = nullptr;
    SmartComponent* mHomePage = nullptr;
    SmartComponent* mBrowsePage = nullptr;
    SmartComponent* mPackPage = nullptr;
    SmartComponent* mLeftPanelBadge = nullptr;
    SmartComponent* mToolbarBadge = nullptr;
    SmartComponent* mFreePacksBadge = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
