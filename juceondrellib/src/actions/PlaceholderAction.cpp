/*
 * Stores the given class name and sets the inherited name; it does nothing else.
 */
#include "actions/PlaceholderAction.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

PlaceholderAction::PlaceholderAction(const std::string& actionName, std::string className)
    : mClassName(std::move(className))
{
    name = actionName;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
