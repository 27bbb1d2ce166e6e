#pragma once

namespace Ondrel::Processor {
class IProcessorFactory;
}

namespace Ondrel::WrapperLib {

// The factories of one loaded engine library, both null on any failure. They
// belong to the library: it must stay open while a processor made by them lives.
struct ProcessorFactoryPair {
    Processor::IProcessorFactory* preProcessorFactory = nullptr;
    Processor::IProcessorFactory* processorFactory = nullptr;
};

} // namespace Ondrel::WrapperLib
