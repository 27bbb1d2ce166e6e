// The editor's life as the controller follows it, the root view's signals and
// slots, the slots' UI builders and the controller's small GUI-facing operations.
#include "EditorTestSupport.h"

#include "DeclarativeUI/signals/SignalType.h"
#include "GUI/JucedUIBuilder.h"
#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/OutputHWManager.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetManager/PresetManager.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <typeinfo>

using namespace EditorTest;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::JucedViewComp;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ReservedParamIds;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

// The loader adds "GUI Visible" and "MIDI Controller" to every instrument.
class EditorHooks : public EditorFixture {
protected:
    uint32_t Internal(const char* name) const { return ReservedInternal(ReservedParamIds::InternalIndex(name)); }
    // Lines of the log that match a pattern.
    size_t CountLines(const std::string& pattern) const
    {
        // The pattern may match anywhere in a line, and a line counts once however many matches it
        // holds. Bars and brackets of the log text must be escaped.
        const std::regex expression(pattern);
        size_t count = 0;
        for (const std::string& line : mLog.Lines())
            count += std::regex_search(line, expression) ? 1 : 0;
        return count;
    }
    // Looks a slot up by name and runs it as a function without arguments. A failed ASSERT here
    // leaves just this helper, so the calling test goes on with its next check.
    static void CallSlot(DUI::SmartComponent& owner, const std::string& name)
    {
        DUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSlot(name, info)) << name;
        (*info.value.Get<std::function<void()>>())();
    }
    CountingListener mListener;
};

TEST_F(EditorHooks, GuiVisibleFollowsTheEditorBeingAttachedAndRemoved)
{
    const uint32_t visible = Internal("GUI Visible");
    // The listener is registered before the editor is attached, so it sees the change and who made
    // it: the controller, not the host.
    mController->GetParamInterface(visible, &mListener);
    mController->editorAttached(nullptr);
    EXPECT_EQ(ValueOf(visible).GetFloat(), 1.0f);
    EXPECT_EQ(mListener.mLastSource, static_cast<uint32_t>(BaseController::kSourceController));
    EXPECT_TRUE(mController->IsSlotGuiVisible(0));
    mController->editorRemoved(nullptr);
    EXPECT_EQ(ValueOf(visible).GetFloat(), 0.0f);
    EXPECT_FALSE(mController->IsSlotGuiVisible(0));

    // Before its start-up a controller only records the visibility.
    auto* fresh = new BaseController();
    // With no start-up there is no parameter to set, yet the slot's flag is still recorded and the
    // call doesn't initialise the controller.
    fresh->editorAttached(nullptr);
    EXPECT_TRUE(fresh->IsSlotGuiVisible(0));
    EXPECT_FALSE(fresh->IsInitialised());
    fresh->release();
}

TEST_F(EditorHooks, EditorDestroyedWithoutViewStillLetsTheHeldViewGo)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    JucedViewComp* root = mController->GetViewComponent();
    ASSERT_EQ(root->GetBaseView(), view);
    // No view is passed although the controller still holds one. It must drop that one by itself:
    // forget the view, unlink the root from it and take the root out of its parent component.
    mController->editorDestroyed(nullptr);
    EXPECT_EQ(mController->GetEditorView(), nullptr);
    EXPECT_EQ(root->GetBaseView(), nullptr);
    EXPECT_EQ(root->getParentComponent(), nullptr);
    // Matches the source position at the end of a log line. The line number is left open, so edits
    // to that source don't break the test.
    const std::string where = R"(BaseControllerEditorHooks\.cpp:\d+ \[editorDestroyed\] )";
    EXPECT_EQ(CountLines(R"(gui +\| error +\| inView is null)" + where), 1u);
    EXPECT_EQ(CountLines(R"(gui +\| warning +\| mPlugView != null but inView == null -> we delete mPlugView anyway)"
                         + where),
              1u);
    // The view is already forgotten by now, so this call takes another path with its own error and
    // doesn't repeat the two messages above.
    mController->editorDestroyed(nullptr);
    EXPECT_EQ(CountLines(R"(gui +\| error +\| mPlugView already destroyed and null)" + where), 1u);
    // The test still holds its own reference after editorDestroyed, so the view is let go here.
    view->release();

    // The next view takes the GUI again.
    JucedBaseView* again = CreateView();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(root->GetBaseView(), again);
    again->release();
    EXPECT_EQ(mController->GetEditorView(), nullptr);
    EXPECT_EQ(root->GetBaseView(), nullptr);
}

TEST_F(EditorHooks, RootViewSlotsActOnTheEditorAndKeepTheirFirstRegistration)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    JucedViewComp& root = *mController->GetViewComponent();
    int replaced = 0;
    // The name is already taken by the root's own slot. The second registration is logged and
    // dropped, so the counter stays at 0 when ZoomIn is called.
    root.RegisterSlot("ZoomIn", DUI::e_void_void, std::function<void()>([&] { ++replaced; }));
    EXPECT_TRUE(mLog.Contains("slot is registered for the second time : ZoomIn"));
    CallSlot(root, "ZoomIn");
    EXPECT_EQ(replaced, 0);

    CallSlot(root, "OpenAbout");
    EXPECT_EQ(CountLines(R"(gui +\| error +\| No component called AboutPanel)"), 1u);
    // No standalone application listens: the request waits for one.
    CallSlot(root, "OpenAudioSettings");
    // The request is kept under key 0 until a listener can take it.
    EXPECT_EQ(view->GetPending().count(0), 1u);
    // "Automap" loads slot 0's mappings and macros from their defaults (the load is timed).
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    // The two values in brackets are 1 when defaults are loaded, in contrast to the single macro
    // reload in a later test, which logs 0 for both.
    const std::string automap = R"(LoadCurrentSlot 0 Mappings \(1\) and macros \(1\))";
    CallSlot(root, "Automap");
    EXPECT_EQ(CountLines(automap), 1u);
    view->release();

    // Without an editor view the slots do nothing.
    for (const char* slot : {"OpenAudioSettings", "OpenAbout", "Automap", "FocusSearchBar", "ZoomIn", "ZoomOut"})
        CallSlot(root, slot);
    // The log keeps its earlier lines, so a count that is still 1 means the calls without a view
    // added nothing.
    EXPECT_EQ(CountLines("No component called AboutPanel"), 1u);
    EXPECT_EQ(CountLines(automap), 1u);
}

// A controller whose builders would get a preset manager of another kind.
class ForeignPresetsController : public BaseController {
public:
    // Hands the builders a plain IPresetManager, which isn't the derived type they need, so
    // creating or making a builder throws std::bad_cast.
    Ondrel::IPresetManager* GetBuilderPresetManager() const override { return mForeign.get(); }
    std::unique_ptr<Ondrel::IPresetManager> mForeign =
        std::make_unique<Ondrel::IPresetManager>(std::make_unique<Ondrel::PresetLoader>());
};

TEST_F(EditorHooks, UiBuildersPerSlot)
{
    // The exception is caught by hand so that its text can be compared. ADD_FAILURE covers the
    // case where nothing is thrown, which would otherwise pass unnoticed.
    try {
        mController->GetUIBuilder(1);
        ADD_FAILURE() << "no builder yet";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No UI builder available for this slot idx: 1");
    }
    Ondrel::WrapperLib::JucedUIBuilder* first = mController->CreateUIBuilder(1, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mController->GetUIBuilder(1), first);
    EXPECT_EQ(first->GetPresetManager(), mController->GetPresetManager());
    EXPECT_EQ(first->GetSlot(), 1);
    // A second builder for the same slot takes the place of the first, so the first pointer isn't
    // used after this.
    Ondrel::WrapperLib::JucedUIBuilder* second = mController->CreateUIBuilder(1, nullptr);
    EXPECT_EQ(mController->GetUIBuilder(1), second);
    // MakeUIBuilder returns a builder without entering it for the slot, unlike CreateUIBuilder, so
    // the lookup for slot 2 still throws.
    EXPECT_NE(mController->MakeUIBuilder(2, nullptr), nullptr);
    EXPECT_THROW(mController->GetUIBuilder(2), std::runtime_error) << "a made builder is the caller's";

    auto* foreign = new ForeignPresetsController();
    EXPECT_THROW(foreign->CreateUIBuilder(0, nullptr), std::bad_cast);
    EXPECT_THROW(foreign->MakeUIBuilder(0, nullptr), std::bad_cast);
    foreign->release();
}

TEST_F(EditorHooks, ParamNamesFileGoesToTheDesktopUnlessAPathIsGiven)
{
    TemporaryFolder home;
    const char* previous = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    // HOME is redirected so that the file lands in the temporary folder and not on the real
    // desktop.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("HOME", home.Path().c_str(), 1);
    std::filesystem::create_directory(home.Path() + "/Desktop");
    EXPECT_TRUE(mController->WriteParamNamesFile("", 0));
    // The desktop folder ends in "/" and one more is added.
    const std::string expected = home.Path() + "/Desktop//" + mController->GetFullProductNameWithVersion()
                                 + "_ParamNames.xml";
    EXPECT_TRUE(std::filesystem::exists(expected)) << expected;
    EXPECT_GT(std::filesystem::file_size(expected), 0u);
    const std::string given = home.Path() + "/names.xml";
    EXPECT_TRUE(mController->WriteParamNamesFile(given, 0));
    EXPECT_TRUE(std::filesystem::exists(given));
    // Slot 3 is refused, and the refusal must come without leaving a file behind.
    EXPECT_FALSE(mController->WriteParamNamesFile(home.Path() + "/slot3.xml", 3));
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/slot3.xml"));
    // The variable belongs to the whole process, so later tests would see the temporary folder.
    // The checks above are EXPECTs, so a failed one still reaches this line.
    setenv("HOME", saved.c_str(), 1);
}

TEST_F(EditorHooks, SmallPassThroughsOfTheController)
{
    const uint32_t midiController = Internal("MIDI Controller");
    ParamValue second = ParamValue::FromFloat(1.0f);
    // The value is first set to 1 as the host, before the listener is registered. The source
    // recorded below can then come only from the reset.
    mController->SetParamValue(BaseController::kSourceHost, midiController, second);
    mController->GetParamInterface(midiController, &mListener);
    mController->ResetInternalParam7();
    EXPECT_EQ(ValueOf(midiController).GetFloat(), 0.0f);
    EXPECT_EQ(mListener.mLastSource, static_cast<uint32_t>(BaseController::kSourceController));

    EXPECT_FALSE(mController->AnyMacroHasDestination());
    EXPECT_FALSE(mController->AnyMacroHasSpecialDestination());
    mController->GenerateMacro(3);
    // A reload of one macro of a slot loads no defaults and leaves the working slot as it was.
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    // The first call names one macro of slot 2, the second reloads slot 0 without naming one. The
    // log level was raised beforehand because the load line belongs to the timing category.
    mController->ReloadCurrentMapping(2, 1);
    mController->ReloadCurrentMapping(0);
    EXPECT_EQ(CountLines(R"(LoadCurrentSlot 2 Mappings \(0\) and macros \(0\))"), 1u);
    EXPECT_EQ(mController->GetParamMappingMgr().GetWorkingSlot(), 0);
    // This instrument declares no macros: there is none at index 3 to generate.
    EXPECT_EQ(CountLines("Trying to generate macro at 3"), 1u);

    // Without a preset manager the edited preset is a default record.
    auto* fresh = new BaseController();
    // The controller hasn't been started and has no preset manager, so the call must cope with
    // that and return a usable record.
    const Ondrel::PresetData record = fresh->GetEditedPresetData();
    // The record's defaults: "Unknown" and "Custom".
    EXPECT_EQ(record.id.category, "Unknown");
    EXPECT_EQ(record.id.defaultType, "Custom");
    fresh->release();
}

TEST_F(EditorHooks, HardwareModifiedMarkFollowsThePresetNotifications)
{
    Ondrel::WrapperLib::OutputHWManager& hardware = *mController->GetOutputHWManager();
    auto screens = std::make_unique<Ondrel::WrapperLib::CV3Browser>("B", hardware);
    int modified = 0;
    screens->ConnectPresetModified([&modified] { ++modified; });
    // Starts from a cleared mark, so that the first notification is a real change.
    hardware.SetModified(false);
    Ondrel::WrapperLib::PresetManager& presets = *mController->GetPresetManager();
    presets.DeliverMessage(Ondrel::IPresetManager::kPartSelected);
    // Sent twice on purpose: the mark is already set the second time, so the screens are signalled
    // once.
    presets.DeliverMessage(Ondrel::IPresetManager::kPartSelected);
    EXPECT_TRUE(hardware.IsModified());
    EXPECT_EQ(modified, 1);
    // The current preset's flag comes back: not modified any more.
    presets.GetCurrentPreset().modified = false;
    presets.DeliverMessage(Ondrel::IPresetManager::kCurrentPresetChanged);
    EXPECT_FALSE(hardware.IsModified());
    // Clearing the mark is a change too, so the count goes from 1 to 2.
    EXPECT_EQ(modified, 2);
    // Without a screen tree only the mark follows.
    screens.reset();
    presets.GetCurrentPreset().modified = true;
    presets.DeliverMessage(Ondrel::IPresetManager::kCurrentPresetChanged);
    // The mark is kept by the hardware manager and not by the screens, so it still follows the
    // preset after they are destroyed.
    EXPECT_TRUE(hardware.IsModified());
}

} // namespace
