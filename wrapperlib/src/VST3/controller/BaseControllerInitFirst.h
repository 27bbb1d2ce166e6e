#pragma once

#include <memory>

namespace juce {
class ScopedJuceInitialiser_GUI;
}

namespace Ondrel::WrapperLib {

// The controller's first base: built before and destroyed after everything
// else of it. The first live instance of the process initialises JUCE's GUI and
// starts the plug-in's message thread; the last one stops the thread and shuts
// JUCE down.
class BaseControllerInitFirst {
public:
    BaseControllerInitFirst();
    ~BaseControllerInitFirst();
    BaseControllerInitFirst(const BaseControllerInitFirst&) = delete;
    BaseControllerInitFirst& operator=(const BaseControllerInitFirst&) = delete;

    // True while JUCE's message manager exists.
    static bool IsJuceInitialised();

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuceInitialiser;
};

} // namespace Ondrel::WrapperLib
