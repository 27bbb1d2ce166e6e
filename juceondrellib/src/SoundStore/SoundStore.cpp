/*
 * Connects the store's widgets to the store controller in both directions. GUI slots, row clicks
 * and header sorting come in here and become controller calls; the controller answers through the
 * page operations, which emit signals or change the preset list, badges and comment box.
 * InitAfterAllGUILoaded must run before these do anything useful, because the widget pointers are
 * null until then and are tested before use. The destructor undoes the binding, so a later page
 * can bind to the same controller.
 */
#include "SoundStore/SoundStore.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "Preset/manager/IPresetManager.h"
#include "SoundStore/SoundStoreController.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/soundstore/PackInfoViewer.h"
#include "widgets/soundstore/StoreResultList.h"
#include "widgets/soundstore/StoreResultListHeader.h"

#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::NamedSignal;
using DeclarativeUI::SmartComponent;

namespace {

// These are the load arguments of OnRowClicked. The controller's LoadFocusedRow passes the same 1,
// 0 and 2, so change both together if clicks and keyboard steps are to load alike.
constexpr int kLoadSynchronously = 1;
constexpr int kWholePreset = 0;
constexpr int kStoreReadOptions = 2;

template <typename Sig>
std::unique_ptr<NamedSignal<Sig>> MakeSignal()
{
    return std::make_unique<NamedSignal<Sig>>();
}

// The component of that name registered in the build, or none.
SmartComponent* FindNamed(const DeclarativeUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : found->second;
}

// 99 gives "99" and 100 gives "99+", which keeps the text at three characters or fewer.
std::string BadgeText(uint64_t count)
{
    return count < 100 ? std::to_string(count) : std::string("99+");
}

// Null is accepted because a badge may be absent from the GUI or may have been deleted since
// binding.
void HideIfShown(SmartComponent* component)
{
    if (component != nullptr && component->isVisible())
        component->setVisible(false);
}

} // namespace

// The signals are created in the initialiser list because the body registers their raw pointers;
// the page keeps ownership. The slots capture a plain `this`, so they may run only while the page
// exists.
SoundStore::SoundStore(const std::string& name, IPresetManager* /*presetManager*/, SoundStoreController& controller)
    : SmartComponent(name),
      mStoreInitializing(MakeSignal<void(int)>()),
      mShowPackPage(MakeSignal<void()>()),
      mClosePackPage(MakeSignal<void()>()),
      mShowPromos(MakeSignal<void(int)>()),
      mShowCollection(MakeSignal<void(int)>()),
      mCollectionTitle(MakeSignal<void(const std::string&)>()),
      mOpenStore(MakeSignal<void()>()),
      mCloseStore(MakeSignal<void()>()),
      mShowNoResults(MakeSignal<void(int)>()),
      mNoResultsMessage(MakeSignal<void(const std::string&)>()),
      mController(controller)
{
    // Qualified because the constructor's parameter hides the listener base's member of the same
    // name.
    ISmartComponentListener::name = name + "_Listener";
    using namespace DeclarativeUI;
    RegisterSignal("StoreInitializing", e_void_int, mStoreInitializing.get());
    RegisterSignal("ShowPackPage", e_void_void, mShowPackPage.get());
    RegisterSignal("ClosePackPage", e_void_void, mClosePackPage.get());
    RegisterSignal("ShowPromos", e_void_int, mShowPromos.get());
    RegisterSignal("ShowCollection", e_void_int, mShowCollection.get());
    RegisterSignal("CollectionTitle", e_void_string, mCollectionTitle.get());
    RegisterSignal("OpenStore", e_void_void, mOpenStore.get());
    RegisterSignal("CloseStore", e_void_void, mCloseStore.get());
    RegisterSignal("ShowNoResults", e_void_int, mShowNoResults.get());
    RegisterSignal("NoResultsMessage", e_void_string, mNoResultsMessage.get());

    RegisterSlot("SoundStoreOpened", e_void_int, std::function<void(int)>([this](int open) { OnSoundStoreOpened(open); }));
    RegisterSlot("SoundStoreFreeTabOpened", e_void_void, std::function<void()>([this] { OnFreeTabOpened(); }));
    RegisterSlot("FilterBanks", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) { FilterBanks(text); }));
    RegisterSlot("OpenPackPage", e_void_string, std::function<void(const std::string&)>([this](const std::string& pack) {
                     mController.OpenPackPage(pack);
                 }));
    RegisterSlot("StopPlayingAudioDemo", e_void_void, std::function<void()>([this] {
                     if (IPresetManager* manager = mController.GetPresetManager())
                         manager->StopPreview();
                 }));
}

SoundStore::~SoundStore()
{
    UnregisterFromAll();
    // The list holds a raw pointer to this page as listener, and so does the header below; both
    // entries must go before the page does.
    if (mPresetList != nullptr)
        mPresetList->mResultListeners.erase(this);
    if (mPresetListHeader != nullptr)
        mPresetListHeader->mHeaderListeners.erase(this);
    // Only the page that the controller holds leaves it, clearing the views-bound flag with its
    // reference so that the page of a rebuilt GUI binds again.
    if (mController.GetSoundStore() != this)
        return;
    // This has to come before ClearSoundStore: SetAllPacksNewFlag refreshes the badges through the
    // controller's page reference, which is still this page here.
    if (mController.IsStoreOpen())
        mController.SetAllPacksNewFlag(0);
    mController.ClearSoundStore(this);
}

std::unique_ptr<SoundStore> SoundStore::Create(const rapidxml::xml_node<char>* /*node*/, const std::string& name,
                                               IPresetManager* presetManager, DeclarativeUI::SShared& /*shared*/)
{
    // A null preset manager takes the same path as a missing store controller and ends in the
    // exception below.
    auto* controller = presetManager == nullptr
                           ? nullptr
                           : dynamic_cast<SoundStoreController*>(presetManager->FindPresetBrowserController());
    if (controller == nullptr)
        throw CException("Can't use the SoundStore if there's no SoundStoreController !", __FILE__, __LINE__);
    return std::make_unique<SoundStore>(name, presetManager, *controller);
}

void SoundStore::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    // A page that arrives while another one is bound keeps its null pointers and never becomes the
    // controller's page here, so its destructor returns before touching the controller's state.
    if (mController.AreViewsBound())
        return;
    mController.SetViewsBound(true);
    // A child that is missing or of another type gives null. The same holds for the casts below,
    // so a GUI may leave out parts of the store.
    mController.SetPackInfoViewer(dynamic_cast<PackInfoViewer*>(FindChild("Pack Info Viewer", true)));
    mHomePage = FindChild("Store Home Page", true);
    mBrowsePage = FindChild("Store Browse Page", true);
    mPackPage = FindChild("Store Pack Page", true);
    BindBadges(shared);
    mCommentContainer = FindChild("Sound Store Comments Container", true);
    mCommentText = FindChild("Sound Store Preset Comments", true);
    mPresetList = dynamic_cast<StoreResultList*>(FindChild("Store PRL Body", true));
    if (mPresetList != nullptr)
        mPresetList->mResultListeners.insert(this);
    mPresetListHeader = dynamic_cast<StoreResultListHeader*>(FindChild("Store PRL Header", true));
    if (mPresetListHeader != nullptr)
        mPresetListHeader->mHeaderListeners.insert(this);
    mPacksViewport = dynamic_cast<ZoomableComponent*>(FindChild("Sound Banks Viewport", true));
    if (mPacksViewport == nullptr)
        OLOG("browser", CLog::kWarning, "No ZoomableComponent named 'Sound Banks Viewport' found");
    // Done last, once the members are set: from here on the controller can call back into the
    // page, and it looks up its own lists through FindPageComponent during this call.
    mController.SetSoundStore(this);
}

void SoundStore::BindBadges(DeclarativeUI::SShared& shared)
{
    // Badges stand outside the page, so they come from the build's registry and not from
    // FindChild.
    mLeftPanelBadge = FindNamed(shared, "Left_Panel_SoundStore_New_Packs");
    mFreePacksBadge = FindNamed(shared, "Store_New_Free_Packs");
    mToolbarBadge = FindNamed(shared, "Toolbar_New_Packs");
    // Listening lets onSmartComponentDeleted null the pointer when a badge is destroyed before the
    // page.
    for (SmartComponent* badge : {mLeftPanelBadge, mFreePacksBadge, mToolbarBadge})
        if (badge != nullptr)
            badge->AddListener(this);
}

// --- what the controller calls ------------------------------------------------------

void SoundStore::ShowPackPage()
{
    // The previous pack's selection, sort and comment are reset before the signal goes out. The
    // controller calls SelectFirstPreset afterwards, so the new selection is not wiped by this
    // reset.
    if (mPresetList != nullptr)
        mPresetList->SetSelection({}, true);
    if (mPresetListHeader != nullptr)
        mPresetListHeader->SetColumnSortOrder(0, true);
    ClearComment();
    (*mShowPackPage)();
}

// Searching for abc without a match sends 1 and the message No results found for "abc". Otherwise
// 0 and an empty message are sent, which removes the earlier text.
void SoundStore::SetNoResults(bool noResults, const std::string& searchText)
{
    (*mShowNoResults)(noResults ? 1 : 0);
    (*mNoResultsMessage)(noResults ? "No results found for \"" + searchText + "\"" : std::string());
}

void SoundStore::SelectFirstPreset()
{
    if (mPresetList == nullptr)
        return;
    // Comes before the row test, so an empty list takes the focus too.
    DeclarativeUI::KeysRecord::Give(*mPresetList);
    if (mPresetList->GetRowCount() == 0)
        return;
    mPresetList->SetSelection({0}, true);
    // Goes through the click handler, so the load and the comment follow the same path as a click
    // by the user.
    OnRowClicked(0, ResultList::kSingleClick);
}

void SoundStore::SelectPresetByName(const std::string& presetName)
{
    if (mPresetList == nullptr)
        return;
    for (int row = 0; row < mPresetList->GetRowCount(); ++row) {
        if (mPresetList->GetRow(row).presetName == presetName) {
            mPresetList->SetSelection({row}, true);
            OnRowClicked(row, ResultList::kSingleClick);
            return;
        }
    }
}

void SoundStore::UpdateNewPacksCounts()
{
    // Until the page is bound the badge pointers are not looked up, so the two database counts
    // would serve nothing.
    if (!mController.AreViewsBound())
        return;
    // A failed count reads 0; the database layer logs the failure.
    UpdateCountBadges(mController.CountNewPacks(false), {mLeftPanelBadge, mToolbarBadge});
    // A new free pack is in both totals: with 5 new packs, 2 of them free, the left panel and
    // toolbar show 5 and this badge shows 2.
    UpdateCountBadges(mController.CountNewPacks(true), {mFreePacksBadge});
}

void SoundStore::UpdateCountBadges(uint64_t count, const std::vector<SmartComponent*>& badges)
{
    for (SmartComponent* badge : badges) {
        if (badge == nullptr)
            continue;
        // The child is found by name among the direct children: badge "Toolbar_New_Packs" needs
        // "Toolbar_New_Packs_Count". Without that child the badge is skipped and its visibility
        // stays as it was.
        SmartComponent* text = badge->FindChild(badge->getName().toStdString() + kBadgeCountSuffix, false);
        if (text == nullptr)
            continue;
        text->SetText(BadgeText(count));
        badge->setVisible(count > 0);
    }
}

void SoundStore::EmitStoreInitializing(int initializing)
{
    (*mStoreInitializing)(initializing);
}

void SoundStore::EmitShowPromos(int show)
{
    (*mShowPromos)(show);
}

void SoundStore::EmitShowCollection(int show)
{
    (*mShowCollection)(show);
}

void SoundStore::EmitCollectionTitle(const std::string& title)
{
    (*mCollectionTitle)(title);
}

void SoundStore::EmitOpenStore()
{
    (*mOpenStore)();
}

SmartComponent* SoundStore::FindPageComponent(const std::string& name)
{
    return FindChild(name, true);
}

void SoundStore::SetStoreRows(std::vector<StoreResultListRow> rows)
{
    if (mPresetList != nullptr)
        mPresetList->SetRows(std::move(rows));
}

int SoundStore::GetStoreRowCount() const
{
    return mPresetList != nullptr ? mPresetList->GetRowCount() : 0;
}

StoreResultListRow SoundStore::GetStoreRow(int row) const
{
    return mPresetList != nullptr ? mPresetList->GetRow(row) : StoreResultListRow{};
}

int SoundStore::GetCurrentStoreRow() const
{
    if (mPresetList == nullptr)
        return -1;
    // The keyboard moves a highlight over the rows: the focused row.
    if (mPresetList->GetHighlightedRow() >= 0)
        return mPresetList->GetHighlightedRow();
    // Without a highlight the front of the selection counts: a selection of 4 and 7 gives 4.
    const std::vector<int>& selection = mPresetList->GetSelection();
    return selection.empty() ? -1 : selection.front();
}

void SoundStore::FocusStoreRow(int row)
{
    if (mPresetList != nullptr)
        mPresetList->SetHighlightedRow(row);
}

// --- slots ---------------------------------------------------------------------------

void SoundStore::OnSoundStoreOpened(int open)
{
    // Closing passes through here too; the controller then merely starts its restore timer and
    // stays open until that fires.
    mController.SetStoreOpened(open != 0);
    // After the opening, whose list refresh shows the counts again: the user now sees the packs.
    if (open != 0) {
        HideIfShown(mLeftPanelBadge);
        HideIfShown(mToolbarBadge);
    }
}

void SoundStore::OnFreeTabOpened()
{
    // Hiding does not change the packs' new flags, so the next UpdateNewPacksCounts shows the
    // badge again while new free packs remain.
    HideIfShown(mFreePacksBadge);
}

void SoundStore::FilterBanks(const std::string& text)
{
    // The text must be set before the refresh, which reads it for the search condition, the
    // ranking and the titles.
    mController.SetStoreSearchText(text);
    mController.RefreshStoreLists(false);
}

// --- listeners -------------------------------------------------------------------------

void SoundStore::onSmartComponentDeleted(SmartComponent* component)
{
    // Comparing addresses is enough; the component is not used, as it is being deleted.
    for (SmartComponent** badge : {&mLeftPanelBadge, &mToolbarBadge, &mFreePacksBadge})
        if (*badge == component)
            *badge = nullptr;
}

void SoundStore::OnRowClicked(int row, int kind)
{
    if (kind == ResultList::kDoubleClick || mPresetList == nullptr)
        return;
    // Held by value, so the path stays valid for the comment lookup whatever the load does to the
    // list's rows.
    const std::string path = mPresetList->GetRow(row).filePath;
    mController.LoadPresetFromPath(kLoadSynchronously, kWholePreset, path, kStoreReadOptions);
    // SetComment uses the text component without a test, so the test belongs to its callers.
    if (mCommentText != nullptr)
        SetComment(mController.GetPresetComment(path));
}

void SoundStore::OnHoveredRowChanged(int row)
{
    if (mCommentText == nullptr)
        return;
    // When the mouse leaves the list, the comment falls back to the first selected row; with no
    // selection the box is emptied.
    if (row < 0) {
        if (mPresetList == nullptr || mPresetList->GetSelection().empty()) {
            ClearComment();
            return;
        }
        row = mPresetList->GetSelection().front();
    }
    ShowCommentOf(row);
}

void SoundStore::ShowCommentOf(int row)
{
    // Callers must have checked mCommentText, since SetComment below needs it.
    const std::string path = mPresetList != nullptr ? mPresetList->GetRow(row).filePath : std::string();
    SetComment(mController.GetPresetComment(path));
}

void SoundStore::ClearComment()
{
    // The guard makes this callable before binding and in a GUI without a comment box.
    if (mCommentText != nullptr)
        SetComment({});
}

void SoundStore::SetComment(const std::string& comment)
{
    // Needs a non-null mCommentText. The container is optional and is hidden for an empty comment,
    // so no blank box stays on screen.
    mCommentText->SetText(comment);
    mCommentText->repaint();
    if (mCommentContainer != nullptr)
        mCommentContainer->setVisible(!comment.empty());
}

void SoundStore::OnSortChanged(int column, unsigned /*option*/, bool ascending)
{
    // Both values are stored before the refresh because the query's ORDER BY is built from them.
    mController.SetSortColumn(column);
    mController.SetSortAscending(ascending);
    mController.RefreshPackPresets();
}

} // namespace Ondrel::JuceOndrelLib
