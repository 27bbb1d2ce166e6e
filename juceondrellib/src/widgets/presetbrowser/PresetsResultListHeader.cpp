/*
 * Draws up the header above the preset results: its two or three columns, the favorites and
 * featured toggles in the first column, and the count texts. Column titles and proportions come
 * from small fixed tables, which the two-column switch copies into the column state shared with
 * the base header. The toggles are children looked up by name once loading is done, then placed
 * again after each base layout. Clicks and calls from code both end as listener messages, told
 * apart by a flag, while counts go out as named signals.
 */
#include "widgets/presetbrowser/PresetsResultListHeader.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "log/CException.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// Template of one column. Width and indent are ratios rather than pixels; options holds the titles
// the column can show, and the first is shown initially, so it must not be empty.
struct ColumnSet {
    std::vector<std::string> options;
    float width;
    float indent;
    int justification;
};

const std::vector<ColumnSet>& TwoColumns()
{
    static const std::vector<ColumnSet> set = {
        {{"NAME"}, 0.61f, 0.07f, juce::Justification::centredLeft},
        {{"TYPE"}, 0.42f, 0.08f, juce::Justification::centredRight},
    };
    return set;
}

// Built on each call because the third column depends on the product: an effect gets DESIGNER
// alone, anything else gets choice 0 DESIGNER and choice 1 BANK.
std::vector<ColumnSet> ThreeColumns(bool effect)
{
    std::vector<std::string> third = {"DESIGNER"};
    if (!effect)
        third.emplace_back("BANK");
    return {
        {{"NAME"}, 0.36f, 0.067f, juce::Justification::centredLeft},
        {{"TYPE"}, 0.30f, 0.021f, juce::Justification::centredLeft},
        {third, 0.30f, 0.046f, juce::Justification::centredLeft},
    };
}

} // namespace

PresetsResultListHeader::PresetsResultListHeader(const std::string& name, const SResultListInfos& infos,
                                                 int productKind)
    : ResultListHeader(name, infos),
      mProductKind(productKind),
      mCountSignal(std::make_unique<DeclarativeUI::NamedSignal<void(const std::string&)>>()),
      mShowResultsSignal(std::make_unique<DeclarativeUI::NamedSignal<void(const std::string&)>>())
{
    // Titles of columns not sorted on are drawn grey.
    mHeaderColour = infos.textGreyColour;
    // Registration passes raw pointers; the signals stay owned by this header.
    RegisterSignal("NumSelectedText", DeclarativeUI::e_void_string, mCountSignal.get());
    RegisterSignal("NumSelectedShowResultsText", DeclarativeUI::e_void_string, mShowResultsSignal.get());
    // Reads mProductKind, so that member has to be set before this call.
    SetTwoColumnMode(false);
}

// Detaches from the two toggles that RequiredButton subscribed to. The random button is left out
// because nothing here listens to it.
PresetsResultListHeader::~PresetsResultListHeader()
{
    for (Button* button : {mFavoritesButton, mFeaturedButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

// Puts every column back on its first option, so a choice made earlier is lost. Columns that
// remain keep their other fields, such as the sort button; going from three to two drops the last
// one. No layout or repaint is started here.
void PresetsResultListHeader::SetTwoColumnMode(bool twoColumns)
{
    mTwoColumnMode = twoColumns;
    const std::vector<ColumnSet> set =
        twoColumns ? TwoColumns() : ThreeColumns(mProductKind == InstrumentCatalogue::kEffectCategory);
    mColumns.resize(set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        ResultListColumn& column = mColumns[i];
        column.options = set[i].options;
        column.selectedOption = 0;
        column.text = column.options.front();
        column.widthRatio = set[i].width;
        column.textIndentRatio = set[i].indent;
        column.justification = set[i].justification;
    }
}

// Finds the child named after the header plus the suffix, which therefore begins with a space, and
// subscribes to it. Throws when there is no such child or it is not a Button; the caller's line is
// passed in so the exception points at the lookup that failed.
Button* PresetsResultListHeader::RequiredButton(const std::string& suffix, int line)
{
    auto* button = dynamic_cast<Button*>(FindChild(getName().toStdString() + suffix, true));
    if (button == nullptr)
        throw CException("PRL component is missing : PRL Header" + suffix, __FILE__, line);
    button->AddListener(this);
    return button;
}

void PresetsResultListHeader::UpdateAfterChildrenLoading()
{
    ResultListHeader::UpdateAfterChildrenLoading();
    mFavoritesButton = RequiredButton(" Favorites Button", __LINE__);
    mFeaturedButton = RequiredButton(" Featured Button", __LINE__);
    PlaceButtons();
    // Optional, unlike the two toggles: the pointer stays null when the child is absent.
    mRandomButton = dynamic_cast<Button*>(FindChild(getName().toStdString() + " Random", true));
}

void PresetsResultListHeader::LayoutChildren()
{
    ResultListHeader::LayoutChildren();
    PlaceButtons();
}

// Moves the toggles horizontally and keeps their y. It reads the first column's measured position
// and width, so LayoutChildren runs the base layout first.
void PresetsResultListHeader::PlaceButtons()
{
    if (mColumns.empty())
        return;
    const ResultListColumn& first = mColumns.front();
    const int margin = ResultListPadding(getWidth(), mPaddingRatio);
    if (mFeaturedButton != nullptr) {
        // The offset is scaled, then counted back from the column's right edge to the button's
        // centre. With margin 10, width 200, offset 40, scale 1 and a button 20 wide, the left
        // edge is 10 + 200 - 10 - 40 = 160 and the centre 170.
        const int offset = static_cast<int>(static_cast<float>(mFeaturedIconOffset) * GetScale());
        mFeaturedButton->setTopLeftPosition(margin + first.width - mFeaturedButton->getWidth() / 2 - offset,
                                            mFeaturedButton->getY());
    }
    // Centred in the indent before the first column's text: an indent of 14 with margin 10 puts
    // the centre at 17.
    if (mFavoritesButton != nullptr)
        mFavoritesButton->setTopLeftPosition(margin + (first.textX - first.x) / 2 - mFavoritesButton->getWidth() / 2,
                                             mFavoritesButton->getY());
}

// The null checks keep a null component from matching a button that was not found. Listeners get
// true as second argument for a click, false when the setters below change the state.
void PresetsResultListHeader::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != nullptr && component == mFavoritesButton) {
        const bool on = mFavoritesButton->GetToggleState();
        TellPresetListeners([on](IListener& l) { l.OnFavoritesToggled(on, true); });
    } else if (component != nullptr && component == mFeaturedButton) {
        const bool on = mFeaturedButton->GetToggleState();
        TellPresetListeners([on](IListener& l) { l.OnFeaturedToggled(on, true); });
    } else {
        ResultListHeader::onSmartComponentClicked(component, e);
    }
}

// A single selected row is not mentioned. With 3 of 120 selected, the count text ends in " ( 3
// selected )" and the other signal carries "Show results (120)".
void PresetsResultListHeader::SetCounts(int selectedCount, int total)
{
    mCountText = PresetCountText(total);
    if (selectedCount >= 2)
        mCountText += " ( " + std::to_string(selectedCount) + " selected )";
    (*mCountSignal)(mCountText);
    (*mShowResultsSignal)("Show results (" + std::to_string(total) + ")");
    repaint();
}

// Returns the first two columns to their first option and makes column 0 the selected one. A kind
// of -1 leaves the third column's option alone and sends no option message; kind 1 shows BANK
// where that choice exists.
void PresetsResultListHeader::ResetSortIndicators(int thirdColumnKind)
{
    for (std::size_t i = 0; i < 2 && i < mColumns.size(); ++i) {
        ResultListColumn& column = mColumns[i];
        column.selectedOption = 0;
        column.text = column.options.front();
        if (column.sortButton != nullptr)
            column.sortButton->SetToggleState(false);
    }
    if (thirdColumnKind != -1) {
        if (mColumns.size() > 2) {
            ResultListColumn& third = mColumns[2];
            if (thirdColumnKind >= 0 && static_cast<std::size_t>(thirdColumnKind) < third.options.size()) {
                third.selectedOption = static_cast<unsigned>(thirdColumnKind);
                third.text = third.options[third.selectedOption];
            } else {
                third.selectedOption = 0;
            }
        }
        TellListeners([thirdColumnKind](ResultListHeader::IListener& l) {
            l.OnColumnOptionSelected(2, static_cast<unsigned>(thirdColumnKind), false);
        });
    }
    if (!mTwoColumnMode && mColumns.size() > 2 && mColumns[2].sortButton != nullptr)
        mColumns[2].sortButton->SetToggleState(false);
    SelectColumn(0);
    repaint();
}

// Gives 0 for a column out of range, which makes SetColumnType refuse every choice for it.
int PresetsResultListHeader::GetTypeChoiceCount(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return static_cast<int>(mColumns[static_cast<std::size_t>(column)].options.size());
}

// Changes the shown title only; listeners are not told, unlike in ResetSortIndicators.
void PresetsResultListHeader::SetColumnType(int column, int choice)
{
    if (choice < 0 || choice >= GetTypeChoiceCount(column))
        return;
    ResultListColumn& c = mColumns[static_cast<std::size_t>(column)];
    c.selectedOption = static_cast<unsigned>(choice);
    c.text = c.options[c.selectedOption];
    repaint();
}

// Listeners are told even when the button has not been found yet.
void PresetsResultListHeader::SetFavoritesToggle(bool on)
{
    if (mFavoritesButton != nullptr)
        mFavoritesButton->SetToggleState(on);
    TellPresetListeners([on](IListener& l) { l.OnFavoritesToggled(on, false); });
}

void PresetsResultListHeader::SetFeaturedToggle(bool on)
{
    if (mFeaturedButton != nullptr)
        mFeaturedButton->SetToggleState(on);
    TellPresetListeners([on](IListener& l) { l.OnFeaturedToggled(on, false); });
}

// The node must not be null. The constructor has already set three columns, so that is the default
// when the attribute is missing. The icon offset is only stored here and takes effect when the
// buttons are placed.
std::unique_ptr<PresetBrowserResultListHeader> PresetBrowserResultListHeader::Create(
    const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto header = std::make_unique<PresetBrowserResultListHeader>(name, GetResultListInfos(node, name, shared),
                                                                  InstrumentCatalogue::OwnCatalogueType());
    header->SetTwoColumnMode(XMLUtils::GetBoolAttribute("display-only-two-columns", node, style,
                                                        header->IsTwoColumnMode(), shared.mNumericConstants));
    header->SetFeaturedIconOffset(XMLUtils::GetAttribute<int>("featured-icon-middle-offset-x", node, style,
                                                              shared.mNumericConstants, kDefaultFeaturedIconOffset,
                                                              INT_MAX));
    return header;
}

} // namespace Ondrel::JuceOndrelLib
