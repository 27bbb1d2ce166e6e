/*
 * Holds the preset rows and refreshes the list when they are swapped. SetRows stores the new
 * records first and then calls OnRowsChanged, which leads to a new layout and a repaint.
 */
#include "widgets/soundstore/StoreResultList.h"

#include "widgets/lists/ZoomableComponent.h"
#include "widgets/soundstore/StoreColumns.h"

namespace Ondrel::JuceOndrelLib {

StoreResultList::StoreResultList(const std::string& name, const SResultListInfos& style)
    : ResultList(name, style, *this, {})
{
    mColumns.resize(kStoreColumnCount);
    // ApplyStoreColumns writes only into entries that exist, so the resize has to come first.
    ApplyStoreColumns(mColumns);
}

StoreResultList::~StoreResultList() = default;

std::unique_ptr<StoreResultList> StoreResultList::Create(const rapidxml::xml_node<char>* node,
                                                         const std::string& name, DeclarativeUI::SShared& shared)
{
    return std::make_unique<StoreResultList>(name, GetResultListInfos(node, name, shared));
}

void StoreResultList::SetRows(std::vector<StoreResultListRow> rows)
{
    mRowRecords = std::move(rows);
    OnRowsChanged();
}

const StoreResultListRow& StoreResultList::GetRow(int row) const
{
    // Tested as int, since a negative index would become a huge one in the cast below.
    if (row < 0 || row >= GetRowCount())
        return mEmptyRow;
    return mRowRecords[static_cast<std::size_t>(row)];
}

void StoreResultList::RowsChanged()
{
    // The old index could lie past the new rows.
    mHoveredRow = -1;
    mUpdating = true;
    LayoutChildren();
    mUpdating = false;
    // The layout resized the list to its rows; its scrolling view shows the change.
    if (ZoomableComponent* view = GetView())
        view->repaint();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
