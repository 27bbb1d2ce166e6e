#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The rows a result list shows.
class ISRows {
public:
    virtual ~ISRows() = default;
    virtual int GetRowCount() const = 0;
    // The UTF-8 text of a cell.
    virtual std::string GetCellText(int row, int column) const = 0;
    // The owner of the rows calls it after they changed (usually: relayout, repaint, "ListChanged").
    virtual void OnRowsChanged() = 0;
};

// Rows held by value; the record type decides which of its fields a column
// shows through its member `std::string GetCellText(int column) const`.
template <class RowRecord>
class SRows : public ISRows {
public:
    int GetRowCount() const override { return static_cast<int>(mRowRecords.size()); }
    std::string GetCellText(int row, int column) const override
    {
        if (row < 0 || row >= GetRowCount())
            return {};
        return mRowRecords[static_cast<std::size_t>(row)].GetCellText(column);
    }

    std::vector<RowRecord>& Records() { return mRowRecords; }
    const std::vector<RowRecord>& Records() const { return mRowRecords; }

protected:
    std::vector<RowRecord> mRowRecords;
};

} // namespace Ondrel::JuceOndrelLib
