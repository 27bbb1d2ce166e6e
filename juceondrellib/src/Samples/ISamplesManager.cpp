/*
 * Converts sample references to and from a portable archive byte string, and holds helpers around
 * them such as the default folder and the error texts. SerializeAudioSample writes signature,
 * version and flags, then the path block, length, status and folder index; DeserializeAudioSample
 * reads the same order through ArchiveReader, whose position and byte order carry over from one
 * read to the next. A change to that order must be made on both sides. Faults in the input are
 * thrown by the reader, then caught and logged in DeserializeAudioSample.
 */
#include "Samples/ISamplesManager.h"

#include "log/CLog.h"
#include "files/Resources.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSignature = "serialization::archive";
constexpr int64_t kLibraryVersion = 10;

// The archive's variable-length integer: 00 for zero, else the byte count
// (negated for a negative value) and the magnitude's low bytes first.
void AppendInteger(std::string& out, int64_t value, bool isUnsigned = false)
{
    if (value == 0) {
        out.push_back('\0');
        return;
    }
    const bool negative = !isUnsigned && value < 0;
    // Complement plus one is taken on the unsigned type because negating the lowest int64_t would
    // overflow. 300 is written as 02 2C 01 and -300 as FE 2C 01.
    uint64_t magnitude = negative ? (~static_cast<uint64_t>(value) + 1) : static_cast<uint64_t>(value);
    std::array<char, 8> bytes{};
    int count = 0;
    while (magnitude != 0) {
        bytes[static_cast<size_t>(count++)] = static_cast<char>(magnitude & 0xFFU);
        magnitude >>= 8;
    }
    out.push_back(static_cast<char>(negative ? -count : count));
    out.append(bytes.data(), static_cast<size_t>(count));
}

// Thrown by the reader; its text is the archive's error text.
struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks once over a byte string. mPosition does not pass the end, so size minus position cannot
// wrap. The string is held by reference and must outlive the reader.
class ArchiveReader {
public:
    explicit ArchiveReader(const std::string& bytes) : mBytes(bytes) {}

    int64_t Integer(int maxBytes)
    {
        // The size byte is signed: 02 announces two bytes of a positive value, FE two bytes of a
        // negative one. maxBytes is at most 8 in the calls here, which also keeps the shifts below
        // 64 bits.
        const auto size = static_cast<int8_t>(Byte());
        if (size == 0)
            return 0;
        const int count = size < 0 ? -size : size;
        if (count > maxBytes)
            throw ArchiveError("integer cannot be represented");
        uint64_t magnitude = 0;
        for (int i = 0; i < count; ++i) {
            const uint64_t byte = Byte();
            magnitude = mBigEndian ? (magnitude << 8) | byte : magnitude | (byte << (8 * i));
        }
        // Eight bytes hold magnitudes past the signed range: only -2^63 of those is a value.
        constexpr uint64_t kLowestMagnitude = uint64_t{1} << 63;
        if (magnitude > (size < 0 ? kLowestMagnitude : kLowestMagnitude - 1))
            throw ArchiveError("integer cannot be represented");
        return size < 0 ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
    }

    uint8_t Byte()
    {
        if (mPosition >= mBytes.size())
            throw ArchiveError("input stream error");
        return static_cast<uint8_t>(mBytes[mPosition++]);
    }

    // Copies up to count bytes into out (what is there), then fails when short.
    void Bytes(char* out, size_t count)
    {
        // Copying what is there before failing lets the caller keep the start of a cut path.
        const size_t available = std::min(count, mBytes.size() - mPosition);
        std::memcpy(out, mBytes.data() + mPosition, available);
        mPosition += available;
        if (available < count)
            throw ArchiveError("input stream error");
    }

    void Header()
    {
        const int64_t length = Integer(8);
        if (length < 0 || static_cast<uint64_t>(length) > mBytes.size() - mPosition)
            throw ArchiveError(length < 0 ? "invalid signature" : "input stream error");
        if (std::string_view(mBytes).substr(mPosition, static_cast<size_t>(length)) != kSignature)
            throw ArchiveError("invalid signature");
        mPosition += static_cast<size_t>(length);
        if (Integer(2) > kLibraryVersion)
            throw ArchiveError("unsupported version");
        // The flags follow the signature and version, so those integers are read low byte first
        // whatever the flag says; it applies to what comes after.
        mBigEndian = (Byte() & 0x40U) != 0;
    }

private:
    const std::string& mBytes;
    size_t mPosition = 0;
    bool mBigEndian = false;
};

void LogUnreadable(const std::string& detail)
{
    OLOG("parameters", CLog::kError, "[AudioSample]: Unable to deserialize audio sample data" + detail);
}

// Whether a path is an empty folder or an empty file (errors propagate).
bool IsEmptyEntry(const fs::path& path)
{
    return fs::is_directory(path) ? fs::directory_iterator(path) == fs::directory_iterator()
                                  : fs::file_size(path) == 0;
}

} // namespace

ISamplesManager::AudioSample::AudioSample(const std::string& text, int32_t status, int32_t folderIndex)
    : mStatus(status), mFolderIndex(folderIndex)
{
    if (text.empty())
        return;
    // snprintf returns the length it wanted to write, not what fitted: for a 300 byte text it
    // returns 300 but stores 255 bytes and a NUL, and the minimum brings mPathLength to 255.
    const int printed = std::snprintf(mPath, sizeof(mPath), "%s", text.c_str());
    mPathLength = printed < 0 ? 0 : std::min<uint64_t>(static_cast<uint64_t>(printed), kMaxPathLength);
}

bool ISamplesManager::AudioSample::operator==(const AudioSample& other) const
{
    // The whole 256 byte block takes part, so bytes after the NUL must match too; the zero fill
    // ensures that for records built from equal text.
    return std::memcmp(mPath, other.mPath, sizeof(mPath)) == 0 && mPathLength == other.mPathLength &&
           mStatus == other.mStatus && mFolderIndex == other.mFolderIndex;
}

ISamplesManager::~ISamplesManager()
{
    // A listener may erase itself while it is told.
    const std::set<IListener*> listeners = mListeners;
    // The derived manager is already destroyed here, so a listener may use the pointer to
    // recognise the manager but not to call its pure virtual functions.
    for (IListener* listener : listeners)
        listener->OnSamplesManagerDestroyed(this);
    mListeners.clear();
}

std::string ISamplesManager::SerializeAudioSample(const AudioSample& sample)
{
    std::string out;
    out.reserve(300);
    AppendInteger(out, static_cast<int64_t>(kSignature.size()));
    out.append(kSignature);
    AppendInteger(out, kLibraryVersion);
    out.push_back('\0'); // flags
    out.push_back('\0'); // object tracking off
    out.push_back('\0'); // class version 0
    out.append(sample.mPath, kPathBytes);
    AppendInteger(out, static_cast<int64_t>(sample.mPathLength), true);
    AppendInteger(out, sample.mStatus);
    AppendInteger(out, sample.mFolderIndex);
    return out;
}

ISamplesManager::AudioSample ISamplesManager::DeserializeAudioSample(const std::string& bytes)
{
    AudioSample result;
    // An archive starts with the byte count of the signature length, here 01, so a leading NUL
    // cannot begin one and is taken as empty without a log entry.
    if (bytes.empty() || bytes[0] == '\0')
        return result;
    try {
        ArchiveReader reader(bytes);
        reader.Header();
        reader.Integer(1); // tracking
        reader.Integer(4); // class version: the layout does not depend on it
        try {
            // When the block is short, mPath keeps what arrived, and length, status and folder
            // index keep their defaults of 0, -1 and -1.
            reader.Bytes(result.mPath, kPathBytes);
        } catch (...) {
            result.mPath[kMaxPathLength] = '\0';
            throw;
        }
        // A hostile block may carry no NUL: the record always stays a terminated text.
        result.mPath[kMaxPathLength] = '\0';
        const auto length = static_cast<uint64_t>(reader.Integer(8));
        // The stored length is cut to the actual text: 40 over a 12 character path becomes 12. A
        // negative one turns huge as unsigned and is cut as well.
        result.mPathLength = std::min<uint64_t>(length, std::strlen(result.mPath));
        result.mStatus = static_cast<int32_t>(reader.Integer(4));
        result.mFolderIndex = static_cast<int32_t>(reader.Integer(4));
    } catch (const ArchiveError& error) {
        LogUnreadable(std::string(", boost exception: ") + error.what());
    } catch (const std::exception& error) {
        LogUnreadable(std::string(" with error : ") + error.what());
    } catch (...) {
        LogUnreadable("");
    }
    return result;
}

ISamplesManager::AudioSample ISamplesManager::GetAudioSampleFromData(const void* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return {};
    return DeserializeAudioSample(std::string(static_cast<const char*>(data), length));
}

std::string ISamplesManager::GetDefaultSamplesFolder(const std::string& name)
{
    const fs::path programData = CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder();
    fs::path chosen = programData / "Ondrel" / "Samples" / name;
    const fs::path binaryFolder = Ondrel::Resources::GetDyLibFolder();
    std::error_code error;
    if (!binaryFolder.empty() && fs::exists(binaryFolder, error)) {
        // The bundled folder is a fallback, taken when it exists and the chosen one is missing,
        // empty or without any permission bit. Existence is tested first because IsEmptyEntry
        // throws on a missing path.
        bool replace = !fs::exists(chosen, error);
        if (!replace)
            replace = IsEmptyEntry(chosen) ||
                      (fs::status(chosen).permissions() & fs::perms::all) == fs::perms::none;
        const fs::path bundled = binaryFolder / "data" / "sample" / name;
        if (replace && fs::exists(bundled, error))
            chosen = bundled;
    }
    if (fs::exists(chosen, error))
        OLOG("description", CLog::kInfo, "[CONF] Samples located on " + chosen.string());
    else
        OLOG("description", CLog::kInfo, "[CONF] No samples folder defined.");
    return chosen.string();
}

bool UsesSamples(uint32_t instrumentId)
{
    static constexpr std::array<uint32_t, 23> kIds = {15, 22, 26, 34, 35, 52, 53, 60, 66, 67, 69, 71,
                                                      75, 77, 78, 82, 84, 86, 87, 89, 96, 101, 102};
    return std::find(kIds.begin(), kIds.end(), instrumentId) != kIds.end();
}

std::string ErrorCodeToString(unsigned code)
{
    static constexpr std::array<const char*, 11> kTexts = {"Success",
                                                           "Internal error",
                                                           "Indexer not found",
                                                           "Path not found in indexer",
                                                           "Path doesn't exist on filesystem",
                                                           "Invalid folder path format",
                                                           "File not found on filesystem",
                                                           "Invalid filename format",
                                                           "Invalid node dependency",
                                                           "Empty sample",
                                                           "Path to sample file is too long"};
    // The code is the index, so the texts must keep the order of SampleResult: 4 gives "Path
    // doesn't exist on filesystem", while 11 and above give an empty text.
    return code < kTexts.size() ? kTexts[code] : "";
}

std::string GetAudioSamplePath(const ISamplesManager::AudioSample& sample)
{
    const size_t length = std::min<uint64_t>(sample.mPathLength, ISamplesManager::kMaxPathLength);
    // Stops at the first NUL even when mPathLength is larger, and at 255 characters whatever
    // mPathLength says.
    return std::string(sample.mPath, strnlen(sample.mPath, length));
}

} // namespace Ondrel::JuceOndrelLib
