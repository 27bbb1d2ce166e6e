/*
 * Gives every controller that doesn't override the mapping one shared default.
 */
#include "IParameterController.h"

#include "mapping/PotardMappingVariant.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

const MappingTools::PotardMappingVariant& IParameterController::GetMapping() const
{
    // Static, so the returned reference stays valid after the call.
    static const MappingTools::PotardMappingVariant kLinear;
    return kLinear;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
