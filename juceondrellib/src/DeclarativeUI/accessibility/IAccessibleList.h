#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The accessibility settings of a list widget that the accessibility layers
// of the GUI XML may overwrite.
class IAccessibleList {
public:
    virtual ~IAccessibleList() = default;

    // Whether the arrow keys move through the items (else each item joins the list's layer).
    virtual void SetArrowKeyNavigation(bool on) = 0;
    // The text appended to each item's accessibility title.
    virtual void SetItemHelpSuffix(const std::string& suffix) = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
