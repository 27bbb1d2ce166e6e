// The search of the shipped preset browser page over the factory bank: the
// typed text proposes filter names under the field, a proposal applied
// becomes a chip and narrows the list, and the editor's Ctrl+F clicks the
// field. A snapshot with the proposals shown is written beside the program.
#include "PanelPresetBrowserFixture.h"

#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/presetbrowser/ActiveFiltersComponent.h"
#include "widgets/presetbrowser/SearchResultComponent.h"
#include "widgets/presetbrowser/SearchResultDialog.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::ActiveFiltersComponent;
using Ondrel::JuceOndrelLib::SearchResultDialog;
using Ondrel::JuceOndrelLib::SmartSearchBarPresetBrowser;

TEST_F(PanelPresetBrowser, ATypedTextProposesFiltersUnderTheFieldAndAProposalBecomesAChip)
{
    OpenWithBank();
    EmitOpen();
    ASSERT_TRUE(Panel().isShowing());
    auto& bar = Widget<SmartSearchBarPresetBrowser>("searchbar");
    auto& dialog = Widget<SearchResultDialog>("SearchResultDialog");
    auto& chips = Widget<ActiveFiltersComponent>("Active Filters");
    ASSERT_TRUE(bar.isShowing());
    EXPECT_EQ(dialog.getParentComponent(), &Root());

    // The first preset's type, by its first two letters.
    const std::string type = Browser().GetModel().ResultRows().front().identity.type;
    ASSERT_GE(type.size(), 2u);
    bar.SetText(type.substr(0, 2));
    bar.timerCallback(SmartSearchBarPresetBrowser::kSearchTimer);
    ASSERT_TRUE(dialog.IsShown());
    ASSERT_TRUE(dialog.isShowing());
    // Under the field, over the page.
    EXPECT_EQ(dialog.getY(), Root().getLocalPoint(&bar, juce::Point<int>(0, bar.getHeight())).getY());
    EXPECT_FALSE(dialog.GetResultContainer(1)->GetSmartChildren().empty());
    Pump(50);
    WriteSnapshot(Root(), "preset-browser-search.png");

    // Closing the page takes the proposals away with it, though they live under the root.
    // (An open filter panel closes on the first Escape, the page on the next.)
    Panel().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    if (Panel().isVisible())
        Panel().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(dialog.isVisible());
    EmitOpen();
    bar.timerCallback(SmartSearchBarPresetBrowser::kSearchTimer);
    ASSERT_TRUE(dialog.isShowing());

    Ondrel::JuceOndrelLib::SearchResultComponent* pill = nullptr;
    for (auto* candidate : dialog.GetResults())
        if (candidate->GetText() == type)
            pill = candidate;
    ASSERT_NE(pill, nullptr);
    const size_t before = Page().mResultList->Records().size();
    bar.ApplySuggestion(static_cast<size_t>(pill->GetIndex()));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(bar.GetText(), "");
    EXPECT_EQ(chips.GetVisibleNames(), std::vector<std::string>{type});
    EXPECT_TRUE(chips.GetItem(0)->isShowing());
    EXPECT_LT(Page().mResultList->Records().size(), before);
    for (const auto& row : Page().mResultList->Records())
        EXPECT_EQ(row.typeLabel.substr(0, type.size()), type) << row.name;
    Pump(50);
    WriteSnapshot(Root(), "preset-browser-chips.png");

    // Ctrl+F clicks the field.
    EXPECT_TRUE(mView->keyPressed(juce::KeyPress('f', juce::ModifierKeys::ctrlModifier, 0)));
}
