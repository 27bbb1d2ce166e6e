/*
 * Shows the open playlist for the stage: a song column built here, and a preset column that a
 * second component fills for the shown song. User actions go to the playlist controller as entry
 * numbers, which count song headers and presets in one flat list; the controller reaches the panel
 * through the view calls Refresh, HighlightItem, SelectItem and ScrollToItem. mShownSongIndex ties
 * the two columns together: the methods that change it call Refresh next, which rebuilds the song
 * rows and refills the preset column. Song clicks and scroll requests are posted, so they run
 * after the event that caused them.
 */
#include "widgets/playlists/PlaylistLivePanel.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/PopupMenuRunner.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/playlists/PlaylistLiveComponent.h"

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {
// Finds the controller through the preset browser. A missing browser throws, while a playlist
// controller of another type gives null from the cast, which is why so many methods below test
// mPlaylistController before they use it.
PlaylistController* PlaylistControllerOf(Ondrel::IPresetManager& presetManager)
{
    PresetBrowserController* browser = presetManager.GetPresetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return dynamic_cast<PlaylistController*>(browser->GetPlaylistController());
}
} // namespace

// The lookup runs in the initialiser list, so when it throws the body has not run and the preset
// manager has not been given a listener that was never finished.
PlaylistLivePanel::PlaylistLivePanel(const std::string& name, Ondrel::IPresetManager& presetManager)
    : SmartComponent(name), mPresetManager(presetManager), mPlaylistController(PlaylistControllerOf(presetManager))
{
    ISmartComponentListener::name = name + "_Listener";
    setWantsKeyboardFocus(true);
    mPresetManager.AddListener(this);
}

PlaylistLivePanel::~PlaylistLivePanel()
{
    // The sources of callbacks are cut first, while the rows and members that those callbacks use
    // still exist.
    mPresetManager.RemoveListener(this);
    UnregisterFromAll();
    if (mPlaylistController != nullptr)
        mPlaylistController->RemoveView(this);
    DeleteSongRows();
}

std::unique_ptr<PlaylistLivePanel> PlaylistLivePanel::Create(const rapidxml::xml_node<char>* node,
                                                             const std::string& name,
                                                             Ondrel::IPresetManager* presetManager,
                                                             DeclarativeUI::SShared& shared)
{
    if (presetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto panel = std::make_unique<PlaylistLivePanel>(name, *presetManager);
    panel->Read(node, shared);
    return panel;
}

bool PlaylistLivePanel::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "song-name-changed")
        return MakeOwnedSignal(mSongNameChanged, *this, name, e_void_string);
    if (name == "preset-name-changed")
        return MakeOwnedSignal(mPresetNameChanged, *this, name, e_void_string);
    if (name == "preset-comments-changed")
        return MakeOwnedSignal(mPresetCommentsChanged, *this, name, e_void_string);
    if (name == "song-preset-name-changed")
        return MakeOwnedSignal(mSongPresetNameChanged, *this, name, e_void_string);
    return SmartComponent::RegisterSignalImpl(name);
}

bool PlaylistLivePanel::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    if (name == "previous-preset")
        RegisterSlot(name, e_void_void, Void([this] { PreviousPreset(); }));
    else if (name == "next-preset")
        RegisterSlot(name, e_void_void, Void([this] { NextPreset(); }));
    else if (name == "previous-song")
        RegisterSlot(name, e_void_void, Void([this] {
                         if (mShownSongIndex > 0)
                             SelectSong(mShownSongIndex - 1);
                     }));
    else if (name == "next-song")
        RegisterSlot(name, e_void_void, Void([this] {
                         // Stops at the last song: with three songs and song 2 shown, 2 + 1 < 3
                         // fails. With none shown, -1 leads to song 0 if there is one.
                         if (mPlaylistController != nullptr &&
                             mShownSongIndex + 1 < static_cast<int>(mPlaylistController->GetSongs().size()))
                             SelectSong(mShownSongIndex + 1);
                     }));
    else if (name == "GrabKeyboardFocus")
        RegisterSlot(name, e_void_void, Void([this] { TakeKeyboardFocus(); }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

void PlaylistLivePanel::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    setVisible(true);
    using DeclarativeUI::UIBuilderUtils::GetRequiredComponent;
    using DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs;
    mLiveViewport = GetRequiredComponentAs<ZoomableComponent>(shared, kLiveViewportName, kTag);
    mLiveComponent = GetRequiredComponentAs<PlaylistLiveComponent>(shared, kLiveComponentName, kTag);
    mLiveComponent->AddListener(this);
    mChoosePlaylistButton = GetRequiredComponent(shared, kChooseButtonName, kTag, {});
    mChoosePlaylistButton->AddListener(this);
    // Joining as a view comes last, so that a call from the controller finds both columns already
    // looked up.
    if (mPlaylistController != nullptr)
        mPlaylistController->AddView(this);
}

void PlaylistLivePanel::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    Refresh();
}

void PlaylistLivePanel::DeleteSongRows()
{
    // The listener goes before the row does; otherwise the row's destruction would be reported to
    // this panel in the middle of clear().
    for (const auto& row : mSongItems) {
        row->RemoveListener(this);
        removeChildComponent(row.get());
    }
    mSongItems.clear();
}

// Translates an entry of the flat list. With header 0, presets 1 and 2, header 3 and preset 4,
// entry 4 gives {1, 0} and header 3 gives {1, -1}. Out of range, or without a controller, both
// numbers are -1.
std::pair<int, int> PlaylistLivePanel::PresetOf(int entry) const
{
    if (mPlaylistController == nullptr)
        return {-1, -1};
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    if (entry < 0 || static_cast<size_t>(entry) >= items.size())
        return {-1, -1};
    const PlaylistItem& item = items[static_cast<size_t>(entry)];
    return {mPlaylistController->GetSongOfItem(entry).idx, item.isSong ? -1 : item.entry.idx};
}

// The way back from a song to its entry: in a list of header, two presets, header, preset, song 1
// gives 3. The controller is used untested, so callers must check it first.
int PlaylistLivePanel::HeaderOfSong(int song) const
{
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].isSong && items[i].songIdx == song)
            return static_cast<int>(i);
    return -1;
}

// --- the view ---------------------------------------------------------------------

void PlaylistLivePanel::Refresh()
{
    // The preset rows are left before SetSong changes them, and the rows found afterwards are
    // joined at the end, so each one has this listener once.
    if (mLiveComponent != nullptr)
        for (const auto& row : mLiveComponent->GetPresetItems())
            row->RemoveListener(this);
    DeleteSongRows();
    if (mPlaylistController == nullptr)
        return;
    const std::vector<PlaylistSong>& songs = mPlaylistController->GetSongs();
    const float scale = GetScale();
    // The height is cut to a whole number: at a scale of 1.33 the default 60 gives 79.8 and so 79.
    // Rows then stand at 0, 79 and 158 with no gaps.
    const int height = RowHeight(scale);
    int y = 0;
    for (const PlaylistSong& song : songs) {
        auto row = std::make_unique<PlaylistLiveItem>(song.name);
        row->SetContext(GetContext());
        row->setBounds(0, y, getWidth(), height);
        row->Text().SetFontSize(FontHeight(height));
        ApplyTo(*row, scale);
        // A song's idx has to be its position in GetSongs(): rows are marked by idx, while clicks
        // and the lookup below go by position.
        row->SetToggleState(song.idx == mShownSongIndex);
        row->SetText(song.name);
        row->AddListener(this);
        row->setWantsKeyboardFocus(true);
        addAndMakeVisible(*row);
        y += height;
        mSongItems.push_back(std::move(row));
    }
    if (mLiveComponent != nullptr) {
        if (mShownSongIndex >= 0 && static_cast<size_t>(mShownSongIndex) < songs.size()) {
            const PlaylistSong& shown = songs[static_cast<size_t>(mShownSongIndex)];
            mLiveComponent->SetSong(shown.name, shown.idx, shown.presets);
            DeclarativeUI::EmitOwnedSignal(mSongNameChanged, shown.name);
            // SelectItem left this mark when its entry's song was not on show; the rows it needs
            // exist only now. The mark is cleared first, because SelectItem sets it again if the
            // entry belongs to yet another song.
            if (mSelectionPending) {
                mSelectionPending = false;
                SelectItem(mPlaylistController->GetCurrentEntryIndex());
            }
        } else {
            mLiveComponent->SetSong({}, -1, {});
            DeclarativeUI::EmitOwnedSignal(mSongNameChanged, std::string());
        }
        for (const auto& row : mLiveComponent->GetPresetItems())
            row->AddListener(this);
    }
    HighlightItem(mPlaylistController->GetLoadedEntryIndex());
    // y is now the height of all rows together, 237 for three of 79. At 0 the panel hides, but
    // keeps a height of 1 and takes its width from the parent or the screen.
    if (y != 0) {
        setBounds(0, 0, getWidth(), y);
        setVisible(true);
    } else {
        setBounds(0, 0, ParentOrScreenWidth(*this), 1);
        setVisible(false);
    }
    repaint();
}

// Marks the row of the given entry and sends the texts that depend on it. An entry of a song not
// on show marks nothing, and the preset name and comment go out empty, so the labels match the
// columns.
void PlaylistLivePanel::HighlightItem(int index)
{
    if (mPlaylistController == nullptr)
        return;
    const auto [song, preset] = PresetOf(index);
    std::string presetName;
    if (mLiveComponent != nullptr) {
        for (const auto& row : mLiveComponent->GetPresetItems())
            if (row->GetToggleState())
                row->SetToggleState(false);
        std::string comment;
        // preset != -1 also proves that index lies within GetItems(), which is read with it below:
        // PresetOf answers -1 for an index outside.
        if (song == mShownSongIndex && preset != -1) {
            // Rows carry their own place: an entry without a row shifts the positions.
            for (const auto& row : mLiveComponent->GetPresetItems())
                if (row->mPresetIndex == preset)
                    row->SetToggleState(true);
            presetName = mPlaylistController->GetItems()[static_cast<size_t>(index)].entry.name;
            // The comment is the current preset's, not the entry's, so it fits only once that
            // preset has loaded; OnCurrentPresetChanged comes back here for that.
            comment = mPresetManager.GetCurrentPreset().id.comment;
        }
        DeclarativeUI::EmitOwnedSignal(mPresetCommentsChanged, comment);
    }
    DeclarativeUI::EmitOwnedSignal(mPresetNameChanged, presetName);
    const std::vector<PlaylistSong>& songs = mPlaylistController->GetSongs();
    const std::string songName = mShownSongIndex >= 0 && static_cast<size_t>(mShownSongIndex) < songs.size()
                                     ? songs[static_cast<size_t>(mShownSongIndex)].name
                                     : std::string();
    // "Song : Preset" only when both are there: an empty view shows no stray separator.
    const std::string separator = !songName.empty() && !presetName.empty() ? " : " : "";
    DeclarativeUI::EmitOwnedSignal(mSongPresetNameChanged, songName + separator + presetName);
}

void PlaylistLivePanel::OnCurrentPresetChanged()
{
    if (mPlaylistController != nullptr)
        HighlightItem(mPlaylistController->GetLoadedEntryIndex());
}

void PlaylistLivePanel::OnPresetLoadFinished()
{
    mPoster.Post([this] { OnCurrentPresetChanged(); });
}

void PlaylistLivePanel::SelectItem(int index)
{
    const auto [song, preset] = index > 0 ? PresetOf(index) : std::pair<int, int>{-1, -1};
    if (mLiveComponent == nullptr)
        return;
    // First the rows fall back to their own colours, so the earlier selection disappears even when
    // the new one is a header or none.
    for (const auto& row : mLiveComponent->GetPresetItems()) {
        row->Background().SetColour(row->GetToggleState() ? mBackgroundColourActive : row->mNormalBackground);
        row->repaint();
    }
    if (song == -1 || preset == -1)
        return;
    // The rows on show belong to another song, so the loop below finds no match; Refresh repeats
    // the call once it has filled the column.
    if (song != mShownSongIndex)
        mSelectionPending = true;
    for (const auto& row : mLiveComponent->GetPresetItems())
        if (row->mPresetIndex == preset && row->mSongIndex == song) {
            row->Background().SetColour(row->GetToggleState() ? mBackgroundColourActive : mHoverColour);
            row->repaint();
        }
}

void PlaylistLivePanel::ScrollToItem(int index)
{
    if (mLiveViewport == nullptr || mPlaylistController == nullptr || index <= 0 ||
        static_cast<size_t>(index) >= mPlaylistController->GetItems().size())
        return;
    const auto [song, preset] = PresetOf(index);
    if (song < 0 || static_cast<size_t>(song) >= mSongItems.size())
        return;
    // The panel may be deleted before the posted call runs; SafePointer then turns null.
    juce::Component::SafePointer<PlaylistLivePanel> self(this);
    // C++17 does not let a lambda capture structured bindings by name, so both are copied into
    // captures of their own.
    mPoster.Post([self, song = song, preset = preset] {
        if (self != nullptr)
            self->AutoScrollToIndex(song, preset);
    });
}

void PlaylistLivePanel::CentreInView(ZoomableComponent& view, const juce::Component& row)
{
    juce::Viewport& viewport = view.GetViewport();
    const int top = viewport.getViewPositionY();
    if (row.getY() >= top && row.getBottom() <= top + viewport.getViewHeight())
        return;
    // Puts the row's middle on the view's middle: a row from 350 to 410 in a view 300 high gives
    // 350 + 30 - 150 = 230. For the first rows the sum falls below 0, and JUCE holds the position
    // within the content.
    viewport.setViewPosition(0, row.getY() + row.getHeight() / 2 - view.getHeight() / 2);
}

void PlaylistLivePanel::AutoScrollToIndex(int song, int preset)
{
    // Showing the song comes first, because Refresh replaces the rows that are scrolled to below,
    // and the range tests must see the new ones.
    if (song != mShownSongIndex) {
        mShownSongIndex = song;
        Refresh();
    }
    if (song < 0 || static_cast<size_t>(song) >= mSongItems.size())
        return;
    if (mLiveViewport != nullptr)
        CentreInView(*mLiveViewport, *mSongItems[static_cast<size_t>(song)]);
    // The first preset of a song stays where the song starts.
    if (preset >= 1 && mLiveComponent != nullptr && mLiveComponent->GetContentViewport() != nullptr &&
        static_cast<size_t>(preset) < mLiveComponent->GetPresetItems().size())
        CentreInView(*mLiveComponent->GetContentViewport(),
                     *mLiveComponent->GetPresetItems()[static_cast<size_t>(preset)]);
}

// --- songs and presets ------------------------------------------------------------

void PlaylistLivePanel::SelectSong(int song)
{
    if (mPlaylistController == nullptr)
        return;
    const std::vector<PlaylistSong>& songs = mPlaylistController->GetSongs();
    // A song that is already the loaded one is only shown, so its current preset is not loaded
    // over again.
    const int currentSong = PresetOf(mPlaylistController->GetLoadedEntryIndex()).first;
    if (song != currentSong && song >= 0 && static_cast<size_t>(song) < songs.size() &&
        !songs[static_cast<size_t>(song)].presets.empty()) {
        // The entry after the header is the song's first preset. The test for an empty song above
        // is what keeps header + 1 from being the next song's header.
        const int header = HeaderOfSong(song);
        if (header >= 0)
            mPlaylistController->LoadEntry(header + 1, false);
    }
    if (song != mShownSongIndex) {
        mShownSongIndex = song;
        Refresh();
    }
}

// Walks back over headers to the nearest preset. With header 0, presets 1 and 2, header 3 and
// preset 4, it goes from 4 past 3 and loads 2. From 1 it ends on header 0 and loads nothing.
void PlaylistLivePanel::PreviousPreset()
{
    if (mPlaylistController == nullptr)
        return;
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    for (int i = mPlaylistController->GetLoadedEntryIndex(); i > 0;) {
        --i;
        if (!items[static_cast<size_t>(i)].isSong) {
            mPlaylistController->LoadEntry(i, false);
            return;
        }
        mPlaylistController->SetLoadedEntryIndex(i);
    }
}

void PlaylistLivePanel::NextPreset()
{
    if (mPlaylistController == nullptr)
        return;
    const std::vector<PlaylistItem>& items = mPlaylistController->GetItems();
    // Cast before the subtraction, so an empty list gives -1 and the loop is not entered, even
    // from a loaded index of -1.
    const int last = static_cast<int>(items.size()) - 1;
    for (int i = mPlaylistController->GetLoadedEntryIndex(); i < last;) {
        ++i;
        if (!items[static_cast<size_t>(i)].isSong) {
            mPlaylistController->LoadEntry(i, false);
            return;
        }
        mPlaylistController->SetLoadedEntryIndex(i);
    }
}

ItemFocus::Items PlaylistLivePanel::SongRows() const
{
    ItemFocus::Items rows;
    for (const auto& row : mSongItems)
        rows.push_back(row.get());
    return rows;
}

bool PlaylistLivePanel::keyPressed(const juce::KeyPress& key)
{
    // From a song row Up and Down move the focus among the songs (Return shows one, as a click does) and
    // Tab goes on from the panel; on the panel itself the arrows step through the presets.
    if (ItemFocus::PassTabToList(*this, key) || (!hasKeyboardFocus(false) && ItemFocus::MoveAmong(SongRows(), key)))
        return true;
    // Tested before the modifiers, so that Tab with Shift also reaches the base class.
    if (key.getKeyCode() == juce::KeyPress::tabKey)
        return SmartComponent::keyPressed(key);
    const juce::ModifierKeys mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;
    if (key.getKeyCode() == juce::KeyPress::downKey) {
        NextPreset();
        // Taken even at the end of the list, so the key does not travel on to a parent that might
        // act on it.
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::upKey) {
        PreviousPreset();
        return true;
    }
    return false;
}

void PlaylistLivePanel::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    ItemFocus::PaintRing(g, SongRows());
}

void PlaylistLivePanel::onSmartComponentFocusGained(SmartComponent* component)
{
    // A song row's ring or a preset row's, which that column paints.
    if (component != nullptr && component->getParentComponent() != nullptr)
        component->getParentComponent()->repaint();
}

void PlaylistLivePanel::onSmartComponentFocusLost(SmartComponent* component)
{
    onSmartComponentFocusGained(component);
}

void PlaylistLivePanel::TakeKeyboardFocus()
{
    if (isShowing())
        DeclarativeUI::KeysRecord::Give(*this);
}

void PlaylistLivePanel::OpenPlaylistMenu()
{
    const std::vector<PlaylistEntry>& playlists = mPlaylistController->GetPlaylists();
    const std::string open = mPlaylistController->GetCurrentPlaylistName();
    juce::PopupMenu menu;
    // Menu ids start at 1, because JUCE reports 0 when a menu is dismissed; the tick goes to the
    // playlist that is open now.
    for (size_t i = 0; i < playlists.size(); ++i)
        menu.addItem(static_cast<int>(i) + 1, juce::String::fromUTF8(playlists[i].name.c_str()), true,
                     playlists[i].name == open);
    juce::PopupMenu::Options options;
    if (mChoosePlaylistButton != nullptr)
        options = options.withTargetComponent(mChoosePlaylistButton);
    juce::Component::SafePointer<PlaylistLivePanel> self(this);
    PopupMenuRunner::Show(menu, options, [self](int chosen) {
        if (self == nullptr || self->mPlaylistController == nullptr || chosen <= 0)
            return;
        PlaylistController& controller = *self->mPlaylistController;
        // The list may have changed while the menu stood open, so it is read again and the id
        // checked against its present size: id 3 means entry 2 and needs three playlists.
        const std::vector<PlaylistEntry>& lists = controller.GetPlaylists();
        if (static_cast<size_t>(chosen) > lists.size())
            return;
        const std::string name = lists[static_cast<size_t>(chosen) - 1].name;
        if (name == controller.GetCurrentPlaylistName())
            return;
        controller.SetPlaylist(name);
        // A new playlist starts with its first preset.
        controller.SetLoadedEntryIndex(-1);
        self->NextPreset();
    });
}

void PlaylistLivePanel::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (mPlaylistController == nullptr || component == nullptr)
        return;
    // A click on a row leaves the focus with its viewport, whose arrow keys
    // would scroll: the arrows step through the presets instead.
    TakeKeyboardFocus();
    if (component == mChoosePlaylistButton) {
        OpenPlaylistMenu();
        return;
    }
    if (const auto* preset = dynamic_cast<const PresetLiveComponent*>(component)) {
        const int song = preset->mSongIndex;
        const int place = preset->mPresetIndex;
        const std::vector<PlaylistSong>& songs = mPlaylistController->GetSongs();
        const int header = HeaderOfSong(song);
        // The row carries a song and a place, both checked against the current songs before use.
        // Place 0 of a song with header 3 loads entry 3 + 0 + 1 = 4.
        if (place >= 0 && song >= 0 && static_cast<size_t>(song) < songs.size() &&
            static_cast<size_t>(place) < songs[static_cast<size_t>(song)].presets.size() && header >= 0)
            mPlaylistController->LoadEntry(header + place + 1, false);
        return;
    }
    for (size_t k = 0; k < mSongItems.size(); ++k)
        if (mSongItems[k].get() == component) {
            // The rebuild must not run inside the click of a row it deletes.
            juce::Component::SafePointer<PlaylistLivePanel> self(this);
            // k, the row's position, is also the song's index; it is copied, so the posted call
            // need not touch the row.
            mPoster.Post([self, song = static_cast<int>(k)] {
                if (self != nullptr)
                    self->SelectSong(song);
            });
            return;
        }
}

void PlaylistLivePanel::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mLiveComponent && mLiveComponent != nullptr) {
        // Told from the component's base destructor: its own part is gone, its rows with it
        // (each row told this panel itself). Nothing of it may be called any more.
        mLiveComponent = nullptr;
    } else if (component == mChoosePlaylistButton) {
        mChoosePlaylistButton = nullptr;
    }
}

} // namespace Ondrel::JuceOndrelLib
