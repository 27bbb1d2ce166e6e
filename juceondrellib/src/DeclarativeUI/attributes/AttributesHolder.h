#pragma once

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// An object configured by attribute name: hands out its class's map.
class AttributesHolder {
public:
    virtual ~AttributesHolder() = default;
    virtual const AttributesMap& GetAttributesMap() const = 0;
};

} // namespace Ondrel::JuceOndrelLib
