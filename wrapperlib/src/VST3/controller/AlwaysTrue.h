#pragma once

namespace Ondrel::WrapperLib {

// The action of popup buttons that need none of their own: the click closes the popup.
inline bool AlwaysTrue()
{
    return true;
}

} // namespace Ondrel::WrapperLib
