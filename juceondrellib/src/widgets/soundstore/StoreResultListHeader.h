#pragma once

#include "xml/XmlForward.h"
#include "widgets/lists/ResultListHeader.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The header above the store's preset list: the four store columns, each
// with its single label (so no label menu), sortable through the base's
// sort buttons. Message thread only.
class StoreResultListHeader : public ResultListHeader {
public:
    StoreResultListHeader(const std::string& name, const SResultListInfos& infos);
    ~StoreResultListHeader() override;

    // The creator of "storeresultlistheader": the list style from the node.
    static std::unique_ptr<StoreResultListHeader> Create(const rapidxml::xml_node<char>* node,
                                                         const std::string& name, DeclarativeUI::SShared& shared);
};

} // namespace Ondrel::JuceOndrelLib
