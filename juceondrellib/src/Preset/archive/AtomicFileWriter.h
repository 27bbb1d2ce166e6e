#pragma once

#include <string>
#include <string_view>

#include "WrittenFile.h"

namespace Ondrel {

// Replaces a file so that a crash, a full disk or a kill at any moment leaves
// either the previous file whole or the new one whole: the bytes go to a
// hidden temporary file in the same folder (its name starts with ".", which
// folder scans skip, and is unique per write), are synced, may be checked by
// the caller, and only then renamed over the target; the folder is synced
// after the rename. The temporary file is removed unless committed. A link
// at the target is itself replaced: what it names is never written.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file. False when the folder or an existing target
    // may not be written (a rename would replace a read-only target), with the
    // reason in Failure.
    bool Open();
    // Why Open failed, naming the file or folder ("... is a directory", "Read-only file system").
    const std::string& Failure() const { return mFailure; }
    // Writes all the bytes, syncs and closes the temporary file; throws
    // std::runtime_error on a write or sync failure.
    void Write(std::string_view bytes);
    // The temporary file's bytes as they are on disk now.
    std::string ReadBack() const;
    // Renames the temporary file over the target and syncs the folder;
    // throws std::runtime_error when it could not be put in place. A folder
    // sync that fails after the rename leaves the file in place: it is told
    // by SyncFailure, not thrown.
    void Commit();
    // As Commit, but only where nothing is: a file (or anything else) at the
    // target stays as it is, TargetTaken tells, and std::runtime_error is thrown.
    void CommitNew();
    bool TargetTaken() const { return mTaken; }
    const std::string& SyncFailure() const { return mSyncFailure; }
    // The file written (known once Write went through): what a take-back may remove.
    const WrittenFile& Written() const { return mWritten; }

    const std::string& TemporaryPath() const { return mTemporary; }

private:
    void Discard();
    void SyncTargetFolder();

    std::string mTarget;
    std::string mTemporary;
    std::string mFailure;
    std::string mSyncFailure;
    WrittenFile mWritten;
    int mDescriptor = -1;
    bool mTaken = false;
    bool mCommitted = false;
};

} // namespace Ondrel
