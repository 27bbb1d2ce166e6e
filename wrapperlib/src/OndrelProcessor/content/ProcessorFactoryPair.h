#pragma once

#include <IProcessorFactory.h>

namespace Ondrel::WrapperLib {

// The factories of one loaded engine library, both null on any failure, and
// its run entries (null when the library has none; only for processors made by
// processorFactory). They belong to the library: it must stay open while a
// processor made by them lives.
struct ProcessorFactoryPair {
    Processor::IProcessorFactory* preProcessorFactory = nullptr;
    Processor::IProcessorFactory* processorFactory = nullptr;
    Processor::FixedBlockRunFunction fixedBlockRun = nullptr;
    Processor::ZeroAwareRunFunction zeroAwareRun = nullptr;
};

} // namespace Ondrel::WrapperLib
