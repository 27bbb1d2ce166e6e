/*
 * Defines the virtual destructor out of line, which gives the class's vtable one home.
 */
#include "DatabaseError.h"

namespace Ondrel::JuceOndrelLib {

DatabaseError::~DatabaseError() = default;

} // namespace Ondrel::JuceOndrelLib
