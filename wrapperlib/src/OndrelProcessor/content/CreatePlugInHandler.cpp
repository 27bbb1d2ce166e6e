/*
 * Builds a PlugInHandler or a MultiPlugInHandler, depending on whether the factory pair has a
 * pre-processor factory. The caller's sharedPreProcessor keeps ownership of the pre-processor
 * handler and each multi handler gets a raw pointer to it, so the slots of one instance must be
 * created with the same sharedPreProcessor.
 */
#include "CreatePlugInHandler.h"

#include "OndrelProcessor/plugins/MultiPlugInHandler.h"
#include "OndrelProcessor/plugins/PrePlugInHandler.h"

namespace Ondrel::WrapperLib {

void CreatePlugInHandler(std::unique_ptr<PlugInHandler>& handler, const std::string& name, int32_t instrumentId,
                         const ProcessorFactoryPair& factories, std::unique_ptr<PrePlugInHandler>& sharedPreProcessor,
                         JuceOndrelLib::Performance::IPerformanceManager* performanceManager)
{
    if (factories.preProcessorFactory == nullptr) {
        handler = std::make_unique<PlugInHandler>(name, instrumentId, factories.processorFactory, performanceManager,
                                                  factories.fixedBlockRun, factories.zeroAwareRun);
        return;
    }
    auto multi = std::make_unique<MultiPlugInHandler>(name, instrumentId, factories.processorFactory,
                                                      performanceManager, factories.fixedBlockRun,
                                                      factories.zeroAwareRun);
    if (sharedPreProcessor) {
        multi->SetPreProcessorHandler(sharedPreProcessor.get()); // stays inactive
    } else {
        // Only the call that finds sharedPreProcessor empty activates it: of three such slots, the
        // first drives the pre-processor and the other two just hold the pointer.
        sharedPreProcessor = std::make_unique<PrePlugInHandler>(name, instrumentId, factories.preProcessorFactory,
                                                                performanceManager);
        multi->SetPreProcessorHandler(sharedPreProcessor.get());
        multi->ActivatePreProcessor(true);
    }
    handler = std::move(multi);
}

} // namespace Ondrel::WrapperLib
