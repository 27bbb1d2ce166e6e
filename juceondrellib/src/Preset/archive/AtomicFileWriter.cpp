/*
 * Takes one file write through fixed stages: Open creates the temporary file, Write fills, syncs
 * and closes it, and Commit or CommitNew moves it to the target. The stages share mDescriptor and
 * mTemporary: while the descriptor is open the bytes are not complete, so both commits refuse.
 * Open reports a refusal by its result and mFailure, whereas the later stages throw. The
 * destructor closes and removes what was not committed.
 */
#include "AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/BoundedFile.h"
#include "files/PathUtils.h"
#include "files/UserDataFolder.h"

namespace Ondrel {
namespace {

// "a.bin" gives ".", "/a.bin" gives "/" and "/x/a.bin" gives "/x".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SystemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// A rename changes the folder's own data, which syncing the file does not cover, so the folder
// needs an fsync of its own to keep the new name after a power loss.
void SyncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error(SystemError("cannot open the folder to sync it"));
    const int result = ::fsync(descriptor);
    ::close(descriptor);
    if (result != 0)
        throw std::runtime_error(SystemError("cannot sync the folder"));
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : mTarget(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Open()
{
    const std::string folder = FolderOf(mTarget);
    // What refuses the write, in the system's words where it has some.
    const auto refused = [this](const std::string& path) {
        // When access finds nothing wrong although the folder or file was refused, EACCES stands
        // in so that a reason is still given.
        const int cause = ::access(path.c_str(), W_OK) != 0 ? errno : EACCES;
        mFailure = path + ": " + std::strerror(cause);
        return false;
    };
    if (!UserDataFolder::IsWritable(folder))
        return refused(folder);
    // The path itself counts, not what a link there names: the rename replaces the link (or a
    // FIFO, a device) itself, so no write ever reaches outside the folder.
    struct stat existing {};
    if (::lstat(mTarget.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            mFailure = mTarget + " is a directory";
            return false;
        }
        if (S_ISREG(existing.st_mode) && !UserDataFolder::IsWritable(mTarget))
            return refused(mTarget);
    }
    // Several threads of one process may save at once: the process id and a
    // counter keep their temporary files apart.
    static std::atomic<unsigned> counter{0};
    // O_EXCL refuses a name that exists, such as a leftover of an earlier process with the same
    // id; the next counter value is then tried, up to 16 times. Any other error ends the loop at
    // once. File name a.bin, process 41 and counter 0 give ".a.bin.41.0.tmp".
    for (int attempt = 0; attempt < 16 && mDescriptor < 0; ++attempt) {
        mTemporary = folder + "/." + PathUtils::GetFileName(mTarget) + "." + std::to_string(::getpid()) + "." +
                     std::to_string(counter.fetch_add(1)) + ".tmp";
        mDescriptor = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (mDescriptor < 0 && errno != EEXIST)
            break;
    }
    if (mDescriptor < 0) {
        mFailure = folder + ": " + std::strerror(errno);
        // Without a name Discard has nothing to unlink, so a file of that name made by someone
        // else stays.
        mTemporary.clear();
        return false;
    }
    return true;
}

void AtomicFileWriter::Write(std::string_view bytes)
{
    if (mDescriptor < 0)
        throw std::runtime_error("the file could not be written");
    // One write may take fewer bytes than offered: if 4 of 10 go out, the remaining 6 are offered
    // again. An interrupted call is simply repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(mDescriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::runtime_error(SystemError("the file could not be written"));
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    // The sync has to come before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(mDescriptor) != 0)
        throw std::runtime_error(SystemError("cannot sync the file"));
    mWritten = WrittenFile::OfDescriptor(mDescriptor);
    const int descriptor = mDescriptor;
    // Cleared before the close so that Discard cannot close the same number again if this close
    // fails; another thread may own it by then.
    mDescriptor = -1;
    if (::close(descriptor) != 0)
        throw std::runtime_error(SystemError("cannot close the file"));
}

std::string AtomicFileWriter::ReadBack() const
{
    std::string bytes;
    // Zeroed so that an error left by some earlier call is not reported as the cause.
    errno = 0;
    const BoundedFile::Status status = BoundedFile::Read(mTemporary, std::numeric_limits<std::uintmax_t>::max(), bytes);
    if (status != BoundedFile::Status::kRead) {
        const int cause = errno;
        throw std::runtime_error("cannot read the written file back: " +
                                 (status == BoundedFile::Status::kUnreadable && cause != 0
                                      ? std::string(std::strerror(cause))
                                      : BoundedFile::Describe(status, std::numeric_limits<std::uintmax_t>::max())));
    }
    return bytes;
}

void AtomicFileWriter::Commit()
{
    // True before a successful Open and while the temporary file is still open for writing.
    if (mTemporary.empty() || mDescriptor >= 0)
        throw std::runtime_error("nothing written to commit");
    if (::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        throw std::runtime_error(SystemError("cannot replace the file"));
    mCommitted = true;
    SyncTargetFolder();
}

void AtomicFileWriter::CommitNew()
{
    if (mTemporary.empty() || mDescriptor >= 0)
        throw std::runtime_error("nothing written to commit");
    // The check for an existing target and the rename are one step, so a file that appears at the
    // last moment is not overwritten.
    int result = ::renameat2(AT_FDCWD, mTemporary.c_str(), AT_FDCWD, mTarget.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a hard link is made only where nothing is.
        result = ::link(mTemporary.c_str(), mTarget.c_str());
        // The link leaves the file under two names; the temporary one goes here because Discard
        // skips committed files.
        if (result == 0)
            ::unlink(mTemporary.c_str());
    }
    if (result != 0) {
        // The rename and the link both report an occupied target as EEXIST.
        mTaken = errno == EEXIST;
        throw std::runtime_error(mTaken ? std::string("another file of that name is already there")
                                        : SystemError("cannot put the file in place"));
    }
    mCommitted = true;
    SyncTargetFolder();
}

void AtomicFileWriter::SyncTargetFolder()
{
    // The file is in place whatever the sync says: the caller is told, the file is not undone.
    try {
        SyncFolder(FolderOf(mTarget));
    } catch (const std::exception& error) {
        mSyncFailure = error.what();
    }
}

void AtomicFileWriter::Discard()
{
    // Still open here when Write was not reached or threw before its close.
    if (mDescriptor >= 0) {
        ::close(mDescriptor);
        mDescriptor = -1;
    }
    if (!mCommitted && !mTemporary.empty())
        ::unlink(mTemporary.c_str());
}

} // namespace Ondrel
