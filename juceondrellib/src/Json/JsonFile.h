#pragma once

#include "files/BoundedFile.h"
#include "files/FolderWriteLock.h"
#include "log/CLog.h"
#include "Json/JsonNesting.h"
#include "Preset/archive/AtomicFileWriter.h"
#include "PresetBrowser/database/queries/IPresetRecords.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserModel;

// The common base of the files that the browser keeps beside its database
// (a tag, a playlist): read whole, written whole. Files come from outside:
// their size and nesting are bounded before anything is trusted, and a file
// that cannot be read leaves the record as it was.
template <typename T>
class JsonFile {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 16U * 1024U * 1024U;
    static constexpr size_t kMaxDepth = 8;

    virtual ~JsonFile() = default;
    virtual void Save(bool checkPresets) = 0;
    virtual bool CheckPresets() = 0;

    const T& Data() const { return data; }
    T& Data() { return data; }
    const std::string& GetFilePath() const { return filePath; }
    const nlohmann::json& Json() const { return json; }

    // How long a writer waits for another one writing in the same folder.
    static constexpr std::chrono::milliseconds kWritePatience{5000};

    // Writes the record as one compact line of UTF-8 through a temporary file
    // renamed over the target, so that a crash never leaves half a file. The
    // folder's write lock is held meanwhile: a write-back that checks the file
    // first (WriteLocked) never lands between its check and its write.
    // False, with why in `why` when given, when the file was not written.
    static bool SerializeJsonFile(const std::string& path, const T& record, bool createFolders,
                                  std::string* why = nullptr)
    {
        return writeRecord(path, record, createFolders, why, nullptr, nullptr);
    }

    // Writes this record to its file under the folder's write lock, with what `alongside` writes
    // (its rows) done under the lock too; false from it writes nothing. With `onlyIfUnchanged`
    // (a scan that read the file a while ago and looked at its presets since) nothing is done
    // unless the file is still as this record read it: an edit made meanwhile, by this instance
    // or another one, stays, and ChangedSinceRead tells. False, with why, when not written.
    bool WriteLocked(const std::function<bool()>& alongside, bool onlyIfUnchanged, std::string* why = nullptr)
    {
        mChangedSinceRead = false;
        const auto ready = [&] {
            if (onlyIfUnchanged) {
                std::string now;
                const BoundedFile::Status status = BoundedFile::Read(filePath, kMaxFileBytes, now);
                mChangedSinceRead = status != mReadStatus || now != mReadText;
                if (mChangedSinceRead) {
                    if (why != nullptr)
                        *why = "it was changed elsewhere since it was read";
                    return false;
                }
            }
            return !alongside || alongside();
        };
        return writeRecord(filePath, data, true, why, ready, this);
    }
    bool ChangedSinceRead() const { return mChangedSinceRead; }

protected:
    JsonFile(IPresetRecords* controller, PresetBrowserModel* model)
        : controller(controller), model(model)
    {
    }

    void SetPath(const std::filesystem::path& path)
    {
        fileName = path.stem().string();
        // The folder is resolved, not the file: a link at the file is replaced when saved, never
        // followed out of the folder.
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::weakly_canonical(path.parent_path(), error);
        filePath = error || !path.has_parent_path() ? path.string() : (folder / path.filename()).string();
    }

    // Reads the file into `data`; nothing changes when the file is missing,
    // and an invalid file is logged and leaves `data` as it was.
    void ParseJsonFile()
    {
        std::string text;
        const BoundedFile::Status status = BoundedFile::Read(filePath, kMaxFileBytes, text);
        mReadStatus = status;
        mReadText = text;
        if (status == BoundedFile::Status::kMissing)
            return;
        try {
            if (status != BoundedFile::Status::kRead)
                throw std::runtime_error(BoundedFile::Describe(status, kMaxFileBytes));
            // Depth is checked by one pass over the text: the parser's
            // callback form is quadratic on long lists.
            if (!JsonNestingWithin(text, kMaxDepth))
                throw std::runtime_error("nested too deeply");
            json = nlohmann::json::parse(text, nullptr, true, false);
            T fresh;
            FromJson(json, fresh);
            data = std::move(fresh);
        } catch (...) {
            OLOG("preset", CLog::kError, "[INVALID JSON] The json file is not valid " + filePath);
        }
    }

    // The file as the last read or write of this record left it.
    BoundedFile::Status mReadStatus = BoundedFile::Status::kMissing;
    std::string mReadText;
    bool mChangedSinceRead = false;

    IPresetRecords* controller;
    PresetBrowserModel* model;
    std::string fileName;
    std::string filePath;
    nlohmann::json json;
    T data;

private:
    // `ready`, when given, runs under the folder's lock and may keep the file from being written;
    // `own` takes the written text as its file's state.
    static bool writeRecord(const std::string& path, const T& record, bool createFolders, std::string* why,
                            const std::function<bool()>& ready, JsonFile* own)
    {
        const auto failed = [&](const std::string& reason) {
            OLOG("preset", CLog::kError, "[JSON FILE] Not written: " + path + ": " + reason);
            if (why != nullptr)
                *why = reason;
            return false;
        };
        std::optional<FolderWriteLock> lock;
        try {
            std::error_code error;
            const std::filesystem::path target(path);
            if (!std::filesystem::exists(target, error)) {
                if (!createFolders)
                    return failed("it is not there");
                if (target.has_parent_path())
                    std::filesystem::create_directories(target.parent_path());
            }
            lock.emplace(target.has_parent_path() ? target.parent_path().string() : std::string("."), kWritePatience);
        } catch (const std::exception& exception) {
            return failed(exception.what());
        }
        if (!lock->MayWrite())
            return failed(lock->Failure());
        if (ready && !ready())
            return false;
        try {
            // What `ready` wrote alongside may have changed the record.
            nlohmann::json value;
            ToJson(value, record);
            const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
            AtomicFileWriter writer(path);
            if (!writer.Open())
                return failed(writer.Failure());
            writer.Write(text);
            writer.Commit();
            if (own != nullptr) {
                own->mReadStatus = BoundedFile::Status::kRead;
                own->mReadText = text;
            }
            return true;
        } catch (const std::exception& exception) {
            OLOG("preset", CLog::kError, "[INVALID JSON] The json data is not valid " + path + exception.what());
            if (why != nullptr)
                *why = exception.what();
            return false;
        }
    }
};

} // namespace Ondrel::JuceOndrelLib
