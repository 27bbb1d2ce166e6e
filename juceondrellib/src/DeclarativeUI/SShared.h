#pragma once

#include "DeclarativeUI/BasicShared.h"

namespace DeclarativeUI {

// The shared context of one UI build, handed to every reader and component.
//
// TEMPORARY: only the constants of its base for now; the UI builder adds the
// resolutions, skins, component and action tables and the builder options.
class SShared : public Ondrel::JuceOndrelLib::BasicShared {
public:
    SShared() = default;
    ~SShared() override = default;
};

} // namespace DeclarativeUI
