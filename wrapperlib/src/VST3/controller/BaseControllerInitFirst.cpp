#include "BaseControllerInitFirst.h"

#include "GUI/X11DisplayConnection.h"
#include "VST3/host/PluginMessageThread.h"

#include <juce_events/juce_events.h>

namespace Ondrel::WrapperLib {

BaseControllerInitFirst::BaseControllerInitFirst()
    : mJuceInitialiser(std::make_unique<juce::ScopedJuceInitialiser_GUI>())
{
    PluginMessageThread::Acquire();
}

BaseControllerInitFirst::~BaseControllerInitFirst()
{
    // The thread is joined before JUCE's last shut-down destroys the message manager.
    PluginMessageThread::Release();
    mJuceInitialiser.reset();
    // JUCE's X connection lives until JUCE shuts down, and its errors are handled until then.
    if (!IsJuceInitialised())
        X11DisplayConnection::Close();
}

bool BaseControllerInitFirst::IsJuceInitialised()
{
    return juce::MessageManager::getInstanceWithoutCreating() != nullptr;
}

} // namespace Ondrel::WrapperLib
