#include "PresetFileBytes.h"

#include "files/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Ondrel {

std::string ReadPresetFileBytes(const std::string& path)
{
    std::string bytes;
    errno = 0;
    const BoundedFile::Status status = BoundedFile::Read(path, kMaxPresetFileBytes, bytes);
    const int cause = errno;
    if (status == BoundedFile::Status::kRead)
        return bytes;
    std::string refusal = std::string(kPresetFileNotRead) + BoundedFile::Refusal(path, status, kMaxPresetFileBytes);
    // A file that is there but cannot be read: the system's reason (a failing disk, its modes).
    if (status == BoundedFile::Status::kUnreadable && cause != 0)
        refusal += std::string(": ") + std::strerror(cause);
    throw std::runtime_error(refusal);
}

} // namespace Ondrel
