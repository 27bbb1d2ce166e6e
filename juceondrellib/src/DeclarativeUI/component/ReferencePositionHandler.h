#pragma once

#include "ReferencePosition.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The base of the classes that place a component next to a reference
// component (top-level panels, custom combo boxes): it holds the live
// ReferencePosition that places it.
class ReferencePositionHandler {
public:
    virtual ~ReferencePositionHandler() = default;

    ReferencePosition mReferencePosition;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
