// The editor's keyboard shortcuts and the computer keyboard's note input.
#include "GUI/JucedBaseView.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CLog.h"
#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "DeclarativeUI/component/ClickComponent.h"
#include "DeclarativeUI/component/ModalKeyScope.h"
#include "actions/dispatch/EscapeCloser.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "GUI/JucedViewComp.h"
#include "files/PathUtils.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Undo/IUndoSystem.h"
#include "Undo/UndoStepCall.h"
#include "VST3/controller/BaseController.h"
#include "VST3/controller/ControllerLog.h"
#include "widgets/windows/MessageManager.h"

#include <filesystem>
#include <stdexcept>

namespace Ondrel::WrapperLib {
namespace {

constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kAlt = juce::ModifierKeys::altModifier;
constexpr size_t kMaxShownName = 150;
constexpr int kMessageMs = 2000;

int KeyModifiers(const juce::KeyPress& key)
{
    return key.getModifiers().getRawFlags() & (kShift | kCtrl | kAlt);
}

// The edge control of the GUI's navigation takes the focus, or, when it cannot (hidden), the Tab goes
// on along the layers from it. False when the GUI declares no navigation.
bool FocusNavigationEdge(JuceOndrelLib::DeclarativeUI::UIBuilder& builder, const juce::KeyPress& tab)
{
    using JuceOndrelLib::DeclarativeUI::AccessibilityLayer;
    const bool forward = !tab.getModifiers().isShiftDown();
    AccessibilityLayer* root = builder.GetAccessibilityLayers().GetRootLayer();
    JuceOndrelLib::DeclarativeUI::SmartComponent* edge = AccessibilityLayer::FindEdgeComponent(root, forward);
    if (edge == nullptr)
        return false;
    if (edge->isShowing() && edge->getWantsKeyboardFocus()) {
        Ondrel::JuceOndrelLib::DeclarativeUI::KeysRecord::Give(*edge);
        return true;
    }
    return edge->keyPressed(tab);
}

bool IsLetter(const juce::KeyPress& key, char upper)
{
    const int code = key.getKeyCode();
    return code == upper || code == upper - 'A' + 'a';
}

// "Alt and Command": on Linux JUCE's Command is Ctrl.
bool HasAltAndCommand(int modifiers)
{
    return (modifiers & kAlt) != 0 && (modifiers & kCtrl) != 0;
}

// 1-9 on the main keyboard or the numeric keypad; 0 for any other key.
int DigitOf(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code >= '1' && code <= '9')
        return code - '0';
    if (code >= juce::KeyPress::numberPad1 && code <= juce::KeyPress::numberPad9)
        return code - juce::KeyPress::numberPad0;
    return 0;
}

bool IsEscape(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const juce::juce_wchar text = key.getTextCharacter();
    return KeyModifiers(key) == 0 && (text == 27 || text == 0)
           && (code == juce::KeyPress::escapeKey || (code <= 255 && code == 27));
}

// The text of an undo or redo message: the name quoted, cut to 147 characters and "...".
std::string UndoMessage(const std::string& name, const char* verb)
{
    std::string quoted = "\"" + name;
    if (quoted.size() > kMaxShownName)
        quoted = quoted.substr(0, kMaxShownName - 3) + "...";
    return quoted + "\"" + verb;
}

// The browser's search bar takes the click as if the user had clicked it.
void OpenBrowserSearch(BaseController& controller, const JuceOndrelLib::DeclarativeUI::UIBuilder& builder)
{
    controller.RequireBrowserController();
    JuceOndrelLib::DeclarativeUI::ClickComponent(builder.GetPresetBrowserComponents().searchBar);
}

// These shortcuts reach the browser controller (which must exist), which
// drives the toolbar, the page and its tag list.

void ShowLikedPresets(BaseController& controller)
{
    controller.RequireBrowserController().ShowLikedPresets();
}

void ShowBrowserTag(BaseController& controller, int tagIndex)
{
    controller.RequireBrowserController().ShowTag(tagIndex);
}

void SavePresetShortcut(BaseController& controller, bool withShift)
{
    controller.RequireBrowserController().SavePresetShortcut(withShift);
}

} // namespace

std::string JucedBaseView::UndoRedoMessage(const std::string& name, bool redo)
{
    return UndoMessage(name, redo ? " Redone !" : " Undone !");
}

bool JucedBaseView::keyPressed(const juce::KeyPress& key)
{
    try {
        // While a modal popup shows, its keys are its own: no shortcut of the editor acts behind it.
        if (JuceOndrelLib::DeclarativeUI::ModalKeyScope::Redirects(*this, key))
            return true;
        return HandleShortcut(key);
    } catch (const std::exception& error) {
        // An exception must not reach JUCE's dispatch: that would take the host down.
        ControllerLog().LogArgs("gui", CLog::kError, "keyPressed: ", error.what());
        return false;
    }
}

void JucedBaseView::ShowMessage(const std::string& text, int milliseconds)
{
    ControllerLog().LogArgs("gui", CLog::kNotice, "[message ", milliseconds, " ms] ", text);
    mLastMessage = text;
    // A GUI without a message manager has nowhere to show it: the log keeps it.
    if (mBuilder == nullptr)
        return;
    if (JuceOndrelLib::MessageManager* manager = mBuilder->GetMessageManager())
        manager->ShowTimedMessage(text, milliseconds);
}

void JucedBaseView::ActivateLogFile()
{
    std::string desktop;
    PathUtils::GetSpecialFolder(SpecialFolder::Desktop, desktop);
    std::string configuration = desktop + "/sdk.log.conf";
    std::error_code error;
    if (!std::filesystem::exists(configuration, error))
        configuration.clear();
    const std::string fileName = (mController != nullptr ? mController->GetFullProductNameWithVersion()
                                                         : BaseController::ProductName())
                                 + "_Log.txt";
    CLog& log = ControllerLog();
    {
        const std::lock_guard<std::mutex> lock(log.ConfigMutex());
        log.ReadConfigFile(configuration, fileName, false, false);
    }
    mLastLogConfiguration = configuration;
    mLastLogFile = fileName;
    log.LogArgs("gui", CLog::kNotice, "Activate Logs for this session");
    ShowMessage("Logs activated on this session.", kMessageMs);
}

bool JucedBaseView::HandleShortcut(const juce::KeyPress& key)
{
    const int modifiers = KeyModifiers(key);
    const bool isStandalone = mController != nullptr && mController->GetHostName() == "Standalone Ondrel";
    const bool isEffect = mController != nullptr && mController->IsEffectPlugin();
    // 1: the browser's search.
    if (IsLetter(key, 'F') && modifiers == kCtrl) {
        if (mBuilder != nullptr && mController != nullptr)
            OpenBrowserSearch(*mController, *mBuilder);
        return true;
    }
    // 2, 3: liked presets and tags (nothing for an effect product).
    if (IsLetter(key, 'L') && HasAltAndCommand(modifiers)) {
        if (mBuilder != nullptr && mController != nullptr && !isEffect)
            ShowLikedPresets(*mController);
        return true;
    }
    if (const int digit = DigitOf(key); digit != 0 && HasAltAndCommand(modifiers)) {
        if (mBuilder != nullptr && mController != nullptr && !isEffect)
            ShowBrowserTag(*mController, digit - 1);
        return true;
    }
    // 4: logging to a file.
    if (IsLetter(key, 'L') && (modifiers & kAlt) != 0) {
        ActivateLogFile();
        return true;
    }
    // 5: the browser's save shortcut.
    if (IsLetter(key, 'S') && (modifiers & kAlt) != 0 && (modifiers & kCtrl) != 0) {
        if (mBuilder != nullptr && mController != nullptr)
            SavePresetShortcut(*mController, (modifiers & kShift) != 0);
        return true;
    }
    // 6, 7: developer tools, with the "debug" mode file only.
    if ((IsLetter(key, 'R') || IsLetter(key, 'D')) && (modifiers & kShift) != 0) {
        if (mBuilder == nullptr || !mBuilder->ModeFileExists("debug"))
            return false;
        if (IsLetter(key, 'R')) {
            RequestRebuild();
        } else {
            mBuilder->ToggleDebugWindow((modifiers & kCtrl) != 0);
            Ondrel::JuceOndrelLib::DeclarativeUI::KeysRecord::Give(*this);
        }
        return true;
    }
    // 8: Escape closes the page or panel opened last; with none open, it goes to the view's listeners.
    if (IsEscape(key)) {
        if (mBuilder != nullptr) {
            mBuilder->CloseSoundStore();
            if (JuceOndrelLib::DeclarativeUI::EscapeCloser::CloseTopmost(mBuilder->GetShared()))
                return true;
        }
        if (auto* root = dynamic_cast<JucedViewComp*>(mViewComp))
            root->EmitKeyPressedEchap();
        return true;
    }
    // 9, 10: undo and redo in the standalone application only (hosts keep these keys).
    if (isStandalone && (modifiers & kCtrl) != 0) {
        JuceOndrelLib::IUndoSystem& undo = mController->GetUndoSystem();
        if (IsLetter(key, 'Z') && (modifiers & kShift) == 0 && undo.CanUndo()) {
            ShowMessage(UndoRedoMessage(undo.GetTransactionName(static_cast<uint32_t>(undo.GetCurrentIndex())), false),
                        kMessageMs);
            if (const std::string failed = JuceOndrelLib::CallUndoStep([&undo] { undo.Undo(); }); !failed.empty())
                ShowMessage(failed, kMessageMs);
            return true;
        }
        if ((IsLetter(key, 'Y') || (IsLetter(key, 'Z') && (modifiers & kShift) != 0)) && undo.CanRedo()) {
            ShowMessage(
                UndoRedoMessage(undo.GetTransactionName(static_cast<uint32_t>(undo.GetCurrentIndex() + 1)), true),
                kMessageMs);
            if (const std::string failed = JuceOndrelLib::CallUndoStep([&undo] { undo.Redo(); }); !failed.empty())
                ShowMessage(failed, kMessageMs);
            return true;
        }
    }
    // 11: notes from the computer keyboard.
    if (mComputerKeyboard.IsActive() && mComputerKeyboard.HandleKeyPress(key))
        return true;
    // 12, 13: zoom.
    const int code = key.getKeyCode();
    const bool plus = code == '+' || code == '=' || code == juce::KeyPress::numberPadAdd;
    const bool minus = code == '-' || code == juce::KeyPress::numberPadSubtract;
    if (plus && (modifiers == kCtrl || (modifiers == (kCtrl | kShift) && code != juce::KeyPress::numberPadAdd))) {
        if (mBuilder != nullptr)
            mBuilder->SelectNextResolution();
        return true;
    }
    if (minus && modifiers == kCtrl) {
        if (mBuilder != nullptr)
            mBuilder->SelectPreviousResolution();
        return true;
    }
    // Tab that no control of the keyboard navigation took (nothing has the focus yet, or a component
    // outside the layers has it): the navigation starts at its first control (Shift: its last). The
    // navigation's shortcuts work from there too.
    if (code == juce::KeyPress::tabKey && (modifiers & ~kShift) == 0 && mBuilder != nullptr)
        return FocusNavigationEdge(*mBuilder, key);
    if (mBuilder != nullptr && code > 0) {
        const JuceOndrelLib::DeclarativeUI::AccessibilityLayersManager& layers = mBuilder->GetAccessibilityLayers();
        const std::string shortcut = JuceOndrelLib::DeclarativeUI::AccessibilityLayersManager::GetShortcutString(modifiers, code);
        if (JuceOndrelLib::DeclarativeUI::SmartComponent* target = layers.FindShortcut(shortcut);
            target != nullptr && target->isShowing()) {
            Ondrel::JuceOndrelLib::DeclarativeUI::KeysRecord::Give(*target);
            return true;
        }
    }
    return false;
}

} // namespace Ondrel::WrapperLib
