#pragma once

#include <stdexcept>
#include <string>

namespace Ondrel {

// A preset archive that cannot be read or written: bad signature, unsupported
// library version, malformed or truncated text, failed stream.
class PresetArchiveError : public std::runtime_error {
public:
    explicit PresetArchiveError(const std::string& message);
};

} // namespace Ondrel
