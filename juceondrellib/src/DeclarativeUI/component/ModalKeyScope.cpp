/*
 * Keeps one list of modal panels for the whole process, the front one last, and decides from it
 * who gets a window's keys. Enter and Leave edit the list, FrontFor searches it backwards for a
 * panel in the component's own window, and Allows and Redirects act on that answer. Entries are
 * weak: a deleted panel reads as null until the next Enter or Leave sweeps it out.
 */
#include "ModalKeyScope.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include <algorithm>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

std::vector<juce::Component::SafePointer<juce::Component>>& Panels()
{
    static std::vector<juce::Component::SafePointer<juce::Component>> panels;
    return panels;
}

bool IsInside(const juce::Component& panel, const juce::Component& component)
{
    return &panel == &component || panel.isParentOf(&component);
}

} // namespace

void ModalKeyScope::Enter(juce::Component& panel)
{
    // Leaving first keeps one entry per panel and brings it to the front: A, B becomes B, A when A
    // enters again.
    Leave(panel);
    Panels().emplace_back(&panel);
}

void ModalKeyScope::Leave(juce::Component& panel)
{
    auto& panels = Panels();
    panels.erase(std::remove_if(panels.begin(), panels.end(),
                                [&panel](const juce::Component::SafePointer<juce::Component>& entry) {
                                    return entry == nullptr || entry.getComponent() == &panel;
                                }),
                 panels.end());
}

juce::Component* ModalKeyScope::FrontFor(const juce::Component& component)
{
    const juce::Component* window = component.getTopLevelComponent();
    const auto& panels = Panels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        juce::Component* panel = it->getComponent();
        // A hidden panel keeps its entry but blocks nothing until it is visible again.
        if (panel != nullptr && panel->isVisible() && panel->getTopLevelComponent() == window)
            return panel;
    }
    return nullptr;
}

bool ModalKeyScope::Allows(const juce::Component& component)
{
    const juce::Component* panel = FrontFor(component);
    return panel == nullptr || IsInside(*panel, component);
}

bool ModalKeyScope::Redirects(const juce::Component& receiver, const juce::KeyPress& key)
{
    juce::Component* panel = FrontFor(receiver);
    if (panel == nullptr || IsInside(*panel, receiver))
        return false;
    const juce::Component::SafePointer<juce::Component> guard(panel);
    DeclarativeUI::KeysRecord::Give(*panel);
    // The key goes to what now has the focus inside the panel, up to the panel itself, as JUCE passes keys on.
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    juce::Component* target = focused != nullptr && guard != nullptr && IsInside(*panel, *focused) ? focused : panel;
    juce::Component::SafePointer<juce::Component> at(target);
    // A key handler may delete the component or the panel, so both are checked again before each
    // step up.
    while (at != nullptr && guard != nullptr) {
        const bool atPanel = at.getComponent() == guard.getComponent();
        if (at->keyPressed(key) || atPanel || at == nullptr)
            break;
        at = at->getParentComponent();
    }
    // Taken even if no handler used the key, so the receiver does not act on it.
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
