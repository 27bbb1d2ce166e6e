// The tips menu: its items and what each choice writes, the confirmation
// before removing every tip, the hover display while the watched component
// is pointed at, and its build errors.
#include "ComboboxTestSupport.h"
#include "FileWidgetTestSupport.h"
#include "HighlightTestSupport.h"

#include "DeclarativeUI/signals/SignalConnector.h"
#include "dialogs/MessagePopup.h"
#include "widgets/tips/HighlightContainer.h"
#include "widgets/tips/HighlightMenu.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::HighlightContainer;
using Ondrel::JuceOndrelLib::HighlightMenu;
using Ondrel::JuceOndrelLib::MessagePopup;

// Drives the tips menu as a user would and checks what it writes to a bench of fake parameters.
// The fixture builds the menu with its message popup, the button it watches and a highlight
// container; Choose queues an answer and presses the menu, and Writes reads the changes back by
// parameter index. On, Edit and Hover have the indices 0, 1 and 2, and the region data has index
// 3. Removal takes a longer path: menu, confirmation popup, signal, container slot, region data.
const std::string kMenuRoles = "<multiple_params title='highlight-on' param='On'/>"
                               "<multiple_params title='highlight-edit' param='Edit'/>"
                               "<multiple_params title='highlight-hover' param='Hover'/>";
// Its title is what the default button attribute in Build refers to.
const std::string kTipsButton = "<label title='Tips Button' x='300' y='0' w='40' h='20'/>";

// GoogleTest makes a new fixture for each test, so the recorded writes and menus start empty.
class HighlightMenuTest : public ::testing::Test {
protected:
    HighlightMenuTest()
    {
        // The order fixes the ids that Writes and the expected data pairs use.
        mBench.mParameters = {FakeParameter{"On"}, FakeParameter{"Edit"}, FakeParameter{"Hover"},
                              DataParameter("Region", 8)};
        // Below a half, so the tips count as hidden, yet not zero: the hover test can tell this
        // value being copied from a plain 0 being written.
        mBench.mParameters[0].value = 0.4f;
        // A region is set from the start, so that removing it is a real change.
        mBench.mParameters[3].data = Region(0.2f, 0.6f);
    }
    // The container needs the overlay and a child named after it, Cutoff for Cutoff bg, and the
    // menu needs the message popup. They are therefore built even for tests that look at the menu
    // alone.
    HighlightMenu& Build(const std::string& attributes = "button='Tips Button'")
    {
        mBench.MustBuild(kMessagePopupXml + kHighlightOverlay + kTipsButton +
                         "<highlightcontainer title='Cutoff bg' x='10' y='10' w='100' h='60' highlight-method='none'>" +
                         kHighlightRoles + "<label title='Cutoff' x='0' y='0' w='9' h='9'/></highlightcontainer>" +
                         "<highlightmenu title='M' x='0' y='0' w='40' h='20' " + attributes + ">" + kMenuRoles +
                         "</highlightmenu>");
        return mBench.Get<HighlightMenu>("M");
    }
    // The writes of one shared parameter, in order.
    std::vector<float> Writes(int id)
    {
        std::vector<float> values;
        for (const auto& write : mBench.Calls().values)
            if (write.id == id)
                values.push_back(write.value);
        return values;
    }
    void Choose(HighlightMenu& menu, int item)
    {
        // The answer has to be queued before the press, because the press is what opens the menu.
        mMenus.Answer(item);
        menu.mouseDown(MouseAt(menu));
    }
    MessagePopup& Popup() { return mBench.Get<MessagePopup>("MessagePopup"); }

    FileBench mBench;
    MenuRecorder mMenus;
};

// Each opening lists the state from before the choice made in it, so a tick shows up one opening
// after the write that caused it.
TEST_F(HighlightMenuTest, ItemsAndWhatEachChoiceWrites)
{
    HighlightMenu& menu = Build();
    Choose(menu, HighlightMenu::kShowTips);
    // 0.4 is not above a half: not ticked, and choosing it shows the tips.
    EXPECT_EQ(mMenus.Last(), (std::vector<std::string>{"H:Sound Design Tips", "1:Show Tips", "2:(Advanced) Edit Tips",
                                                       "---", "3:Remove All"}));
    EXPECT_EQ(Writes(0), std::vector<float>{1.0f});
    Choose(menu, 0); // dismissed: nothing
    // The first choice wrote 1.0, so the item is ticked now; the dismissal itself adds no write.
    EXPECT_EQ(mMenus.Last()[1], "1:Show Tips tick");
    EXPECT_EQ(Writes(0), std::vector<float>{1.0f});

    // Editing on also shows the tips; off again leaves them shown.
    Choose(menu, HighlightMenu::kEditTips);
    EXPECT_EQ(Writes(1), std::vector<float>{1.0f});
    // The tips were already on, and editing writes 1.0 once more instead of checking first.
    EXPECT_EQ(Writes(0), (std::vector<float>{1.0f, 1.0f}));
    Choose(menu, HighlightMenu::kEditTips);
    EXPECT_EQ(mMenus.Last()[2], "2:(Advanced) Edit Tips tick");
    EXPECT_EQ(Writes(1), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(Writes(0).size(), 2u);

    // The menu opens on every press, also while the button is disabled.
    menu.setEnabled(false);
    const std::size_t before = mMenus.Menus().size();
    // Pressed directly, without queueing an answer, since the opening is all that matters here.
    menu.mouseDown(MouseAt(menu));
    EXPECT_EQ(mMenus.Menus().size(), before + 1);
    EXPECT_EQ(mMenus.Options().back().getTargetComponent(), &menu);
}

TEST_F(HighlightMenuTest, RemoveAllAsksFirst)
{
    HighlightMenu& menu = Build();
    auto& container = mBench.Get<HighlightContainer>("Cutoff bg");
    // The menu reaches the container through this connection. Without it the signal would still be
    // sent, but no region would be cleared.
    ASSERT_TRUE(DUI::SignalConnector(menu, container).Connect("RemoveAll", "RemoveHighlight"));
    SignalJournal journal;
    journal.Watch<>(menu, "RemoveAll");

    Choose(menu, HighlightMenu::kRemoveAll);
    MessagePopup& popup = Popup();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "Are you sure you want to remove all Sound Design Tips from this preset?");
    EXPECT_TRUE(popup.GetMessageComponent()->isVisible());
    EXPECT_EQ(popup.GetButtons()[0].button->GetText(), "Ok");
    EXPECT_EQ(popup.GetButtons()[1].button->GetText(), "Cancel");
    // Button 1 is Cancel: neither the signal nor a write may follow.
    popup.OnButtonClicked(popup.GetButtons()[1].button);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_TRUE(mBench.Calls().data.empty());

    // Asks again after the cancel; the popup is the same component, so the reference from above
    // still serves.
    Choose(menu, HighlightMenu::kRemoveAll);
    popup.OnButtonClicked(popup.GetButtons()[0].button);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"RemoveAll()"});
    ASSERT_EQ(mBench.Calls().data.size(), 1u);
    // Parameter 3 is the region, and -1 for both ends stands for no region.
    EXPECT_EQ(mBench.Calls().data.back(), (std::pair<int, std::vector<char>>{3, Region(-1.0f, -1.0f)}));
}

// Entering, clicking and leaving the watched button each write the hover parameter, number 2.
TEST_F(HighlightMenuTest, PointingAtTheWatchedComponentShowsTheTips)
{
    HighlightMenu& menu = Build();
    auto& watched = mBench.Get<DUI::SmartComponent>("Tips Button");
    ASSERT_EQ(menu.GetWatched(), &watched);
    SignalJournal journal;
    journal.Watch<int>(menu, "DiscreteParameterValueChanged");

    menu.onSmartComponentMouseEnter(&watched, MouseAt(watched));
    menu.onSmartComponentMouseEnter(&menu, MouseAt(menu)); // not watched: ignored
    menu.onSmartComponentClicked(&watched, MouseAt(watched)); // tips hidden (0.4): the hover display ends
    menu.onSmartComponentMouseExit(&watched, MouseAt(watched));
    // Entering writes 1.0, the click copies the value of the On parameter, 0.4, and leaving writes
    // 0.0. The entry on the menu itself adds nothing.
    EXPECT_EQ(Writes(2), (std::vector<float>{1.0f, 0.4f, 0.0f}));
    // Three writes but two signals: 0.4 and 0.0 both lie below a half.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"DiscreteParameterValueChanged(1)",
                                                        "DiscreteParameterValueChanged(0)"}));

    // Gone: forgotten.
    mBench.Shared().mComponents.erase("Tips Button");
    mBench.Root().DetachSmartChild("Tips Button", false).reset();
    EXPECT_EQ(menu.GetWatched(), nullptr);
}

TEST_F(HighlightMenuTest, BuildErrorsAndAMissingWatchedComponent)
{
    const std::string menuTag = "<highlightmenu title='M' x='0' y='0' w='40' h='20' ";
    // Each case leaves out one thing: the button attribute, the hover role or the message popup.
    const std::vector<std::pair<std::string, std::string>> cases{
        {kMessagePopupXml + menuTag + ">" + kMenuRoles + "</highlightmenu>",
         "M: Attribute (button) required not defined"},
        {kMessagePopupXml + menuTag + "button='x'><multiple_params title='highlight-on' param='On'/>"
                                      "<multiple_params title='highlight-edit' param='Edit'/></highlightmenu>",
         "M: Missing required parameter highlight-hover."},
        {menuTag + "button='x'>" + kMenuRoles + "</highlightmenu>", "Mandatory component MessagePopup not found."},
    };
    for (const auto& [xml, message] : cases) {
        EXPECT_FALSE(mBench.Build(xml));
        EXPECT_NE(mBench.Error().find(message), std::string::npos) << mBench.Error() << " / " << message;
    }
    // A button name that matches nothing is no build error: the menu is built, keeps the name and
    // watches nothing.
    HighlightMenu& menu = Build("button='Nothing Here'");
    EXPECT_EQ(menu.GetWatched(), nullptr);
    EXPECT_EQ(menu.GetWatchedName(), "Nothing Here");
}

} // namespace
