/*
 * Lets code written against ISampleParamHost read, write and listen to the parameters of a
 * BaseController without naming that class.
 */
#pragma once

#include "Actions/ISampleParamHost.h"

namespace Ondrel::WrapperLib {

class BaseController;

// The controller behind a samples manager.
class ControllerSampleParamHost : public ISampleParamHost {
public:
    explicit ControllerSampleParamHost(BaseController& controller) : mController(controller) {}

    bool HasPresetManager() const override;
    void RequirePresetBrowserController() const override;
    int32_t TakeSourceTag() override;
    void Listen(uint32_t id, IParamListener* listener) override;
    void SetParamData(int32_t sourceTag, uint32_t id, const void* bytes, size_t size) override;
    std::optional<std::string> GetParamData(uint32_t id) override;
    std::string GetPresetName(uint32_t id) override;

private:
    // Held by reference and not owned: the controller must outlive this object, which can't be
    // pointed at another one later.
    BaseController& mController;
};

} // namespace Ondrel::WrapperLib
