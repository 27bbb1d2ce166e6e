/*
 * Chooses the output port factory by trying: the PortMuxPortFactory constructor throws when
 * loading or binding fails, and the catch leads on to JUCE's factory.
 */
#include "Midi/OutputPortFactoryChoice.h"

#include "log/CLog.h"
#include "Midi/JuceMidiOutputPortFactory.h"

#include <exception>

namespace Ondrel::WrapperLib {

std::unique_ptr<IMidiOutputPortFactory> CreateOutputPortFactory(PortMuxPortFactory::PortStateCallback portState,
                                                                const std::function<void()>& onLibraryMissing,
                                                                const std::string& libraryPath)
{
    try {
        return std::make_unique<PortMuxPortFactory>(std::move(portState), libraryPath);
    } catch (const std::exception& error) {
        OLOG("midi", CLog::kDebug, error.what());
    }
    OLOG("midi", CLog::kError, "portmux.dll not found !");
    if (onLibraryMissing)
        onLibraryMissing();
    // This factory is given no callback, so portState reports nothing after the fallback.
    return std::make_unique<JuceMidiOutputPortFactory>();
}

} // namespace Ondrel::WrapperLib
