#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

class IUndoSystemGetter;

// The undo history the build's preset manager offers; without one, null and
// one error in "gui" naming the widget (kind, e.g. "UndoSystemDisplay", and name).
IUndoSystemGetter* FindUndoSystemGetter(DeclarativeUI::SShared& shared, const char* kind, const std::string& name);

} // namespace Ondrel::JuceOndrelLib
