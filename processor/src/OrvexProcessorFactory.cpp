#include "OrvexProcessorFactory.h"

#include "OrvexProcessor.h"

#include <new>

namespace Ondrel::Processor {

OrvexProcessorFactory::OrvexProcessorFactory()
{
    SetTexts("?.?.?", "Ondrel", "Orvex");
}

int32_t OrvexProcessorFactory::GetInterfaceVersion()
{
    return kProcessorInterfaceVersion;
}

IProcessor* OrvexProcessorFactory::CreateProcessor()
{
    // Nothing may throw across the library boundary: a processor that cannot
    // be built (out of memory) is answered with null.
    try {
        return new OrvexProcessor();
    } catch (...) {
        return nullptr;
    }
}

} // namespace Ondrel::Processor

extern "C" __attribute__((visibility("default"))) Ondrel::Processor::IProcessorFactory* GetProcessorFactory()
{
    return new (std::nothrow) Ondrel::Processor::OrvexProcessorFactory();
}
