#include "PresetFileBytes.h"

#include "files/BoundedFile.h"

#include <stdexcept>

namespace Ondrel {

std::string ReadPresetFileBytes(const std::string& path)
{
    std::string bytes;
    if (const BoundedFile::Status status = BoundedFile::Read(path, kMaxPresetFileBytes, bytes);
        status != BoundedFile::Status::kRead)
        throw std::runtime_error("preset file not read: " + BoundedFile::Refusal(path, status, kMaxPresetFileBytes));
    return bytes;
}

} // namespace Ondrel
