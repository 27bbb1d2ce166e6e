#pragma once

namespace Ondrel::JuceOndrelLib {

// A jack that counts the cables plugged into it (an output may stack several)
// and can show a highlight ring. The cable manager treats stackable jacks as
// plain jacks; nothing in the patch bay calls these yet.
class IStackableCableIO {
public:
    // A cable is plugged in: its index in the stack.
    virtual int AddCable() = 0;
    virtual void RemoveCable() = 0;
    virtual bool CanAcceptCable() const = 0;
    virtual int GetCableCount() const = 0;

    bool mRingHighlighted = false;
    bool mRingStrong = false;

protected:
    ~IStackableCableIO() = default;
};

} // namespace Ondrel::JuceOndrelLib
