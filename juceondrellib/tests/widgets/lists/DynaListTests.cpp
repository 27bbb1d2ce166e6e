// The dynamic list: entries copied from its template, named by index, made
// and removed from the back, laid out in a column or a wrapping grid, with
// the signals of each entry wired inside it.
#include "ButtonTestSupport.h"

#include "widgets/lists/DynaList.h"
#include "widgets/status/ProgressBar.h"
#include "widgets/wrappers/Shadower.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DynaList;
using Strings = std::vector<std::string>;

// A list named L, 300 wide, with the template Row (100 × 20) holding a button Btn.
struct DynaBench : ButtonBench {
    // The attributes are appended directly after a closing quote, so a non-empty string must begin
    // with a space. extra goes in front of the template, which lets a test add a signals element
    // as a sibling of Row.
    explicit DynaBench(const std::string& attributes, const std::string& extra = {}, int width = 300)
    {
        built = Build("<dynalist title='L' x='0' y='0' w='" + std::to_string(width) + "' h='100' template-comp='Row'" +
                      attributes + ">" + extra +
                      "<label title='Row' x='0' y='0' w='100' h='20' bg-color='ff336699' check-bounds='false'>"
                      "<button title='Btn' x='5' y='5' w='10' h='10'/></label></dynalist>");
        // list stays null when the build is refused, so tests check built before using it.
        if (built)
            list = &Get<DynaList>("L");
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (auto* entry : list->GetEntries())
            names.push_back(entry->getName().toStdString());
        return names;
    }
    bool built = false;
    DynaList* list = nullptr;
};

// Records which components go, in order.
struct Goodbyes : DUI::ISmartComponentListener {
    // The name is copied during the callback because the component is on its way out; a stored
    // pointer would dangle by the time the test compares the order.
    void onSmartComponentDeleted(DUI::SmartComponent* c) override { names.push_back(c->getName().toStdString()); }
    std::vector<std::string> names;
};

TEST(DynaList, MakesAndRemovesEntriesFromTheBack)
{
    DynaBench bench(" padding='4'");
    ASSERT_TRUE(bench.built) << bench.Error();
    DynaList& list = *bench.list;
    EXPECT_FALSE(list.GetTemplate()->isVisible());
    // The height goes from the 100 of the XML to the single padding of 4 that an empty column
    // keeps.
    CallSlot<void()>(list, "DeleteBack"); // empty: only the height changes
    EXPECT_EQ(list.getHeight(), 4);
    CallSlot<void(int)>(list, "Resize", 3);
    EXPECT_EQ(bench.Names(), (Strings{"0Row", "1Row", "2Row"}));
    // The index prefix is given to the parts inside an entry as well, so the Btn of the second
    // entry is found as "1Btn".
    EXPECT_NE(list.GetEntries()[1]->FindChild("1Btn", false), nullptr);
    Goodbyes goodbyes;
    for (auto* entry : list.GetEntries())
        entry->AddListener(&goodbyes);
    // Going from three entries to one removes index 2 first, then index 1. Removal from the back
    // keeps the remaining names equal to their positions.
    CallSlot<void(int)>(list, "Resize", 1);
    EXPECT_EQ(goodbyes.names, (Strings{"2Row", "1Row"}));
    // The new entry takes its index from the current count, so the name "1Row" is used again after
    // the old one has gone.
    CallSlot<void()>(list, "EmplaceBack");
    EXPECT_EQ(bench.Names(), (Strings{"0Row", "1Row"}));
    GuiLogRecorder log;
    // A negative count is logged and leaves the two entries as they are.
    list.Resize(-1);
    EXPECT_EQ(list.GetEntries().size(), 2u);
    EXPECT_EQ(log.CountGui("error", "DynaList L: Resize called with a negative count -1"), 1u);
    // goodbyes is declared after bench and so is destroyed before it. Without this loop the
    // entries would still hold a pointer to it when the list deletes them.
    for (auto* entry : list.GetEntries())
        entry->RemoveListener(&goodbyes);
}

TEST(DynaList, GridWrapsAndTheColumnStacks)
{
    // With padding 10 and entries 100 wide, the columns start at 10, 120 and 230. The third would
    // end at 330, past the width of 320, so it wraps.
    DynaBench grid(" display='grid' padding='10' initial-nb-elem='3'", {}, 320);
    ASSERT_TRUE(grid.built) << grid.Error();
    grid.list->LayoutChildren(); // the flex placed them at load; the list's own layout lays the grid
    const auto at = [&](int i) { return grid.list->GetEntries()[static_cast<std::size_t>(i)]->getPosition(); };
    EXPECT_EQ(at(0), juce::Point<int>(10, 10));
    EXPECT_EQ(at(1), juce::Point<int>(120, 10));
    EXPECT_EQ(at(2), juce::Point<int>(10, 40)); // 10 + 10 + the second's height
    EXPECT_EQ(grid.list->getHeight(), 10 + 40 + 20);
    // At 330 the third entry ends exactly on the edge and stays in the first row: the fit test
    // doesn't ask for padding on the right.
    DynaBench wider(" display='grid' padding='10' initial-nb-elem='3'", {}, 330);
    ASSERT_TRUE(wider.built) << wider.Error();
    wider.list->LayoutChildren();
    EXPECT_EQ(wider.list->GetEntries()[2]->getPosition(), juce::Point<int>(230, 10));
    // An unknown display value gives a column. Its height is one padding plus height and padding
    // for each entry: 5 + 3 × (20 + 5) = 80.
    DynaBench column(" display='something' padding='5' initial-nb-elem='3'");
    ASSERT_TRUE(column.built) << column.Error();
    EXPECT_EQ(column.list->getHeight(), 80);
    // A hidden entry gives up both its height and its padding, so two entries leave 5 + 2 × 25 =
    // 55.
    column.list->GetEntries()[1]->setVisible(false);
    column.list->Relayout(0);
    EXPECT_EQ(column.list->getHeight(), 55);
}

TEST(DynaList, EntriesCopyTheTemplatePartsAndTheirKinds)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<dynalist title='L' x='0' y='0' w='300' h='100' template-comp='Row' initial-nb-elem='1'>"
                            "<label title='Row' x='0' y='0' w='100' h='40' bg-color='ff336699' check-bounds='false'>"
                            "<button title='B' x='0' y='0' w='10' h='10' toggle-mode='0'/>"
                            "<shadower title='S' x='20' y='0' w='20' h='20' radius='6' off-x='1' off-y='2'"
                            " clip-shadow='true'><label title='SL' x='0' y='0' w='20' h='20'/></shadower>"
                            "<progressbar title='P' x='50' y='0' w='40' h='10'/>"
                            "<flex-horizontal title='F' x='0' y='20' w='100' h='20'/></label></dynalist>"))
        << bench.Error();
    auto& entry = *bench.Get<DynaList>("L").GetEntries().front();
    EXPECT_EQ(entry.Background().GetColour(), juce::Colour(0xff336699u));
    // FindChild returns the base component type, so the cast is what proves that the copy has the
    // template part's own class; a plain component would give null.
    auto* button = dynamic_cast<Ondrel::JuceOndrelLib::Button*>(entry.FindChild("0B", false));
    ASSERT_NE(button, nullptr);
    // Compared with the template's button instead of a literal, so this checks the copying and not
    // how toggle-mode is read.
    EXPECT_EQ(button->IsBistable(), bench.Get("B").IsBistable());
    auto* shadower = dynamic_cast<Ondrel::JuceOndrelLib::Shadower*>(entry.FindChild("0S", false));
    ASSERT_NE(shadower, nullptr);
    // SL sits one level deeper, inside the shadower, which shows that the copy descends through
    // nested parts.
    EXPECT_NE(shadower->FindChild("0SL", false), nullptr);
    EXPECT_NEAR(shadower->GetShadow().radius, 6, 1);
    EXPECT_NE(dynamic_cast<Ondrel::JuceOndrelLib::ProgressBar*>(entry.FindChild("0P", false)), nullptr);
    auto* flex = dynamic_cast<DUI::Flex*>(entry.FindChild("0F", false));
    ASSERT_NE(flex, nullptr);
    // A flex doesn't lay out until its InitAfterAllGUILoaded has run, so a copied one that wasn't
    // ready would leave its children unplaced.
    EXPECT_TRUE(flex->IsReady());
}

TEST(DynaList, WiresSignalsInsideEachEntryAndReportsMissingParts)
{
    // The connection uses the names of the template. In each entry they are resolved with its
    // index, so entry 1 connects 1Row to 1Btn.
    const std::string signals = "<signals><connect src='Row' signal='HeightChanged' dest='Btn'"
                                " slot='DisplayHoverImage'/></signals>";
    DynaBench bench(" initial-nb-elem='2'", signals);
    ASSERT_TRUE(bench.built) << bench.Error();
    // The second entry is used because wiring that reached just the first one would pass unnoticed
    // on entry 0.
    auto* entry = bench.list->GetEntries()[1];
    auto& button = dynamic_cast<Ondrel::JuceOndrelLib::Button&>(*entry->FindChild("1Btn", false));
    // Both calls change the height from its previous value, but only the non-zero one turns the
    // forced hover on, so the slot depends on the height sent and not merely on being called.
    entry->setSize(100, 0);
    EXPECT_FALSE(button.mForcedHover);
    entry->setSize(100, 30);
    EXPECT_TRUE(button.mForcedHover);
    // The list needs an entry for this error to appear, since names are looked up while an entry
    // is wired. That is why the message has "0Nope" and not the name written in the XML.
    DynaBench missingSrc(" initial-nb-elem='1'", "<signals><connect src='Nope' signal='HeightChanged' dest='Btn'"
                                                 " slot='DisplayHoverImage'/></signals>");
    EXPECT_NE(missingSrc.Error().find("L: can't find signal src 0Nope"), std::string::npos) << missingSrc.Error();
    DynaBench missingDest(" initial-nb-elem='1'", "<signals><connect src='Row' signal='HeightChanged' dest='Nope'"
                                                  " slot='DisplayHoverImage'/></signals>");
    EXPECT_NE(missingDest.Error().find("L: can't find signal dest 0Nope"), std::string::npos) << missingDest.Error();
    ButtonBench noTemplate;
    EXPECT_FALSE(noTemplate.Build("<dynalist title='L' x='0' y='0' w='300' h='100' template-comp='Row'/>"));
    EXPECT_NE(noTemplate.Error().find("L: can't find template_comp 'Row'. Must be a direct child of L."),
              std::string::npos)
        << noTemplate.Error();
}

} // namespace
