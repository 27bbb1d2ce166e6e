#pragma once

#include <cstdint>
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

    // The host-visible parameter of id: its flag byte, item count and name; false when none.
    virtual bool GetVstParamInfo(uint32_t id, uint8_t& flags, int64_t& itemCount, std::string& name) = 0;
    // Descriptor queries by parameter name of an instrument; the float default
    // is written where asked for.
    virtual bool ParamNameExists(const std::string& name, uint32_t instrumentId) const = 0;
    virtual bool IsOptimizedSaveParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const = 0;
    virtual bool IsSavedInStateParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const = 0;
    virtual bool IsSavedInPresetParam(const std::string& name, float& defaultValue, uint32_t instrumentId) const = 0;
    virtual bool IsResetOnLoadParam(const std::string& name, uint32_t instrumentId) const = 0;
};

} // namespace Ondrel::WrapperLib
