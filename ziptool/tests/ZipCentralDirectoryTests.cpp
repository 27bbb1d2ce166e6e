// An archive read as its central directory says: what it lists is found with its data, a local
// record it does not list is never read, and a directory or local header that disagrees with the
// file or with each other is refused with its reason.
#include "log/CException.h"
#include "log/CLog.h"
#include "StoredArchive.h"
#include "ZipCentralDirectory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ZipTesting::Archive;
using ZipTesting::StoredEntry;

// The names and stored bytes the directory leads to, "name=bytes;" each, or the refusal's text.
std::string Listing(const std::string& bytes, std::size_t maxEntries = 16)
{
    std::istringstream in(bytes);
    try {
        std::string listing;
        for (const ZipCentralDirectory::Entry& entry : ZipCentralDirectory::Read(in, maxEntries))
            listing += entry.name + "=" + ZipCentralDirectory::StoredBytes(in, entry) + ";";
        return listing;
    } catch (const Ondrel::CException& error) {
        return error.what();
    }
}

StoredEntry Unlisted(std::string name, std::string data)
{
    StoredEntry entry(std::move(name), std::move(data));
    entry.listed = false;
    return entry;
}

StoredEntry LocallyNamed(std::string name, std::string localName)
{
    StoredEntry entry(std::move(name), "x");
    entry.localName = std::move(localName);
    return entry;
}

class ZipCentralDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { CSingleton<CLog>::GetInstance()->SetConsoleOutput(false); }
};

TEST_F(ZipCentralDirectoryTest, OnlyWhatTheDirectoryListsIsRead)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string listing;
    } cases[] = {
        {"no entry", Archive({}), ""},
        {"a folder and a file", Archive({{"List/", ""}, {"List/List.json", "{}"}}), "List/=;List/List.json={};"},
        {"sizes after the data", Archive({{"a", "aaaa", true}, {"b", "bb", true}}), "a=aaaa;b=bb;"},
        {"a local entry the directory does not list", Archive({{"List/List.json", "{}"}, Unlisted("List/smuggled", "evil")}),
         "List/List.json={};"},
        {"an unlisted local entry first", Archive({Unlisted("List/smuggled", "evil"), {"List/List.json", "{}"}}),
         "List/List.json={};"},
        {"a comment after the end record", [] {
             std::string bytes = Archive({{"a", "a"}});
             bytes[bytes.size() - 2] = 3;
             return bytes + "EOC";
         }(), "a=a;"},
    };
    for (const auto& [name, bytes, listing] : cases)
        EXPECT_EQ(Listing(bytes), listing) << name;
}

TEST_F(ZipCentralDirectoryTest, ADirectoryOrHeaderThatDisagreesIsRefused)
{
    const std::string good = Archive({{"a", "aaaa"}, {"b", "bb"}});
    // The good archive with bytes replaced from `at` on: local header fields of "a" from 0, its
    // directory record from `directory`, that of "b" 47 bytes later.
    const auto with = [&](std::size_t at, const std::string& replacement) {
        std::string bytes = good;
        bytes.replace(at, replacement.size(), replacement);
        return bytes;
    };
    const std::size_t directory = good.size() - 22 - 2 * 47;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"no end record", good.substr(0, good.size() - 22), "no end of central directory record"},
        {"too short", "PK", "too short for a zip archive"},
        {"a local name other than the directory's", Archive({LocallyNamed("a", "b")}),
         "the local header of a disagrees with the directory"},
        {"a local size other than the directory's", with(18, "\x03"), "the local header of a disagrees"},
        {"a local checksum other than the directory's", with(14, std::string(1, static_cast<char>(good[14] ^ 1))),
         "the local header of a disagrees"},
        {"a local method other than the directory's", with(8, "\x08"), "the local header of a disagrees"},
        {"an offset at no local header", with(directory + 47 + 42, "\x24"), "points b at no local header"},
        {"two entries at one place", with(directory + 47 + 42, std::string(1, '\0')), "overlaps the one before it"},
        {"an entry of zip64 size", with(directory + 20, "\xff\xff\xff\xff"), "zip64"},
        {"a directory past its end record", with(good.size() - 6, "\x70"), "lies outside the file"},
        {"more entries than the bound", Archive({{"a", "1"}, {"b", "2"}, {"c", "3"}}), "more than 2 entries"},
        {"a name twice", Archive({{"a", "x"}, {"a", "y"}}), "names a twice"},
        {"an empty name", Archive({{"", "x"}}), "empty name"},
    };
    for (const auto& [name, bytes, reason] : cases) {
        const std::string refusal = Listing(bytes, 2);
        EXPECT_NE(refusal.find(reason), std::string::npos) << name << ": " << refusal;
    }
}

} // namespace
