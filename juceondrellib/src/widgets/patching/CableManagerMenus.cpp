// The context menus of the patch bay's jacks: built as a juce::PopupMenu,
// shown without a modal loop, their result applied through one function; the
// arrow keys step an input through the same connections.
#include "widgets/patching/CableManager.h"

#include "widgets/patching/CableInput.h"
#include "widgets/patching/CableOutput.h"
#include "Utils/PopupMenuRunner.h"

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

juce::PopupMenu CableManager::BuildMenu(const SmartComponent* jack) const
{
    if (const int input = InputIndexOf(jack); input >= 0)
        return BuildInputMenu(input);
    if (const int output = OutputIndexOf(jack); output >= 0)
        return BuildOutputMenu(output);
    return {};
}

// Offers the inputs, since here the output is the known end; an entry's id carries the input's
// index.
juce::PopupMenu CableManager::BuildOutputMenu(int output) const
{
    const std::vector<std::string> items = GetItemNames();
    juce::PopupMenu menu;
    menu.addSectionHeader(output < static_cast<int>(items.size()) ? items[static_cast<size_t>(output)] : std::string());
    for (const SubMenu& sub : mInputSubMenus) {
        juce::PopupMenu entries;
        // JUCE keeps id 0 for a dismissed menu, so a bare index can't serve as an id.
        // ApplyMenuResult subtracts kEntryResultBase again.
        for (const SubMenuItem& item : sub.items)
            entries.addItem(item.index + kEntryResultBase, GetInputName(item.index), item.enabled, false);
        menu.addSubMenu(sub.title, entries, sub.enabled, nullptr, false);
    }
    bool used = false;
    for (int input = 0; input < static_cast<int>(mParamIds.size()) && !used; ++input)
        used = GetInputIndex(input) == output;
    if (used) {
        menu.addSeparator();
        menu.addItem(kRemoveResult, "Remove Connections");
    }
    return menu;
}

// The index must come from InputIndexOf, which skips empty slots: the jack is dereferenced here
// without a test.
juce::PopupMenu CableManager::BuildInputMenu(int input) const
{
    const int current = GetInputIndex(input);
    const std::vector<std::string> items = GetItemNames();
    const CableInput& jack = *mInputs[static_cast<size_t>(input)];
    juce::PopupMenu menu;
    menu.addSectionHeader(GetInputName(input));
    for (const SubMenu& sub : mOutputSubMenus) {
        juce::PopupMenu entries;
        bool holdsCurrent = false;
        for (const SubMenuItem& item : sub.items) {
            const std::string text =
                item.index < static_cast<int>(items.size()) ? items[static_cast<size_t>(item.index)] : std::string();
            entries.addItem(item.index + kEntryResultBase, text, item.enabled, item.index == current);
            holdsCurrent = holdsCurrent || item.index == current;
        }
        // The submenu holding the current item is ticked as well, so the connection can be found
        // without opening each one.
        menu.addSubMenu(sub.title, entries, sub.enabled, nullptr, holdsCurrent);
    }
    menu.addSeparator();
    // A jack without its own none index uses the manager's: the entry then writes a real item.
    const int none = jack.mNoneIndex != CableInput::kNoIndex ? jack.mNoneIndex : mNoneIndex;
    // With mNoneIndex 0 and the jack's own none index 4: at 0 removal is offered, and bypass too
    // if the jack has a bypass index; at 4 neither is; at 2 only removal.
    if (current != none)
        menu.addItem(kRemoveResult, "Remove Connection");
    if (jack.mBypassIndex != CableInput::kNoIndex && current == mNoneIndex)
        menu.addItem(kBypassResult, "Bypass Default Connection");
    return menu;
}

// The jack is looked up again because the menu answers later. An entry's number depends on the
// jack's kind: for an input it is the item to take, for an output it is the input to plug into.
void CableManager::ApplyMenuResult(const SmartComponent* jack, int result)
{
    if (const int input = InputIndexOf(jack); input >= 0) {
        const CableInput& in = *mInputs[static_cast<size_t>(input)];
        if (result == kBypassResult && in.mBypassIndex != CableInput::kNoIndex)
            SetInputIndex(input, in.mBypassIndex);
        else if (result == kRemoveResult)
            SetInputIndex(input, in.mNoneIndex != CableInput::kNoIndex ? in.mNoneIndex : mNoneIndex);
        else if (result >= kEntryResultBase)
            SetInputIndex(input, result - kEntryResultBase);
        return;
    }
    const int output = OutputIndexOf(jack);
    if (output < 0)
        return;
    if (result == kRemoveResult) {
        for (int input = 0; input < static_cast<int>(mParamIds.size()); ++input)
            if (GetInputIndex(input) == output)
                SetInputIndex(input, mNoneIndex);
    } else if (result >= kEntryResultBase && result - kEntryResultBase < static_cast<int>(mParamIds.size())) {
        // With output 3, the entry of input 5 returns 5 + kEntryResultBase and writes 3 to input
        // 5.
        SetInputIndex(result - kEntryResultBase, output);
    }
}

// Steps over items that have no visible jack: at 2, with output 3 hidden and 4 visible, up writes
// 4. It doesn't wrap, and when nothing further is offered the input keeps its index.
bool CableManager::onSmartComponentArrowKey(SmartComponent* jack, bool up)
{
    const int input = InputIndexOf(jack);
    if (input < 0)
        return false;
    const CableInput& in = *mInputs[static_cast<size_t>(input)];
    const int none = in.mNoneIndex != CableInput::kNoIndex ? in.mNoneIndex : mNoneIndex;
    // No test for a negative index is needed, as the loop below stops at 0. The none and bypass
    // items count even without a visible jack of their own.
    const auto offered = [&](int index) {
        if (index == none || index == in.mBypassIndex)
            return true;
        return index < static_cast<int>(mOutputs.size()) && mOutputs[static_cast<size_t>(index)] != nullptr &&
               mOutputs[static_cast<size_t>(index)]->isVisible();
    };
    const int step = up ? 1 : -1;
    const int count = ItemCount(input);
    for (int index = GetInputIndex(input) + step; index >= 0 && index < count; index += step)
        if (offered(index)) {
            SetInputIndex(input, index);
            break;
        }
    // At an end the key stays the jack's: nothing else moves.
    return true;
}

// The callback runs later, when the manager or the jack may be gone. A SafePointer turns null when
// its component is deleted, so the result is then dropped.
void CableManager::ShowMenu(SmartComponent* jack)
{
    const juce::Component::SafePointer<CableManager> self(this);
    const juce::Component::SafePointer<SmartComponent> target(jack);
    PopupMenuRunner::Show(BuildMenu(jack), juce::PopupMenu::Options().withTargetComponent(jack),
                          [self, target](int result) {
                              if (self != nullptr && target != nullptr)
                                  self->ApplyMenuResult(target.getComponent(), result);
                          });
}

} // namespace Ondrel::JuceOndrelLib
