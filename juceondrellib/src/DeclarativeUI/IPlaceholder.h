#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Marks a stand-in for a widget or action class that does not exist yet: a
// connection that fails because one end is a stand-in is only warned about,
// so that panel files can name every class before all of them exist.
// TEMPORARY: goes when the last stand-in is replaced.
class IPlaceholder {
public:
    virtual ~IPlaceholder() = default;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
