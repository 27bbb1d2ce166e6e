#pragma once

#include "Params/ParamValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

// What every live parameter object answers, host-visible or internal.
class ParamInterface {
public:
    virtual ~ParamInterface() = default;

    virtual const ParamValue& GetValue() const = 0;
    // The value's float as last set, for any thread (GetValue is the message thread's); none for a
    // value that carries data.
    virtual std::optional<float> PublishedFloat() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual float GetDefaultValue() const = 0;
    virtual uint8_t GetFlags() const = 0;
    virtual size_t GetItemCount() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetDefaultValue(float value) = 0;
    virtual void NotifyListeners(const ParamValue& value, uint32_t source) = 0;
    virtual void UpdateHostValue(const ParamValue& value, uint32_t source) = 0;
};

} // namespace Ondrel::WrapperLib
