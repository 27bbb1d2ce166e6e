// The custom-component combo box: its build errors, opening the panel of
// item buttons at the reference position, item clicks, closing rules and
// the items' look from the values.
#include "ComboboxTestSupport.h"

#include "DeclarativeUI/component/ReferencePositionHandler.h"
#include "DeclarativeUI/builder/UIBuilderTagTable.h"
#include "widgets/lists/ComboboxCustom.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ComboboxCustom;
namespace TagTable = Ondrel::JuceOndrelLib::DeclarativeUI::TagTable;

// The smallest handler: a panel placed by a reference position.
class Panel : public DUI::SmartComponent, public DUI::ReferencePositionHandler {
public:
    using SmartComponent::SmartComponent;
};

// Has the signature the tag table expects of a creator; the panel needs nothing but its name.
std::unique_ptr<DUI::SmartComponent> MakePanel(const DUI::CreatorArgs& args)
{
    return std::make_unique<Panel>(args.name);
}

// "toplevel" builds the test panel while it lives.
class PanelTag {
public:
    // SetCreator() returns the creator it replaces, which is kept for the destructor. A test
    // declares its PanelTag before the bench, so the bench and its components are gone before the
    // old creator is back.
    PanelTag() : mPrevious(TagTable::SetCreator(TagTable::Hash("toplevel"), &MakePanel)) {}
    // The tag table is shared, so without this step later tests would build the panel for
    // "toplevel" as well.
    ~PanelTag() { TagTable::SetCreator(TagTable::Hash("toplevel"), mPrevious); }

private:
    DUI::ComponentCreator mPrevious;
};

// The items are found by name: the panel's title, then _Item and a number from 1. The three match
// the three values of Wave (Off, Saw, Square), so Panel_Item1 stands for value index 0.
const std::string kPanel = "<toplevel title='Panel' x='10' y='10' w='120' h='80' hide='1'>"
                           "<button title='Panel_Item1' x='0' y='0' w='40' h='20'/>"
                           "<button title='Panel_Item2' x='40' y='0' w='40' h='20'/>"
                           "<button title='Panel_Item3' x='80' y='0' w='40' h='20'/>"
                           "<button title='Panel_Close' x='0' y='60' w='20' h='20'/>"
                           "</toplevel>";

// The panel's XML comes before the combo box, which looks its custom component up while it is
// being built and fails if the panel isn't there yet.
ComboboxCustom& BuildCustom(ComboBench& bench, const std::string& attributes, const std::string& panel = kPanel)
{
    if (!bench.Build(panel + "<combobox-custom title='c' x='10' y='200' w='100' h='20' param='Wave' custom-comp='Panel' " +
                     attributes + "/>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<ComboboxCustom>("c");
}

// The index counts from 0, like the values. An entry may be null where the panel has no matching
// button, so use this just for items known to exist; an index out of range or another type of
// component throws.
Button& Item(ComboboxCustom& box, int index)
{
    return dynamic_cast<Button&>(*box.GetItemComponents().at(static_cast<std::size_t>(index)));
}

TEST(ComboboxCustom, BuildErrors)
{
    PanelTag tag;
    struct Case {
        std::string body;
        std::string error;
    };
    // The cases go one step further at a time: no attribute, a root without loaded children, a
    // root with a child but not the one named, and a child of that name which can't be placed by a
    // reference position. The unrelated component g is what separates the third message from the
    // second.
    for (const Case& c : std::vector<Case>{
             {"<combobox-custom title='c' x='0' y='0' w='100' h='20' param='Wave'/>", "Attribute (custom-comp) required not defined"},
             {"<combobox-custom title='c' x='0' y='0' w='100' h='20' param='Wave' custom-comp='Panel'/>",
              "The RootComponent has not yet loaded its children so the custom component Panel cannot be found. \n"
              "Please move the custom component definition outside of this component"},
             {"<smartcomponent title='g' x='0' y='0' w='10' h='10'/><combobox-custom title='c' x='0' y='0' w='100' h='20' param='Wave' custom-comp='Nope'/>",
              "The custom component Nope has not been found."},
             {"<smartcomponent title='Plain' x='0' y='0' w='10' h='10'/><combobox-custom title='c' x='0' y='0' w='100' h='20' param='Wave' custom-comp='Plain'/>",
              "The window associated to ComboboxCustom c needs to be a ReferencePositionHandler."}}) {
        ComboBench bench;
        EXPECT_FALSE(bench.Build(c.body)) << c.body;
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
}

TEST(ComboboxCustom, ItemClickWritesTheValueAndCloses)
{
    PanelTag tag;
    ComboBench bench;
    // Without extra attributes a single click on an item selects and closes.
    ComboboxCustom& box = BuildCustom(bench, "");
    ComboJournal journal(box);
    DUI::SmartComponent& panel = *box.GetCustomComponent();
    ASSERT_EQ(box.GetItemComponents().size(), 3u);
    EXPECT_FALSE(panel.isVisible());
    // The press alone opens the panel; no release is sent.
    box.mouseDown(MouseAt(box));
    EXPECT_TRUE(box.IsOpen());
    EXPECT_TRUE(panel.isVisible());
    auto& handler = dynamic_cast<Panel&>(panel);
    EXPECT_EQ(handler.mReferencePosition.currentReference, "c") << "opened at the combo box's reference position";
    // Opening marks the item of the current value, here the first one, Off.
    EXPECT_TRUE(Item(box, 0).GetToggleState());

    // Drops what was recorded so far, so that the next check sees the item click alone.
    bench.Calls().gestures.clear();
    Click(Item(box, 2));
    // The last of three values maps to 1.0. The write is wrapped in begin and end, so the host
    // gets it as one complete gesture.
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "set 0 1.000000", "end 0"}));
    EXPECT_EQ(journal.TakeOf("ClickOnItem"), std::vector<std::string>{"ClickOnItem(2)"});
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(box.GetText(), "Square");

    // Opening again moves the mark from the first item to the third, following the value chosen
    // before.
    box.mouseDown(MouseAt(box));
    EXPECT_TRUE(Item(box, 2).GetToggleState());
    EXPECT_FALSE(Item(box, 0).GetToggleState());
    // The close button is a child of the panel but not one of the three items, so it closes
    // without choosing a value.
    Click(dynamic_cast<Button&>(*panel.FindChild("Panel_Close", true)));
    EXPECT_FALSE(box.IsOpen()) << "the close button closes";
}

TEST(ComboboxCustom, ClosingRules)
{
    PanelTag tag;
    ComboBench bench;
    ComboboxCustom& box = BuildCustom(bench, "close-on-double-click='1' close-on-click='0'");
    DUI::SmartComponent& panel = *box.GetCustomComponent();
    box.mouseDown(MouseAt(box));
    // Press and release go to the panel itself, not to one of its buttons.
    panel.mouseDown(MouseAt(panel));
    panel.mouseUp(MouseAt(panel));
    EXPECT_TRUE(box.IsOpen()) << "close-on-click 0 keeps it open on its background";
    Click(Item(box, 1));
    EXPECT_TRUE(box.IsOpen()) << "a single click selects and keeps it open";
    // The panel stays open, so the mark has to move at once and can't wait for the next opening.
    EXPECT_TRUE(Item(box, 1).GetToggleState()) << "the items refresh";
    EXPECT_FALSE(Item(box, 0).GetToggleState());
    // Sent without the clicks that would normally precede it: the double click by itself both
    // selects the value and closes.
    Item(box, 2).mouseDoubleClick(MouseAt(Item(box, 2)));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_EQ(box.GetText(), "Square");

    // Hidden from elsewhere: the next click opens it again.
    box.mouseDown(MouseAt(box));
    // The panel is hidden without going through the combo box. IsOpen() must follow what is really
    // shown, or the next opening would be taken for a closing.
    panel.setVisible(false);
    EXPECT_FALSE(box.IsOpen());
    CallSlot<void()>(box, "OpenCustomCompVoid");
    EXPECT_TRUE(box.IsOpen());
    CallSlot<void()>(box, "CloseCustomComp");
    EXPECT_FALSE(box.IsOpen());
}

TEST(ComboboxCustom, ItemsFollowExclusionsDisabledValuesAndTexts)
{
    PanelTag tag;
    ComboBench bench;
    // The exclusion doesn't shift the items: Saw keeps index 1 and its button is hidden, while
    // Square stays at index 2.
    ComboboxCustom& box = BuildCustom(bench, "exclude-elements='Saw' disable-elements='Square' set-item-text='true'");
    box.mouseDown(MouseAt(box));
    EXPECT_TRUE(Item(box, 0).isVisible());
    EXPECT_FALSE(Item(box, 1).isVisible()) << "an excluded value hides its item";
    EXPECT_FALSE(Item(box, 2).isEnabled()) << "a disabled value greys its item";
    EXPECT_EQ(Item(box, 0).GetText(), "Off");
    EXPECT_EQ(Item(box, 2).GetText(), "Square");

    ComboBench named;
    const std::string panel = "<toplevel title='Panel' x='10' y='10' w='120' h='80' hide='1'>"
                              "<button title='Panel_Off' x='0' y='0' w='40' h='20'/><button title='Panel_Square' x='0' y='0' w='40' h='20'/>"
                              "</toplevel>";
    // With this attribute the buttons are sought by the values' texts instead of numbers, as
    // Panel_Off and Panel_Square.
    ComboboxCustom& byText = BuildCustom(named, "item-use-text-array='true'", panel);
    // A value without a button keeps its place as a null entry, so an index into the list is still
    // an index into the values.
    ASSERT_EQ(byText.GetItemComponents().size(), 3u);
    EXPECT_NE(byText.GetItemComponents()[0], nullptr);
    EXPECT_EQ(byText.GetItemComponents()[1], nullptr) << "no Panel_Saw";
    EXPECT_NE(byText.GetItemComponents()[2], nullptr);
}

} // namespace
