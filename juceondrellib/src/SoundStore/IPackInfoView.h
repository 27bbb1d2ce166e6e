#pragma once

namespace Ondrel::JuceOndrelLib {

// What the store controller asks of the pack information view (the page's
// "Pack Info Viewer"). Message thread only.
class IPackInfoView {
public:
    virtual ~IPackInfoView() = default;
    // The controller's pack view state changed (0 no pack, 1 a pack shown).
    virtual void OnPackViewStateChanged(int state) = 0;
    // Shows the controller's current pack information ("UpdatePackInfo").
    virtual void UpdatePackInfo() = 0;
};

} // namespace Ondrel::JuceOndrelLib
