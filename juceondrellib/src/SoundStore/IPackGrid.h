#pragma once

namespace Ondrel::JuceOndrelLib {

// What the store controller asks of a pack grid bound to one of its pack
// lists. Message thread only.
class IPackGrid {
public:
    virtual ~IPackGrid() = default;
    // A grid of the free packs shows no "Free" on its tiles.
    virtual void SetFreeLabelShown(bool shown) = 0;
};

} // namespace Ondrel::JuceOndrelLib
