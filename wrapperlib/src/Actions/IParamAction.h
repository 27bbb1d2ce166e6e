#pragma once

#include "Params/IParamListener.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::WrapperLib {

class BaseController;
// What an action's Create resolves its parameter names with: the part's id, 0xFFFFFFFF for none.
using ParamNameToId = std::function<uint32_t(const std::string&)>;

// A declared parameter behaviour of a part, built from the part's actions file;
// it listens to the parameters it acts on.
class IParamAction : public IParamListener {
public:
    ~IParamAction() override = default;
};

} // namespace Ondrel::WrapperLib
