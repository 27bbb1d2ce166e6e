/*
 * Reads temporary files through a size bound and checks the status, the bytes and the wording of
 * each refusal. Calls that could block on a special file run inside ReturnsWithin, so a hang
 * becomes a failed expectation. The include test is one sequence on a shared budget: its later
 * outcomes depend on the reads before them.
 */
#include "files/BoundedFile.h"
#include "HostileFiles.h"
#include "files/IncludeBudget.h"
#include "TemporaryFolder.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using Ondrel::BoundedFile;
using Ondrel::IncludeBudget;
using namespace std::chrono_literals;

constexpr std::uintmax_t kBound = 1024;

TEST(BoundedFile, RefusesWhatIsNotARegularFileWithinItsBoundQuickly)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/file.xml";
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, path, kBound);
        const BoundedFile::Status expected =
            kind == HostileFile::kOverBound ? BoundedFile::Status::kTooLarge : BoundedFile::Status::kNotRegular;
        // Both start with values that a refusal must change, so a Read that leaves its outputs
        // untouched fails the checks below.
        BoundedFile::Status status = BoundedFile::Status::kRead;
        std::string bytes = "left over";
        EXPECT_TRUE(ReturnsWithin(kHangBound, [&] { status = BoundedFile::Read(path, kBound, bytes); }, folder.Path()));
        EXPECT_EQ(status, expected);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(BoundedFile::Check(path, kBound), expected);
        std::string xml = "left over";
        EXPECT_TRUE(ReturnsWithin(kHangBound, [&] { xml = xml_tools::ReadFileToBuffer(path, kBound); }, folder.Path()));
        EXPECT_TRUE(xml.empty());
    }
    EXPECT_EQ(BoundedFile::Describe(BoundedFile::Status::kTooLarge, kBound), "is larger than 1024 bytes");
    EXPECT_EQ(BoundedFile::Describe(BoundedFile::Status::kNotRegular, kBound), "is not a regular file");
}

TEST(BoundedFile, ReadsARegularFileAlsoThroughALinkUpToItsBound)
{
    TemporaryFolder folder;
    // The file is exactly as long as the bound, which is still accepted; one byte less of bound
    // refuses it below.
    const std::string full = folder.WriteFile("full.xml", std::string(kBound, 'x'));
    const std::string link = folder.Path() + "/link.xml";
    std::filesystem::create_symlink(full, link);
    for (const std::string& path : {full, link}) {
        std::string bytes;
        EXPECT_EQ(BoundedFile::Read(path, kBound, bytes), BoundedFile::Status::kRead) << path;
        EXPECT_EQ(bytes.size(), kBound);
    }
    std::string bytes;
    EXPECT_EQ(BoundedFile::Read(full, kBound - 1, bytes), BoundedFile::Status::kTooLarge);
    EXPECT_EQ(BoundedFile::Read(folder.Path() + "/none.xml", kBound, bytes), BoundedFile::Status::kMissing);
    // A path that goes on below a regular file counts as missing, not as a file of the wrong kind.
    EXPECT_EQ(BoundedFile::Read(full + "/below", kBound, bytes), BoundedFile::Status::kMissing);
    // An empty file is a successful read, so callers must tell it from a refusal by the status and
    // not by the empty bytes.
    EXPECT_EQ(BoundedFile::Read(folder.WriteFile("empty.xml"), kBound, bytes), BoundedFile::Status::kRead);
    EXPECT_TRUE(bytes.empty());
}

// A tree of files that each include the next twice reads each file once.
TEST(IncludeBudget, ReadsEachFileOnceByItsResolvedPathWithinItsBounds)
{
    TemporaryFolder folder;
    const std::string a = folder.WriteFile("a.xml", "aaaa");
    folder.WriteFile("sub/b.xml", "bbbb");
    // In order: 3 files, 2 levels, 100 bytes for one file, 10 bytes for the whole tree.
    IncludeBudget budget({3, 2, 100, 10});
    std::string bytes;
    std::string reason;
    EXPECT_EQ(budget.Read(a, 0, bytes, reason), IncludeBudget::Outcome::kRead);
    EXPECT_EQ(bytes, "aaaa");
    EXPECT_EQ(budget.Read(folder.Path() + "/sub/../a.xml", 1, bytes, reason), IncludeBudget::Outcome::kAlreadyRead);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(budget.Read(folder.Path() + "/none.xml", 1, bytes, reason), IncludeBudget::Outcome::kMissing);
    EXPECT_EQ(budget.Read(folder.Path() + "/sub/b.xml", 3, bytes, reason), IncludeBudget::Outcome::kRefused);
    EXPECT_EQ(reason, "is included deeper than 2 levels");
    // The refusal for depth did not mark the file as read, so the same file is still delivered at
    // an allowed level. The tree now holds 4 + 4 bytes, and the 4 of c.xml would make 12.
    EXPECT_EQ(budget.Read(folder.Path() + "/sub/b.xml", 2, bytes, reason), IncludeBudget::Outcome::kRead);
    EXPECT_EQ(budget.Read(folder.WriteFile("c.xml", "cccc"), 1, bytes, reason), IncludeBudget::Outcome::kRefused);
    EXPECT_EQ(reason, "is past the 10 bytes an include tree may hold");
    // Bytes are not the cause here, as 8 + 1 fits into 10. Only a.xml and b.xml were delivered, so
    // at least one attempt that gave no text has counted towards the 3 files.
    EXPECT_EQ(budget.Read(folder.WriteFile("d.xml", "d"), 1, bytes, reason), IncludeBudget::Outcome::kRefused);
    EXPECT_EQ(reason, "is past the 3 files an include tree may hold");

    IncludeBudget small({10, 10, 3, 100});
    EXPECT_EQ(small.Read(a, 0, bytes, reason), IncludeBudget::Outcome::kRefused);
    EXPECT_EQ(reason, "is larger than 3 bytes");
    const std::string fifo = folder.Path() + "/fifo.xml";
    PlaceHostileFile(HostileFile::kFifo, fifo, 0);
    EXPECT_TRUE(ReturnsWithin(kHangBound, [&] { EXPECT_EQ(small.Read(fifo, 1, bytes, reason), IncludeBudget::Outcome::kRefused); },
                              folder.Path()));
    EXPECT_EQ(reason, "is not a regular file");
}

} // namespace
