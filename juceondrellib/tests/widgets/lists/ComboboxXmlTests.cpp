// The "combobox" element: display order grammar, exclusions, disabled and
// renamed values, sub-menus, parameter roles and their build errors.
#include "ComboboxTestSupport.h"

namespace {

using namespace OrvexTest;

// The value index of each display slot in use.
std::vector<int> Order(Combobox& box)
{
    // Walks the slots in display order, so position s of the result holds the value shown in slot
    // s. The loop is bounded by GetUsedSlotCount(), which leaves entries of the display table
    // beyond the slots in use out of the comparison.
    std::vector<int> order;
    for (unsigned s = 0; s < box.GetUsedSlotCount(); ++s)
        order.push_back(static_cast<int>(box.GetDisplayToParam()[s]));
    return order;
}

TEST(ComboboxXml, DeclarationTable)
{
    // One row of the table. A non-empty error means the build must be refused, and order is then
    // ignored; with an empty error, order is compared, and an empty order means a combobox that
    // builds without slots.
    struct Case {
        std::string attributes;
        std::string children;
        std::vector<int> order; // when built
        std::string error;      // when refused
    };
    // Wave has the three values Off, Saw and Square, so 0 to 2 are the valid indexes and 3 is the
    // first one out of range. Pieces are split at "_" and a dash makes a range: '2_0-1' gives 2,
    // then 0 and 1. Empty pieces are skipped, as '_1__2_' gives {1, 2}, and a range running
    // backwards, like '3-1', gives no slot but no error either. A sub-menu with an empty title
    // adds nothing.
    const std::vector<Case> cases{
        {"display-order='2_0-1'", "", {2, 0, 1}, ""},
        {"display-order='3-1'", "", {}, ""},
        {"display-order='_1__2_'", "", {1, 2}, ""},
        {"display-order='01-2'", "", {}, "display-order 01-2 attribute on component c not well formed"},
        {"display-order='0_1_2_0'", "", {}, "display-order 0_1_2_0 attribute on component c not well formed (idxVstX_idxVstY_...)"},
        {"display-order='0-9'", "", {}, "display-order 0-9 attribute on component c not well formed (idxVstX_idxVstY_...)"},
        {"display-order='0_3'", "", {}, "display-order attribute on component c out of order for indexParam 3"},
        {"exclude-elements='Off'", "", {1, 2}, ""},
        {"exclude-elements='Off,Tri'", "", {}, "c: exclude-elements: 'Tri' not found in text array."},
        {"display-order='0' exclude-elements='Off'", "", {}, "c: display-order and exclude-elements are not compatible"},
        {"disable-elements='Sine'", "", {}, "c: disable-elements: 'Sine' not found in text array."},
        {"renamed-elements='Saw,Ramp;Square'", "", {}, "c: renamed-elements badly formatted"},
        {"renamed-elements='Tri,Ramp'", "", {}, "c: renamed-elements: 'Tri' not found in text array."},
        {"display-order='0_1'", "<submenu title='More' display-order='2'/>", {0, 1, 2}, ""},
        {"display-order='0_1'", "<submenu title='' display-order='2'/>", {0, 1}, ""},
        {"", "<submenu title='More' display-order='2'/>", {},
         "display-order 2 attribute on component c out of order for indexParam 3"},
        {"display-order='0'", "<submenu title='More' display-order='7'/>", {},
         "display-order 7 attribute on component c out of order for indexParam 7"},
        {"display-order='0'", "<submenu title='More' display-order='2--1'/>", {},
         "display-order 2--1 attribute on component c not well formed"},
    };
    for (const Case& c : cases) {
        ComboBench bench;
        const bool built = bench.Build("<combobox title='c' x='0' y='0' w='100' h='20' param='Wave' " + c.attributes + ">" +
                                       c.children + "</combobox>");
        const std::string what = c.attributes + c.children;
        // The whole message is compared, so a change of wording in the reader has to be made here
        // too. The continue matters, since a refused build has no combobox to fetch.
        if (!c.error.empty()) {
            EXPECT_FALSE(built) << what;
            EXPECT_EQ(bench.Error(), c.error) << what;
            continue;
        }
        // ASSERT leaves the test function, so the rows after a failed build don't run; a failed
        // EXPECT lets the loop go on.
        ASSERT_TRUE(built) << what << ": " << bench.Error();
        Combobox& box = bench.Get("c");
        EXPECT_EQ(Order(box), c.order) << what;
    }
}

TEST(ComboboxXml, NoSlotForAnyValueAfterAnEmptyRange)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave' display-order='3-1'");
    // This table is indexed by value and holds the slot, with -1 for a value that has none. The
    // current value therefore has no slot to show, and the displayed index is -1 as well.
    EXPECT_EQ(box.GetParamToDisplay(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(box.GetParamIdxDisplayed(), -1);
}

TEST(ComboboxXml, SubMenuSlotFollowsTheMainMenu)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave' display-order='0_1'", "<submenu title='More' display-order='2'/>");
    // Sub-menu slots are numbered on from the main menu: slots 0 and 1 are in the main menu, so
    // the sub-menu's first slot is 2. That it holds value 2 as well is due to this display order,
    // not a rule.
    EXPECT_EQ(box.GetMainMenuSlotCount(), 2u);
    ASSERT_EQ(box.GetSubMenus().size(), 1u);
    EXPECT_EQ(box.GetSubMenus()[0].slots, std::vector<unsigned>{2});
    EXPECT_EQ(box.GetParamToDisplay()[2], 2);
}

TEST(ComboboxXml, DisabledAndRenamedValues)
{
    ComboBench bench;
    // Renames are "old,new" pairs separated by ";". The empty piece between the two semicolons is
    // skipped, which leaves two replacements.
    Combobox& box = bench.One("param='Wave' disable-elements='Saw' renamed-elements='Off,None;;Square,Pulse'");
    EXPECT_EQ(box.GetDisabledItems(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(box.GetText(), "None");
    EXPECT_EQ(box.GetReplacementTexts().size(), 2u);
    // The recorder has to exist before ShowMenu() so that it can catch the menu being opened.
    MenuRecorder menus;
    box.ShowMenu();
    // "H:" marks the header. Item numbers are the slot plus one, "tick" marks the current value
    // and "off" a disabled one. The closed box says "None" for the same value that the menu lists
    // as "Off".
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"H:Wave", "1:Off tick", "2:Saw off", "3:Square"}))
        << "the menu keeps the value texts";
}

TEST(ComboboxXml, ParameterRoles)
{
    ComboBench bad;
    EXPECT_FALSE(bad.Build("<combobox title='c' x='0' y='0' w='100' h='20'><multiple_params title='main-param' param='Wave'/>"
                           "<multiple_params title='additional-param' param='Five'/></combobox>"));
    EXPECT_NE(bad.Error().find("Five"), std::string::npos) << bad.Error();

    ComboBench roles;
    // The additional parameter is declared first on purpose: the entries are ordered by role, not
    // by their place in the XML.
    Combobox& box = roles.One("", "<multiple_params title='additional-param' param='Switch'/>"
                                  "<multiple_params title='main-param' param='Wave'/>");
    ASSERT_EQ(box.GetEntries().size(), 2u);
    EXPECT_EQ(box.GetEntries()[0].paramId, 0) << "the main parameter first";
    EXPECT_TRUE(box.HasAdditionalParameter());

    ComboBench all;
    // Neither title is a role name, so both are bound as plain entries. Five is accepted here
    // although it was refused above as an additional parameter to Wave.
    Combobox& every = all.One("", "<multiple_params title='one' param='Wave'/><multiple_params title='two' param='Five'/>");
    EXPECT_EQ(every.GetEntries().size(), 2u) << "without main-param every declared parameter is bound";
    EXPECT_FALSE(every.HasAdditionalParameter());
}

} // namespace
