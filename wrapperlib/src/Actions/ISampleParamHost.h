#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

class IParamListener;

// What a samples manager needs of its controller: data parameters to read,
// write and listen to, a source tag, and the presence of the preset side.
class ISampleParamHost {
public:
    virtual ~ISampleParamHost() = default;
    virtual bool HasPresetManager() const = 0;
    // Throws std::runtime_error without a preset browser controller.
    virtual void RequirePresetBrowserController() const = 0;
    virtual int32_t TakeSourceTag() = 0;
    virtual void Listen(uint32_t id, IParamListener* listener) = 0;
    // The setter of every parameter change, with its source tag.
    virtual void SetParamData(int32_t sourceTag, uint32_t id, const void* bytes, size_t size) = 0;
    // The bytes of a data parameter; none for a float or an unknown one.
    virtual std::optional<std::string> GetParamData(uint32_t id) = 0;
    // The key of the parameter's value in a preset.
    virtual std::string GetPresetName(uint32_t id) = 0;
};

} // namespace Ondrel::WrapperLib
