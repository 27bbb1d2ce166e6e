/*
 * Turns typed text into rows of suggestion pills and moves a selection through them by keyboard.
 * UpdateResults queries the database per category, AddCategoryResults builds candidate pills, and
 * PlacePill hands those that fit to their zone's container while mResults keeps plain pointers to
 * them. Navigation treats mResults as one flat list and finds zones by counting container
 * children, so pills have to be added in ascending zone order and the containers may hold nothing
 * else. The pointers in mResults are valid only until the containers are emptied.
 * UpdateAfterChildrenLoading has to run first, since it fills the container and zone pointers.
 */
#include "widgets/presetbrowser/SearchResultDialog.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "colours/AColour.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/filters/SearchFilters.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"
#include "widgets/presetbrowser/SearchResultComponent.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"

#include <rapidxml/rapidxml.hpp>

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr juce::uint32 kUnset = 0x00FFFFFFu;
// Fitted text, as the "text-fitted" setting 2 gives it.
constexpr int kFittedText = 2;
// The value of juce::Justification::centred: horizontallyCentred (4) plus verticallyCentred (32).
constexpr int kCentred = 36;
// juce::FlexItem::AlignSelf::center.
constexpr int kAlignCentre = 3;

// The words of the pills' accessibility titles, by zone.
constexpr std::array<const char*, SearchResultDialog::kZoneCount> kZoneWords = {
    "instrument", "type", "sub-type", "style", "bank", "", "designer", "artist"};
// This zone's entry in kZoneWords is empty because PlacePill gives store pills a title of their
// own.
constexpr size_t kStoreZone = 5;

// Without a controller there is nothing to build the statement with; the empty optional makes
// AddCategoryResults skip the category.
std::optional<SqlStatement> DefaultQuery(const SearchResultDialog::Category& category, const std::string& typed,
                                         PresetBrowserController* controller)
{
    if (controller == nullptr)
        return std::nullopt;
    return controller->BuildNameSuggestionQuery(typed, category.table, category.column);
}

} // namespace

// An entry's position has to equal its category value, because UpdateResults and PlacePill index
// the table by category. Position and zone are different things: both store categories share zone
// 5, so Designer is entry 7 but sits in zone 6.
const std::array<SearchResultDialog::Category, 9>& SearchResultDialog::Categories()
{
    // The artists are not searched: their zone has no row limit.
    static const std::array<Category, 9> kCategories = {{
        {SearchFilters::Instrument, "Instrument", "Variations", "instrument_id", 0, 3},
        {SearchFilters::Type, "Type", "Types_V2", "type_v2", 1, 3},
        {SearchFilters::Subtype, "Subtype", "Subtypes_V2", "subtype_v2", 2, 2},
        {SearchFilters::Style, "Style", "Characteristics", "characteristic_key", 3, 3},
        {SearchFilters::Bank, "Bank", "Packs", "pack", 4, 2},
        {SearchFilters::StoreBank, "Store (Bank)", "Purchasable_Packs", "product_id", 5, 2},
        {SearchFilters::StorePreset, "Store (Preset)", "Purchasable_Packs_Presets", "product_id", 5, 2},
        {SearchFilters::Designer, "Designer", "Sound_Designers", "sound_designer", 6, 2},
        {SearchFilters::Artist, "Artist", "Artists", "artist", 7, 0},
    }};
    return kCategories;
}

// UpdateAfterChildrenLoading builds the component names it looks for from these, so they have to
// match the GUI files exactly. They are not the display names of the categories: the zone is
// "Banks", the category "Bank".
const std::array<const char*, SearchResultDialog::kZoneCount>& SearchResultDialog::ZoneNames()
{
    static const std::array<const char*, kZoneCount> kNames = {"Instrument", "Type",       "Subtype",  "Style",
                                                               "Banks",      "SoundStore", "Designer", "Artist"};
    return kNames;
}

SearchResultDialog::SearchResultDialog(const std::string& name, PresetBrowserController* controller,
                                       SoundStoreController* store)
    : OpenGLRenderedSmartComponent(name), mController(controller), mStoreController(store), mQueryBuilder(&DefaultQuery)
{
    // A press on a pill or on the bar must not hide the dialog, as both take part in the search;
    // originalComponent is the component that was actually hit, not the one listening.
    mPressesBeside.mOnMouseDown = [this](const juce::MouseEvent& e) {
        if (!IsOwnOrBarComponent(e.originalComponent))
            HideResults();
    };
    setVisible(false);
}

SearchResultDialog::~SearchResultDialog() = default;

bool SearchResultDialog::IsOwnOrBarComponent(const juce::Component* component) const
{
    const juce::Component* bar = mSearchBar;
    return component != nullptr && (component == this || isParentOf(component) || component == bar ||
                                     (bar != nullptr && bar->isParentOf(component)));
}

void SearchResultDialog::visibilityChanged()
{
    // The desktop watch follows visibility, so every path that shows or hides the dialog through
    // setVisible also starts or stops it.
    mPressWatch.Set(isVisible());
    OpenGLRenderedSmartComponent::visibilityChanged();
}

// Attributes that neither the node nor its style has leave the members at their defaults:
// transparent colours, and a width of 0 that makes UpdateResults take the width it is given.
std::unique_ptr<SearchResultDialog> SearchResultDialog::Create(const rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared,
                                                               IPresetManager* presetManager)
{
    if (presetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    PresetBrowserController* controller = presetManager->GetPresetBrowserController();
    // No sound store in this product: the browser controller is never a store controller.
    auto dialog = std::make_unique<SearchResultDialog>(name, controller, nullptr);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto colour = [&](const char* attribute, juce::Colour& value) {
        if (const rapidxml::xml_attribute<char>* found = XMLUtils::GetAttribute(attribute, node, style))
            value = AColour::GetColourFromAttribute(found, shared);
    };
    colour("item-bg-color", dialog->mItemBgColour);
    colour("item-text-color", dialog->mItemTextColour);
    colour("item-text-color-active", dialog->mItemTextColourActive);
    // The value is copied with its explicit size because rapidxml values need not be
    // zero-terminated. Constants are replaced before the text is evaluated as a number, and a
    // fractional result is truncated.
    if (const rapidxml::xml_attribute<char>* width = XMLUtils::GetAttribute("search-result-width", node, style))
        dialog->mResultWidth = static_cast<int>(
            XMLUtils::EvaluateNumber(shared, shared.ReplaceConstants(std::string(width->value(), width->value_size()))));
    return dialog;
}

void SearchResultDialog::SetQueryBuilder(QueryBuilder builder)
{
    // An empty builder falls back to the default, so UpdateResults can pass mQueryBuilder on
    // without checking it.
    mQueryBuilder = builder ? std::move(builder) : QueryBuilder(&DefaultQuery);
}

void SearchResultDialog::UpdateAfterChildrenLoading()
{
    OpenGLRenderedSmartComponent::UpdateAfterChildrenLoading();
    // Fills one pointer per used zone and throws at the first gap, because PlacePill and
    // UpdateResults later use these pointers without a null check of their own. mUsedZones
    // therefore has to have its final value before this runs; slots beyond it stay null.
    const auto find = [this](const char* suffix, std::array<SmartComponent*, kZoneCount>& found, const char* error) {
        for (size_t zone = 0; zone < mUsedZones && zone < kZoneCount; ++zone) {
            found[zone] = FindChild(std::string(ZoneNames()[zone]) + suffix, true);
            if (found[zone] == nullptr)
                throw std::runtime_error(error);
        }
    };
    find(" Filter Result", mContainers, "SearchResultDialog not all mandatory Results component have been found.");
    for (size_t zone = 0; zone < mUsedZones && zone < kZoneCount; ++zone) {
        // Keyboard focus belongs to the pills, which PlacePill makes focusable, and not to the
        // rows holding them.
        mContainers[zone]->setWantsKeyboardFocus(false);
        mContainers[zone]->Background().SetColour(juce::Colours::transparentBlack);
    }
    find(" Filter Zone", mZones, "SearchResultDialog not all mandatory Zones component have been found.");
    // The dialog's height follows the zones shown: its content keeps its own size.
    for (const SmartChildEntry& entry : GetSmartChildren())
        entry.child->mLayoutMode = ByScale;
    Text().SetLayout(kFittedText);
    Text().SetColour(Text().GetColour());
    setAlwaysOnTop(true);
}

// Each layout pass closes an open result. The pills were fitted to the old width and scale, and
// the next UpdateResults fits them anew.
void SearchResultDialog::LayoutChildren()
{
    HideResults();
    OpenGLRenderedSmartComponent::LayoutChildren();
}

void SearchResultDialog::Close()
{
    HideResults();
}

void SearchResultDialog::focusGained(FocusChangeType)
{
    ForEachListener([this](DeclarativeUI::ISmartComponentListener* listener) {
        listener->onSmartComponentFocusGained(this);
    });
}

void SearchResultDialog::focusLost(FocusChangeType)
{
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus that moved to a pill is still inside the dialog and keeps it open. The search bar does
    // not count as inside here, unlike in IsOwnOrBarComponent. Listeners are told of the loss in
    // both cases.
    if (focused == nullptr || (focused != this && !isParentOf(focused))) {
        RestoreSelectedTextColour();
        setVisible(false);
        mShown = false;
        mHasSelection = false;
        RefreshItemColours();
    }
    ForEachListener([this](DeclarativeUI::ISmartComponentListener* listener) {
        listener->onSmartComponentFocusLost(this);
    });
}

void SearchResultDialog::RestoreSelectedTextColour()
{
    // The range check is needed because SetSelection accepts an index outside the pills.
    if (mHasSelection && mSelectedIndex < mResults.size())
        mResults[mSelectedIndex]->Text().SetColour(Text().GetColour());
}

// Only hides: the pills and the selection flag stay as they are until the next UpdateResults or a
// loss of focus clears them.
void SearchResultDialog::HideResults()
{
    RestoreSelectedTextColour();
    setVisible(false);
    mShown = false;
}

void SearchResultDialog::UpdateResults(const std::string& text, int x, int y, int width)
{
    // Emptying the containers destroys the old pills, which leaves the pointers in mResults
    // dangling; the list is cleared straight afterwards, before anything can read it.
    for (size_t zone = 0; zone < mUsedZones; ++zone)
        if (mContainers[zone] != nullptr)
            mContainers[zone]->RemoveAllSmartChildren();
    mResults.clear();
    mHasSelection = false;
    if (mUsedZones == 0 || mZones[0] == nullptr)
        return;

    // All zones are taken to be as high as the first one. A configured width is in unscaled units
    // and is multiplied by the scale, so 600 at scale 1.5 gives 900; the width passed in is used
    // as it is.
    mZoneHeight = mZones[0]->getHeight();
    const int w = mResultWidth != 0 ? static_cast<int>(static_cast<float>(mResultWidth) * GetScale()) : width;
    // The containers get their width before the pills are fitted.
    setBounds(x, y, w, mZoneHeight * mVisibleZoneCount);

    std::vector<std::unique_ptr<SearchResultComponent>> pills;
    // The order matters: these categories lie in zones 1 to 4, so mResults ends up sorted by zone,
    // as ZoneOfIndex requires.
    for (const int64_t category :
         {SearchFilters::Type, SearchFilters::Subtype, SearchFilters::Style, SearchFilters::Bank})
        AddCategoryResults(Categories()[static_cast<size_t>(category)], text, pills, mQueryBuilder);
    // An accepted pill is moved out and leaves a null pointer in the vector; a refused one stays
    // there. A refusal does not end the loop, so a shorter name later in the same row can still
    // fit.
    for (std::unique_ptr<SearchResultComponent>& pill : pills)
        PlacePill(pill);
    // Pills that did not fit are destroyed here.
    pills.clear();

    int visible = 0;
    for (size_t zone = 0; zone < mUsedZones; ++zone) {
        // Rows without pills are hidden and the height shrinks to match: with zones 60 high and
        // hits in two of them, the dialog is 120 high. No hits at all hide the dialog.
        const bool hasPills = PillCount(zone) > 0;
        mZones[zone]->setVisible(hasPills);
        visible += hasPills ? 1 : 0;
    }
    if (visible > 0) {
        mVisibleZoneCount = visible;
        setSize(getWidth(), mZoneHeight * visible);
        RefreshItemColours();
        setVisible(true);
        mShown = true;
    } else {
        setVisible(false);
        mShown = false;
    }
    repaint();
}

// Takes ownership only on success. Every return of false comes before the move, so the caller's
// pointer is then still valid.
bool SearchResultDialog::PlacePill(std::unique_ptr<SearchResultComponent>& pill)
{
    const size_t zone = Categories()[static_cast<size_t>(pill->GetFilterInfo().mCategory)].zone;
    if (zone >= mUsedZones)
        return false;
    SmartComponent& container = *mContainers[zone];
    const int width = PillWidth(pill->GetText());
    const float scale = GetScale();
    const std::vector<SmartChildEntry>& placed = container.GetSmartChildren();
    // The first pill of a row is accepted whatever its length, so a long name alone still shows.
    // Later ones need room for their scaled width and margin: "Bass" is 4 * 16 + 30 = 94 wide, so
    // at scale 1 after a pill ending at 300 it needs 300 + 104 = 404 and is refused in a row 400
    // wide.
    const bool fits =
        placed.empty()
            ? container.getWidth() > 0
            : placed.back().child->getRight() + static_cast<int>(scale * static_cast<float>(width + kPillMarginRight)) <
                  container.getWidth();
    if (!fits)
        return false;
    pill->mFlexItem.alignSelf = kAlignCentre;
    pill->mFlexItem.marginRight = kPillMarginRight;
    pill->mFlexItem.maxHeight = kPillHeight;
    pill->mFlexItem.minWidth = width;
    pill->setBounds(0, 0, width, kPillHeight);
    pill->setVisible(true);
    pill->Text().SetBaseFont(container.Text().GetBaseFont());
    pill->Text().SetFontSize(kPillFontHeight * scale);
    pill->SetCornerRadius(kPillCornerRadius * scale);
    pill->SetCornerFlags(ADrawable::kAllSides);
    // The hover colour is copied only when the dialog has one of its own; RefreshItemColours later
    // uses the same colour as the background of the selected pill.
    if (const std::optional<juce::Colour>& hover = GetHoverDrawable().Background().GetOwnColour()) {
        pill->GetHoverDrawable().Background().SetColour(*hover);
        pill->SetRepaintOnMouseActivity(true);
    }
    // Replaces the index given at creation, which also counted candidates that were refused. It
    // has to be the position in mResults, since a click passes it to the search bar.
    pill->SetIndex(static_cast<int>(mResults.size()));
    pill->setWantsKeyboardFocus(true);
    const std::string& value = pill->GetFilterInfo().mName;
    const std::string lead = zone == kStoreZone ? std::string("Search in sound store")
                                                : std::string("Filter by ") + kZoneWords[zone];
    pill->SetAccessibilityInfo(lead + " : " + value + ". Press Enter to add this filter", {}, {}, false);
    SearchResultComponent* added = pill.get();
    container.addAndMakeVisible(added);
    container.AddSmartChild(std::move(pill));
    mResults.push_back(added);
    // The layout has to run after each pill, because the fit test for the next one reads the right
    // edge of the pill placed last.
    container.LayoutChildren();
    return true;
}

void SearchResultDialog::AddCategoryResults(const Category& category, const std::string& typed,
                                            std::vector<std::unique_ptr<SearchResultComponent>>& pills,
                                            const QueryBuilder& builder)
{
    if (category.category > SearchFilters::Artist || !builder)
        return;
    std::optional<SqlStatement> statement = builder(category, typed, mController);
    // A replaced builder may return a statement without a controller, but the database is reached
    // through the controller, so nothing can be run.
    if (!statement || mController == nullptr)
        return;
    *statement += " LIMIT " + std::to_string(category.limit);
    Database::TextRows rows;
    mController->GetModel().GetDatabase().execute(*statement, Database::RowsToTextList, &rows);
    for (const std::string& value : rows.texts) {
        auto pill = std::make_unique<SearchResultComponent>(
            std::string(category.displayName) + " " + value + " Filter Result",
            FilterInfo(category.category, value, mController, mStoreController), static_cast<int>(pills.size()),
            mSearchBar);
        pill->Text().SetJustification(kCentred);
        pill->Text().SetColour(Text().GetColour());
        pill->Background().SetColour(Background().GetColour());
        pill->SetText(value);
        pills.push_back(std::move(pill));
    }
}

bool SearchResultDialog::IsActiveFilter(const SearchResultComponent& pill) const
{
    if (mController == nullptr)
        return false;
    const FilterInfo& info = pill.GetFilterInfo();
    // Category and name both have to match, since the same name can occur in more than one
    // category.
    for (const FilterInfo& chip : mController->GetActiveFiltersModel().GetFilters())
        if (chip.mCategory == info.mCategory && chip.mName == info.mName)
            return true;
    return false;
}

void SearchResultDialog::RefreshItemColours()
{
    // Sets and repaints only on a real change, so moving the selection does not redraw every pill.
    const auto set = [](auto& drawable, juce::Colour colour, SmartComponent& pill) {
        if (drawable.GetColour() != colour) {
            drawable.SetColour(colour);
            pill.repaint();
        }
    };
    for (size_t i = 0; i < mResults.size(); ++i) {
        SearchResultComponent& pill = *mResults[i];
        if (mHasSelection && i == mSelectedIndex) {
            // Without a hover colour the selected pill gets a fully transparent background. The
            // cast picks the integer overload of withAlpha; a plain 0 would be ambiguous between
            // that and the float one.
            const std::optional<juce::Colour>& hover = pill.GetHoverDrawable().Background().GetOwnColour();
            set(pill.Background(), hover ? *hover : juce::Colour(kUnset).withAlpha(static_cast<juce::uint8>(0)), pill);
        } else {
            set(pill.Background(), mItemBgColour, pill);
            set(pill.Text(), IsActiveFilter(pill) ? mItemTextColourActive : mItemTextColour, pill);
        }
    }
}

size_t SearchResultDialog::PillCount(size_t zone) const
{
    return zone < kZoneCount && mContainers[zone] != nullptr ? mContainers[zone]->GetSmartChildren().size() : 0;
}

// Walks the zones and adds up their pill counts. With three type pills and two style pills,
// indices 0 to 2 give zone 1, 3 and 4 give zone 3, and 5 gives kNoZone.
size_t SearchResultDialog::ZoneOfIndex(size_t index) const
{
    size_t first = 0;
    for (size_t zone = 0; zone < mUsedZones; ++zone) {
        const size_t count = PillCount(zone);
        if (index < first + count)
            return zone;
        first += count;
    }
    return kNoZone;
}

size_t SearchResultDialog::GetSelectedZone() const
{
    if (!mHasSelection || mUsedZones == 0)
        return kNoZone;
    return ZoneOfIndex(mSelectedIndex);
}

void SearchResultDialog::FocusPill(size_t index)
{
    if (index < mResults.size())
        DeclarativeUI::KeysRecord::Give(*mResults[index]);
}

void SearchResultDialog::FocusBar()
{
    if (mSearchBar != nullptr)
        DeclarativeUI::KeysRecord::Give(*mSearchBar);
}

void SearchResultDialog::ClearSelectionAndFocusBar()
{
    mHasSelection = false;
    FocusBar();
}

// The first call selects pill 0. Later calls step on until the zone changes: with three type and
// two style pills, index 1 goes to 3. In the last row that has pills there is no further zone, so
// the selection ends on the last pill.
void SearchResultDialog::SelectNextZone()
{
    if (!mHasSelection && !mResults.empty()) {
        mHasSelection = true;
        mSelectedIndex = 0;
        FocusPill(0);
        RefreshItemColours();
        return;
    }
    const size_t zone = GetSelectedZone();
    // Covers the last zone as well as kNoZone, which is what an empty result or an index outside
    // the pills gives.
    if (zone >= kZoneCount - 1)
        return;
    while (mSelectedIndex + 1 < mResults.size() && ZoneOfIndex(mSelectedIndex) == zone)
        ++mSelectedIndex;
    FocusPill(mSelectedIndex);
    RefreshItemColours();
}

bool SearchResultDialog::PillBeyondWidth(size_t index) const
{
    const SearchResultComponent& pill = *mResults[index];
    const juce::Component* container = pill.getParentComponent();
    const int right = container != nullptr ? container->getX() + pill.getRight() : pill.getRight();
    return right > getWidth();
}

// Moves through the flat list, so a step past the end of a row goes on into the next one. Pills
// reaching beyond the dialog's right edge are skipped, except that the walk stops at the first or
// last pill even if that one does.
void SearchResultDialog::StepSideways(bool forwards)
{
    if (!mHasSelection || mSelectedIndex >= mResults.size()) {
        RefreshItemColours();
        return;
    }
    if (forwards) {
        while (mSelectedIndex + 1 < mResults.size()) {
            ++mSelectedIndex;
            if (!PillBeyondWidth(mSelectedIndex))
                break;
        }
    } else {
        while (mSelectedIndex > 0) {
            --mSelectedIndex;
            if (!PillBeyondWidth(mSelectedIndex))
                break;
        }
    }
    FocusPill(mSelectedIndex);
    RefreshItemColours();
}

bool SearchResultDialog::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Plain Tab goes to the base class. Other keys that are not plain arrows go to the search bar,
    // so typing continues while a pill has the focus; arrows go there too while no result is
    // shown.
    if (code == juce::KeyPress::tabKey && SmartSearchBar::IsUnmodified(key))
        return OpenGLRenderedSmartComponent::keyPressed(key);
    const bool arrow = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey ||
                       code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
    if (!arrow || !SmartSearchBar::IsUnmodified(key) || !mShown)
        return mSearchBar != nullptr && mSearchBar->keyPressed(key);

    if (code == juce::KeyPress::downKey) {
        SelectNextZone();
    } else if (code == juce::KeyPress::leftKey) {
        StepSideways(false);
    } else if (code == juce::KeyPress::rightKey) {
        StepSideways(true);
    } else {
        const size_t zone = GetSelectedZone();
        // Remembered because ClearSelectionAndFocusBar drops the flag, while the pill that was
        // selected still has to lose its highlight.
        const bool hadSelection = mHasSelection;
        if (zone == 0 || !mHasSelection || zone >= kZoneCount) {
            ClearSelectionAndFocusBar();
        } else {
            // Back to the first pill of the previous zone that has pills.
            size_t index = mSelectedIndex;
            while (index > 0 && ZoneOfIndex(index) == zone)
                --index;
            // The walk stops on the last pill of the previous row, or at index 0 still in the same
            // zone when there is no row above, in which case the focus returns to the bar.
            const size_t previous = ZoneOfIndex(index);
            if (previous == zone || PillCount(previous) == 0) {
                ClearSelectionAndFocusBar();
            } else {
                // From the last pill of the row above back to its first: with type pills 0 to 2
                // and style pills 3 and 4, Up from 4 stops at index 2, and 2 + 1 - 3 gives 0.
                const size_t first = index + 1 - PillCount(previous);
                mSelectedIndex = first;
                if (first >= mResults.size())
                    mHasSelection = false;
                else
                    FocusPill(first);
            }
        }
        if (hadSelection || mHasSelection)
            RefreshItemColours();
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
