#include "Utils/PopupMenuRunner.h"
#include "DeclarativeUI/component/DeferredKeys.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

PopupMenuRunner::Shower& CurrentShower()
{
    static PopupMenuRunner::Shower shower;
    return shower;
}

juce::Component::SafePointer<juce::Component>& FocusedBefore()
{
    static juce::Component::SafePointer<juce::Component> focused;
    return focused;
}

} // namespace

void PopupMenuRunner::Show(const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Callback done)
{
    if (const Shower& shower = CurrentShower()) {
        shower(menu, options, std::move(done));
        return;
    }
    juce::PopupMenu copy(menu);
    juce::Component::SafePointer<juce::Component> focused(juce::Component::getCurrentlyFocusedComponent());
    copy.showMenuAsync(options, [done = std::move(done), focused, asked = DeclarativeUI::DeferredKeys()](int result) {
        // The keys go back where they were: the menu's window took them, and with them the window
        // system's focus, which on its return would give the keys back to what had them then, over
        // whatever a click meanwhile focused (on an X server without a window manager nothing else
        // gives it back). A box clicked since the menu opened keeps them, though its request for them
        // did not land.
        if (focused != nullptr && focused->isShowing())
            asked.Give(*focused);
        if (!done)
            return;
        const juce::Component::SafePointer<juce::Component> outer = std::exchange(FocusedBefore(), focused);
        done(result);
        FocusedBefore() = outer;
    });
}

juce::Component* PopupMenuRunner::FocusedBeforeMenu()
{
    return FocusedBefore().getComponent();
}

PopupMenuRunner::Shower PopupMenuRunner::SetShower(Shower shower)
{
    return std::exchange(CurrentShower(), std::move(shower));
}

} // namespace Ondrel::JuceOndrelLib
