#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The base of the classes that place a component next to a reference
// component (top-level panels, custom combo boxes) through a ReferencePosition.
class ReferencePositionHandler {
public:
    virtual ~ReferencePositionHandler() = default;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
