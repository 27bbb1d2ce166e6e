/*
 * Builds archives in memory with ZipFile, then reads them back, hands them to unzip and Python, or
 * damages them and checks how Read answers. The damaging tests mostly start from an archive
 * ZipFile wrote itself and overwrite chosen fields, so a refusal can be tied to that edit. Their
 * offsets rest on the fixed part of each zip record: 30 bytes for a local header, 46 for a
 * directory record, 22 for an end record without a comment. The fixture routes the log into a
 * sink, because some outcomes are a logged warning and others are an exception.
 */
#include "log/CException.h"
#include "log/CLog.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include "ShellWord.h"

namespace {

// Lines pile up until a test clears them, so a test that counts per case in a loop has to empty
// the list first.
struct RecordingSink : CLog::Output {
    std::vector<std::string> lines;
    void Write(const std::string& line) override { lines.push_back(line); }
};

// Each test sees the "common" warnings and errors the container logs.
class ZipFileTest : public ::testing::Test {
protected:
    // The old logger is destroyed first, so no level or output set elsewhere carries over.
    // Capturing starts before console output is switched on, which keeps the log's console copy
    // out of the test report.
    void SetUp() override
    {
        CSingleton<CLog>::DestroyInstance();
        testing::internal::CaptureStdout(); // the console copy of the log lines
        CLog* log = CSingleton<CLog>::GetInstance();
        log->SetConsoleOutput(true);
        log->SetCategoryLevel("common", CLog::kWarning);
        log->SetOutput(&mSink);
    }
    // The sink is a member of the fixture and dies after this method, so the logger must let go of
    // its pointer here. The captured text is fetched even when the test passed, since that call is
    // also what ends the capture.
    void TearDown() override
    {
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        const std::string console = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cout << console; // failure messages went there too
    }

    // Hands back AddFile's own result, so a test can tell a refused entry (false) from a stored
    // one.
    static bool Add(ZipFile& zip, const std::string& name, const std::string& contents)
    {
        std::istringstream in(contents);
        return zip.AddFile(name, in);
    }

    static std::string Written(const ZipFile& zip)
    {
        std::ostringstream out;
        zip.Write(out);
        return out.str();
    }

    // The shared starting point of the damaging tests, 644 bytes long. The local records take 345,
    // 77 and 35 bytes, so the directory starts at 457; its records take 54, 60 and 51, so the end
    // record starts at 622. Changing a name or its contents moves these positions and the 307
    // bytes expected of bank.png elsewhere.
    static std::string SampleArchive()
    {
        ZipFile zip;
        // The explicit length 7 keeps the NUL inside the literal; without it the string would stop
        // after "PNG".
        Add(zip, "bank.png", std::string("\x89PNG\0\r\n", 7) + std::string(300, '\xfe'));
        Add(zip, "preset one.txt", "22 serialization::archive 17 0 0\n");
        Add(zip, "empty", "");
        return Written(zip);
    }

    // The message of the CException Read throws, or "" when it does not throw.
    static std::string ReadError(const std::string& bytes)
    {
        // Each call reads into a new ZipFile, so nothing left by a failed read reaches the next
        // case. An exception of another type is not caught and fails the test.
        std::istringstream in(bytes);
        ZipFile zip;
        try {
            zip.Read(in);
        } catch (const Ondrel::CException& e) {
            return e.what();
        }
        return "";
    }

    // Counts lines that contain the text, not occurrences: a line holding it twice adds one.
    size_t CountLines(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : mSink.lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    RecordingSink mSink;
};

// Overwrites two bytes in place, low byte first, and leaves the length alone; at + 1 must lie
// inside the string.
void Patch16(std::string& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Same byte order over four bytes: 0x12345678 is stored as 78 56 34 12.
void Patch32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Goes from the last byte down so that the lowest ends up last: 50 4b 05 06 gives 0x06054b50. The
// cast to unsigned char matters where char is signed, as a byte of 0x80 or more would otherwise
// set all the higher bits.
uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST_F(ZipFileTest, EmptyArchiveIsTheBareEndRecord)
{
    ZipFile zip;
    // Six bytes are already in the stream, so the directory offset must come out as 6; an offset
    // counted from the archive's own first byte would be 0.
    std::ostringstream out;
    out << "prefix"; // the end record holds the position writing started at
    zip.Write(out);
    const std::string bytes = out.str().substr(6);
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(Get32(bytes, 0), 0x06054b50u);
    EXPECT_EQ(bytes.substr(4, 8), std::string(8, '\0')); // disks and both counts
    EXPECT_EQ(Get32(bytes, 12), 0u);                      // central directory size
    EXPECT_EQ(Get32(bytes, 16), 6u);                      // its offset
    EXPECT_EQ(bytes.substr(20), std::string(2, '\0'));
    // Writing leaves the object usable: a second write to a fresh stream gives the same bare
    // record.
    EXPECT_EQ(Written(zip).size(), 22u);
}

TEST_F(ZipFileTest, Crc32MatchesTheZipCheckValue)
{
    EXPECT_EQ(ZipFile::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ZipFile::Crc32(""), 0u);
    EXPECT_EQ(ZipFile::Crc32(std::string(1, '\0')), 0xD202EF8Du);
}

TEST_F(ZipFileTest, AddFileFillsTheEntryAndRefusesDuplicates)
{
    ZipFile zip;
    ASSERT_TRUE(Add(zip, "a", "hello"));
    ASSERT_TRUE(Add(zip, "A", "")); // names are case-sensitive
    EXPECT_FALSE(Add(zip, "a", "other"));
    EXPECT_EQ(CountLines("This file a is already in the ZipFile"), 1u);

    ASSERT_EQ(zip.Directories().size(), 2u);
    EXPECT_EQ(zip.Datas().at("a"), "hello");
    const ZipFile::DirectoryEntry& first = zip.Directories()[0];
    EXPECT_EQ(first.fileName, "a");
    EXPECT_EQ(first.crc32, ZipFile::Crc32("hello"));
    EXPECT_EQ(first.compressedSize, 5u);
    EXPECT_EQ(first.uncompressedSize, 5u);
    EXPECT_EQ(first.localHeaderOffset, 0u);
    EXPECT_EQ(first.compressionMethod, 0u);
    EXPECT_NE(first.modificationDate, 0u);
    const ZipFile::DirectoryEntry& empty = zip.Directories()[1];
    // The second local header follows the first entry's 30-byte header, its one-byte name and the
    // 5 bytes of "hello", so it is at 36.
    EXPECT_EQ(empty.localHeaderOffset, 30u + 1 + 5);
    EXPECT_EQ(empty.crc32, 0u);
    EXPECT_EQ(empty.compressedSize, 0u);

    // The caller's stream is read from its start; its own state flags are left alone.
    std::istringstream partly("0123456789");
    // Moved to the fourth character on purpose: an AddFile that read from the current position
    // would store only "456789".
    partly.seekg(4);
    ASSERT_TRUE(zip.AddFile("digits", partly));
    EXPECT_EQ(zip.Datas().at("digits"), "0123456789");
    EXPECT_TRUE(partly.good());
}

TEST_F(ZipFileTest, WrittenArchiveReadsBackTheSame)
{
    ZipFile original;
    Add(original, "bank.png", std::string("\x89PNG\0\r\n", 7));
    // Added before "empty", so directory order and name order differ. The index-by-index
    // comparison below fails if reading or writing sorts the entries.
    Add(original, "z-first", "last added name sorts last");
    Add(original, "empty", "");
    std::istringstream in(Written(original));
    ZipFile copy;
    copy.Read(in);

    EXPECT_EQ(copy.Datas(), original.Datas());
    ASSERT_EQ(copy.Directories().size(), original.Directories().size());
    for (size_t i = 0; i < copy.Directories().size(); ++i) {
        const auto& a = original.Directories()[i];
        const auto& b = copy.Directories()[i];
        EXPECT_EQ(a.fileName, b.fileName);
        EXPECT_EQ(a.crc32, b.crc32);
        EXPECT_EQ(a.modificationTime, b.modificationTime);
        EXPECT_EQ(a.modificationDate, b.modificationDate);
        EXPECT_EQ(a.localHeaderOffset, b.localHeaderOffset);
    }
    // Equal bytes also require the stored time and date to be written back, not the time of the
    // second write.
    EXPECT_EQ(Written(copy), Written(original));
    EXPECT_TRUE(mSink.lines.empty());
}

// Local headers of an archive from elsewhere may carry extra fields that a
// write leaves out: the offsets written are those of the new layout.
TEST_F(ZipFileTest, AnArchiveReadWithLocalExtraFieldsIsWrittenReadable)
{
    ZipFile pair;
    Add(pair, "a", "first");
    Add(pair, "b", "second");
    std::string bytes = Written(pair);
    // Position 31 is the 30-byte header plus the name "a". The four new bytes push everything
    // behind them, so the extra length, the directory offset and the second entry's offset all
    // need correcting by hand.
    bytes.insert(31, "XXXX"); // after the first local header's one-byte name
    Patch16(bytes, 28, 4);
    const size_t end = bytes.size() - 22;
    // The directory started at 73 (36 bytes for "a", 37 for "b") and is now at 77. The end record
    // was located after the insertion, so its position already includes the shift.
    const uint32_t central = Get32(bytes, end + 16) + 4;
    Patch32(bytes, end + 16, central);
    const size_t secondRecord = central + 46 + 1;
    // The second entry's offset field goes from 36 to 40. In the archive written below it must be
    // 36 again, because the extra bytes are gone; keeping 40 would make the second read fail.
    Patch32(bytes, secondRecord + 42, Get32(bytes, secondRecord + 42) + 4);
    std::istringstream in(bytes);
    ZipFile read;
    read.Read(in);
    ASSERT_EQ(read.Datas(), pair.Datas());

    std::istringstream again(Written(read));
    ZipFile copy;
    copy.Read(again);
    EXPECT_EQ(copy.Datas(), pair.Datas());
    EXPECT_EQ(Written(copy), Written(read));
}

// The archive must be readable by the common tools: unzip and Python's zipfile.
TEST_F(ZipFileTest, ExternalToolsAcceptWrittenArchives)
{
    // The process id in the folder name keeps test processes running at the same time from
    // overwriting each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ziptool_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "export.zip").string();
    const std::string emptyPath = (folder / "empty.zip").string();
    {
        // The inner scope closes both streams, which flushes them; the tools started below would
        // otherwise see incomplete files.
        std::ofstream file(path, std::ios::binary);
        file << SampleArchive();
        std::ofstream emptyFile(emptyPath, std::ios::binary);
        ZipFile().Write(emptyFile);
    }
    EXPECT_EQ(std::system(("unzip -tq " + OrvexTest::ShellWord(path) + " > /dev/null").c_str()), 0);
    // The newline in the expected bytes passes three readers: four backslashes here become two for
    // the shell, which in double quotes makes them one, and Python then reads a backslash and n.
    const std::string python =
        "python3 -c \"import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "ok = z.testzip() is None and z.namelist() == ['bank.png', 'preset one.txt', 'empty']\n"
        "ok = ok and z.read('preset one.txt') == b'22 serialization::archive 17 0 0\\\\n'\n"
        "ok = ok and len(z.read('bank.png')) == 307 and z.read('empty') == b''\n"
        "sys.exit(0 if ok else 1)\" ";
    EXPECT_EQ(std::system((python + OrvexTest::ShellWord(path)).c_str()), 0);
    // The exit status is the number of names, so 0 means an empty archive; a Python error would
    // exit with 1.
    EXPECT_EQ(std::system(("python3 -c \"import sys, zipfile; sys.exit(len(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
                           OrvexTest::ShellWord(emptyPath))
                              .c_str()),
              0);
    // The checks above are EXPECT, not ASSERT, so this cleanup is reached when one of them fails.
    std::filesystem::remove_all(folder);
}

TEST_F(ZipFileTest, StreamWithoutLocalHeaderGivesAnEmptyArchiveAndOneWarning)
{
    // Covers no bytes, fewer bytes than a signature, four or more bytes that are no signature, and
    // a valid empty archive, whose first record is the end record. Even that last one gets the
    // warning.
    for (const std::string& bytes : {std::string(), std::string("PK\3"), std::string("not a zip at all"),
                                    Written(ZipFile())}) {
        mSink.lines.clear();
        std::istringstream in(bytes);
        ZipFile zip;
        zip.Read(in);
        EXPECT_TRUE(zip.Directories().empty());
        EXPECT_TRUE(zip.Datas().empty());
        EXPECT_EQ(CountLines("there is no data in this zip, or it is corrupted"), 1u) << bytes.size();
    }
}

// Patches of the end record (the last 22 bytes) and the refusals they give.
TEST_F(ZipFileTest, MultiDiskArchivesAreRefused)
{
    const std::string good = SampleArchive();
    const size_t end = good.size() - 22;
    struct Case {
        size_t offset;
        uint16_t value;
        std::string message;
    };
    // The offsets are the end record's disk number, the disk its directory starts on, and the
    // count of entries on this disk. In the third case both disks stay 0 and the count of 2
    // disagrees with the total of 3, which is why the message names no disk.
    const std::vector<Case> cases = {
        {end + 4, 1, "We dont support more than one disk, this disk id is 1the central dir records start on disk 0("},
        {end + 6, 2, "We dont support more than one disk, this disk id is 0the central dir records start on disk 2("},
        {end + 8, 2, "We dont support more than one disk, this disk id is ("},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        Patch16(bytes, c.offset, c.value);
        mSink.lines.clear();
        const std::string error = ReadError(bytes);
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // Logged as an error under "common" before it is thrown.
        EXPECT_EQ(CountLines(c.message.substr(0, c.message.size() - 1)), 1u);
    }
}

TEST_F(ZipFileTest, LocalHeaderThatDisagreesWithTheDirectoryIsRefusedWithBothValues)
{
    std::string bytes = SampleArchive();
    // Only the local copy changes; the directory keeps the real CRC. The message prints the local
    // value in decimal, 305419896, with the directory's in brackets.
    Patch32(bytes, 14, 0x12345678); // the first local header's CRC
    const std::string error = ReadError(bytes);
    const std::string bankCrc = std::to_string(Get32(SampleArchive(), 14));
    const std::string expected = "incorrect local header always <local value>[<directory value>]\n" +
                                 std::string(284, ' ') +
                                 "crc32, compressedsize, uncompressed, compressmethod, filename \n" +
                                 "305419896[" + bankCrc + "]\n307[307]\n307[307]\n0[0]\nbank.png[bank.png]\n";
    // Compares the beginning only, including the run of 284 spaces, so text after the file name is
    // left open.
    EXPECT_EQ(error.substr(0, expected.size()), expected);
}

TEST_F(ZipFileTest, OddButReadableArchives)
{
    // A wrong central directory offset is logged; the parsed position is used.
    std::string moved = SampleArchive();
    // The last six bytes are the directory offset and the comment length. The offset becomes 3
    // where the directory really starts at 457, and all three entries must still be read.
    Patch32(moved, moved.size() - 6, 3);
    std::istringstream movedIn(moved);
    ZipFile zip;
    zip.Read(movedIn);
    EXPECT_EQ(zip.Datas().size(), 3u);
    EXPECT_EQ(CountLines("the position of the central directory computed by parsing the file and the one using "
                         "the end central dir are different"),
              1u);
}

// Archives come from outside: no size, count or offset may make Read loop,
// read beyond the stream or allocate for data that is not there.
TEST_F(ZipFileTest, HostileArchivesAreRefusedNotTrusted)
{
    const std::string good = SampleArchive();
    // Every truncation past the first signature is refused (the final comment length is never read).
    for (size_t length = 4; length < good.size() - 2; ++length)
        EXPECT_NE(ReadError(good.substr(0, length)), "") << length;

    const size_t end = good.size() - 22;
    const size_t central = Get32(good, end + 16);
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        bool wide;
        std::string message;
    };
    // A wide case overwrites 32 bits. At end + 8 that fills both 16-bit entry counts, so they
    // agree on 65535; the name length is patched narrowly because the extra length follows it
    // directly. The decimal signatures are the values found: 33639248 is 0x02014b50, a directory
    // record where a local header should be.
    const std::vector<Case> cases = {
        {"huge local size", 18, 0xFFFFFFF0u, true, "runs past the end"},
        {"huge name length", 26, 0xFFFF, false, "runs past the end"},
        {"huge entry counts", end + 8, 0xFFFFFFFFu, true, "the archive claims 65535 entries, more than its"},
        {"local offset past the end", central + 42, 0x7FFFFFFFu, true, "runs past the end"},
        {"local offset on the directory", central + 42, static_cast<uint32_t>(central), true,
         "signature of local header in zip file is 33639248"},
        {"directory size in local header", 22, 0xFFFFFFFFu, true, "incorrect local header always"},
        {"broken end signature", end, 0x06054b51u, true, "signature of end dir central in zip file is 101010257"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        if (c.wide)
            Patch32(bytes, c.offset, c.value);
        else
            Patch16(bytes, c.offset, static_cast<uint16_t>(c.value));
        const std::string error = ReadError(bytes);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// One file and many central records naming it: refused before any file's
// bytes are read, as are two names sharing one file's bytes.
TEST_F(ZipFileTest, RepeatedOrOverlappingDirectoryRecordsAreRefused)
{
    ZipFile pair;
    Add(pair, "a", "first");
    Add(pair, "b", "other");
    std::string renamed = Written(pair);
    // Replaces the byte throughout the archive, so the local header and the directory still agree
    // on the name and the repetition is what gets refused.
    for (size_t at = renamed.find("b"); at != std::string::npos; at = renamed.find("b", at + 1))
        renamed[at] = 'a';
    EXPECT_NE(ReadError(renamed).find("the central directory names a twice"), std::string::npos);

    // Both records point at the first file.
    std::string shared = Written(pair);
    const size_t secondRecord = Get32(shared, shared.size() - 6) + 46 + 1;
    // Entry "b" now points at the header of "a". The names there differ too, so the expected
    // message also pins down that the overlap is found before the local header is compared.
    Patch32(shared, secondRecord + 42, 0);
    EXPECT_NE(ReadError(shared).find("the file b overlaps the one before it"), std::string::npos)
        << ReadError(shared);

    // 1 MiB stored once, named by 65535 central records.
    ZipFile one;
    Add(one, "big", std::string(1 << 20, 'x'));
    const std::string written = Written(one);
    const size_t central = Get32(written, written.size() - 6);
    // One directory record of 49 bytes: 46 fixed and the three of "big". Repeated 65535 times it
    // makes 3,211,215 bytes.
    const std::string record = written.substr(central, written.size() - 22 - central);
    std::string bomb = written.substr(0, central);
    constexpr uint16_t kRecords = 65535;
    for (int i = 0; i < kRecords; ++i)
        bomb += record;
    std::string end = written.substr(written.size() - 22);
    // Both counts must be set alike, or the archive would be refused as spanning several disks.
    // The result has 4,259,846 bytes, while 65535 entries with their own local header and
    // directory record need at least 76 each, 4,980,660 in all.
    Patch16(end, 8, kRecords);
    Patch16(end, 10, kRecords);
    Patch32(end, 12, static_cast<uint32_t>(record.size() * kRecords));
    bomb += end;
    // Refused before a record is read: 65535 entries need more bytes than the archive has (and
    // inflating 65535 MiB would take far longer than this hang bound).
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NE(ReadError(bomb).find("the archive claims 65535 entries"), std::string::npos) << ReadError(bomb);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

TEST_F(ZipFileTest, InconsistentArchiveIsNeitherExtendedNorWritten)
{
    // A read that fails on the second local header hands over no contents: every local header is
    // checked first, and the directory stays without them.
    std::string bytes = SampleArchive();
    // Skips the first directory record (46 bytes and the 8 of "bank.png") to the offset field of
    // the second, at 553. It holds 345, so the CRC patched next is at 359.
    const size_t secondOffsetField = Get32(bytes, bytes.size() - 6) + 46 + 8 + 42;
    Patch32(bytes, Get32(bytes, secondOffsetField) + 14, 0); // its local CRC
    std::istringstream in(bytes);
    ZipFile broken;
    EXPECT_THROW(broken.Read(in), Ondrel::CException);
    // These two checks are ASSERT because the rest relies on this half-read state: three directory
    // entries and no contents.
    ASSERT_EQ(broken.Directories().size(), 3u);
    ASSERT_EQ(broken.Datas().size(), 0u);

    // The new name is not a duplicate; it is refused because the entries already there have no
    // contents.
    EXPECT_FALSE(Add(broken, "new", "x"));
    EXPECT_EQ(CountLines("is in the directories entry but not in the data map"), 1u);
    EXPECT_EQ(broken.Datas().count("new"), 0u);

    std::ostringstream out;
    try {
        broken.Write(out);
        FAIL() << "Write accepted an entry without contents";
    } catch (const Ondrel::CException& e) {
        // Only the start of the message is fixed, so whatever follows it may change.
        EXPECT_EQ(std::string(e.what()).rfind("ZipFile is corrupted, a directory entry does not exist in datas", 0),
                  0u);
    }
}

} // namespace
