#include "GUI/X11RequestBuffer.h"

#include <X11/Xlibint.h>

namespace Ondrel::WrapperLib {

void X11RequestBuffer::DiscardPending(_XDisplay* display)
{
    // Only for a connection Xlib marked broken: a live one would lose real requests.
    if (IsBroken(display))
        display->bufptr = display->buffer;
}

bool X11RequestBuffer::IsBroken(const _XDisplay* display)
{
    return display != nullptr && (display->flags & XlibDisplayIOError) != 0;
}

} // namespace Ondrel::WrapperLib
