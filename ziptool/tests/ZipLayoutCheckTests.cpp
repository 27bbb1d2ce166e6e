// The walk over a zip file's records before the zip library reads it: what real archives hold passes,
// and every record that declares more than the file backs, every unknown record, an entry count over
// the bound and an empty, odd or repeated name is refused with its reason.
#include "log/CException.h"
#include "log/CLog.h"
#include "ZipFile.h"
#include "ZipLayoutCheck.h"
#include "LittleEndianBytes.h"
#include "StoredArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using ZipTesting::Put16;
using ZipTesting::Put32;
using ZipTesting::Put64;

using Entry = ZipTesting::StoredEntry;
using ZipTesting::Archive;

// A zip64 end record declaring `declared` bytes after its size field, with `held` bytes there and
// then its locator.
std::string Zip64End(std::uint64_t declared, std::size_t held)
{
    // The signature and the 64-bit size field take 12 bytes, so with 44 bytes held the record is
    // 56 bytes long and its locator starts at offset 56. The tests cut there with substr(0, 56) to
    // drop the locator.
    std::string bytes;
    Put32(bytes, 0x06064b50);
    Put64(bytes, declared);
    // The filler follows held rather than declared, which lets a test make the size field disagree
    // with the bytes behind it.
    bytes += std::string(held, '\0');
    Put32(bytes, 0x07064b50);
    bytes += std::string(16, '\0');
    return bytes;
}

// The refusal's text, or "" when the walk passes.
std::string Refusal(const std::string& bytes, std::size_t maxEntries = 16)
{
    std::istringstream in(bytes);
    try {
        // Only CException counts as a refusal. Another exception type leaves this helper and fails
        // the running test instead of being compared as text.
        ZipLayoutCheck::Check(in, maxEntries);
    } catch (const Ondrel::CException& error) {
        return error.what();
    }
    return "";
}

// The log is a singleton shared by the whole process, so the setting made here also holds for code
// that logs during a test.
class ZipLayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override { CSingleton<CLog>::GetInstance()->SetConsoleOutput(false); }
};

TEST_F(ZipLayoutCheckTest, WhatRealArchivesHoldPasses)
{
    ZipFile written;
    // 70000 bytes is more than one 64 KiB chunk (65536).
    std::istringstream one("one"), two(std::string(70000, 'P'));
    written.AddFile("Bank/one.txt", one);
    written.AddFile("Bank/two.txt", two);
    std::ostringstream out;
    written.Write(out);
    // This is a zip64 extra field: id 1, a length of 16, then two 8-byte sizes of 3 that match the
    // data "abc". The entry below puts 0xFFFFFFFF in its 32-bit size, which in the zip format
    // sends the reader to this field for the real value.
    std::string zip64Extra;
    Put16(zip64Extra, 0x0001);
    Put16(zip64Extra, 16);
    Put64(zip64Extra, 3);
    Put64(zip64Extra, 3);
    // In the descriptor case, 65534 data bytes leave two bytes before the 65536 boundary, counted
    // from the start of the data, so the four-byte signature is split two and two.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"the project's own writer", out.str()},
        {"no entry", Archive({})},
        {"a folder and a file", Archive({{"List/", ""}, {"List/List.json", "{}"}})},
        // The descriptor's signature also straddles the walk's 64 KiB chunks.
        {"sizes after the data", Archive({{"a", std::string(65534, 'a'), true}, {"b", "bb", true}})},
        {"a zip64 entry", Archive({{"big", "abc", false, zip64Extra, 0xFFFFFFFFu}})},
        {"a zip64 end record", Archive({{"a", "a"}}, Zip64End(44, 44))},
        {"names in UTF-8", Archive({{"Liste \xc3\xa9t\xc3\xa9/x", "x"}})},
    };
    // Comparing with an empty string, not just testing for success, makes a failure print the
    // reason for the refusal.
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(Refusal(bytes), "") << what;
}

TEST_F(ZipLayoutCheckTest, ARecordThatDeclaresMoreThanTheFileHoldsIsRefusedWithItsReason)
{
    const std::string good = Archive({{"a", "aaaa"}});
    std::string huge = good;
    // Offset 26 of a local file header holds the 16-bit name length. Both bytes at 0xFF declare
    // 65535 bytes, far more than this small archive holds.
    huge[26] = '\xff'; // the first name's length
    huge[27] = '\xff';
    std::vector<Entry> many;
    // 17 entries are one more than Refusal's default bound of 16. The names differ, n0 to n16, so
    // the repeated-name rule can't be what refuses them.
    for (int i = 0; i < 17; ++i)
        many.push_back({"n" + std::to_string(i), "x"});
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // Each input is built to break one rule. Cutting at 35 keeps the 30-byte header, the one-byte
    // name and four data bytes, so the file ends where the descriptor would start. "junk" read as
    // a little-endian 32-bit number is 0x6B6E756A, or 1802401130. The record over the bound really
    // holds its bytes, so only the bound can refuse it.
    const std::vector<Case> cases{
        {"a bare zip64 end record declaring a gibibyte", Zip64End(std::uint64_t{1} << 30, 44).substr(0, 56),
         "a zip64 end record declares 1073741824 bytes where the file holds 44 after it"},
        {"a zip64 end record declaring more than follows", Archive({{"a", "a"}}, Zip64End(100, 44)),
         "a zip64 end record declares 100 bytes"},
        {"a zip64 end record over the bound though backed", Zip64End(ZipLayoutCheck::kMaxZip64EndRecordBytes + 1, ZipLayoutCheck::kMaxZip64EndRecordBytes + 1),
         "a zip64 end record declares 65537 bytes"},
        {"a zip64 end record without its locator", Zip64End(44, 44).substr(0, 56) + std::string(20, 'x'),
         "a zip64 end record has no locator"},
        {"an entry size past the end", Archive({{"a", "aaaa", false, "", 1u << 30}}), "runs past the end"},
        {"a name length past the end", huge, "runs past the end"},
        {"sizes after the data that never come", Archive({{"a", "aaaa", true}}).substr(0, 35), "data descriptor is missing"},
        {"an empty name", Archive({{"", "x"}}), "an entry has an empty name or one with control characters"},
        {"a name with a NUL", Archive({{std::string("a\0b", 3), "x"}}), "an entry has an empty name"},
        {"a name with a line feed", Archive({{"a\nb", "x"}}), "an entry has an empty name"},
        {"a name twice", Archive({{"a", "x"}, {"a", "y"}}), "the archive names a twice"},
        {"more entries than the bound", Archive(many), "the archive holds more than 16 entries"},
        {"garbage between records", Archive({{"a", "x"}}, "junk"), "unknown record 1802401130 at offset"},
        {"a sparse file's zeros", std::string(4096, '\0'), "unknown record 0 at offset 0"},
    };
    for (const Case& c : cases) {
        const std::string refusal = Refusal(c.bytes);
        // The reason is matched as a part of the text, so a case can leave out details such as the
        // offset after "at offset".
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.what << ": " << refusal;
    }
}

// The project's own reader of preset archives refuses empty and odd names too.
TEST_F(ZipLayoutCheckTest, TheStoredArchiveReaderRefusesEmptyAndOddNames)
{
    // The explicit length 3 keeps the NUL and the b; without it the string would stop at "a" and
    // be an ordinary name.
    for (const std::string& name : {std::string(), std::string("a\0b", 3), std::string("tab\tname")}) {
        std::istringstream in(Archive({{name, "x"}}));
        ZipFile zip;
        try {
            zip.Read(in);
            // Reached only when Read accepts the name. ADD_FAILURE doesn't end the test, so the
            // remaining names are still tried.
            ADD_FAILURE() << "read an entry named \"" << name << "\"";
        } catch (const Ondrel::CException& error) {
            EXPECT_NE(std::string(error.what()).find("an entry has an empty name or one with control characters"),
                      std::string::npos)
                << error.what();
        }
    }
}

} // namespace
