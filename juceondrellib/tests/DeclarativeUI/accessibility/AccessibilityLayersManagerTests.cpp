// The accessibility layers read from the actions node: descriptions, texts,
// shortcuts, the built tree, its registration and its errors.
#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "LogLines.h"
#include "actions/ActionBench.h"
#include "widgets/filters/FilterListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::AccessibilityLayer;
using Ondrel::JuceOndrelLib::DeclarativeUI::AccessibilityLayersManager;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;

// Offers a set of plain components and builds accessibility layers over them from XML. By default
// components 0 to 3 are titled a to d, and the tests below refer to them by those indices.
class LayersBench : public ActionBench {
public:
    // The components have to exist before any layer is built, because a layer finds its members by
    // title and throws for one that is missing.
    explicit LayersBench(const std::vector<std::string>& titles = {"a", "b", "c", "d"})
    {
        for (const std::string& title : titles)
            components.push_back(&AddComponent(title));
    }
    AccessibilityLayersManager& Manager() { return Builder().GetAccessibilityLayers(); }
    void BuildLayers(const std::string& xml)
    {
        // Two steps in a fixed order: building the actions node gives the manager its layer
        // descriptions, and BuildLayers then turns these into the tree of layers and ties the
        // components to them.
        Build("<actions>" + xml + "</actions>");
        Manager().BuildLayers(Shared());
    }
    std::string LayersError(const std::string& xml)
    {
        // Both steps run inside the check, so an error from reading the XML and one from building
        // the tree are caught alike.
        return CExceptionMessage([&] { BuildLayers(xml); });
    }
    AccessibilityLayer& Layer(const std::string& name)
    {
        AccessibilityLayer* layer = Manager().FindLayer(name);
        // A missing layer ends the test with its name instead of a null reference.
        if (layer == nullptr)
            throw std::runtime_error("no layer " + name);
        return *layer;
    }
    // The titles keep the layer's own order, so comparing them also checks the order of its
    // components.
    std::vector<std::string> Titles(const AccessibilityLayer& layer) const
    {
        std::vector<std::string> titles;
        for (const SmartComponent* component : layer.GetComponents())
            titles.push_back(component->getName().toStdString());
        return titles;
    }
    std::vector<SmartComponent*> components;
};

using Strings = std::vector<std::string>;

TEST(AccessibilityLayersManager, NestedLayersTakeTheirPlaceInDeclarationOrder)
{
    // Component c is claimed by both "y" and "lonely". Only "y" hangs below the main layer, so c
    // must end up there.
    LayersBench bench;
    // "z" then "y": declaration order, not name order; "x" is declared at top level and nested by title.
    bench.BuildLayers("<accessibilitylayer title='x' keep-focus='1'><smartcomponent title='d'/></accessibilitylayer>"
                      "<accessibilitylayer title='Main Layer'><smartcomponent title='a'/>"
                      "<accessibilitylayer title='z'><smartcomponent title='b'/></accessibilitylayer>"
                      "<accessibilitylayer title='y'><smartcomponent title='c'/></accessibilitylayer>"
                      "<accessibilitylayer title='x'/></accessibilitylayer>"
                      "<accessibilitylayer title='lonely'><smartcomponent title='c'/></accessibilitylayer>");
    AccessibilityLayersManager& manager = bench.Manager();
    ASSERT_NE(manager.GetRootLayer(), nullptr);
    // The root is the layer titled "Main Layer", although "x" is declared before it.
    EXPECT_EQ(manager.GetRootLayer(), &bench.Layer("Main Layer"));
    EXPECT_EQ(bench.Titles(*manager.GetRootLayer()), Strings{"a"});
    const auto& children = manager.GetRootLayer()->GetChildLayers();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->name, "z");
    EXPECT_EQ(children[1]->name, "y");
    EXPECT_EQ(children[2]->name, "x");
    EXPECT_EQ(bench.Titles(*children[2]), Strings{"d"}) << "components from the top-level declaration";
    EXPECT_EQ(children[2]->GetParent(), manager.GetRootLayer());
    EXPECT_TRUE(manager.GetDescriptions().at("x").keepFocus);
    // The position counts places among the parent's child layers from zero: "x" is the third
    // child, even though its full declaration comes first in the XML.
    EXPECT_EQ(manager.GetDescriptions().at("x").position, 2);
    EXPECT_EQ(manager.FindLayer("lonely"), nullptr) << "never nested: no layer";
    EXPECT_EQ(bench.components[3]->mAccessibilityLayer, children[2]);
    EXPECT_TRUE(bench.components[3]->getWantsKeyboardFocus());
    EXPECT_EQ(bench.components[2]->mAccessibilityLayer, children[1]) << "the lonely layer took nothing";

    // Registered by name in the action table; an action's name is left alone.
    EXPECT_EQ(bench.Shared().mActions.at("z"), children[0]);
    EXPECT_EQ(bench.Shared().mActions.count("lonely"), 0u);
}

TEST(AccessibilityLayersManager, LayersLeaveTheActionTableWithTheBuilder)
{
    auto bench = std::make_unique<LayersBench>();
    SmartComponent& a = *bench->components[0];
    bench->BuildLayers("<accessibilitylayer title='Main Layer'><smartcomponent title='a'/></accessibilitylayer>");
    ASSERT_EQ(bench->Shared().mActions.count("Main Layer"), 1u);
    // Unregistering takes the layers out of the action table but does not destroy them, so the
    // component still points to its layer afterwards.
    bench->Manager().UnregisterLayers(bench->Shared());
    EXPECT_EQ(bench->Shared().mActions.count("Main Layer"), 0u);
    EXPECT_NE(a.mAccessibilityLayer, nullptr);
    // The builder goes first (the components outlive it): they are left without a layer.
    bench.reset();
}

TEST(AccessibilityLayersManager, ComponentsGetTheirTextsAndShortcuts)
{
    LayersBench bench;
    // The recorder has to be in place before the layers are built, since the error about the
    // unknown token is logged during that build.
    LogLines log({"common"});
    bench.BuildLayers("<accessibilitylayer title='Main Layer'>"
                      "<smartcomponent title='a' name='Alpha' description='First' help='Opens help' shortcut='Alt+h'/>"
                      "<smartcomponent title='b' shortcut='Ctrl+Shift+A'/>"
                      "<smartcomponent title='c' shortcut='Option+a'/>"
                      "<smartcomponent title='d' shortcut='Shift+Ctrl+B'/>"
                      "</accessibilitylayer>");
    SmartComponent& a = *bench.components[0];
    EXPECT_EQ(a.getTitle(), "Alpha");
    EXPECT_EQ(a.getDescription(), "First");
    // The help text is put together from the shortcut as written, a separator and the component's
    // own help. Component b has no help of its own, so its text ends right after the separator.
    EXPECT_EQ(a.getHelpText(), "Shortcut: Alt+h . Opens help");
    EXPECT_EQ(bench.components[1]->getHelpText(), "Shortcut: Ctrl+Shift+A . ");

    const auto& shortcuts = bench.Manager().GetShortcuts();
    // The letter is lowered in the key of the table, while the entry's text keeps the spelling of
    // the XML: "Ctrl+Shift+A" is stored under "Ctrl+Shift+a".
    ASSERT_EQ(shortcuts.count("Ctrl+Shift+a"), 1u);
    const auto& entry = shortcuts.at("Ctrl+Shift+a");
    EXPECT_EQ(entry.text, "Ctrl+Shift+A");
    EXPECT_EQ(entry.component, bench.components[1]);
    // Ctrl and Shift together give 3; the key is kept apart from them, as the lower-case letter.
    EXPECT_EQ(entry.modifiers, 3);
    EXPECT_EQ(entry.key, 'a');
    EXPECT_EQ(bench.Manager().FindShortcut("Alt+h"), &a);
    // An unknown token is logged; the shortcut is still stored, without modifiers.
    ASSERT_EQ(shortcuts.count("Option+a"), 1u);
    EXPECT_EQ(shortcuts.at("Option+a").modifiers, 0);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "common", "error", "AddShortcut",
                       "Option : invalid token while parsing Option+a as a shorcut string"))
        << log.Dump();
    // Written in another order than the key handler's, it never matches a key press.
    EXPECT_EQ(bench.Manager().FindShortcut(AccessibilityLayersManager::GetShortcutString(3, 'B')), nullptr);

    log.Clear();
    // A key code of 0 makes no shortcut, whatever the modifiers: the result is empty and one error
    // is logged.
    EXPECT_EQ(AccessibilityLayersManager::GetShortcutString(2, 0), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(LineIs(log.Lines()[0], "common", "error", "GetShortcutString", "0 : Invalid key code, cannot create a shortcut string"))
        << log.Dump();
}

TEST(AccessibilityLayersManager, SettingsOfAFilterList)
{
    FilterListBench bench;
    auto& list = bench.List("item-h='20'");
    // Arrow key navigation is on to begin with, so finding it off below proves that the attribute
    // was applied.
    ASSERT_TRUE(list.mArrowKeyNavigation);
    MutableXml xml("<accessibilitylayer title='Main Layer'><smartcomponent title='list' "
                   "simplefilled-arrow-keys-navigation='false' simplefilled-accessibility-title-end=', pick one'/>"
                   "</accessibilitylayer>");
    AccessibilityLayersManager manager;
    // The list's settings take effect while the attributes are read. No BuildLayers call is
    // needed, and this manager stands apart from any builder.
    manager.LoadAttributes(xml.Root(), "Main Layer", bench.Shared(), {}, 0);
    EXPECT_FALSE(list.mArrowKeyNavigation);
    EXPECT_EQ(list.GetItemHelpSuffix(), ", pick one");
}

TEST(AccessibilityLayersManager, Errors)
{
    struct Case {
        std::string xml;
        std::string error;
    };
    // Two cases need a closer look. Ctrl+a and Ctrl+A clash because both are stored under the
    // lower-case key, and the message quotes the later one. The last case is a ring spread over
    // three declarations: p holds q, q holds r and r holds p again, so building the tree would
    // come back to p without end if it were not refused.
    const std::vector<Case> cases{
        {"<accessibilitylayer title='Main Layer'><smartcomponent title='a'/><foo/></accessibilitylayer>",
         "[AccessibilityLayersManager] Unknown node foo "},
        {"<accessibilitylayer title='Main Layer'><smartcomponent title='a' shortcut='Ctrl+a'/>"
         "<smartcomponent title='b' shortcut='Ctrl+A'/></accessibilitylayer>",
         "[AccessibilityLayersManager] The shortcut Ctrl+A is already used "},
        {"<accessibilitylayer title='Main Layer'><smartcomponent title='a'/><smartcomponent title='a'/>"
         "</accessibilitylayer>",
         "[AccessibilityLayer] The component a is already a child of Main Layer"},
        {"<accessibilitylayer title='Main Layer'><smartcomponent title='x'/></accessibilitylayer>",
         "[AccessibilityLayer] The component x, child of the accessibility layer Main Layer has not been found."},
        {"<accessibilitylayer title='Main Layer'><accessibilitylayer title='p'><accessibilitylayer title='q'/>"
         "</accessibilitylayer></accessibilitylayer><accessibilitylayer title='r'><accessibilitylayer title='p'/>"
         "</accessibilitylayer><accessibilitylayer title='q'><accessibilitylayer title='r'/></accessibilitylayer>",
         "[AccessibilityLayersManager] The layer p is nested in itself"},
    };
    for (const Case& test : cases) {
        // A new bench for each case keeps the descriptions and shortcuts of a failed build out of
        // the next one.
        LayersBench bench;
        EXPECT_EQ(bench.LayersError(test.xml), test.error) << test.xml;
    }
    LayersBench bench;
    // Only the start of this message is compared, so whatever follows it is left open.
    EXPECT_EQ(bench.LayersError("<accessibilitylayer title='Main Layer'><smartcomponent/></accessibilitylayer>")
                  .rfind("Attribute (title) required not defined", 0),
              0u);
    LayersBench taken;
    // A layer made by hand takes the name first, which makes an otherwise valid description fail.
    taken.Manager().AddLayer("Main Layer");
    EXPECT_EQ(taken.LayersError("<accessibilitylayer title='Main Layer'/>"),
              "[AccessibilityLayersManager] The name Main Layer is already taken by an other layer ");
}

TEST(AccessibilityLayer, AddComponentKeepsTheCurrentIndexOnItsComponent)
{
    LayersBench bench;
    // The layer is used on its own here, with no parent and no manager, so the indices are passed
    // in directly.
    AccessibilityLayer layer(nullptr, "L");
    SmartComponent& a = *bench.components[0];
    SmartComponent& b = *bench.components[1];
    SmartComponent& c = *bench.components[2];
    EXPECT_TRUE(layer.AddComponent(&a, 0));
    EXPECT_TRUE(layer.AddComponent(&b, 1));
    // Gaining focus is what makes b the current component, at index 1.
    layer.onSmartComponentFocusGained(&b);
    EXPECT_EQ(layer.GetCurrentComponent(), 1);
    // Inserting c at 1 moves b from 1 to 2. The current index has to move along, or it would now
    // point to c.
    EXPECT_TRUE(layer.AddComponent(&c, 1));
    EXPECT_EQ(layer.GetCurrentComponent(), 2) << "still on b";
    EXPECT_EQ(bench.Titles(layer), (Strings{"a", "c", "b"}));
    // With three components, 4 lies beyond the end and -1 before the start. An index equal to the
    // size appends, as the first two calls did. A bad index or a null component is answered with
    // false, without an exception.
    EXPECT_FALSE(layer.AddComponent(bench.components[3], 4));
    EXPECT_FALSE(layer.AddComponent(bench.components[3], -1));
    EXPECT_FALSE(layer.AddComponent(nullptr, 0));
    EXPECT_EQ(layer.GetComponents().size(), 3u);
    // A refused component must not be left pointing to the layer.
    EXPECT_EQ(bench.components[3]->mAccessibilityLayer, nullptr);
    // Adding a component twice is an error of another kind: it throws, even though index 0 is
    // valid.
    EXPECT_EQ(CExceptionMessage([&] { layer.AddComponent(&a, 0); }),
              "[AccessibilityLayer] The component a is already a child of L");
}

} // namespace
