#pragma once

#include "Midi/PortMuxPortFactory.h"

#include <functional>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// The single-output library's factory over the library at libraryPath; when that library
// or one of its entry points is missing, JUCE's factory, with "portmux.dll not found !"
// logged and onLibraryMissing called (the missing-file popup).
std::unique_ptr<IMidiOutputPortFactory> CreateOutputPortFactory(PortMuxPortFactory::PortStateCallback portState,
                                                                const std::function<void()>& onLibraryMissing,
                                                                const std::string& libraryPath);

} // namespace Ondrel::WrapperLib
