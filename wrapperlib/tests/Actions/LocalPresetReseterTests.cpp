// The actions that act on a change of the current preset, as the controller
// builds them from the instrument's actions file: a parameter reset to its
// default during preset loads, and a local preset file's values written to a
// list of parameters.
#include "ActionsTestSupport.h"
#include "PresetFileSupport.h"

#include "../../../basictools/tests/TemporaryFolder.h"

#include "Actions/LocalPresetReseter.h"
#include "Actions/ParamReseterOnLoad.h"
#include "Preset/data/PresetData.h"
#include "Params/ParamIds.h"
#include "PresetManager/PresetManager.h"
#include "files/PathUtils.h"
#include "files/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::LocalPresetReseter;
using Ondrel::WrapperLib::ParamReseterOnLoad;

namespace {

// Whether the current preset changed while a load ran inside a stored state.
class StateChangeProbe : public Ondrel::IPresetManager::IListener {
public:
    explicit StateChangeProbe(const BaseController& controller) : mController(controller) {}
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override
    {
        // The flag latches: one change seen with both conditions true keeps it true, and a later
        // change outside a state cannot clear it.
        mSeenInState = mSeenInState || (mController.IsPresetLoadingFlag() && mController.IsStateBeingApplied());
    }
    bool mSeenInState = false;

private:
    const BaseController& mController;
};

// The tests reach the actions by two routes: PresetChanged() notifies the manager's listeners
// directly, while ApplyState() goes through the controller. Set-up writes are dropped with
// TakeWrites(), so the next TakeWrites() holds just what followed.
class PresetChangeActions : public ControllerWithActions {
protected:
    Ondrel::WrapperLib::PresetManager& Manager() const { return *mController->GetPresetManager(); }
    // Values are checked straight after this call, so the tests rely on the listeners having run
    // by the time it returns.
    void PresetChanged() { Manager().NotifyCurrentPresetChangedNow(); }
    // A state whose record holds the test parameters at 0.9.
    void ApplyState()
    {
        // 0.9 differs from the default of T_C (0.25) and from the values in the local files, so a
        // parameter still at 0.9 shows that no action wrote over the state.
        Ondrel::PresetData record;
        record.id.name = "State";
        record.id.instrumentId = 5;
        for (const char* name : {"T_A", "T_B", "T_C"})
            record.parameters[name] = 0.9f;
        mController->setStateFromPresetData(record, false);
    }
    void Spread(float value)
    {
        // Gives the three parameters one known value, then empties the write record so that the
        // set-up is not mistaken for writes of a reseter.
        for (const char* name : {"T_A", "T_B", "T_C"})
            Set(name, value);
        TakeWrites();
    }
    std::vector<float> Values() { return {Value("T_A"), Value("T_B"), Value("T_C")}; }
    std::string LocalFolder() const
    {
        // Trailing separators are removed first so that the join has a single slash; the result is
        // compared as text with GetPath().
        return PathUtils::RemoveTrailingSeparators(CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder()) +
               "/resources";
    }
    void WriteLocal(const std::string& name, const std::string& text) const
    {
        // An existing folder is no error here. The unnamed stream below closes at the end of its
        // statement, so the text is complete on disk before a reseter opens the file, and trunc
        // drops what an earlier case left.
        std::filesystem::create_directories(LocalFolder());
        std::ofstream(LocalFolder() + "/" + name, std::ios::trunc) << text;
    }
    size_t ErrorsOfTheReseter() const
    {
        // A line counts once if it holds both texts. The search is case-sensitive, so the capital
        // "Error" of a message does not match by itself. The total covers the whole log, which is
        // why callers subtract an earlier count.
        size_t count = 0;
        for (const std::string& line : mLog.Lines())
            count += line.find("LocalPresetReseter") != std::string::npos && line.find("error") != std::string::npos;
        return count;
    }
};

TEST_F(PresetChangeActions, ResetOnLoadOnlyDuringALoadAndNotForAState)
{
    Start("<constants><string name='WHICH' value='TARGET'/><string name='TARGET' value='T_C'/></constants>"
          "<param_reseter_onload param='WHICH'/>");
    // Substituted twice: the constant's value is the name of the next constant.
    ASSERT_NE(Newest<ParamReseterOnLoad>(), nullptr);
    EXPECT_EQ(Newest<ParamReseterOnLoad>()->GetParamId(), IdOf("T_C"));

    Set("T_C", 0.9f);
    PresetChanged();
    EXPECT_FLOAT_EQ(Value("T_C"), 0.9f) << "outside a load";
    mController->SetPresetLoadingFlag(true);
    // Drops the write that Set made above. The list compared below must then hold exactly one
    // entry, the default 0.25 of T_C written under tag 2.
    TakeWrites();
    PresetChanged();
    mController->SetPresetLoadingFlag(false);
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(2, "T_C", 0.25f)});
    // At its default already: not written again.
    mController->SetPresetLoadingFlag(true);
    PresetChanged();
    mController->SetPresetLoadingFlag(false);
    EXPECT_TRUE(TakeWrites().empty());

    // The probe shows that a change was announced while the state was applied. Without it, T_C at
    // 0.9 could also mean that the reseter was never notified. It lives on the stack, so it has to
    // leave the listener list before the test ends.
    StateChangeProbe probe(*mController);
    Manager().AddListener(&probe);
    ApplyState();
    Manager().RemoveListener(&probe);
    EXPECT_TRUE(probe.mSeenInState) << "the state's load tells of the current preset";
    EXPECT_FLOAT_EQ(Value("T_C"), 0.9f) << "a stored state keeps what it holds";

    // A preset load of the preset manager: the preset's value goes, the default comes.
    TemporaryFolder folder;
    // T_C is at 0.9 after the state and the preset holds 0.9 too, so the 0.25 expected at the end
    // can come only from the reset.
    Ondrel::PresetData record;
    record.id.name = "Held";
    record.id.bank = "Bank";
    record.id.instrumentId = 5;
    record.id.instrumentVersion = "3.0.0.1";
    record.parameters["T_C"] = 0.9f;
    const std::string path = folder.Path() + "/Held";
    ASSERT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
    Manager().LoadPresetFromInfo(Request(path, false));
    // An assertion, because the value check below means nothing unless this preset really became
    // the current one.
    ASSERT_EQ(Manager().GetCurrentPresetPath(), path);
    EXPECT_FLOAT_EQ(Value("T_C"), 0.25f);
}

// The order of the param nodes matters: the values of the file are matched to them by position,
// not by name.
constexpr char kReseter[] = "<local_preset_reseter path='local.xml' reset-enable-param='T_LOCK'>"
                            "<param name='T_A'/><param name='T_B'/><param name='T_C'/></local_preset_reseter>";

TEST_F(PresetChangeActions, LocalPresetFiles)
{
    Start(kReseter);
    auto& reseter = const_cast<LocalPresetReseter&>(*Newest<LocalPresetReseter>());
    EXPECT_EQ(reseter.GetPath(), LocalFolder() + "/local.xml");
    const auto params = [](const std::string& values) { return "<?xml version='1.0'?><rootnode>" + values + "</rootnode>"; };
    // "values" holds what T_A, T_B and T_C must show afterwards. An empty "log" means that the
    // load may add no error line.
    struct Case {
        const char* what;
        std::string file; // "" for no file
        std::vector<float> values;
        std::string log;
    };
    // Each case starts with the parameters at 0.9, so three times 0.9 means nothing was written.
    // Other elements such as size are not counted. Text is read up to where the number ends: "abc"
    // gives 0 and "0.25xyz" gives 0.25. A wrong count or a param without a value stops the whole
    // load: T_A stays at 0.9 although its own value 0.1 was readable, and the missing value adds
    // no error line.
    const std::vector<Case> cases = {
        {"three values", params("<param value='0.1'/><param value='0.2'/><param value='0.3'/>"), {0.1f, 0.2f, 0.3f}, ""},
        {"a size among them", params("<param value='0.1'/><size value='7'/><param value='0.2'/><param value='0.3'/>"),
         {0.1f, 0.2f, 0.3f}, ""},
        {"texts", params("<param value='abc'/><param value='0.25xyz'/><param value='1'/>"), {0.0f, 0.25f, 1.0f}, ""},
        {"two values", params("<param value='0.1'/><param value='0.2'/>"), {0.9f, 0.9f, 0.9f},
         "Error, the number of params declared does not correspond to the number of parameters in the preset file"},
        {"a value missing", params("<param value='0.1'/><param/><param value='0.3'/>"), {0.9f, 0.9f, 0.9f}, ""},
        {"no file", "", {0.9f, 0.9f, 0.9f}, " Error on opening XML file (" + reseter.GetPath() + ")"},
        {"no XML", params("<param value='0.1'>"), {0.9f, 0.9f, 0.9f},
         " Error on opening XML file (" + reseter.GetPath() + ") : "},
    };
    for (const Case& c : cases) {
        // The file of the previous case must go, or the "no file" case would read it. Removing a
        // file that does not exist does not throw.
        std::filesystem::remove(LocalFolder() + "/local.xml");
        if (!c.file.empty())
            WriteLocal("local.xml", c.file);
        Spread(0.9f);
        // Contains() searches the whole log, so the difference in the count is what ties an error
        // to this case.
        const size_t errors = ErrorsOfTheReseter();
        reseter.LoadLocalPreset();
        const std::vector<float> values = Values();
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_FLOAT_EQ(values[i], c.values[i]) << c.what << " " << i;
        EXPECT_EQ(ErrorsOfTheReseter() - errors, c.log.empty() ? 0u : 1u) << c.what;
        if (!c.log.empty()) {
            EXPECT_TRUE(mLog.Contains(c.log)) << c.what;
        }
    }
    // Written in list order under tag 2.
    WriteLocal("local.xml", params("<param value='0.1'/><param value='0.2'/><param value='0.3'/>"));
    // Needed again before the load: it restores 0.9 and clears the writes left by the cases above,
    // so the list below holds three entries only.
    Spread(0.9f);
    reseter.LoadLocalPreset();
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_A", 0.1f), W(2, "T_B", 0.2f), W(2, "T_C", 0.3f)}));

    // An empty "path" names the local folder itself: no file to read.
    ASSERT_EQ(ReadAgain("<local_preset_reseter path='' reset-enable-param='T_LOCK'><param name='T_A'/>"
                        "</local_preset_reseter>"),
              "");
    auto& folderOnly = const_cast<LocalPresetReseter&>(*Newest<LocalPresetReseter>());
    folderOnly.LoadLocalPreset();
    EXPECT_TRUE(mLog.Contains(" Error on opening XML file (" + LocalFolder() + "/)"));
}

TEST_F(PresetChangeActions, TheEnableParameterAndStoredStates)
{
    Start(std::string(kReseter) +
          "<local_preset_reseter path='local.xml' reset-enable-param='NOPE'><param name='T_A'/><param name='T_B'/>"
          "<param name='T_C'/></local_preset_reseter>");
    // Both reseters read this file and write the same three parameters, so each part of the test
    // takes one of them off the listener list to see the other alone.
    WriteLocal("local.xml", "<rootnode><param value='0.1'/><param value='0.2'/><param value='0.3'/></rootnode>");
    const auto& actions = mController->GetSlot(0, 0).mActions;
    ASSERT_EQ(actions.size(), 2u);
    // Only the first reseter has an enable parameter; the second always loads.
    Manager().RemoveListener(dynamic_cast<LocalPresetReseter*>(actions.back().get()));
    // The enable parameter acts as a switch with its limit at 0.5: 0.49 still blocks the load and
    // 0.5 lets it through.
    const struct {
        float enable;
        bool loads;
    } cases[] = {{0.0f, false}, {0.49f, false}, {0.5f, true}, {1.0f, true}};
    for (const auto& c : cases) {
        Set("T_LOCK", c.enable);
        Spread(0.9f);
        PresetChanged();
        EXPECT_FLOAT_EQ(Value("T_A"), c.loads ? 0.1f : 0.9f) << c.enable;
    }
    // The roles are swapped: the second reseter listens alone, with T_LOCK at 0. A load now shows
    // that T_LOCK does not govern it.
    Manager().AddListener(dynamic_cast<LocalPresetReseter*>(actions.back().get()));
    Manager().RemoveListener(dynamic_cast<LocalPresetReseter*>(actions.front().get()));
    Set("T_LOCK", 0.0f);
    Spread(0.9f);
    PresetChanged();
    EXPECT_FLOAT_EQ(Value("T_A"), 0.1f) << "an enable name that is no parameter lets it run";
    Manager().AddListener(dynamic_cast<LocalPresetReseter*>(actions.front().get()));

    // A stored state after the start-up loads nothing, whatever the enable parameter says.
    Set("T_LOCK", 1.0f);
    // Both reseters listen again and T_LOCK is 1, so either could load. The parameters hold the
    // file's 0.1, 0.2 and 0.3 from the step before, so 0.9 in all three also proves that the state
    // arrived.
    ApplyState();
    EXPECT_EQ(Values(), (std::vector<float>{0.9f, 0.9f, 0.9f}));
}

// The installed Shared folder of the program data folder, made for a test when there is none.
class SharedFolderForTest {
public:
    // A folder is made only when GetSharedFolder() throws. If one is there, mMade stays empty and
    // the destructor leaves that folder alone.
    SharedFolderForTest()
    {
        try {
            Ondrel::Resources::GetSharedFolder();
        } catch (const std::runtime_error&) {
            const std::string programData = CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder();
            // With an empty base the path would become "/Ondrel/Shared" at the root, so the
            // constructor records a failure and creates nothing.
            EXPECT_FALSE(programData.empty());
            if (programData.empty())
                return;
            mMade = programData + "/Ondrel/Shared";
            std::filesystem::create_directories(mMade);
        }
    }
    ~SharedFolderForTest()
    {
        if (!mMade.empty())
            std::filesystem::remove_all(mMade);
    }
    // A copy would hold the same path and delete the folder while the first object still stands
    // for it.
    SharedFolderForTest(const SharedFolderForTest&) = delete;
    SharedFolderForTest& operator=(const SharedFolderForTest&) = delete;

private:
    // Empty unless this object made the folder; it decides whether the destructor deletes
    // anything.
    std::string mMade;
};

TEST_F(PresetChangeActions, PathsErrorsAndTheListenerSet)
{
    // Declared before Start so that the shared folder exists when the actions are read, and
    // removed only when the test body ends.
    const SharedFolderForTest sharedFolder;
    Start("<local_preset_reseter path-shared='1' path='sub/p.xml' reset-enable-param='T_LOCK'/>"
          "<constants><double name='SHARED' value='1'/></constants>"
          "<local_preset_reseter path-shared='${SHARED}' path='q.xml' reset-enable-param='T_LOCK'/>");
    const auto& actions = mController->GetSlot(0, 0).mActions;
    ASSERT_EQ(actions.size(), 2u);
    // A shared path is built from the shared folder, the full name of the instrument and the
    // "path" attribute, with a subfolder such as "sub/" kept. The second node gets its switch from
    // a numeric constant.
    const std::string shared = PathUtils::RemoveTrailingSeparators(Ondrel::Resources::GetSharedFolder()) + "/" +
                               Manager().GetInstrumentFullName(0) + "/";
    EXPECT_EQ(dynamic_cast<const LocalPresetReseter&>(*actions.front()).GetPath(), shared + "sub/p.xml");
    EXPECT_EQ(dynamic_cast<const LocalPresetReseter&>(*actions.back()).GetPath(), shared + "q.xml");

    // ReadAgain returns the text of the error, or an empty string when the actions were read.
    EXPECT_EQ(ReadAgain("<local_preset_reseter path='p' reset-enable-param='T_LOCK'><param name='NOPE'/>"
                        "</local_preset_reseter>"),
              "[LocalPresetReseter] preset parameter not found: NOPE");
    EXPECT_EQ(ReadAgain("<local_preset_reseter path='p' reset-enable-param='T_LOCK'><param name='T_DATA'/>"
                        "</local_preset_reseter>"),
              "[LocalPresetReseter] preset parameters must be floats: T_DATA");
    // Leaving "path" out is an error, unlike the empty "path" that the file test above accepts.
    EXPECT_EQ(ReadAgain("<local_preset_reseter reset-enable-param='T_LOCK'/>"), "Attribute (path) required not defined");
    EXPECT_EQ(ReadAgain("<param_reseter_onload/>"), "Attribute (param) required not defined");
    // A name that is no parameter is kept as no id: the setter refuses its reset.
    ASSERT_EQ(ReadAgain("<param_reseter_onload param='NOPE'/>"), "");
    EXPECT_EQ(Newest<ParamReseterOnLoad>()->GetParamId(), Ondrel::WrapperLib::ParamIds::kInvalid);
    // No value is checked here: the notification has only to return without throwing.
    mController->SetPresetLoadingFlag(true);
    PresetChanged();
    mController->SetPresetLoadingFlag(false);

    // With the instrument, part 1 reads the same file; rebuilding it takes its actions out of the listener set again.
    const size_t listeners = Manager().GetListeners().size();
    WriteActions("<local_preset_reseter path='p' reset-enable-param='T_LOCK'/><param_reseter_onload param='T_A'/>");
    ASSERT_TRUE(mController->ReloadParameters(1, BaseController::kOwnInstrumentId, 0));
    // Both kinds of action join the listener set, so two nodes add two entries to those already
    // there.
    EXPECT_EQ(Manager().GetListeners().size(), listeners + 2);
    WriteActions("");
    // The rebuild of part 1 from the now empty actions file must bring the count back to the one
    // taken before. A listener left behind would show as a higher number.
    Ondrel::WrapperLib::SlotData part = mController->MakeSlotData(0, 1);
    mController->CreateAndAddAllParamActions(part, "Orvex V3");
    EXPECT_EQ(Manager().GetListeners().size(), listeners);
}

} // namespace
