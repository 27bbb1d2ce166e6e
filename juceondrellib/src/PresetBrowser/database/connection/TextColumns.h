#pragma once

#include "RowText.h"

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The text columns of a text row handler behind the reading interface of
// SqlRow, so one row reader serves both kinds of handler; a column beyond the
// row reads as NULL.
class TextColumns {
public:
    TextColumns(int count, char** texts) : mCount(count), mTexts(texts) {}
    bool IsNull(int column) const { return Text(column) == nullptr; }
    int64_t Integer(int column) const { return RowText::Integer(Text(column)); }
    int Int(int column) const { return RowText::Int(Text(column)); }
    bool Flag(int column) const { return RowText::Flag(Text(column)); }
    void AssignText(std::string& target, int column) const { RowText::Assign(target, Text(column)); }

private:
    const char* Text(int column) const { return column >= 0 && column < mCount ? mTexts[column] : nullptr; }
    int mCount;
    char** mTexts;
};

} // namespace Ondrel::JuceOndrelLib
