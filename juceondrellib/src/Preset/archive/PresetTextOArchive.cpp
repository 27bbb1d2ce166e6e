#include "PresetTextOArchive.h"

#include <charconv>

namespace Ondrel {

PresetTextOArchive::PresetTextOArchive(std::string& out) : mOut(out)
{
    // The signature is stored as a text, so it carries its length; its first
    // token has no leading blank.
    mOut += "22 serialization::archive";
    Token(std::to_string(kLibraryVersion));
}

void PresetTextOArchive::Finish()
{
    mOut += '\n';
}

void PresetTextOArchive::Token(std::string_view token)
{
    mOut += ' ';
    mOut += token;
}

void PresetTextOArchive::Int(const int32_t& value)
{
    Token(std::to_string(value));
}

void PresetTextOArchive::U8(const uint8_t& value)
{
    Token(std::to_string(static_cast<unsigned>(value)));
}

void PresetTextOArchive::Bool(const bool& value)
{
    Token(value ? "1" : "0");
}

void PresetTextOArchive::U64(const uint64_t& value)
{
    Token(std::to_string(value));
}

void PresetTextOArchive::Float(const float& value)
{
    Token(FormatFloat(value));
}

void PresetTextOArchive::Text(const std::string& value)
{
    // Length, one blank, the raw bytes: an empty text leaves "0 " and the next
    // token's blank follows.
    Token(std::to_string(value.size()));
    mOut += ' ';
    mOut += value;
}

void PresetTextOArchive::BareList(std::vector<int32_t>& items)
{
    WriteCount(items.size(), 0);
    for (const int32_t item : items)
        Int(item);
}

std::string PresetTextOArchive::FormatFloat(float value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 8);
    return std::string(buffer.data(), result.ptr);
}

void PresetTextOArchive::WriteClassInfo(PresetArchiveClass cls, unsigned version)
{
    bool& written = mClassWritten[static_cast<size_t>(cls)];
    if (written)
        return;
    written = true;
    Token("0");
    Token(std::to_string(version));
}

void PresetTextOArchive::WriteCount(size_t count, unsigned itemVersion)
{
    Token(std::to_string(count));
    Token(std::to_string(itemVersion));
}

} // namespace Ondrel
