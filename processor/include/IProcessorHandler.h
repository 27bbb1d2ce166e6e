#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// Services the host offers to a processor; handed to IProcessor::Initialize.
class IProcessorHandler {
public:
    enum MessageType : int32_t { kNotice = 0, kWarning = 1, kError = 2 };

    virtual void Log(const char* message, int32_t type) = 0; // type: 1 warning, 2 error, else notice
    virtual void DumpData(const void* data, uint64_t size) = 0;
    virtual ~IProcessorHandler() = default;
};

} // namespace Ondrel::Processor
