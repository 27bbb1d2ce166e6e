// The combo box's menu through a replaced runner: header, ids, ticks,
// disabled items, sub-menus, the additional parameter, icon items, options.
#include "ComboboxTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "widgets/lists/ComboboxIconItem.h"

namespace {

using namespace OrvexTest;
using Lines = std::vector<std::string>;

TEST(ComboboxMenu, HeaderItemsSubMenusAndAdditionalParameter)
{
    struct Case {
        const char* what;
        std::string attributes;
        std::string children;
        float value;
        // The recorder's notation: "H:" is the header, "1:Off" an item with its id, "tick" the
        // current one, "off" a disabled one, "---" a separator and "sub More{...}" a sub-menu with
        // its items.
        Lines menu;
    };
    // Ids number the places in the menu from 1, not the values: with the order 4_0_2 the items E,
    // A and C get 1, 2 and 3, and value 0 ticks A at id 2. A sub-menu goes on counting, so D and C
    // become 3 and 4 after A and B, and the additional parameter takes the id after the last item.
    const std::vector<Case> cases{
        {"plain", "param='Wave'", "", 0.5f, {"H:Wave", "1:Off", "2:Saw tick", "3:Square"}},
        {"no header", "param='Wave' header='false' header-name='X'", "", 0.0f, {"1:Off tick", "2:Saw", "3:Square"}},
        {"header name", "param='Wave' header-name='Shape'", "", 0.0f, {"H:Shape", "1:Off tick", "2:Saw", "3:Square"}},
        {"three of five", "param='Five' display-order='4_0_2' header='false'", "", 0.0f, {"1:E", "2:A tick", "3:C"}},
        {"disabled, current stays enabled", "param='Wave' disable-elements='Off,Saw' header='false'", "", 0.0f,
         {"1:Off tick", "2:Saw off", "3:Square"}},
        {"sub-menu ids continue the slots", "param='Five' display-order='0_1' header='false'",
         "<submenu title='More' display-order='3_2'/><submenu title='' display-order='4'/>", 0.6f,
         {"1:A", "2:B", "sub More{3:D tick;4:C;}"}},
        {"additional parameter last", "header='false'",
         "<multiple_params title='main-param' param='Wave'/><multiple_params title='additional-param' param='Switch'/>",
         0.0f, {"1:Off tick", "2:Saw", "3:Square", "---", "4:Switch"}},
    };
    for (const Case& c : cases) {
        ComboBench bench;
        // Wave and Five both get the value, since a case uses one or the other. This comes before
        // the box is built.
        bench.mParameters[0].value = c.value;
        bench.mParameters[1].value = c.value;
        Combobox& box = bench.One(c.attributes, c.children);
        // The recorder takes the place of the menu runner, so it has to exist before ShowMenu() is
        // called.
        MenuRecorder menus;
        // The return value isn't the choice: that arrives later, through the menu's callback.
        EXPECT_EQ(box.ShowMenu(), 0) << "returns at once";
        EXPECT_EQ(menus.Last(), c.menu) << c.what;
    }
}

TEST(ComboboxMenu, NoTickWhenTheValueCountChangedJustBefore)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave' header='false'");
    // The box was built with three values; now its parameter has four. Binding the controller
    // again is what brings the new list to the box.
    bench.mParameters[0].items = {"a", "b", "c", "d"};
    bench.RebindParameterController(&box.GetParameterControllerAt(0), 0);
    MenuRecorder menus;
    box.ShowMenu();
    // The first menu after the change lists the new items, but ticks none.
    EXPECT_EQ(menus.Last(), (Lines{"1:a", "2:b", "3:c", "4:d"}));
    box.ShowMenu();
    // The count is the same as at the showing before, so the current item is ticked again.
    EXPECT_EQ(menus.Last(), (Lines{"1:a tick", "2:b", "3:c", "4:d"}));
}

TEST(ComboboxMenu, AdditionalItemTogglesOnlyItsParameter)
{
    ComboBench bench;
    Combobox& box = bench.One("header='false'", "<multiple_params title='main-param' param='Wave'/>"
                                                "<multiple_params title='additional-param' param='Switch'/>");
    ComboJournal journal(box);
    MenuRecorder menus;
    // Discards writes made while building, so the counts below start from zero.
    bench.Calls().values.clear();
    // Sets the id that the next menu reports as chosen. Wave takes 1 to 3, so 4 is the additional
    // item.
    menus.Answer(4);
    box.ShowMenu();
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    // Id 2 is Switch, the third parameter of the bench; Wave has id 0 and isn't written.
    EXPECT_EQ(bench.Calls().values[0].id, 2);
    EXPECT_EQ(bench.Calls().values[0].value, 1.0f);
    EXPECT_FALSE(bench.Calls().values[0].notify);
    // The recorded menu was put together before the choice took effect, so the item has no tick
    // yet.
    EXPECT_EQ(menus.Last().back(), "4:Switch");
    menus.Answer(4);
    box.ShowMenu();
    EXPECT_EQ(bench.Calls().values.back().value, 0.0f) << "above 0.5: back to 0";
    // JUCE reports 0 for a menu closed without a choice, which is why item ids start at 1.
    menus.Answer(0);
    box.ShowMenu();
    EXPECT_EQ(bench.Calls().values.size(), 2u) << "dismissed: nothing written";
    // The additional item isn't one of the box's values, so the events of an ordinary choice must
    // not appear.
    EXPECT_TRUE(journal.TakeOf("ClickOnItem").empty());
    EXPECT_TRUE(journal.TakeOf("ParameterValueChangedWithParamId").empty());
}

TEST(ComboboxMenu, OptionsCarryTheScaledItemHeight)
{
    ComboBench bench;
    // The height may be given as an expression: 2*12 is worked out to 24.
    ASSERT_TRUE(bench.Build("<combobox title='c' x='10' y='10' w='100' h='20' param='Wave' item-height='2*12'/>"
                            "<combobox title='plain' x='0' y='0' w='100' h='20' param='Wave'/>"
                            "<combobox title='right' x='10' y='40' w='100' h='20' param='Wave' align-popup-right='true'/>"))
        << bench.Error();
    Combobox& box = bench.Get("c");
    EXPECT_EQ(box.mItemHeight, 24);
    Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext context;
    // The context's scale applies to the item height when the menu is shown: 24 * 1.5 = 36, while
    // mItemHeight itself stays 24.
    context.SetScale(1.5f);
    box.SetContext(&context);
    MenuRecorder menus;
    box.ShowMenu();
    bench.Get("plain").ShowMenu();
    Combobox& right = bench.Get("right");
    right.ShowMenu();
    // The context is declared after the bench and so is destroyed before it. Taking the pointer
    // back keeps the box from holding one to a context that is gone.
    box.SetContext(nullptr);
    ASSERT_EQ(menus.Options().size(), 3u);
    EXPECT_EQ(menus.Options()[0].getStandardItemHeight(), 36);
    EXPECT_EQ(menus.Options()[0].getMaximumNumColumns(), 1);
    EXPECT_EQ(menus.Options()[0].getTargetComponent(), &box);
    // Without an item-height the option is left at 0, and JUCE picks the height itself.
    EXPECT_EQ(menus.Options()[1].getStandardItemHeight(), 0);
    EXPECT_EQ(menus.Options()[2].getTargetComponent(), &right);
    const juce::Point<int> corner = right.getScreenBounds().getBottomRight();
    // The target is an empty rectangle at the box's bottom right corner, in screen coordinates,
    // while the target component is still the box.
    EXPECT_EQ(menus.Options()[2].getTargetScreenArea(), juce::Rectangle<int>(corner.x, corner.y, 0, 0));
}

TEST(ComboboxMenu, IconItemsAreDrawnWithTheComboboxColours)
{
    ComboBench bench;
    bench.mParameters[0].value = 0.5f;
    Combobox& box = bench.One("param='Wave' uses-icon='true' bg-active-color='ff0000ff' hover-color='ff00ff00' "
                              "text-color='ffffffff' item-height='30'");
    // The ratio is the item height over the box's own height: 30 / 20 = 1.5.
    EXPECT_EQ(box.GetIconItemHeightRatio(), 1.5f);
    MenuRecorder menus;
    menus.Hold(); // the items live as long as the menu's callback
    box.ShowMenu();
    // Must stay in scope to the end of the test, although it isn't called: the item components
    // examined below live as long as it does.
    const auto held = menus.TakeHeld();
    EXPECT_EQ(menus.Last(), (Lines{"H:Wave", "1:custom 100x30", "2:custom 100x30", "3:custom 100x30"}));
    std::vector<juce::PopupMenu::CustomComponent*> wrappers;
    // The header has no custom component and is skipped, which leaves one wrapper for each of the
    // three values.
    for (juce::PopupMenu::MenuItemIterator it(menus.Menus().back()); it.next();)
        if (it.getItem().customComponent != nullptr)
            wrappers.push_back(it.getItem().customComponent.get());
    ASSERT_EQ(wrappers.size(), 3u);
    // The icon item is the wrapper's first child. The pointer cast gives null for a missing child
    // or one of another type, which the next check catches.
    const auto itemOf = [](juce::PopupMenu::CustomComponent* wrapper) {
        return dynamic_cast<Ondrel::JuceOndrelLib::ComboboxIconItem*>(wrapper->getChildComponent(0));
    };
    ASSERT_NE(itemOf(wrappers[1]), nullptr) << "the wrapper hosts the item while the menu lives";
    // The value 0.5 stands for Saw, the second item, so wrapper 1 is the current one.
    EXPECT_TRUE(itemOf(wrappers[1])->mSelected);
    EXPECT_EQ(itemOf(wrappers[0])->GetText(), "Off");

    PaintProbe current(100, 30, juce::Colours::black, "current");
    current.PaintComponent(*itemOf(wrappers[1]));
    // The point (2, 2) is close to the corner, where the background shows and not the text.
    // Colours are written alpha first, so ff0000ff is opaque blue.
    EXPECT_EQ(current.At(2, 2), juce::Colour(0xff0000ff));
    EXPECT_GT(current.Count([](juce::Colour c) { return c == juce::Colours::white; }), 10) << "the item's text";
    // The highlight is set on the wrapper, as JUCE's menu does it, and the item inside has to
    // follow.
    wrappers[0]->setHighlighted(true);
    PaintProbe hovered(100, 30, juce::Colours::black, "hovered");
    hovered.PaintComponent(*itemOf(wrappers[0]));
    EXPECT_EQ(hovered.At(2, 2), juce::Colour(0xff00ff00));
    wrappers[1]->setHighlighted(true);
    PaintProbe currentHovered(100, 30, juce::Colours::black);
    currentHovered.PaintComponent(*itemOf(wrappers[1]));
    EXPECT_EQ(currentHovered.At(2, 2), juce::Colour(0xff0000ff)) << "the current item keeps its active colour";
}

TEST(ComboboxMenu, BoxDestroyedWhileItsMenuIsOpenDoesNothing)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave' uses-icon='true'");
    MenuRecorder menus;
    menus.Hold();
    box.ShowMenu();
    // Takes the menu's callback out of the recorder, to be called by hand once the box is gone.
    auto done = menus.TakeHeld();
    ASSERT_TRUE(done);
    bench.Calls().gestures.clear();
    // Destroys the box while its menu counts as open. The reference `box` must not be used from
    // here on.
    bench.Root().RemoveAllSmartChildren();
    // Reports item 2 as chosen. The callback has to notice that its box no longer exists;
    // otherwise it would work on a destroyed object or write the value.
    done(2);
    EXPECT_TRUE(bench.Calls().gestures.empty());
}

TEST(ComboboxMenu, AttributeMap)
{
    ComboBench bench;
    Combobox& box = bench.One("param='Wave'");
    const Ondrel::JuceOndrelLib::AttributesMap& map = box.GetAttributesMap();
    EXPECT_EQ(map.GetName(), "combobox");
    ComboBench other;
    // Comparing addresses shows that two boxes share one map. Its getters and setters therefore
    // take the box as an argument, and the map can hold nothing that belongs to a single box.
    EXPECT_EQ(&map, &other.One("param='Five'").GetAttributesMap()) << "built once";
    EXPECT_NE(map.Find("bg-color"), nullptr) << "built from the smartcomponent map";
    struct Entry {
        const char* name;
        Ondrel::JuceOndrelLib::AttributeValue value;
    };
    // Each default is checked twice, as recorded in the map and as read from a box whose XML sets
    // just its parameter, so the two can't drift apart.
    for (const Entry& e : std::vector<Entry>{{"header", Ondrel::JuceOndrelLib::AttributeValue(true)},
                                             {"header-name", Ondrel::JuceOndrelLib::AttributeValue(std::string())},
                                             {"show-popup", Ondrel::JuceOndrelLib::AttributeValue(true)},
                                             {"uses-icon", Ondrel::JuceOndrelLib::AttributeValue(false)},
                                             {"bg-active-color", Ondrel::JuceOndrelLib::AttributeValue(juce::Colour(0x00FFFFFFu))},
                                             {"default-text", Ondrel::JuceOndrelLib::AttributeValue(std::string())},
                                             {"item-height", Ondrel::JuceOndrelLib::AttributeValue(-1)}}) {
        // Fatal on purpose: the following lines fetch the entry by the same name.
        ASSERT_NE(map.Find(e.name), nullptr) << e.name;
        EXPECT_EQ(map.GetEntry(e.name).defaultValue, e.value) << e.name;
        EXPECT_EQ(map.GetEntry(e.name).getter(box), e.value) << e.name;
    }
    // Sets the attribute through the map instead of the XML; the menu's header below shows that
    // the change reaches the box itself.
    map.GetEntry("header-name").setter(box, Ondrel::JuceOndrelLib::AttributeValue(std::string("Shape")));
    EXPECT_EQ(map.GetEntry("header-name").getter(box), Ondrel::JuceOndrelLib::AttributeValue(std::string("Shape")));
    MenuRecorder menus;
    box.ShowMenu();
    EXPECT_EQ(menus.Last().front(), "H:Shape");
}

} // namespace
