#include "Utils/PopupMenuRunner.h"

#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

PopupMenuRunner::Shower& CurrentShower()
{
    static PopupMenuRunner::Shower shower;
    return shower;
}

} // namespace

void PopupMenuRunner::Show(const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Callback done)
{
    if (const Shower& shower = CurrentShower()) {
        shower(menu, options, std::move(done));
        return;
    }
    juce::PopupMenu copy(menu);
    // The keys go back where they were when the menu opened (its window may have taken them away),
    // so that a popup its choice opens gives them back there when it closes.
    juce::Component::SafePointer<juce::Component> focused(juce::Component::getCurrentlyFocusedComponent());
    copy.showMenuAsync(options, [done = std::move(done), focused](int result) {
        const juce::Component* now = juce::Component::getCurrentlyFocusedComponent();
        if ((now == nullptr || !now->isShowing()) && focused != nullptr && focused->isShowing())
            focused->grabKeyboardFocus();
        if (done)
            done(result);
    });
}

PopupMenuRunner::Shower PopupMenuRunner::SetShower(Shower shower)
{
    return std::exchange(CurrentShower(), std::move(shower));
}

} // namespace Ondrel::JuceOndrelLib
