/*
 * Builds the shared instance on the first GetInstance call; later calls return that same object.
 */
#include "Midi/BasicMidiAssignmentManager.h"

namespace Ondrel::JuceOndrelLib {

BasicMidiAssignmentManager& BasicMidiAssignmentManager::GetInstance()
{
    static BasicMidiAssignmentManager instance;
    return instance;
}

} // namespace Ondrel::JuceOndrelLib
