#pragma once

#include "IProcessorFactory.h"

namespace Ondrel::Processor {

// The library's one factory: version "?.?.?", vendor "Ondrel", product "Orvex".
class OrvexProcessorFactory : public IProcessorFactory {
public:
    OrvexProcessorFactory();

    int32_t GetInterfaceVersion() override;
    // A new processor owned by the caller, or null when it could not be built.
    IProcessor* CreateProcessor() override;
};

} // namespace Ondrel::Processor
