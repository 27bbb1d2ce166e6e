// The zip container reader on any bytes: an archive is read whole or refused,
// and one that was read writes and reads back the same.
#include "FuzzSupport.h"
#include "ZipFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ZipFile zip;
    try {
        zip.Read(in);
    } catch (const std::exception&) {
        return 0;
    }
    std::ostringstream out;
    zip.Write(out);
    std::istringstream written(out.str());
    ZipFile again;
    again.Read(written);
    if (again.Datas() != zip.Datas())
        __builtin_trap();
    return 0;
}
