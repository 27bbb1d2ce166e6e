#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// Escape over the tabbed groups of one UI build that close on it ("close-on-escape"): of those open
// with their page showing, the one opened last closes alone. Message thread only.
class EscapeCloser {
public:
    // Closes that group; a keyboard focus left on something hidden goes to the closed tab's button,
    // else to the build's root. False when no such group was open.
    static bool CloseTopmost(SShared& shared);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
