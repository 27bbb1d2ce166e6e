#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "stomp-cable": a plain component that records the two chain positions it
// joins ("from-slot", "to-slot", both required); no behaviour of its own.
class StompCable : public DeclarativeUI::SmartComponent {
public:
    StompCable(const std::string& name, int fromSlot, int toSlot);

    static std::unique_ptr<StompCable> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    int GetFromSlot() const { return mFromSlot; }
    int GetToSlot() const { return mToSlot; }

private:
    int mFromSlot;
    int mToSlot;
};

} // namespace Ondrel::JuceOndrelLib
