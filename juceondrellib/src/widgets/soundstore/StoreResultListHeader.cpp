/*
 * Builds the header from the same column table as the preset list, so that labels and widths match
 * the rows, and takes its style from the XML node.
 */
#include "widgets/soundstore/StoreResultListHeader.h"

#include "widgets/soundstore/StoreColumns.h"

namespace Ondrel::JuceOndrelLib {

StoreResultListHeader::StoreResultListHeader(const std::string& name, const SResultListInfos& infos)
    : ResultListHeader(name, infos)
{
    // Only the four labelled columns: a fifth entry would have no role here.
    mColumns.resize(kStoreColumnCount);
    // Has to follow the resize, as it fills only the entries that are there.
    ApplyStoreColumns(mColumns);
}

StoreResultListHeader::~StoreResultListHeader() = default;

std::unique_ptr<StoreResultListHeader> StoreResultListHeader::Create(const rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    return std::make_unique<StoreResultListHeader>(name, GetResultListInfos(node, name, shared));
}

} // namespace Ondrel::JuceOndrelLib
