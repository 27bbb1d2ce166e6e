#include "OrvexProcessorFactory.h"

#include "OrvexProcessor.h"
#include "memory/HugePageArena.h"

#include <new>

namespace Ondrel::Processor {

namespace {
// Given only processors made by this library's factory: every one is an OrvexProcessor.
bool RunFixedBlocks(IProcessor* processor, OndrelProcessData* data, int32_t blockCount)
{
    return processor != nullptr && static_cast<OrvexProcessor*>(processor)->ProcessFixedBlocks(data, blockCount) != 0;
}

uint32_t RunFixedBlocksZeroAware(IProcessor* processor, OndrelProcessData* data, int32_t blockCount, uint32_t flags)
{
    return processor != nullptr ? static_cast<OrvexProcessor*>(processor)->ProcessFixedBlocks(data, blockCount, flags)
                                : 0;
}
} // namespace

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

extern "C" __attribute__((visibility("default"))) Ondrel::Processor::FixedBlockRunFunction GetFixedBlockRun()
{
    return &Ondrel::Processor::RunFixedBlocks;
}

extern "C" __attribute__((visibility("default"))) Ondrel::Processor::ZeroAwareRunFunction GetZeroAwareRun()
{
    return &Ondrel::Processor::RunFixedBlocksZeroAware;
}

extern "C" __attribute__((visibility("default"))) bool ShareHugePageArena(const Ondrel::HugePageArenaLink* link)
{
    return link != nullptr && Ondrel::HugePageArena::AdoptShared(*link);
}
