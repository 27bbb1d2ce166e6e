#pragma once

#include "SoundStore/StoreRecords.h"
#include "xml/XmlForward.h"
#include "widgets/lists/ResultList.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The presets of the store's shown pack, one row each, in the four store
// columns. The store controller replaces all rows at once and announces it;
// rows are never edited in place. Message thread only.
class StoreResultList : public ResultList, public SRows<StoreResultListRow> {
public:
    StoreResultList(const std::string& name, const SResultListInfos& style);
    ~StoreResultList() override;

    // The creator of "storeresultlist": the list style from the node.
    static std::unique_ptr<StoreResultList> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    // Replaces every row, then refreshes the list.
    void SetRows(std::vector<StoreResultListRow> rows);
    // The record of a row; an empty record for an index outside the rows.
    const StoreResultListRow& GetRow(int row) const;

    // After new rows: no hovered row, a relayout (which sizes the list to its rows), a repaint.
    virtual void RowsChanged();
    void OnRowsChanged() override { RowsChanged(); }

private:
    const StoreResultListRow mEmptyRow;
};

} // namespace Ondrel::JuceOndrelLib
