#pragma once

#include "DeclarativeUI/attributes/ParamId.h"

namespace Ondrel::JuceOndrelLib {

// What a knob that draws a highlighted region offers the sound-design tips:
// the id of its region data parameter, a default region around its current
// value (only when it has none) and removing the region.
class Highlightable {
public:
    virtual ~Highlightable() = default;
    virtual DeclarativeUI::ParamId GetHighlightParamId() = 0;
    virtual void ShowDefaultHighlight() = 0;
    virtual void RemoveHighlight() = 0;
};

} // namespace Ondrel::JuceOndrelLib
