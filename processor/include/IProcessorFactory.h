#pragma once

#include "IProcessor.h"

#include <cstdint>
#include <cstring>

namespace Ondrel::Processor {

// Made by the library's exported entry; creates processors. The three texts
// lie behind the virtual-table pointer as NUL-terminated 256-byte arrays.
class IProcessorFactory {
public:
    static constexpr size_t kTextSize = 256;

    virtual int32_t GetInterfaceVersion() = 0; // 0
    virtual IProcessor* CreateProcessor() = 0; // 1 (the caller owns the processor)
    virtual ~IProcessorFactory() = default;    // 2, 3

    const char* VersionText() const { return mVersion; }
    const char* VendorName() const { return mVendor; }
    const char* ProductName() const { return mProductName; }

protected:
    void SetTexts(const char* version, const char* vendor, const char* product)
    {
        CopyText(mVersion, version);
        CopyText(mVendor, vendor);
        CopyText(mProductName, product);
    }

    char mVersion[kTextSize] = {};
    char mVendor[kTextSize] = {};
    char mProductName[kTextSize] = {};

private:
    static void CopyText(char (&target)[kTextSize], const char* text)
    {
        std::memset(target, 0, kTextSize);
        std::strncpy(target, text, kTextSize - 1);
    }
};

static_assert(sizeof(IProcessorFactory) == 8 + 3 * IProcessorFactory::kTextSize);

// The library's only export (C linkage) and the names a host resolves.
using GetProcessorFactoryFunction = IProcessorFactory* (*)();
inline constexpr const char* kProcessorFactorySymbol = "GetProcessorFactory";
inline constexpr const char* kPreProcessorFactorySymbol = "GetPreProcessorFactory";

} // namespace Ondrel::Processor

extern "C" Ondrel::Processor::IProcessorFactory* GetProcessorFactory();
