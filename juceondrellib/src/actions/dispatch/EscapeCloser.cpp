/*
 * Picks what Escape closes by comparing opening numbers across the tabbed groups and top-level
 * panels of one build. The numbers come from one counter shared by the whole process, so a group
 * can be ranked against a panel, and an EscapeOrder of 0 leaves a candidate out. CloseTopmost
 * closes the highest one and then looks after the keyboard focus, while CloseAllBut goes through
 * the same two maps and spares what holds a given component.
 */
#include "EscapeCloser.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "actions/tabbed/TabbedGroup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/windows/ATopLevelComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

uint64_t EscapeCloser::NextOpenOrder()
{
    // Incremented before it is returned, so the first number is 1 and 0 stays free.
    static uint64_t order = 0;
    return ++order;
}

void EscapeCloser::CloseAllBut(SShared& shared, const juce::Component& kept)
{
    // JUCE's isParentOf covers children at any depth but not the component itself, hence the
    // separate address test.
    const auto holds = [&kept](const juce::Component& page) { return &page == &kept || page.isParentOf(&kept); };
    for (const auto& [name, action] : shared.mActions)
        if (auto* group = dynamic_cast<TabbedGroup*>(action);
            group != nullptr && group->EscapeOrder() != 0 && !group->OpenPageMatches(holds))
            group->CloseOnEscape();
    for (const auto& [name, component] : shared.mComponents)
        if (auto* panel = dynamic_cast<ATopLevelComponent*>(component);
            panel != nullptr && panel->EscapeOrder() != 0 && !holds(*panel))
            panel->Close();
}

bool EscapeCloser::CloseTopmost(SShared& shared)
{
    uint64_t latest = 0;
    TabbedGroup* group = nullptr;
    ATopLevelComponent* panel = nullptr;
    for (const auto& [name, action] : shared.mActions)
        if (auto* candidate = dynamic_cast<TabbedGroup*>(action);
            candidate != nullptr && candidate->EscapeOrder() > latest) {
            latest = candidate->EscapeOrder();
            group = candidate;
        }
    // Continues with the same latest, so a panel wins only if it opened after the best group:
    // group 3 and panel 5 leave the panel, and the group is cleared.
    for (const auto& [name, component] : shared.mComponents)
        if (auto* candidate = dynamic_cast<ATopLevelComponent*>(component);
            candidate != nullptr && candidate->EscapeOrder() > latest) {
            latest = candidate->EscapeOrder();
            panel = candidate;
            group = nullptr;
        }
    if (latest == 0)
        return false;
    ButtonBase* button = nullptr;
    if (panel != nullptr)
        panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    else
        button = group->CloseOnEscape();
    // Checked after closing, because that may have hidden the focused component. A focus that
    // still shows is left where it is. A closed panel gives no button, so a lost focus then goes
    // to the root.
    if (const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && focused->isShowing())
        return true;
    if (button != nullptr && button->isShowing())
        DeclarativeUI::KeysRecord::Give(*button);
    else if (shared.mRootComponent != nullptr && shared.mRootComponent->isShowing())
        DeclarativeUI::KeysRecord::Give(*shared.mRootComponent);
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
