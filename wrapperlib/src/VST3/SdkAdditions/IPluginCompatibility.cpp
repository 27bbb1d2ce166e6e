/*
 * Gives the id declared in the header its single definition.
 */
#include "VST3/SdkAdditions/IPluginCompatibility.h"

namespace Steinberg {
DEF_CLASS_IID(IPluginCompatibility)
} // namespace Steinberg
