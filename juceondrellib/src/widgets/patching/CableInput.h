#pragma once

#include "DeclarativeUI/attributes/ParamId.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// An input jack of the patch panel ("cableinput"): the parameter it feeds and
// the item indexes that "Remove Connection" and "Bypass Default Connection"
// write. It draws like any smart component; the cable manager does the patching.
class CableInput : public DeclarativeUI::SmartComponent {
public:
    static constexpr int kNoIndex = -1;

    // "param" gives the parameter; "none-index" and "bypass-index" (node,
    // else "predefined-style") are read as decimal integers (text that is no
    // number reads as 0).
    static std::unique_ptr<CableInput> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    explicit CableInput(const std::string& name);

    // Reads the attributes above into this jack (the stackable jack shares it).
    void ReadJackAttributes(rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared);

    DeclarativeUI::ParamId mParamId = DeclarativeUI::kNoParamId;
    int mNoneIndex = kNoIndex;
    int mBypassIndex = kNoIndex;
};

} // namespace Ondrel::JuceOndrelLib
