#include "GUI/ComputerKeyboard.h"

#include "Params/ParamValue.h"
#include "VST3/controller/BaseController.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <cctype>
#include <cstring>
#include <typeinfo>

namespace Ondrel::WrapperLib {
namespace {

struct LetterKey {
    char letter;
    int virtualKey;
};

// Letters of a US layout and their macOS virtual key codes.
constexpr LetterKey kLetterKeys[] = {{'A', 0},  {'S', 1},  {'D', 2},  {'F', 3},  {'H', 4},  {'G', 5},
                                     {'Z', 6},  {'X', 7},  {'W', 13}, {'E', 14}, {'Y', 16}, {'T', 17},
                                     {'O', 31}, {'U', 32}, {'L', 37}, {'J', 38}, {'K', 40}};

// The playable keys in order: virtual key code and note.
constexpr int kKeyTable[][2] = {{0, 48},  {13, 49}, {1, 50},  {14, 51}, {2, 52},  {3, 53},  {17, 54}, {5, 55},
                                {16, 56}, {4, 57},  {32, 58}, {38, 59}, {40, 60}, {31, 61}, {37, 62}};

} // namespace

ComputerKeyboard::ComputerKeyboard(BaseController* controller, bool isStandalone, bool isInstrument)
    : mController(controller), mIsStandalone(isStandalone), mIsInstrument(isInstrument)
{
    for (const auto& row : kKeyTable)
        mKeys.push_back(KeyEntry{row[0], row[1]});
    juce::Desktop::getInstance().addFocusChangeListener(&mFocusListener);
    // The tick acts only for an active keyboard, which needs both flags; they never
    // change, so in a plug-in host (or for an effect) it would wake the GUI for nothing.
    if (mIsStandalone && mIsInstrument)
        startTimer(kTimerPeriodMs);
}

ComputerKeyboard::~ComputerKeyboard()
{
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener(&mFocusListener);
}

int ComputerKeyboard::VirtualKeyOf(const juce::KeyPress& key)
{
    int code = key.getKeyCode();
    if (code <= 0 || code > 0xFF)
        code = static_cast<int>(key.getTextCharacter());
    if (code <= 0 || code > 0xFF)
        return -1;
    const char letter = static_cast<char>(std::toupper(code));
    for (const LetterKey& entry : kLetterKeys)
        if (entry.letter == letter)
            return entry.virtualKey;
    return -1;
}

void ComputerKeyboard::PlayKeyboardNote(BaseController* controller, int note, bool on)
{
    if (controller == nullptr)
        return;
    static const int kFirstNote = ReservedParamIds::CommonIndex("KeyboardNote1");
    const uint64_t first = controller->GetCommonParamId(kFirstNote, 0);
    if (!OptionalParamId::IsFound(first))
        return;
    const uint32_t id = static_cast<uint32_t>(OptionalParamId::IdOf(first)) + static_cast<uint32_t>(note);
    ParamValue value = ParamValue::FromFloat(on ? kNoteOnValue : 0.0f);
    controller->BeginEdit(BaseController::kSourceController, id);
    controller->SetParamValue(BaseController::kSourceController, id, value);
    controller->EndEdit(BaseController::kSourceController, id);
}

bool ComputerKeyboard::IsActive() const
{
    if (!mIsStandalone || !mIsInstrument)
        return false;
    // JUCE's current state (updated by every key and mouse event), not the press's own modifiers.
    const juce::ModifierKeys now = juce::ModifierKeys::currentModifiers;
    return !(now.isShiftDown() || now.isCtrlDown() || now.isAltDown() || now.isCommandDown());
}

bool ComputerKeyboard::HandleKeyPress(const juce::KeyPress& key)
{
    const int virtualKey = VirtualKeyOf(key);
    if (virtualKey < 0)
        return false;
    if ((virtualKey == kOctaveUpKey && mOctave != kHighestOctave)
        || (virtualKey == kOctaveDownKey && mOctave != kLowestOctave)) {
        ReleaseAll();
        mOctave += virtualKey == kOctaveUpKey ? 1 : -1;
        return true;
    }
    for (KeyEntry& entry : mKeys)
        if (entry.virtualKey == virtualKey) {
            // A held key's auto-repeat plays nothing more.
            if (!entry.held) {
                entry.held = true;
                entry.keyCode = key.getKeyCode();
                PlayKeyboardNote(mController, mOctave * 12 + entry.note, true);
            }
            return true;
        }
    return false;
}

void ComputerKeyboard::Release(KeyEntry& entry)
{
    entry.held = false;
    PlayKeyboardNote(mController, mOctave * 12 + entry.note, false);
}

void ComputerKeyboard::ReleaseKeysUp()
{
    for (KeyEntry& entry : mKeys)
        if (entry.held && !juce::KeyPress::isKeyCurrentlyDown(entry.keyCode))
            Release(entry);
}

void ComputerKeyboard::ReleaseAll()
{
    for (KeyEntry& entry : mKeys)
        if (entry.held)
            Release(entry);
}

void ComputerKeyboard::timerCallback()
{
    // Key releases do not reach the editor while a modal component has the keyboard.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
        return;
    if (IsActive())
        ReleaseKeysUp();
}

void ComputerKeyboard::GlobalMouseHandler::globalFocusChanged(juce::Component* focused)
{
    if (focused == nullptr)
        return;
    // JUCE shows popup menus in top-level windows of its own menu window class.
    const juce::Component* top = focused->getTopLevelComponent();
    const bool inPopupMenu = std::strstr(typeid(*top).name(), "MenuWindow") != nullptr;
    if (inPopupMenu && mOwner.IsActive())
        mOwner.ReleaseAll();
}

} // namespace Ondrel::WrapperLib
