// The simple preset toolbar's filter menu: its items and ticks, the bank,
// type and "ALL" choices with the refilter, and the deletion of the current
// preset with its refusal and confirmation.
#include "ComboboxTestSupport.h"
#include "ToolbarTestSupport.h"

#include "PresetBrowser/toolbar/SimpleBrowserToolbarPreset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using namespace OrvexTest::ToolbarTesting;
using OJ::SimpleBrowserToolbarPreset;

class SimpleBrowserToolbarPresetTest : public ToolbarFixture {
protected:
    SimpleBrowserToolbarPreset& BuildSimple(const std::string& attributes = "")
    {
        return Build<SimpleBrowserToolbarPreset>("", ToolbarXml("", "simple_browser_toolbar_preset", attributes));
    }
    // Opens the menu, answering `answer`; the menu's description.
    Strings Open(SimpleBrowserToolbarPreset& toolbar, int answer = 0)
    {
        mMenus.Answer(answer);
        Click(*toolbar.GetPresetButton());
        return mMenus.Last();
    }
    Strings ResultNames() const
    {
        Strings names;
        for (const auto& row : mBrowser->GetModel().ResultRows())
            names.push_back(row.identity.name);
        return names;
    }
    Strings Selected(OJ::SmartFilledController& category) const { return category.GetSelectedNames(); }

    MenuRecorder mMenus;
};

TEST_F(SimpleBrowserToolbarPresetTest, MenuItemsAndTicks)
{
    SimpleBrowserToolbarPreset& toolbar = BuildSimple();
    // Banks in name order from 2, then the one type.
    EXPECT_EQ(Open(toolbar), (Strings{"1:ALL tick", "---", "sub Banks{2:Factory;3:Mine;}", "sub Types{4:Lead;}"}));
    EXPECT_FALSE(toolbar.GetPresetButton()->GetToggleState()) << "off again once the menu closed";
    const juce::PopupMenu::Options& options = mMenus.Options().back();
    EXPECT_EQ(options.getTargetComponent(), toolbar.GetPresetButton());
    EXPECT_EQ(options.getMinimumWidth(), toolbar.GetPresetButton()->getWidth());
    EXPECT_EQ(options.getMaximumNumColumns(), 5);

    // A bank: the type selection goes, the list shows the bank only.
    mBrowser->GetTypesController().SetSelectedNames({"Lead"}, false);
    Open(toolbar, 3);
    EXPECT_EQ(toolbar.GetListFilterState(), SimpleBrowserToolbarPreset::kOneBank);
    EXPECT_EQ(Selected(mBrowser->GetPacksController()), Strings{"Mine"});
    EXPECT_TRUE(Selected(mBrowser->GetTypesController()).empty());
    EXPECT_EQ(ResultNames(), (Strings{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Open(toolbar), (Strings{"1:ALL", "---", "sub Banks{2:Factory;3:Mine tick;}", "sub Types{4:Lead;}"}));

    // Two banks selected: only the first in sorted order counts for the tick.
    mBrowser->GetPacksController().SetSelectedNames({"Mine", "Factory"}, false);
    EXPECT_EQ(Open(toolbar), (Strings{"1:ALL", "---", "sub Banks{2:Factory tick;3:Mine;}", "sub Types{4:Lead;}"}));

    // A type: the bank selection goes.
    Open(toolbar, 4);
    EXPECT_EQ(toolbar.GetListFilterState(), SimpleBrowserToolbarPreset::kOneType);
    EXPECT_TRUE(Selected(mBrowser->GetPacksController()).empty());
    EXPECT_EQ(Selected(mBrowser->GetTypesController()), Strings{"Lead"});
    EXPECT_EQ(ResultNames().size(), 4u);

    // The filters cleared in the page: neither "ALL" nor a bank is ticked after a bank choice.
    Open(toolbar, 2);
    mBrowser->GetPacksController().SetSelectedNames({}, false);
    EXPECT_EQ(Open(toolbar), (Strings{"1:ALL", "---", "sub Banks{2:Factory;3:Mine;}", "sub Types{4:Lead;}"}));

    // "ALL" clears both.
    mBrowser->GetTypesController().SetSelectedNames({"Lead"}, false);
    Open(toolbar, 1);
    EXPECT_EQ(toolbar.GetListFilterState(), SimpleBrowserToolbarPreset::kAll);
    EXPECT_TRUE(Selected(mBrowser->GetPacksController()).empty());
    EXPECT_TRUE(Selected(mBrowser->GetTypesController()).empty());
}

TEST_F(SimpleBrowserToolbarPresetTest, NoBanksAndNoTypesTickAll)
{
    mBrowser->GetModel().GetDatabase().execute("UPDATE Preset_Id SET hide_in_browser = 1");
    SimpleBrowserToolbarPreset& toolbar = BuildSimple();
    toolbar.ApplyFilterChoice(0);
    EXPECT_EQ(Open(toolbar), (Strings{"1:ALL tick", "---", "sub Banks{}", "sub Types{}"}));
}

TEST_F(SimpleBrowserToolbarPresetTest, DeleteCurrentPreset)
{
    // Without "inline-delete" there is no delete item.
    EXPECT_EQ(Open(BuildSimple()).size(), 4u);

    TextBoxBench bench(&mManager, 900, 600);
    ASSERT_TRUE(bench.Build(ToolbarXml("", "simple_browser_toolbar_preset", "inline-delete='true'") +
                            SavePopupXml() + kMessagePopupXml))
        << bench.Error();
    auto& toolbar = bench.Get<SimpleBrowserToolbarPreset>("ToolbarPreset");
    auto& message = bench.Get<OJ::MessagePopup>("MessagePopup");
    const Strings items = Open(toolbar);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[4], "-1:Delete current");
    EXPECT_EQ(items[5], "---");

    // A factory preset outside sound-design mode: refused, nothing deleted.
    SetCurrent("Delta", "Factory", true);
    Open(toolbar, SimpleBrowserToolbarPreset::kDeleteItem);
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.GetMessageComponent()->GetText(), "You are not allowed to delete the selected preset");
    message.GetButtons()[0].onClick();
    message.Close();
    EXPECT_TRUE(std::filesystem::exists(mFactoryPath));

    // In sound-design mode: asked first; Cancel keeps it, Ok deletes file and row.
    mManager.SetSoundDesignMode(true);
    Open(toolbar, SimpleBrowserToolbarPreset::kDeleteItem);
    EXPECT_EQ(message.GetMessageComponent()->GetText(), "Are you sure you want to delete preset Delta?");
    message.GetButtons()[1].onClick();
    EXPECT_TRUE(std::filesystem::exists(mFactoryPath));
    Open(toolbar, SimpleBrowserToolbarPreset::kDeleteItem);
    EXPECT_TRUE(message.GetButtons()[0].onClick());
    EXPECT_FALSE(std::filesystem::exists(mFactoryPath));
    EXPECT_EQ(ResultNames(), (Strings{"Alpha", "Beta", "Gamma"}));
}

} // namespace
