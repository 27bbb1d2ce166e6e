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
    copy.showMenuAsync(options, [done = std::move(done)](int result) {
        if (done)
            done(result);
    });
}

PopupMenuRunner::Shower PopupMenuRunner::SetShower(Shower shower)
{
    return std::exchange(CurrentShower(), std::move(shower));
}

} // namespace Ondrel::JuceOndrelLib
