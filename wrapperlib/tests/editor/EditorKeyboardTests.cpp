// The editor's keys as a Linux JUCE delivers them: shortcuts in a plug-in host
// and in the standalone application, where the letters also play notes.
#include "EditorTestSupport.h"

#include "GUI/JucedUIBuilder.h"
#include "Undo/IUndoSystem.h"
#include "widgets/windows/MessageManager.h"

#include <cerrno>
#include "VST3/parameters/ReservedParamIds.h"

using namespace EditorTest;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::ReservedParamIds;

namespace {

juce::KeyPress Letter(char lower, int modifiers = 0)
{
    return juce::KeyPress(lower, juce::ModifierKeys(modifiers), static_cast<juce::juce_wchar>(lower));
}

// A press as JUCE delivers it: its modifiers are the current ones while it is handled.
bool Press(JucedBaseView& view, const juce::KeyPress& key)
{
    juce::ModifierKeys::currentModifiers = key.getModifiers();
    const bool handled = view.keyPressed(key);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    return handled;
}

// The standalone GUI with a message manager and the description line it writes its messages into.
const char* const kGuiWithMessages = R"(<rootnode syntax_version="1">
  <sharedcomponents>
    <messagemanager/>
  </sharedcomponents>
  <components x="0" y="0" w="640" h="400" bg-color="#1E2A38">
    <smartcomponent title="Header" x="0" y="0" w="640" h="64" bg-color="#C8782A"/>
    <autoscroll-label title="Toolbar_bottom_Description" x="8" y="370" w="600" h="24"/>
  </components>
</rootnode>)";

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kAlt = juce::ModifierKeys::altModifier;

class StandaloneEditor : public EditorFixture {
protected:
    void SetUp() override
    {
        // The standalone application names the description files after itself (here: this test program).
        const std::string own = program_invocation_short_name;
        const std::string contents = mContents.Folder() + "/" + own + ".xml";
        std::filesystem::copy_file(mContents.Folder() + "/Orvex V3.xml", contents);
        AddEditorParameters(contents);
        std::ofstream(mContents.Folder() + "/" + own + "_gui.xml") << kGui;
        mHost.SetName(u"Standalone Ondrel");
        EditorFixture::SetUp();
    }
    void PrepareResources() override
    {
        EditorFixture::PrepareResources();
        std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << kGuiWithMessages;
    }
    uint32_t NoteId(int note)
    {
        const uint64_t first = mController->GetCommonParamId(ReservedParamIds::CommonIndex("KeyboardNote1"), 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(first));
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(first)) + static_cast<uint32_t>(note);
    }
};

using PluginHostEditor = EditorFixture;

} // namespace

TEST_F(PluginHostEditor, NoteLettersAndUndoBelongToTheHost)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Press(*view, Letter('a')));
    EXPECT_FALSE(Press(*view, Letter('x')));
    EXPECT_FALSE(Press(*view, Letter('z', kCtrl)));
    EXPECT_FALSE(Press(*view, Letter('f', kCtrl | kShift)));
    // Developer shortcuts need the "debug" mode file.
    EXPECT_FALSE(Press(*view, Letter('r', kShift)));
    EXPECT_FALSE(Press(*view, Letter('d', kShift)));
    std::vector<int> escapes;
    Listen<void()>(*mController->GetViewComponent(), "KeyPressedEchap", [&] { escapes.push_back(1); });
    EXPECT_TRUE(Press(*view, juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(escapes.size(), 1u);
    // Effect-only shortcut rows are handled and do nothing here.
    EXPECT_TRUE(Press(*view, juce::KeyPress('5', juce::ModifierKeys(kAlt | kCtrl), '5')) ||
                mLog.Contains("The preset Browser Controller hasn't been created yet"));
    // The keyboard's release timer could never act here: it does not wake the GUI.
    EXPECT_FALSE(view->GetComputerKeyboard().isTimerRunning());
    view->release();
}

TEST_F(StandaloneEditor, LettersPlayNotesAndZAndXShiftTheOctave)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    const float on = 100.0f / 127.0f;
    EXPECT_TRUE(view->GetComputerKeyboard().isTimerRunning());
    EXPECT_TRUE(Press(*view, Letter('a')));
    EXPECT_FLOAT_EQ(ValueOf(NoteId(48)).GetFloat(), on);
    EXPECT_TRUE(Press(*view, Letter('a'))); // auto-repeat plays nothing more
    // X releases what is held, then raises the octave.
    EXPECT_TRUE(Press(*view, Letter('x')));
    EXPECT_FLOAT_EQ(ValueOf(NoteId(48)).GetFloat(), 0.0f);
    EXPECT_EQ(view->GetComputerKeyboard().GetOctave(), 1);
    view->GetComputerKeyboard().ReleaseKeysUp(); // nothing held any more
    EXPECT_TRUE(Press(*view, Letter('k')));
    EXPECT_FLOAT_EQ(ValueOf(NoteId(72)).GetFloat(), on);
    EXPECT_TRUE(Press(*view, Letter('x')));
    EXPECT_EQ(view->GetComputerKeyboard().GetOctave(), 2);
    EXPECT_FALSE(Press(*view, Letter('x'))); // the highest octave
    for (int step = 0; step < 5; ++step)
        EXPECT_TRUE(Press(*view, Letter('z')));
    EXPECT_EQ(view->GetComputerKeyboard().GetOctave(), -3);
    EXPECT_FALSE(Press(*view, Letter('z')));
    EXPECT_EQ(Ondrel::WrapperLib::ComputerKeyboard::VirtualKeyOf(Letter('q')), -1);
    view->release();
}

TEST_F(StandaloneEditor, CtrlZUndoesAndCtrlYRedoesWithTheTransactionsName)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(Handle(parent), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
    Ondrel::JuceOndrelLib::IUndoSystem& undo = mController->GetUndoSystem();
    ASSERT_FALSE(undo.CanUndo());
    EXPECT_FALSE(Press(*view, Letter('z', kCtrl))); // nothing to undo
    int state = 0;
    const std::string longName(200, 'n');
    undo.SetEnabled(true);
    undo.BeginTransaction(longName, false);
    undo.AddChange([&] { state = 1; return true; }, [&] { state = 0; return true; }, longName);
    undo.EndTransaction(false);
    state = 1;
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_TRUE(Press(*view, Letter('z', kCtrl)));
    EXPECT_EQ(state, 0);
    EXPECT_EQ(view->GetLastMessage(), "\"" + std::string(146, 'n') + "...\" Undone !");
    // The GUI's message manager shows it in its description line.
    auto* builder = mController->GetUIBuilder(0);
    auto* manager = builder != nullptr ? builder->GetMessageManager() : nullptr;
    EXPECT_NE(manager, nullptr);
    if (manager != nullptr) {
        EXPECT_EQ(manager->GetDescriptionText(), view->GetLastMessage());
    }
    EXPECT_TRUE(Press(*view, Letter('z', kCtrl | kShift)));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(view->GetLastMessage(), "\"" + std::string(146, 'n') + "...\" Redone !");
    if (manager != nullptr) {
        EXPECT_EQ(manager->GetDescriptionText(), view->GetLastMessage());
    }
    EXPECT_TRUE(Press(*view, Letter('z', kCtrl)));
    EXPECT_TRUE(Press(*view, Letter('y', kCtrl)));
    EXPECT_EQ(state, 1);
    EXPECT_EQ(JucedBaseView::UndoRedoMessage("Knob", false), "\"Knob\" Undone !");
    view->removed();
    view->release();
    mX.Destroy(parent);
}
