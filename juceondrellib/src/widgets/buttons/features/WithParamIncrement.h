#pragma once

#include "DeclarativeUI/attributes/ParamId.h"
#include "xml/XmlForward.h"
#include "widgets/buttons/ButtonFeature.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;
namespace DeclarativeUI {
class SShared;
}

// A monostable button that steps a discrete parameter by "increment" values
// per click, wrapping around or stopping at the ends ("wrap"), never landing
// on the values of "skip-values". The step is taken on release, or on press
// with "trig-on-mouse-down"; the other edge re-writes the current value.
class WithParamIncrement : public ButtonFeature {
public:
    static void AddAttributesToMap(AttributesMap& map);
    // Errors throw Ondrel::CException "[WithParamIncrement] <name> ...".
    void SetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                       DeclarativeUI::SShared& shared);
    std::optional<float> GetValueForState(bool state);
    // The toggle state: a parameter change never switches the button.
    std::optional<bool> IsParamActive(DeclarativeUI::ParamId id);

    // The value the step from the normalized value x gives among n values.
    float StepFrom(float x, int n) const;

    int32_t GetIncrement() const { return mIncrement; }
    bool GetWrap() const { return mWrap; }
    const std::vector<uint8_t>& GetAllowedValues() const { return mAllowedValues; }

private:
    // Whether index t may be selected (outside the mask: yes).
    bool Allowed(int t) const;

    int32_t mIncrement = 1;
    bool mWrap = true;
    std::vector<uint8_t> mAllowedValues;
};

} // namespace Ondrel::JuceOndrelLib
