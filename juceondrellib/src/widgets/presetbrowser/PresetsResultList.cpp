/*
 * Shows the browser's presets as rows and turns clicks, keys, drags and context menu choices into
 * calls to the browser controller, the tags controller and the popups. Two row lists share one
 * index: mRowRecords holds what is painted and hit-tested, while the model's result rows, read
 * through RecordOf, supply the file paths and identities that edits need. ReplaceRows swaps the
 * painted rows and carries the selection and a press under way over by preset key. A mouse release
 * is sorted in mouseUp into drag end, vanished row, context menu, recommendation mark or heart
 * before the base list gets it. Menu actions run later, so they hold a SafePointer to the list and
 * copies of the paths they act on.
 */
#include "widgets/presetbrowser/PresetsResultList.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "fonts/AFont.h"
#include "log/CLog.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "PresetBrowser/database/queries/TagRecord.h"
#include "PresetBrowser/filters/TagsController.h"
#include "Utils/PopupMenuRunner.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/toolbar/MenuSection.h"
#include "dialogs/MessagePopup.h"
#include "widgets/lists/ZoomableComponent.h"

#include <boost/filesystem/path.hpp>
#include <rapidxml/rapidxml.hpp>
#include <climits>
#include <stdexcept>

#include <algorithm>
#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

// Glyphs of the icon font.
constexpr juce::juce_wchar kFeaturedGlyph = 0xE900;
constexpr juce::juce_wchar kUnlikedGlyph = 0xEAAC;
constexpr juce::juce_wchar kLikedGlyph = 0xEAAD;
constexpr juce::juce_wchar kRecommendationGlyph = 0xEA0D;

// Width and indent are ratios, copied by the constructor into each column's widthRatio and
// textIndentRatio. The justification holds juce::Justification flags as a plain int.
struct ColumnLayout {
    float width;
    float indent;
    int justification;
};

// The number of entries returned becomes the number of columns. The first entry's indent also
// places the heart, which is centred within that indent.
std::vector<ColumnLayout> LayoutOf(PresetsResultList::ColumnsToDisplay columns)
{
    using J = juce::Justification;
    switch (columns) {
    case PresetsResultList::kOneColumn:
        return {{1.0f, 0.0f, J::centred}};
    case PresetsResultList::kTwoColumns:
        // As the header's two columns: wider than the list on purpose.
        return {{0.64f, 0.11f, J::centredLeft}, {0.5f, 0.04f, J::centredLeft}};
    // An unknown value falls back to three columns, whose widths add up to 0.36 + 0.30 + 0.30 =
    // 0.96.
    case PresetsResultList::kThreeColumns:
    default:
        return {{0.36f, 0.07f, J::centredLeft}, {0.30f, 0.02f, J::centredLeft}, {0.30f, 0.02f, J::centredLeft}};
    }
}

// The part of a type label after its first "> "; the whole label without one.
std::string SubtypeOfLabel(const std::string& label)
{
    // In "Bass > Sub" the mark is found at 5, so the text from 7 on, "Sub", is returned. Only the
    // first mark cuts: "A > B > C" gives "B > C".
    const std::size_t cut = label.find("> ");
    return cut == std::string::npos ? label : label.substr(cut + 2);
}

// Separators and section headers are left out because they can carry the enabled flag without
// being something to choose. The iterator does not descend into submenus, so an entry that opens
// one counts by its own flag.
bool HasEnabledItem(const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().isEnabled && !it.getItem().isSeparator && !it.getItem().isSectionHeader)
            return true;
    return false;
}

} // namespace

PresetsResultList::PresetsResultList(const std::string& name, std::unique_ptr<PresetsResultListController> controller,
                                     const SResultListInfos& style, ColumnsToDisplay columns, juce::Colour colour)
    : ResultList(name, style, *this, {}),
      mController(std::move(controller)),
      mColumnsToDisplay(columns),
      mColour(colour),
      mCatalogueType(InstrumentCatalogue::OwnCatalogueType())
{
    // The list starts with one blank record. StartDrag and HandleRightClick test for an empty name
    // before they treat a row as a preset.
    mRowRecords.push_back(SBrowserRow{});
    const std::vector<ColumnLayout> layout = LayoutOf(columns);
    mColumns.resize(layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        mColumns[i].widthRatio = layout[i].width;
        mColumns[i].textIndentRatio = layout[i].indent;
        mColumns[i].justification = layout[i].justification;
    }
    mRightClickActivation = true;
    RegisterSignal("StartDraggingPreset", DeclarativeUI::e_void_void, &mStartDraggingPreset);
    RegisterSignal("StartDraggingPresetList", DeclarativeUI::e_void_int, &mStartDraggingPresetList);
    RegisterSignal("PresetDropped", DeclarativeUI::e_void_void, &mPresetDropped);
    RegisterSignal("OpenRecommendation", DeclarativeUI::e_void_void, &mOpenRecommendation);
    RegisterSignal("EscapePressed", DeclarativeUI::e_void_void, &mEscapePressed);
    RegisterSignal("CreateNewPlaylist", DeclarativeUI::e_void_void, &mCreateNewPlaylist);
    RegisterSignal("NbPresetsChanged", DeclarativeUI::e_void_string, &mCountSignal);
    // A signal and a slot share this name: the slot lets another component trigger what a click on
    // the recommendation mark does, and RunRecommendation then emits the signal.
    RegisterSlot("OpenRecommendation", DeclarativeUI::e_void_void, std::function<void()>([this] { RunRecommendation(); }));
}

PresetsResultList::~PresetsResultList() = default;

// The shared last step after the row records were replaced. The hovered row is dropped first
// because its index referred to the old rows, and the list and count signals go out after the
// layout so that their receivers meet the new geometry.
void PresetsResultList::RowsChanged()
{
    mHoveredRow = -1;
    mUpdating = true;
    LayoutChildren();
    mUpdating = false;
    repaint();
    EmitListChanged();
    EmitCountText();
}

// Selection and pressed row are stored as indices, so they would point at other presets once the
// rows change. Each old index is translated through its preset's key into the new index, and
// indices whose preset is gone are dropped.
void PresetsResultList::ReplaceRows(std::vector<SBrowserRow> rows)
{
    // The old rows are kept until the end: the stored indices still refer to them, and so does the
    // name of a pressed preset that went away.
    const std::vector<SBrowserRow> old = std::exchange(mRowRecords, std::move(rows));
    // Each key's rows in order; a key listed twice (one file shown twice) hands its rows out in turn.
    std::unordered_map<std::string, std::vector<int>> rowsOf;
    for (int row = 0; row < GetRowCount(); ++row)
        if (const std::string& key = mRowRecords[static_cast<std::size_t>(row)].key; !key.empty())
            rowsOf[key].push_back(row);
    // For each key, how many of its new rows were already given to a selected old row.
    std::unordered_map<std::string, std::size_t> handedOut;
    // Gives the new index of an old row, or -1. With key k now at rows 1 and 7, the first selected
    // old row of k gets 1, the second gets 7 and a third gets -1. Calling it uses up a row, so it
    // must run once per selected row.
    const auto rowNow = [&](int row) {
        if (row < 0 || row >= static_cast<int>(old.size()))
            return -1;
        const std::string& key = old[static_cast<std::size_t>(row)].key;
        // A row without a key cannot be recognised again, so it keeps its index as long as the new
        // list is long enough.
        if (key.empty())
            return row < GetRowCount() ? row : -1;
        const auto found = rowsOf.find(key);
        if (found == rowsOf.end())
            return -1;
        // A key seen for the first time gets the count zero here, which points at its first row.
        std::size_t& next = handedOut[key];
        return next < found->second.size() ? found->second[next++] : -1;
    };
    std::vector<int> kept;
    kept.reserve(mSelection.size());
    // The order of the selection is kept, since other methods give its first and last entries a
    // meaning. The search for duplicates is needed because a keyless row that stays at 3 can meet
    // a keyed preset that moved to 3.
    for (const int row : mSelection)
        if (const int now = rowNow(row); now != -1 && std::find(kept.begin(), kept.end(), now) == kept.end())
            kept.push_back(now);
    // Must be compared before the move below empties kept. Indices are compared, not presets, so a
    // selected preset that only changed its row counts as moved too.
    const bool moved = kept != mSelection;
    mSelection = std::move(kept);
    // A gesture under way follows its preset; one whose preset went is told at its release.
    const int pressed = PressedRow();
    // The pressed row takes the first row of its key instead of asking rowNow, whose counters were
    // already advanced by the selection above.
    FollowReplacedRows(
        [&](int row) {
            const std::string& key = old[static_cast<std::size_t>(row)].key;
            if (key.empty())
                return row < GetRowCount() ? row : -1;
            const auto found = rowsOf.find(key);
            return found == rowsOf.end() ? -1 : found->second.front();
        },
        static_cast<int>(old.size()));
    // A press that was valid before and is negative now has lost its preset. The name is saved for
    // the message PressedRowGone shows at the release.
    if (pressed >= 0 && pressed < static_cast<int>(old.size()) && PressedRow() < 0)
        mGoneRowName = old[static_cast<std::size_t>(pressed)].name;
    // Layout and hover are renewed before the selection notice, so a listener that reacts to it
    // already works on the new rows.
    RowsChanged();
    if (moved)
        NotifySelectionChanged(mSelection);
}

std::string PresetsResultList::CountText() const
{
    const int rows = GetRowCount();
    return PresetCountText(rows);
}

void PresetsResultList::EmitCountText()
{
    mCountSignal(CountText());
}

// Sets what a screen reader is told. Without a selection it is the count: context "Bass" and 12
// rows give "Bass presets, 12 presets found". With one it is the name of the last selected preset,
// followed by ", liked" where that holds.
void PresetsResultList::UpdateAccessibilityTitle(const std::string& context, bool force)
{
    const bool focused = hasKeyboardFocus(false);
    if (mSelection.empty()) {
        std::string text = context.empty() ? std::string() : context + " presets, ";
        text += std::to_string(GetRowCount()) + " presets found";
        SetAccessibilityInfo(juce::String::fromUTF8(text.c_str()), getHelpText(), {}, focused);
        return;
    }
    const int row = mSelection.back();
    // The index may lie outside the rows; the title then stays as it was.
    if (row < 0 || row >= GetRowCount())
        return;
    const SBrowserRow& record = mRowRecords[static_cast<std::size_t>(row)];
    const juce::String text = juce::String::fromUTF8((record.name + (record.liked ? ", liked" : "")).c_str());
    // A title that did not change is not set again unless forced. The count text above is set on
    // every call.
    if (force || text != getTitle())
        SetAccessibilityInfo(text, {}, {}, focused);
}

// Changes only the painted records here; anything further is up to the listeners, who receive the
// changed rows as a map from row index to a copy of the record. Indices outside the list are
// skipped, and the listeners are called even when nothing is left in the map.
void PresetsResultList::SetRowsLiked(const std::vector<int>& rows, bool liked)
{
    std::unordered_map<int, SBrowserRow> changed;
    changed.reserve(rows.size());
    for (const int row : rows) {
        if (row < 0 || row >= GetRowCount())
            continue;
        SBrowserRow& record = mRowRecords[static_cast<std::size_t>(row)];
        record.liked = liked;
        changed.emplace(row, record);
    }
    TellPresetListeners([&changed](IListener& l) { l.OnLikedChanged(changed); });
}

// Marks one preset known by name and type instead of by row. Unlike SetRowsLiked it tells no
// listener, so a change that came from elsewhere is not sent out again.
void PresetsResultList::SetPresetLiked(const PresetDataId& preset, const std::string& type,
                                       const std::string& subtype, bool liked)
{
    // With subtype "Sub" a row labelled "Bass > Sub" matches, whatever its type. Without a subtype
    // the label must equal the type. The search ends at the first match, so a second row with the
    // same name and label keeps its mark.
    for (SBrowserRow& record : mRowRecords) {
        if (record.name != preset.name)
            continue;
        // A label "type > subtype" is matched on its subtype only.
        const bool matches = !subtype.empty() ? SubtypeOfLabel(record.typeLabel) == subtype
                                              : record.typeLabel.find(" >") == std::string::npos && record.typeLabel == type;
        if (matches) {
            record.liked = liked;
            repaint();
            return;
        }
    }
}

// The middle of the first column's indent. With a margin of 10 and an indent of 24 it lies at 10 +
// 12 = 22. PaintContent computes the same centre for the glyph, so both must change together or
// clicks will miss the heart.
int PresetsResultList::HeartCentreX() const
{
    const int margin = ResultListPadding(getWidth(), mPaddingRatio);
    const int indent = mColumns.empty() ? 0 : mColumns.front().textX - mColumns.front().x;
    return margin + indent / 2;
}

// The target is a quarter of the row height to each side. With a centre of 22 and rows 40 high, x
// from 13 to 31 hits.
bool PresetsResultList::IsOnHeart(int x) const
{
    return std::abs(x - HeartCentreX()) < GetRowHeight() / 4;
}

// Selection wins over hover and highlight, so a selected row under the mouse keeps the active
// colour.
juce::Colour PresetsResultList::MarkColour(int row) const
{
    juce::Colour colour = GetTextColour();
    if (IsRowSelected(row))
        colour = mActiveTextColour;
    else if (row == GetHoveredRow() || row == GetHighlightedRow())
        colour = mHoverTextColour;
    // Applied to whichever colour was chosen above: an unavailable row's alpha of 200 becomes 100.
    if (!IsRowEnabled(row))
        colour = colour.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(colour.getAlpha() / 2.0f))));
    return colour;
}

// The base paints the texts first and the icons go on top of them. An unloaded list or one without
// columns ends after the base, because the first column is read below.
void PresetsResultList::PaintContent(juce::Graphics& g)
{
    ResultList::PaintContent(g);
    if (!IsLoaded() || mColumns.empty())
        return;
    const int width = getWidth();
    const int margin = ResultListPadding(width, mPaddingRatio);
    const int rowHeight = GetRowHeight();
    // The icon size follows the width of the list, not the row height, while each glyph is centred
    // in a square as high as the row.
    g.setFont(CachedFont(kIconFontName).withHeight(1.3f * mFontRatio * static_cast<float>(width)));
    const auto glyph = [&](juce::juce_wchar code, int left, int row) {
        g.drawText(juce::String::charToString(code), left, row * rowHeight, rowHeight, rowHeight,
                   juce::Justification::centred, false);
    };
    const ResultListColumn& first = mColumns.front();
    // Centres the icon on the right end of the first column, then moves it left by the configured
    // offset multiplied by the list's scale.
    const int featuredLeft = margin + first.width - rowHeight / 2 -
                             juce::roundToInt(static_cast<float>(mFeaturedIconOffset) * GetScale());
    // Left edge of the heart's square; adding half a row height gives the centre that HeartCentreX
    // returns.
    const int heartLeft = margin - rowHeight / 2 + (first.textX - first.x) / 2;
    const std::vector<int>& selection = GetSelection();
    // The row that may carry the recommendation mark: the selected one when there is exactly one,
    // otherwise the row of the current preset. The mark also requires that row to be selected, so
    // a larger selection shows it only if it contains the current preset.
    const int primaryRow = selection.size() == 1 ? selection.front() : GetCurrentPresetRow();
    const auto [firstRow, endRow] = VisibleRowRange();
    const int recordCount = static_cast<int>(Records().size());
    // Limited to the visible rows, and to the records that exist because the visible range may
    // reach past them.
    for (int row = firstRow; row < std::min(endRow, recordCount); ++row) {
        const SBrowserRow& record = Records()[static_cast<std::size_t>(row)];
        const juce::Colour colour = MarkColour(row);
        if (record.featured) {
            g.setColour(colour);
            glyph(kFeaturedGlyph, featuredLeft, row);
        }
        if (record.liked) {
            g.setColour(colour);
            glyph(kLikedGlyph, heartLeft, row);
        } else if (row == GetHoveredRow()) {
            // An alpha of 0x33 is 51 of 255, a fifth of full strength: a faint hint that a click
            // here would like the preset.
            g.setColour(mHoverTextColour.withAlpha(static_cast<juce::uint8>(0x33)));
            glyph(kUnlikedGlyph, heartLeft, row);
        }
        if (mRecommendationsEnabled && row == primaryRow && IsRowSelected(row)) {
            g.setColour(colour);
            glyph(kRecommendationGlyph, width - rowHeight, row);
        }
    }
}

bool PresetsResultList::IsRowEnabled(int row) const
{
    return row >= 0 && row < GetRowCount() && mRowRecords[static_cast<std::size_t>(row)].available;
}

PresetResultRow PresetsResultList::GetRowPresetRecord(int row) const
{
    const PresetResultRow* record = RecordOf(row);
    return record != nullptr ? *record : PresetResultRow{};
}

// Each step on the way may be missing, and the result is then null, so callers must test it.
IPresetManager* PresetsResultList::PresetManager() const
{
    PresetBrowserController* controller = mController != nullptr ? mController->mController : nullptr;
    return controller != nullptr ? controller->GetPresetManager() : nullptr;
}

// The order of the tests is the rule here. A drag end must not count as a click, a vanished row
// must not pass its click to the preset now in its place, and the icon areas must be tested before
// the base treats the release as an ordinary row click.
void PresetsResultList::mouseUp(const juce::MouseEvent& e)
{
    if (mDragStarted) {
        // The base release only clears the drag mark: the release ends the drag and nothing else.
        mPresetDropped();
        if (mDragEndedCallback)
            DragEnded();
        ResultList::mouseUp(e);
        return;
    }
    const int x = e.getPosition().x;
    const int rowHeight = GetRowHeight();
    // The preset pressed, wherever a read of the list since the press put its row.
    const int row = GestureRow(e);
    if (row == kGoneRow) {
        PressedRowGone();
        return;
    }
    // In the effect category there is no context menu: a right release goes on to the tests below
    // like a left one.
    if (e.mods.isPopupMenu() && mCatalogueType != InstrumentCatalogue::kEffectCategory) {
        HandleRightClick(e);
        return;
    }
    const int indent = mColumns.empty() ? 0 : mColumns.front().textX - mColumns.front().x;
    // The clickable strip at the right edge. With a width of 400, padding 10, rows 40 high and an
    // indent of 20 it begins beyond 400 - 10 - 10 - 10 = 370.
    if (mRecommendationsEnabled &&
        x > getWidth() - ResultListPadding(getWidth(), mPaddingRatio) - rowHeight / 4 - indent / 2) {
        const int target = row >= 0 && row < GetRowCount() ? row : -1;
        // Only a selected row has its recommendation opened. On another row, or below the last
        // one, the release goes to the base list as an ordinary click.
        if (IsRowSelected(target))
            RunRecommendation();
        else
            ResultList::mouseUp(e);
        return;
    }
    // Goes straight to HandleRowClick, which toggles the like and returns before the base's row
    // handling, so liking a preset does not pass through the base's click.
    if (IsOnHeart(x) && row >= 0 && row < GetRowCount()) {
        HandleRowClick(kSingleClick, row, x, e.mods);
        return;
    }
    ResultList::mouseUp(e);
}

// Builds the context menu for the pressed row, or for the whole selection when more than one row
// is selected. The presets are fixed before the menu opens and every action uses those copies, so
// a list read again meanwhile does not change what the choice applies to.
void PresetsResultList::HandleRightClick(const juce::MouseEvent& e)
{
    const int pressed = GestureRow(e);
    if (pressed == kGoneRow) {
        PressedRowGone();
        return;
    }
    const int count = GetRowCount();
    // A release below the last row becomes count, one past the end, which is why the records are
    // read only after testing target < count.
    const int target = std::clamp(pressed, 0, count);
    std::vector<int> working = mSelection.size() <= 1 ? std::vector<int>{target} : mSelection;
    // The extra section is about one row only.
    const int menuRow = mSelection.size() <= 1 ? target : -1;
    // A press on an unselected row is first given to the base as a normal release, and the rows to
    // work on are then taken from the selection that results.
    if (target < count && !mRowRecords[static_cast<std::size_t>(target)].name.empty() && !IsRowSelected(target)) {
        ResultList::mouseUp(e);
        working = mSelection;
    }
    PresetBrowserModel* model = mController != nullptr ? mController->GetModel() : nullptr;
    const SelectionInfos infos = GetSelectionInfos(working);
    // Without a model or without a single usable preset no menu is shown.
    if (model == nullptr || infos.paths.empty())
        return;

    juce::PopupMenu menu;
    juce::Component::SafePointer<PresetsResultList> self(this);
    if (OffersDelete(working)) {
        menu.addItem("Delete Preset", [self, paths = infos.paths] {
            if (self != nullptr)
                self->OpenDeletePopup(paths);
        });
        menu.addSeparator();
    }
    // A disabled entry that serves as a heading. It takes id 1, so the tags are numbered from 2.
    menu.addItem(1, "Tags...", false);
    const std::vector<TagRecord> tags = model->GetTags(false);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Ticked as soon as one of the presets carries the tag, the same test by which ToggleTag
        // decides to remove it.
        const bool ticked = infos.tags.count(tags[i].name) > 0;
        juce::PopupMenu::Item item(juce::String::fromUTF8(tags[i].displayName.c_str()));
        item.itemID = static_cast<int>(i) + 2;
        item.isTicked = ticked;
        item.image = std::make_unique<juce::DrawableImage>(TagsController::CreateTagIcon(tags[i].colour, ticked));
        menu.addItem(std::move(item));
    }
    if (mPlaylistsEnabled)
        AddPlaylistMenu(menu, infos);
    AddControllerSections(menu, menuRow, infos);
    const int tagCount = static_cast<int>(tags.size());
    // Turns the id back into a position in the tag list: id 4 is tag 2. Other ids, such as that of
    // a dismissed menu, fall outside the range and do nothing here.
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options(), [self, infos, tagCount](int id) {
        if (self != nullptr && id >= 2 && id < 2 + tagCount)
            self->ToggleTagAt(id - 2, infos);
    });
}

// A single factory preset among the rows withholds deletion for all of them. Sound design mode
// lifts that rule, but not the switch tested first.
bool PresetsResultList::OffersDelete(const std::vector<int>& rows) const
{
    if (!mDeleteKeyEnabled)
        return false;
    IPresetManager* manager = PresetManager();
    if (manager != nullptr && manager->IsSoundDesignMode())
        return true;
    return std::none_of(rows.begin(), rows.end(),
                        [this](int row) { return GetRowPresetRecord(row).identity.isFactory; });
}

void PresetsResultList::AddPlaylistMenu(juce::PopupMenu& menu, const SelectionInfos& infos)
{
    juce::Component::SafePointer<PresetsResultList> self(this);
    juce::PopupMenu playlists;
    const std::vector<std::string> names =
        mController->GetModel()->GetPlaylistNames(std::to_string(InstrumentCatalogue::kOwnInstrumentId));
    // Each entry copies the name and the paths and looks up the playlist controller only when
    // chosen, since the list or the controller may be gone by then.
    for (const std::string& name : names)
        playlists.addItem(juce::String::fromUTF8(name.c_str()), [self, name, paths = infos.paths] {
            PresetBrowserController* browser = self != nullptr ? self->mController->mController : nullptr;
            if (IPlaylistController* controller = browser != nullptr ? browser->GetPlaylistController() : nullptr)
                controller->AddPresetFiles(paths, name);
        });
    if (!names.empty())
        playlists.addSeparator();
    playlists.addItem("+ New Playlist", [self] {
        if (self != nullptr)
            self->mCreateNewPlaylist();
    });
    menu.addSubMenu("Add To Playlist", playlists);
}

void PresetsResultList::AddControllerSections(juce::PopupMenu& menu, int row, const SelectionInfos& infos)
{
    PresetBrowserController* browser = mController->mController;
    if (browser == nullptr)
        return;
    // The row is -1 when several presets are selected. The section is added only if something in
    // it can be chosen.
    MenuSection extra = browser->GetExtraMenuSection(row);
    if (HasEnabledItem(extra.menu))
        menu.addSubMenu(juce::String::fromUTF8(extra.title.c_str()), extra.menu);
    // Copying asks for a new bank's name and reports refusals: both popups are needed.
    if (mMessagePopup == nullptr || mTextInputPopup == nullptr)
        return;
    // The popups are passed by reference into the bank entries, which is why both must exist
    // before this call.
    const MenuSection banks = browser->GetBanksSubMenu(infos.paths, *mMessagePopup, *mTextInputPopup);
    if (banks.subMenus.empty())
        return;
    menu.addSeparator();
    for (const auto& [title, subMenu] : banks.subMenus)
        if (HasEnabledItem(subMenu))
            menu.addSubMenu(juce::String::fromUTF8(title.c_str()), subMenu);
}

// Answers a release whose preset left the list during the press. The name comes from ReplaceRows,
// because the record itself is already gone.
void PresetsResultList::PressedRowGone()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->TellInfo("\"" + mGoneRowName + "\" is no longer listed: nothing was done with it");
    mMessagePopup->Open();
}

// Asks before deleting and words the question by count: three paths give "Delete Presets" and "Are
// you sure you want to delete 3 presets?". Nothing is opened for an empty list.
void PresetsResultList::OpenDeletePopup(const std::vector<std::string>& paths)
{
    const std::size_t presetCount = paths.size();
    if (mMessagePopup == nullptr || presetCount == 0)
        return;
    MessagePopup& popup = *mMessagePopup;
    const std::string plural = presetCount > 1 ? "s" : "";
    popup.SetPopupType(IMessagePopup::Delete);
    if (DeclarativeUI::SmartComponent* title = popup.GetTitleComponent(); title != nullptr)
        title->SetText("Delete Preset" + plural);
    const std::string message = "Are you sure you want to delete " + std::to_string(presetCount) + " preset" + plural + "?";
    popup.SetMessage(message);
    popup.AutoResizeToMessage(message);
    juce::Component::SafePointer<PresetsResultList> self(this);
    // The value an action returns decides whether the popup closes: true closes it, false leaves
    // it open with the new text. If the list or the controller has gone by the time Ok is pressed,
    // it just closes.
    popup.SetButton(
        0, "Ok",
        [self, target = &popup, paths] {
            if (self == nullptr || self->mController->mController == nullptr)
                return true;
            PresetBrowserController& browser = *self->mController->mController;
            // The presets the menu was opened on, whatever a read of the list selected since.
            if (browser.DeletePresets(paths)) {
                // The deletion succeeded; an empty note means there is nothing more to tell.
                if (browser.GetLastDeleteNote().empty())
                    return true;
                // The popup stays, telling which preset plays now.
                target->TellInfo(browser.GetLastDeleteNote());
                return false;
            }
            // The popup stays, telling what was not deleted and why.
            target->TellError(browser.GetLastDeleteFailure());
            return false;
        },
        true, true);
    popup.SetButton(1, "Cancel", [] { return true; }, true, true);
    popup.Open();
}

// Availability is tested before the heart, so the like of an unavailable preset cannot be toggled
// by a click; the controller is told of the click instead.
void PresetsResultList::HandleRowClick(int kind, int row, int x, juce::ModifierKeys mods)
{
    if (row < 0 || row >= GetRowCount())
        return;
    if (!mRowRecords[static_cast<std::size_t>(row)].available) {
        if (mController->mController != nullptr)
            mController->mController->OnUnavailableRowClicked(row);
        return;
    }
    if (IsOnHeart(x)) {
        // The clicked row alone decides the new state. If it is not liked, the whole selection
        // becomes liked, including rows that already were.
        const bool liked = !mRowRecords[static_cast<std::size_t>(row)].liked;
        if (IsRowSelected(row) && GetRowCount() >= static_cast<int>(mSelection.size()))
            SetRowsLiked(mSelection, liked);
        else
            SetRowsLiked({row}, liked);
        return;
    }
    ResultList::HandleRowClick(kind, row, x, mods);
}

// Keeps one row height free in the column, the side of the square an icon is drawn in: 200 from
// the base and rows 40 high leave 160.
int PresetsResultList::GetColumnTextWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return 0;
    return ResultList::GetColumnTextWidth(column) - GetRowHeight();
}

// Collects the file paths in the order of the rows and the union of their tags. Rows without a
// record, a name or a bank are skipped, so there may be fewer paths than rows.
PresetsResultList::SelectionInfos PresetsResultList::GetSelectionInfos(const std::vector<int>& rows) const
{
    SelectionInfos infos;
    for (const int row : rows) {
        const PresetResultRow* record = RecordOf(row);
        if (record == nullptr || record->identity.name.empty() || record->identity.bank.empty())
            continue;
        infos.paths.push_back(record->filePath);
        for (std::string& tag : mController->GetModel()->GetPresetTags(record->filePath))
            infos.tags.insert(std::move(tag));
    }
    return infos;
}

// Removes the tag from all the presets if at least one has it, otherwise adds it to all. The
// result tells whether a change was attempted, not whether it was written: a failed write is
// announced and still returns true.
bool PresetsResultList::ToggleTag(const std::string& tag, const SelectionInfos& infos)
{
    if (infos.paths.empty() || mController->mController == nullptr)
        return false;
    // For files Bass.x and Lead.x and the tag Live the text becomes "Preset Bass.x, Lead.x added
    // to tag Live".
    std::string message = "Preset ";
    for (std::size_t i = 0; i < infos.paths.size(); ++i) {
        message += boost::filesystem::path(infos.paths[i]).filename().string();
        if (i + 1 < infos.paths.size())
            message += ",";
        message += " ";
    }
    TagsController& tags = mController->mController->GetTagsController();
    // With two presets of which one is tagged, the first toggle removes the tag; a second one,
    // made with freshly collected infos, then adds it to both.
    const bool remove = infos.tags.count(tag) != 0;
    const bool written =
        remove ? tags.RemovePresetsFromTag(infos.paths, tag) : tags.AddPresetsToTag(infos.paths, tag);
    message += std::string(remove ? "removed from" : "added to") + " tag " + tag;
    mController->mController->Announce(written ? message : tags.GetLastWriteFailure());
    return true;
}

// Shared by the context menu and the digit keys. The index is a position in the tag list as the
// model gives it now, so the argument to GetTags must stay the same as where the menu is built.
// Positions past the end are ignored.
void PresetsResultList::ToggleTagAt(int index, const SelectionInfos& infos)
{
    PresetBrowserModel* model = mController->GetModel();
    if (model == nullptr || index < 0)
        return;
    const std::vector<TagRecord> tags = model->GetTags(false);
    if (static_cast<std::size_t>(index) < tags.size())
        ToggleTag(tags[static_cast<std::size_t>(index)].name, infos);
}

// Playlist keys come first, then this list's own shortcuts, and whatever is left goes to the base
// list. A shortcut that applies returns true even if it changed nothing, such as digit 9 with four
// tags.
bool PresetsResultList::keyPressed(const juce::KeyPress& key)
{
    if (mController->mController != nullptr && mController->mController->HandlePlaylistKey(key))
        return true;
    const juce::ModifierKeys mods = key.getModifiers();
    // Escape is announced and then still handed to the base, whose answer is returned.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !mods.isAnyModifierKeyDown()) {
        mEscapePressed();
        return ResultList::keyPressed(key);
    }
    const bool command = mods.isCommandDown() && !mods.isAltDown();
    const juce::juce_wchar character = key.getTextCharacter();
    const int code = key.getKeyCode();
    // Both the digit row and the number pad give 1 to 9; zero means no digit and has no tag. Digit
    // 1 is the first tag, hence the subtraction below.
    int digit = 0;
    if (code >= '1' && code <= '9')
        digit = code - '0';
    else if (code >= juce::KeyPress::numberPad1 && code <= juce::KeyPress::numberPad9)
        digit = code - juce::KeyPress::numberPad0;
    if (command && digit > 0 && !mSelection.empty()) {
        ToggleTagAt(digit - 1, GetSelectionInfos(mSelection));
        return true;
    }
    // Key code and typed character are both tested, in either case, because with a modifier held
    // the character may not be the letter.
    const bool letterL = code == 'L' || code == 'l' || character == 'l' || character == 'L';
    if (command && letterL && !mSelection.empty()) {
        // The first selected row decides the new state for the whole selection, where a click on a
        // heart lets the clicked row decide.
        const int first = mSelection.front();
        if (first >= 0 && first < GetRowCount())
            SetRowsLiked(mSelection, !mRowRecords[static_cast<std::size_t>(first)].liked);
        return true;
    }
    // While a tag is open, Delete toggles that tag on the selected presets instead of reaching the
    // base list. With no current tag it falls through.
    if (code == juce::KeyPress::deleteKey && mController->mController != nullptr) {
        const std::string tag = mController->mController->GetTagsController().GetCurrentTagName();
        if (!tag.empty()) {
            ToggleTag(tag, GetSelectionInfos(mSelection));
            return true;
        }
    }
    return ResultList::keyPressed(key);
}

// The name of the open tag serves as context for the spoken count. The title is updated before the
// listeners learn of the focus.
void PresetsResultList::focusGained(FocusChangeType)
{
    PresetBrowserController* controller = mController != nullptr ? mController->mController : nullptr;
    UpdateAccessibilityTitle(controller != nullptr ? controller->GetTagsController().GetCurrentTagName() : std::string());
    ForEachListener([this](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentFocusGained(this); });
    EmitCountText();
}

// Sends the count once the GUI is loaded, without waiting for the rows to change.
void PresetsResultList::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    ResultList::InitAfterAllGUILoaded(shared);
    InitPopups(shared);
    EmitCountText();
}

// The signal goes out first and the selection is read afterwards, so the view scrolls to what is
// selected once the receivers have run.
void PresetsResultList::RunRecommendation()
{
    if (mDragStarted)
        return;
    mOpenRecommendation();
    if (mSelection.empty() || mView == nullptr)
        return;
    const int row = mSelection.front();
    // Scrolls the first selected row to the top: row 4 with rows 30 high gives 120. An index
    // outside the list scrolls to the start. The horizontal position is kept.
    const int top = row >= 0 && row < GetRowCount() ? row * GetRowHeight() : 0;
    OndrelViewport& viewport = mView->GetViewport();
    viewport.setViewPosition(viewport.getViewPositionX(), top);
}

// The first dragged row stands for the whole drag: if it is outside the list or has no name,
// nothing is started and no signal is sent.
void PresetsResultList::StartDrag(juce::DragAndDropContainer& container, const juce::Image& image,
                                  juce::Point<int> offset)
{
    if (mDragRows.empty() || mDragRows.front() < 0 || mDragRows.front() >= GetRowCount())
        return;
    if (mRowRecords[static_cast<std::size_t>(mDragRows.front())].name.empty())
        return;
    container.startDragging(juce::var(juce::String(GetDragDescription())), this, juce::ScaledImage(image), false,
                            &offset);
    const int dragged = GetNumDraggedRows();
    // The list signal carries the count and is sent for every drag; the signal without a count
    // follows only when a single preset is dragged.
    mStartDraggingPresetList(dragged);
    if (dragged == 1)
        mStartDraggingPreset();
}

// Returns a pointer into the model's own rows, or null when there is no such row. It must not be
// kept beyond the next change of those rows.
const PresetResultRow* PresetsResultList::RecordOf(int row) const
{
    const PresetBrowserModel* model = mController != nullptr ? mController->GetModel() : nullptr;
    if (model == nullptr || row < 0 || row >= static_cast<int>(model->ResultRows().size()))
        return nullptr;
    return &model->ResultRows()[static_cast<std::size_t>(row)];
}

// A record without a path is looked up in the model. The model is not tested here: the callers get
// their record from RecordOf, which returns null without one.
std::string PresetsResultList::FilePathOf(const PresetResultRow& record) const
{
    if (!record.filePath.empty())
        return record.filePath;
    return mController->GetModel()->FindPresetFilePath(record, record.identity.isFactory);
}

// Gives the path of the first dragged row only; GetDraggedPresets handles all of them.
std::string PresetsResultList::GetDraggedPresetPath() const
{
    if (mDragRows.empty() || mDragRows.front() >= GetRowCount())
        return {};
    const PresetResultRow* record = RecordOf(mDragRows.front());
    return record != nullptr ? FilePathOf(*record) : std::string();
}

// Reads each dragged preset from its file. One that cannot be read is logged and left out, so the
// result can be shorter than the dragged rows and its positions need not match them.
std::vector<DraggedPreset> PresetsResultList::GetDraggedPresets()
{
    std::vector<DraggedPreset> presets;
    for (const int row : mDragRows) {
        const PresetResultRow* record = RecordOf(row);
        if (record == nullptr || record->identity.name.empty() || record->identity.bank.empty())
            continue;
        DraggedPreset dragged;
        dragged.path = FilePathOf(*record);
        if (!PresetData::ReadPresetFile(dragged.path, dragged.preset, 3)) {
            CLog::GetInstance()->LogArgs("internal", CLog::kError, "Preset ", dragged.path, " could not be read");
            continue;
        }
        presets.push_back(std::move(dragged));
    }
    return presets;
}

// Made visible first, because a JUCE component can take the keyboard focus only while it is
// showing.
void PresetBrowserResultList::FocusList()
{
    setVisible(true);
    DeclarativeUI::KeysRecord::Give(*this);
}

// Finds the row of the preset the manager has loaded, by translating its path into a key. The
// result is -1 when recommendations are off, something on the way is missing or the preset is not
// among the results, and PaintContent then matches no row with it.
int PresetBrowserResultList::GetCurrentPresetRow() const
{
    PresetBrowserController* browser = Controller().mController;
    PresetBrowserModel* model = Controller().GetModel();
    IPresetManager* manager = browser != nullptr ? browser->GetPresetManager() : nullptr;
    if (!AreRecommendationsEnabled() || model == nullptr || manager == nullptr)
        return -1;
    const std::string key = model->GetPresetKeyFromPath(manager->GetCurrentPresetPath());
    if (key.empty())
        return -1;
    const std::vector<PresetResultRow>& records = model->ResultRows();
    // The record's key is a number and the model's answer is text, so the number is converted for
    // the comparison. The position found is an index into the model's rows.
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&key](const PresetResultRow& record) { return std::to_string(record.key) == key; });
    return found == records.end() ? -1 : static_cast<int>(found - records.begin());
}

std::unique_ptr<PresetBrowserResultList> PresetBrowserResultList::Create(const rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared,
                                                                         IPresetManager* presetManager)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const SResultListInfos infos = GetResultListInfos(node, name, shared);
    const auto flag = [&](const char* attribute) {
        return XMLUtils::GetBoolAttribute(attribute, node, style, false, shared.mNumericConstants);
    };
    // The one-column flag wins when both are set, and without either there are three columns.
    const ColumnsToDisplay columns =
        flag("display-only-preset-name") ? kOneColumn : (flag("display-only-two-columns") ? kTwoColumns : kThreeColumns);
    // The list cannot work without a browser controller, so a null manager and one without a
    // controller both end in the exception below.
    PresetBrowserController* browser = presetManager != nullptr ? presetManager->FindPresetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto list = std::make_unique<PresetBrowserResultList>(
        name, std::make_unique<PresetsResultListController>(browser, &browser->GetModel()), infos, columns,
        juce::Colour(0xFFFFFFFFu));
    // The manager is taken from the controller, not from the parameter, and may be null;
    // recommendations are then off.
    IPresetManager* manager = browser->GetPresetManager();
    list->SetRecommendationsEnabled(manager != nullptr && manager->IsRecommendationEnabled());
    list->repaint();
    // Playlists are on unless the constant is defined with a value other than 1.
    const auto playlists = shared.mNumericConstants.find("IS_USING_PLAYLISTS");
    list->SetPlaylistsEnabled(playlists == shared.mNumericConstants.end() || playlists->second == 1.0);
    list->SetFeaturedIconOffset(XMLUtils::GetAttribute<int>("featured-icon-middle-offset-x", node, style,
                                                            shared.mNumericConstants, list->GetFeaturedIconOffset(),
                                                            INT_MAX));
    return list;
}

} // namespace Ondrel::JuceOndrelLib
