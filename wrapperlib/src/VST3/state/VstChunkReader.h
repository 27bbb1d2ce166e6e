#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

// Reads the state that a VST 2 wrapper stores for a VST 3 plug-in: "VstW",
// its header, then an fxb bank ("CcnK" with "FBCh" for an opaque chunk or
// "FxBk" for a bank of programs). All numbers are big-endian. Every size is
// checked against the bytes the stream still holds before anything is read
// or allocated.
class VstChunkReader {
public:
    // Nothing when the stream does not start with such a wrapper (the
    // position is then unspecified: callers seek back). Otherwise the chunk's
    // data block, empty for a bank of programs or a damaged wrapper.
    static std::optional<std::string> Read(Steinberg::IBStream& stream);
};

} // namespace Ondrel::WrapperLib
