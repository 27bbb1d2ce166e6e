// The actions that show one of a few envelope panels from discrete
// parameters: the envelope tabbed group (plain and synced), the envelope
// panel manager and the multi-segment one with their selector, and their
// description errors.
#include "ButtonTestSupport.h"

#include "actions/tabbed/EnvelopePanelManager.h"
#include "actions/tabbed/EnvelopeTabbedGroup.h"
#include "actions/tabbed/MsegPanelManager.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::EnvelopePanelManager;
using Ondrel::JuceOndrelLib::DeclarativeUI::EnvelopeTabbedGroup;
using Ondrel::JuceOndrelLib::DeclarativeUI::MsegPanelManager;
using Ondrel::JuceOndrelLib::DeclarativeUI::PanelSwitchAction;

// The items only need to exist, as their count sets the number of choices; the texts v0, v1 and so
// on are not checked.
FakeParameter Discrete(const std::string& name, int count)
{
    FakeParameter parameter{name};
    for (int i = 0; i < count; ++i)
        parameter.items.push_back("v" + std::to_string(i));
    return parameter;
}

// Panels p0..p3 and q0, q1; parameters 0 "Type" (4 items), 1 "Sync" (2),
// 2 "Select" (3), 3 "EnvA" (3), 4 "EnvB" (3).
class Bench {
public:
    explicit Bench(const std::string& action)
    {
        // Set before the build, because the action's description refers to parameters by name. The
        // position in this list is the id that Set takes.
        mBench.mParameters = {Discrete("Type", 4), Discrete("Sync", 2), Discrete("Select", 3), Discrete("EnvA", 3),
                              Discrete("EnvB", 3)};
        std::string panels;
        // All six panels exist in each bench, so a description fails on a component only when it
        // names one outside this list, such as "none".
        for (const char* name : {"p0", "p1", "p2", "p3", "q0", "q1"})
            panels += "<smartcomponent title='" + std::string(name) + "' x='0' y='0' w='10' h='10'/>";
        const std::string path = mBench.Resources().Write(
            "gui.xml", GuiFile("<components x='0' y='0'>" + panels + "</components><actions>" + action + "</actions>"));
        // A failed build is kept as a flag instead of thrown, so that the error test can read the
        // message.
        mBuilt = mBench.BuildUI(path, "", "", false, nullptr);
    }
    bool Built() const { return mBuilt; }
    std::string Error() const { return mBench.Error(); }
    // Finds the action by its title, so each description here has to use title='a'. A wrong type
    // throws rather than handing out a null reference.
    template <class T>
    T& Action()
    {
        auto* action = dynamic_cast<T*>(mBench.Shared().mActions.at("a"));
        if (action == nullptr)
            throw std::runtime_error("no action a");
        return *action;
    }
    // Parameter id takes item (and the value item / (n - 1)); the action hears of it.
    void Set(PanelSwitchAction& action, int id, int item, float value = -1.0f)
    {
        // Works on a copy: the bench's own list keeps its state, and only the action's controllers
        // see the new item.
        FakeParameter parameter = mBench.mParameters[static_cast<std::size_t>(id)];
        const int n = static_cast<int>(parameter.items.size());
        parameter.index = item;
        // A negative value means "derive it": item 1 of 4 gives 1/3, item 2 of 3 gives 1.0. The
        // division needs at least two items, which each parameter of the bench has.
        parameter.value = value >= 0.0f ? value : static_cast<float>(item) / static_cast<float>(n - 1);
        // Controllers are reached by position in the action's entries, not by id, so the entries
        // are searched. A parameter bound at several positions is updated at each one.
        for (std::size_t i = 0; i < action.GetEntries().size(); ++i)
            if (action.GetEntries()[i].paramId == static_cast<DUI::ParamId>(id))
                dynamic_cast<FakeController&>(action.GetParameterControllerAt(static_cast<int>(i))).Rebind(parameter, id);
        // Comes after the rebinding, so that the action finds the new item when it refreshes.
        action.UpdateViewFromModel(static_cast<DUI::ParamId>(id));
    }
    // "1" for each shown panel of the names.
    std::string Shown(std::initializer_list<const char*> names)
    {
        // The digits follow the order of the names passed, not the order of the panels in the GUI.
        std::string shown;
        for (const char* name : names)
            shown += mBench.Get<DUI::SmartComponent>(name).isVisible() ? '1' : '0';
        return shown;
    }

private:
    ButtonBench mBench;
    bool mBuilt = false;
};

const std::string kFourEnvelopes = "<envelope component='p0'/><envelope component='p1'/><envelope component='p2'/>"
                                   "<envelope component='p3'/>";

TEST(EnvelopeTabbedGroup, PlainGroupShowsThePanelOfTheItem)
{
    // A fifth envelope node is ignored.
    Bench b("<env_tabbed_group title='a' param='Type' synced-param='false'>" + kFourEnvelopes +
            "<envelope component='q0'/></env_tabbed_group>");
    ASSERT_TRUE(b.Built()) << b.Error();
    auto& group = b.Action<EnvelopeTabbedGroup>();
    EXPECT_EQ(group.GetPanels().size(), 4u);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2"}), "100") << "the build's end shows item 0";
    b.Set(group, 0, 1);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2"}), "010");
    // Item 3 has no panel of its own in a plain group: the first three are hidden, and p3 is
    // simply still visible.
    b.Set(group, 0, 3);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2"}), "000");
    EXPECT_EQ(b.Shown({"p3"}), "1") << "a plain group leaves the fourth panel alone";
}

TEST(EnvelopeTabbedGroup, SyncedParameterSplitsTheThirdChoice)
{
    Bench b("<env_tabbed_group title='a'><multiple_params param='Type'/><multiple_params param='Sync'/>" +
            kFourEnvelopes + "</env_tabbed_group>");
    ASSERT_TRUE(b.Built()) << b.Error();
    auto& group = b.Action<EnvelopeTabbedGroup>();
    // Sync goes on while Type is still at item 0; it takes effect once Type reaches item 2, where
    // p3 is shown in place of p2.
    b.Set(group, 1, 1, 0.7f);
    b.Set(group, 0, 2);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2", "p3"}), "0001");
    EXPECT_EQ(group.GetShownPanel(), 3);
    // Type stays at item 2, so switching Sync off moves the view from p3 to p2 at once.
    b.Set(group, 1, 0, 0.2f);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2", "p3"}), "0010");
    b.Set(group, 0, 0);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2", "p3"}), "1000");
    // At item 0 there is only p0 to show, whatever Sync says.
    b.Set(group, 1, 1, 0.9f);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2", "p3"}), "1000") << "the synced parameter alone changes nothing visible";
}

TEST(EnvelopePanelManager, SelectorPicksTheEnvelopeWhoseTypeShowsAPanel)
{
    // The list is the selector followed by nb-env envelope parameters, here 1 + 2 = 3.
    Bench b("<envelopepanelmanager title='a' nb-env='2'><multiple_params param='Select'/>"
            "<multiple_params param='EnvA'/><multiple_params param='EnvB'/>"
            "<panel name='p0'/><panel name='p1'/><panel name='p2'/></envelopepanelmanager>");
    ASSERT_TRUE(b.Built()) << b.Error();
    auto& manager = b.Action<EnvelopePanelManager>();
    // Item 2 is value 1.0 and makes envelope 1 current. Counting the selector, that is position 2
    // of the list: EnvB, id 4.
    b.Set(manager, 2, 2);
    EXPECT_EQ(manager.GetCurrentEnvelope(), 1) << "the third parameter of the list is active";
    // Taken as a snapshot, because the test is only about EnvA changing nothing, not about which
    // panel is up at this point.
    const std::string before = b.Shown({"p0", "p1", "p2"});
    b.Set(manager, 3, 2);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2"}), before) << "the second parameter is not the active one";
    // EnvB is the active parameter, so its item 1 brings up p1.
    b.Set(manager, 4, 1);
    EXPECT_EQ(b.Shown({"p0", "p1", "p2"}), "010");
    EXPECT_EQ(manager.GetShownPanel(), 1);
}

TEST(MsegPanelManager, ActiveValueAboveZeroShowsTheSecondPanel)
{
    Bench b("<msegpanelmanager title='a' nb-envs='2'><multiple_params param='Select'/>"
            "<multiple_params param='EnvA'/><multiple_params param='EnvB'/>"
            "<panel name='p0'/><panel name='p1'/><presets name='q0'/></msegpanelmanager>");
    ASSERT_TRUE(b.Built()) << b.Error();
    auto& manager = b.Action<MsegPanelManager>();
    // Item 1 makes the first envelope active, so the changes to EnvA (id 3) below drive the
    // panels.
    b.Set(manager, 2, 1);
    // At 0 the first panel is shown, and the presets component q0 goes along with it.
    b.Set(manager, 3, 0);
    EXPECT_EQ(b.Shown({"p0", "q0", "p1"}), "110");
    // Item 1 of 3 is value 0.5, which is already above zero: p1 replaces both p0 and q0.
    b.Set(manager, 3, 1);
    EXPECT_EQ(b.Shown({"p0", "q0", "p1"}), "001");
    EXPECT_TRUE(manager.IsShownOn());
}

TEST(EnvelopePanelActions, DescriptionErrors)
{
    // Three panels fill the envelope manager, so p3 is one too many there; for the multi-segment
    // manager, p2 already is.
    const std::string panels3 = "<panel name='p0'/><panel name='p1'/><panel name='p2'/>";
    const std::string list3 =
        "<multiple_params param='Select'/><multiple_params param='EnvA'/><multiple_params param='EnvB'/>";
    // Each pair is a description and its whole error text, prefix included. A synced group wants 2
    // parameters and an unsynced one 1, with '0' counting as unsynced like 'false'. The managers
    // want one more than their number of envelopes: nb-env='3' gives 4, and the unreadable
    // nb-envs='x' gives 1. The cases about panels and presets use a matching count, so that they
    // get past that check.
    const std::pair<std::string, std::string> cases[] = {
        {"<env_tabbed_group title='a' param='Type'/>",
         "[Envelope tabbed group] Wrong number of parameters, expected : 2, actual : 1"},
        {"<env_tabbed_group title='a' synced-param='0'><multiple_params param='Type'/><multiple_params param='Sync'/>"
         "</env_tabbed_group>",
         "[Envelope tabbed group] Wrong number of parameters, expected : 1, actual : 2"},
        {"<env_tabbed_group title='a' param='Type' synced-param='false'><envelope component='none'/></env_tabbed_group>",
         "[EnvTabbedGroup] Component none does not exist."},
        {"<envelopepanelmanager title='a' nb-env='3'>" + list3 + "</envelopepanelmanager>",
         "[Envelope Panel Manager] Wrong number of parameters, expected : 4, actual : 3"},
        {"<envelopepanelmanager title='a' nb-env='2'>" + list3 + "<panel name='none'/></envelopepanelmanager>",
         "[Env Panel Manager] Component none does not exist."},
        {"<envelopepanelmanager title='a' nb-env='2'>" + list3 + panels3 + "<panel name='p3'/></envelopepanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 3 panels."},
        {"<msegpanelmanager title='a' nb-envs='x'>" + list3 + "</msegpanelmanager>",
         "[Envelope Panel Manager] Wrong number of parameters, expected : 1, actual : 3"},
        {"<msegpanelmanager title='a' nb-envs='2'>" + list3 + "<panel name='none'/></msegpanelmanager>",
         "[Mseg Panel Manager] Component none does not exist."},
        {"<msegpanelmanager title='a' nb-envs='2'>" + list3 + panels3 + "</msegpanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 2 panels."},
        {"<msegpanelmanager title='a' nb-envs='2'>" + list3 +
             "<presets name='q0'/><presets name='q1'/><presets name='p0'/></msegpanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 2 presets."},
    };
    for (const auto& [xml, error] : cases) {
        // A new bench for each case, so a message left by one description cannot satisfy the next.
        Bench b(xml);
        EXPECT_FALSE(b.Built()) << xml;
        EXPECT_EQ(b.Error(), error) << xml;
    }
}

} // namespace
