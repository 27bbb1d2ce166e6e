/*
 * Wraps a value of one of the storage types SQLite knows, so that a statement can carry mixed
 * values in one list. The integer constructors all widen to int64_t, leaving a reader of Get five
 * alternatives to handle.
 */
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
    // Has to fit in int64_t to keep its value.
    SqlValue(unsigned long long value) : mValue(static_cast<int64_t>(value)) {}
    SqlValue(bool value) : mValue(static_cast<int64_t>(value ? 1 : 0)) {}
    SqlValue(double value) : mValue(value) {}
    SqlValue(std::string value) : mValue(std::move(value)) {}
    // Copies the text, which must not be null. Without this overload a string literal would
    // convert to bool and be stored as 1.
    SqlValue(const char* value) : mValue(std::string(value)) {}
    SqlValue(Blob value) : mValue(std::move(value)) {}

    const Storage& Get() const { return mValue; }

private:
    Storage mValue;
};

using SqlValues = std::vector<SqlValue>;

} // namespace Ondrel::JuceOndrelLib
