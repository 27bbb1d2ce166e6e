#pragma once

#include "Params/IParamListener.h"

namespace Ondrel::WrapperLib {

// A declared parameter behaviour of a part, built from the part's actions file;
// it listens to the parameters it acts on.
class IParamAction : public IParamListener {
public:
    ~IParamAction() override = default;
};

} // namespace Ondrel::WrapperLib
