#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"
#include "widgets/curves/DraggablePoint.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "multienvautozoom": the common zoom of several envelope editors: asked by
// "LastPtPositionAsked", it sends the largest share of the width their last
// points need ("SendLastPtPosition"), 0 when none needs any.
class MultiEnvAutoZoom : public DeclarativeUI::Signals,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::ISmartComponentListener {
public:
    // Throws Ondrel::CException for a child other than a named `comp`, an unknown or unfit component.
    static MultiEnvAutoZoom* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);
    explicit MultiEnvAutoZoom(const std::string& name);
    ~MultiEnvAutoZoom() override;

    void LastPtPositionAsked();

private:
    std::vector<DraggablePoint::Owner*> mEditors;
    DeclarativeUI::NamedSignal<void(double)> mSendLastPtPosition;
};

} // namespace Ondrel::JuceOndrelLib
