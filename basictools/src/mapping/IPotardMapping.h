#pragma once

namespace Ondrel::MappingTools {

// A knob-mapping curve: knob position in [0, 1] to value and back. Curves are
// small immutable value objects, safe to call from any thread.
class IPotardMapping {
public:
    virtual ~IPotardMapping() = default;
    virtual float Map(float position) const = 0;
    virtual float Unmap(float value) const = 0;
    virtual float GetParam1() const { return 0.0f; }
    virtual float GetParam2() const { return 0.0f; }
    // Maps count values in place; this default maps each value in turn.
    virtual void MapBlock(float* values, unsigned count) const
    {
        for (unsigned i = 0; i < count; ++i)
            values[i] = Map(values[i]);
    }
    // True when Map yields the value in the parameter's own unit (no range scaling).
    virtual bool IsCustom() const { return false; }

protected:
    IPotardMapping() = default;
    IPotardMapping(const IPotardMapping&) = default;
    IPotardMapping& operator=(const IPotardMapping&) = default;
};

} // namespace Ondrel::MappingTools
