#pragma once

#include <memory>

namespace Ondrel::JuceOndrelLib {
class IDrawable;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A deep copy of a drawable by its concrete class (null for null); throws
// Ondrel::CException "Can't copy drawable <title>: Unknown drawable type." for
// a class it does not know.
std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* drawable);

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
