/*
 * Tests the context that a built GUI shares: lookup of signal senders and receivers by name,
 * expansion of item lists, small attribute and path helpers, and the builder calls that rely on
 * registered components. The tests fill the maps of the context by hand, with components that live
 * on the stack, and then call the builder or the context. Errors show up either as exceptions with
 * an exact text or as lines in the GUI log. The last two tests depend on order: the environment
 * must change before the resources are created again, and listeners must outlive the components
 * they are attached to.
 */
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "files/Resources.h"
#include "TutoEditor/TutoEditorController.h"
#include "SampleMemoryTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "widgets/panel/AboutPanel.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "SoundStore/StorePageFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::FakeBuilder;
using OrvexTest::MutableXml;

// An action that only receives.
class SlotAction : public ISmartComponentListener, public Slots {};
// An action that neither sends nor receives.
class PlainAction : public ISmartComponentListener {};

TEST(SharedContext, SignalAndSlotLookups)
{
    OrvexTest::FakeParameterTable parameters;
    SShared shared;
    SmartComponent both("both");
    SlotAction slotAction;
    PlainAction plain;
    shared.mComponents.emplace("both", &both);
    // The same name as the component, to show that components are searched before actions:
    // PlainAction could neither send nor receive.
    shared.mActions.emplace("both", &plain);
    shared.mActions.emplace("receiver", &slotAction);
    shared.mActions.emplace("plain", &plain);
    shared.mSampleMemories.push_back(OrvexTest::MakeOneSlotMemory(shared, parameters, "memory", 2));

    // The casts matter: the Signals and Slots parts of one object can lie at different addresses,
    // and the comparison is of addresses.
    EXPECT_EQ(&shared.GetSignals("both"), static_cast<Signals*>(&both));
    EXPECT_EQ(&shared.GetSlots("both"), static_cast<Slots*>(&both));
    EXPECT_EQ(&shared.GetSignals("memory"), static_cast<Signals*>(shared.mSampleMemories[0].get()));
    // A sample memory is found as a sender only; asked for slots, its name counts as unknown.
    EXPECT_EQ(CExceptionMessage([&] { shared.GetSlots("memory"); }), "'memory' not found in components and actions.");
    EXPECT_EQ(CExceptionMessage([&] { shared.GetSignals("receiver"); }), "Action 'receiver' can't send signals.");
    EXPECT_EQ(&shared.GetSlots("receiver"), static_cast<Slots*>(&slotAction));
    EXPECT_EQ(CExceptionMessage([&] { shared.GetSlots("plain"); }), "Action 'plain' can't receive signals.");
}

TEST(SharedContext, ItemLists)
{
    FakeBuilder builder;
    // Mode has a list of values and is discrete; Cutoff has none and is not.
    builder.mParameters = {{"Mode", {"Mono", "Poly", "Unison"}, 0, ""}, {"Cutoff", {}, 0, "1 kHz"}};
    const SShared& shared = builder.Shared();
    // The whole text must be the call. A space or letter around it, or a missing bracket, leaves
    // it as it stands, without an error.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"item_list(Mode)", "Mono,Poly,Unison"}, {" item_list(Mode)", " item_list(Mode)"},
        {"item_list(Mode) ", "item_list(Mode) "}, {"xitem_list(Mode)", "xitem_list(Mode)"},
        {"item_list(Mode", "item_list(Mode"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shared.ReplaceConstants(c.text), c.expected) << c.text;
    EXPECT_EQ(CExceptionMessage([&] { shared.ReplaceConstants("item_list(Cutoff)"); }),
              "item_list(param) needs a discrete parameter. Cutoff is not discrete.");
    // An unknown name resolves to no controller and reads as not discrete.
    EXPECT_EQ(CExceptionMessage([&] { shared.ReplaceConstants("item_list(Nope)"); }),
              "item_list(param) needs a discrete parameter. Nope is not discrete.");
}

TEST(SharedContext, RequiredComponentsListsAndExtensions)
{
    SShared shared;
    // Both optional texts are empty here, and the message then has neither the bracketed prefix
    // nor the trailing hint.
    EXPECT_EQ(CExceptionMessage([&] { UIBuilderUtils::GetRequiredComponent(shared, "Knob", "", ""); }),
              "Mandatory component Knob not found.");
    EXPECT_EQ(CExceptionMessage(
                  [&] { UIBuilderUtils::GetRequiredComponent(shared, "Knob", "Tabs", "Check the layout."); }),
              "[Tabs] Mandatory component Knob not found. Check the layout.");

    MutableXml node("<n list='a, b,,c' empty=',,,' none='' colours='#ff0000,#00ff00'/>");
    using Strings = std::vector<std::string>;
    // Each character of the last argument separates by itself: the comma alone splits b from c,
    // though the argument is a comma and a space. Empty pieces are dropped.
    EXPECT_EQ(UIBuilderUtils::GetSplitAttribute(shared, "list", node.Root(), nullptr, ", "), (Strings{"a", "b", "c"}));
    EXPECT_TRUE(UIBuilderUtils::GetSplitAttribute(shared, "empty", node.Root(), nullptr, ",").empty());
    EXPECT_TRUE(UIBuilderUtils::GetSplitAttribute(shared, "none", node.Root(), nullptr, ",").empty());
    EXPECT_TRUE(UIBuilderUtils::GetSplitAttribute(shared, "missing", node.Root(), nullptr, ",").empty());
    const auto colours = UIBuilderUtils::GetColourListAttribute(shared, "colours", node.Root(), nullptr, ",");
    ASSERT_EQ(colours.size(), 2u);
    // A colour written with six digits is opaque: the alpha ff is added.
    EXPECT_EQ(colours[1].getARGB(), 0xff00ff00u);

    // Only a dot in the last part of the path counts, and only the last such dot: .gz, not
    // .tar.gz. The special names . and .. have no extension.
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {{"Skin.XML", ".xml"}, {"pack.tar.GZ", ".gz"}, {"folder.old/file", ""}, {".", ""}, {"a/..", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(UIBuilderUtils::GetLowerCaseExtension(c.path), c.extension) << c.path;
}

TEST(SharedContext, AboutBoxAndSoundStore)
{
    GuiLogRecorder log;
    FakeBuilder builder;
    // The right name on the wrong class: the builder reports it as if there were no such
    // component.
    SmartComponent notAbout("AboutPanel");
    builder.Shared().mComponents.emplace("AboutPanel", &notAbout);
    builder.OpenAboutBox();
    EXPECT_EQ(log.CountGui("error", "No component called AboutPanel"), 1u);

    FakeBuilder second;
    // The about panel opens over the component that holds it.
    SmartComponent holder("holder");
    holder.setSize(200, 100);
    Ondrel::JuceOndrelLib::AboutPanel about("AboutPanel");
    // Added without being made visible, so that the check below can only pass if the call opened
    // it.
    holder.addChildComponent(about);
    about.UpdateAfterChildrenLoading();
    second.Shared().mComponents.emplace("AboutPanel", &about);
    second.OpenAboutBox();
    EXPECT_TRUE(about.isVisible());

    // The page over a store controller of its own (nothing binds it here).
    TemporaryFolder folder;
    OrvexTest::StoreRecorder manager;
    Ondrel::JuceOndrelLib::SoundStoreController controller(folder.Path() + "/db.db3", &manager,
                                                          std::vector<std::string>{"Orvex V3"});
    Ondrel::JuceOndrelLib::SoundStore store("Sound Store", &manager, controller);
    SmartComponent offline("offline"), login("login");
    offline.setVisible(true);
    login.setVisible(true);
    store.mOfflinePopup = &offline;
    store.mLoginPopup = &login;
    // Both closing signals raise this one counter, hence the 2 expected after a single call.
    int closed = 0;
    store.mCloseStore->connect([&] { ++closed; });
    store.mClosePackPage->connect([&] { ++closed; });
    second.CloseSoundStore(); // no store: nothing
    second.Shared().mComponents.emplace("Sound Store", &store);
    second.CloseSoundStore();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(offline.isVisible());
    EXPECT_FALSE(login.isVisible());
}

TEST(SharedContext, ModeFilesInTheProgramDataFolder)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvex-mode-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Ondrel");
    const char* previous = std::getenv("ORVEX_DATA_DIR");
    // Copied at once, because changing the environment may invalidate the pointer from getenv.
    // Afterwards the pointer serves only to tell whether the variable was set.
    const std::string saved = previous ? previous : "";
    unsetenv("ORVEX_DATA_DIR");
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    // Drops the shared instance, so that the next use creates one under the changed environment.
    Ondrel::Resources::DestroyInstance();
    FakeBuilder builder;
    EXPECT_FALSE(builder.ModeFileExists("debug"));
    // An empty file is enough: only its existence counts. The same builder sees it right after
    // answering false, so the answer is not remembered.
    std::ofstream(folder / "Ondrel" / "debugmode.txt") << "";
    EXPECT_TRUE(builder.ModeFileExists("debug"));
    EXPECT_FALSE(builder.ModeFileExists("nks2"));
    // Later tests must not get an instance that was created for the temporary folder.
    Ondrel::Resources::DestroyInstance();
    if (previous)
        setenv("ORVEX_DATA_DIR", saved.c_str(), 1);
    std::filesystem::remove_all(folder);
}

// Counts the components it was attached to when they are deleted.
class EditorListener : public Ondrel::JuceOndrelLib::TutoEditor::TutoEditorController {
public:
    EditorListener() : TutoEditorController(nullptr, nullptr, nullptr, nullptr, false) {}
    void InitAfterAllGUILoaded(SShared& shared) override { mShared = &shared; }
    void onSmartComponentDeleted(SmartComponent*) override { ++mDeleted; }
    SShared* mShared = nullptr;
    int mDeleted = 0;
};

TEST(SharedContext, EditorListenerMovesOntoTheComponents)
{
    // Declared outside the block so that they still exist when the components report their
    // deletion, and can be read afterwards.
    EditorListener first, second;
    {
        FakeBuilder builder;
        SmartComponent a("a"), b("b");
        builder.Shared().mComponents.emplace("a", &a);
        builder.Shared().mComponents.emplace("b", &b);
        builder.SetEditorListener(&first);
        EXPECT_EQ(first.mShared, &builder.Shared());
        // Cleared so that a second initialisation would show.
        first.mShared = nullptr;
        builder.SetEditorListener(&first); // the current one: nothing happens
        EXPECT_EQ(first.mShared, nullptr);
        // The second listener takes the place of the first, and null then removes the second.
        // Neither is attached when a and b are deleted, so both counts stay 0.
        builder.SetEditorListener(&second);
        builder.SetEditorListener(nullptr);
    }
    EXPECT_EQ(first.mDeleted, 0);
    EXPECT_EQ(second.mDeleted, 0);
    EditorListener third;
    {
        FakeBuilder builder;
        SmartComponent a("a");
        builder.Shared().mComponents.emplace("a", &a);
        // Still attached when the block ends: one component, one deletion.
        builder.SetEditorListener(&third);
    }
    EXPECT_EQ(third.mDeleted, 1);
}

} // namespace
