#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// The controller's operations offered to the GUI, the description files, the
// slots and the hardware code.
class IBaseController {
public:
    virtual ~IBaseController() = default;

    // Finds the description files that belong to the named module (its file
    // name without a leading "lib") and sets the shared resources folder.
    virtual void LoadDescriptionFiles(const std::string& moduleName) = 0;
};

} // namespace Ondrel::WrapperLib
