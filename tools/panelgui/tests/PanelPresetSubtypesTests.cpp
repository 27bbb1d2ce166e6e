// The browser page's Types panel in the shipped GUI: each type shows its
// subtypes below its title, and a click on a subtype filters the result list
// to it, as a user narrows "Keys" to "Bells". Snapshots of the open panel at
// every GUI size are written beside the test program.
#include "PanelPresetBrowserFixture.h"

#include "widgets/buttons/Button.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/filters/SmartFilledTypes.h"
#include "widgets/presetbrowser/PresetsResultList.h"

#include <set>
#include <string>

namespace PanelTest {
namespace {

namespace OJ = Ondrel::JuceOndrelLib;

class PanelSubtypes : public PanelPresetBrowser {
protected:
    OJ::SmartFilledTypes& Types() { return Widget<OJ::SmartFilledTypes>("List Types Filter"); }
    void OpenTypesPanel()
    {
        EmitOpen();
        ASSERT_TRUE(PumpUntil([&] { return Panel().isShowing(); }));
        // The panel stays open through a change of size.
        if (!Widget<Ondrel::JuceOndrelLib::Button>("Types Filter Button").GetToggleState()) {
            ASSERT_TRUE(ClickThroughPeer(Widget("Types Filter Button")));
        }
        ASSERT_TRUE(PumpUntil([&] { return Types().isShowing(); }));
        Pump(50);
    }
    std::set<std::string> ListedSubtypes()
    {
        std::set<std::string> subtypes;
        for (const auto& row : Browser().GetModel().ResultRows())
            subtypes.insert(row.identity.subtype);
        return subtypes;
    }
};

TEST_F(PanelSubtypes, EachTypeListsItsSubtypesAndASubtypeClickFiltersTheList)
{
    OpenWithBank();
    AcknowledgeNotices();
    for (const auto& [item, name] : {std::pair{0, "60"}, {1, "80"}, {2, "100"}}) {
        SCOPED_TRACE(name);
        ChooseGuiSize(item);
        ASSERT_TRUE(PumpUntil([&] { return Page().mResultList->GetRowCount() == kFactoryPresets; }, 60000));
        OpenTypesPanel();
        WriteSnapshot(Root(), std::string("types-panel-") + name + ".png");
    }
    // Keys' own list holds its subtypes; Bells among them.
    OJ::EditableButton* keys = nullptr;
    for (OJ::EditableButton* type : Types().GetItemButtons())
        if (type != nullptr && type->GetText() == "Keys")
            keys = type;
    ASSERT_NE(keys, nullptr);
    OJ::SmartFilledComponent* subtypes = Types().FindSubtypeList(*keys);
    ASSERT_NE(subtypes, nullptr);
    ASSERT_TRUE(subtypes->isShowing());
    OJ::EditableButton* bells = nullptr;
    for (OJ::EditableButton* subtype : subtypes->GetItemButtons())
        if (subtype != nullptr && subtype->GetText() == "Bells")
            bells = subtype;
    ASSERT_NE(bells, nullptr);
    ASSERT_TRUE(bells->isShowing());
    ASSERT_GT(ListedSubtypes().size(), 1u);
    ASSERT_TRUE(ClickThroughPeer(*bells));
    EXPECT_TRUE(PumpUntil([&] { return ListedSubtypes() == std::set<std::string>{"Bells"}; }, 5000))
        << ListedSubtypes().size() << " subtypes listed";
    Pump(50);
    WriteSnapshot(Root(), "types-panel-bells.png");
}

} // namespace
} // namespace PanelTest
