#pragma once

#include "ProcessorFactoryPair.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::Performance {
class IPerformanceManager;
}

namespace Ondrel::WrapperLib {

class PlugInHandler;
class PrePlugInHandler;

// Makes the handler for one slot: a plain handler for a library without a
// pre-processor; otherwise a multi-processor handler sharing the instance's
// pre-processor handler, which the first such handler creates (into
// sharedPreProcessor) and drives.
void CreatePlugInHandler(std::unique_ptr<PlugInHandler>& handler, const std::string& name, int32_t instrumentId,
                         const ProcessorFactoryPair& factories, std::unique_ptr<PrePlugInHandler>& sharedPreProcessor,
                         JuceOndrelLib::Performance::IPerformanceManager* performanceManager);

} // namespace Ondrel::WrapperLib
