#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// One value bound to a "?" of a statement: values reach the database only this
// way, never spliced into the statement text.
class SqlValue {
public:
    using Blob = std::vector<unsigned char>;
    using Storage = std::variant<std::nullptr_t, int64_t, double, std::string, Blob>;

    SqlValue(std::nullptr_t) : mValue(nullptr) {}
    SqlValue(int value) : mValue(static_cast<int64_t>(value)) {}
    SqlValue(unsigned value) : mValue(static_cast<int64_t>(value)) {}
    SqlValue(long value) : mValue(static_cast<int64_t>(value)) {}
    SqlValue(long long value) : mValue(static_cast<int64_t>(value)) {}
    SqlValue(unsigned long value) : mValue(static_cast<int64_t>(value)) {}
    SqlValue(unsigned long long value) : mValue(static_cast<int64_t>(value)) {}
    SqlValue(bool value) : mValue(static_cast<int64_t>(value ? 1 : 0)) {}
    SqlValue(double value) : mValue(value) {}
    SqlValue(std::string value) : mValue(std::move(value)) {}
    SqlValue(const char* value) : mValue(std::string(value)) {}
    SqlValue(Blob value) : mValue(std::move(value)) {}

    // A key passed on as the text it was read as: an integer when the whole
    // text is one, else the text itself (which then matches no integer key).
    static SqlValue Key(const std::string& text);

    const Storage& Get() const { return mValue; }

private:
    Storage mValue;
};

using SqlValues = std::vector<SqlValue>;

inline SqlValue SqlValue::Key(const std::string& text)
{
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == start || text.size() - start > 18) // 18 digits never overflow
        return SqlValue(text);
    int64_t value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return SqlValue(text);
        value = value * 10 + (text[i] - '0');
    }
    return SqlValue(start == 1 ? -value : value);
}

} // namespace Ondrel::JuceOndrelLib
