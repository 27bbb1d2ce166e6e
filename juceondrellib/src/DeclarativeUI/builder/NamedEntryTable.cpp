/*
 * Holds named signal entries for an owner that fills them lazily. The header's Get looks a name
 * up, asks the owner to create a missing one, which is expected to call Register, then looks
 * again. Register drops refused entries with a log line only, so the second look-up is what
 * detects them. Since nothing erases entries, a pointer from Find stays valid as long as the table
 * lives.
 */
#include "NamedEntryTable.h"

#include "log/CException.h"
#include "log/CLog.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {
constexpr const char* kCategory = "internal";

// The location prefix names the registry's public lookup, not this helper.
Ondrel::LogDetail::SourceTag Where(int line, const char* function)
{
    return Ondrel::LogDetail::SourceTag{__FILE__, line, function};
}
} // namespace

NamedEntryTable::NamedEntryTable(const Words& words) : mWords(words)
{
    mEntries.max_load_factor(1.0f);
}

// The type check runs first, so a mismatched entry is reported as an error even when its name is
// already taken. Types outside 0 to kConnectableSignalTypeCount - 1 skip it and are stored as
// given.
void NamedEntryTable::Register(std::string_view name, SignalType type, int signatureType, SignalValue value)
{
    CLog& log = *CSingleton<CLog>::GetInstance();
    if (type >= 0 && type < kConnectableSignalTypeCount && type != signatureType) {
        log.LogArgs(kCategory, CLog::kError, "[", mWords.registerFunction, "] ", mWords.noun, " type ",
                    SignalTypeName(type), " does not match its signature ", SignalTypeName(signatureType), " : ",
                    name);
        return;
    }
    if (Find(name) != nullptr) {
        log.LogArgs(kCategory, CLog::kWarning, "[", mWords.registerFunction, "] ", mWords.noun,
                    " is registered for the second time : ", name);
        return;
    }
    std::string key(name);
    mEntries.emplace(std::move(key), SignalInfo{std::string(name), type, std::move(value)});
}

const SignalInfo* NamedEntryTable::Find(std::string_view name) const
{
    const auto found = mEntries.find(name);
    return found == mEntries.end() ? nullptr : &found->second;
}

void NamedEntryTable::LogNotCreated(const std::string& name) const
{
    CSingleton<CLog>::GetInstance()->LogArgs(kCategory, CLog::kWarning, Where(__LINE__, mWords.lookupFunction), "this ",
                                             mWords.noun, " has not been created: ", name);
}

// Reached when the creator returned true but left no entry under the name, for example because
// Register refused a mismatched type.
void NamedEntryTable::LogNotRegistered(const std::string& name) const
{
    CSingleton<CLog>::GetInstance()->LogArgs(kCategory, CLog::kError, Where(__LINE__, mWords.lookupFunction),
                                             "SHOULD NEVER HAPPEN - this ", mWords.noun, " is not registered: ", name);
}

void NamedEntryTable::ThrowNotRegistered(const std::string& name) const
{
    throw Ondrel::CException(std::string("this ") + mWords.noun + " is not registered: " + name,
                             Ondrel::LogDetail::BaseName(__FILE__), __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
