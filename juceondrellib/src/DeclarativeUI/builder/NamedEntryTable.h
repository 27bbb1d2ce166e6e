#pragma once

#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "TransparentStringHash.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The name table shared by Signals and Slots: exact, case-sensitive names,
// found by string view; first registration wins; a missing name is created
// lazily by the owner, at most once.
class NamedEntryTable {
public:
    // How the messages name the entries: "slot", "RegisterSlot", "GetSlot".
    struct Words {
        const char* noun;
        const char* registerFunction;
        const char* lookupFunction;
    };

    explicit NamedEntryTable(const Words& words);

    // `signatureType` is the SignalType of the held value's signature; a
    // connectable `type` naming another signature is refused.
    void Register(std::string_view name, SignalType type, int signatureType, SignalValue value);

    const SignalInfo* Find(std::string_view name) const;

    // Copies the entry into `info`; asks `create` (the owner's Register...Impl)
    // once for a name not yet known. `info` is untouched on false.
    template <typename Create>
    bool Get(const std::string& name, SignalInfo& info, Create&& create)
    {
        const SignalInfo* entry = Find(name);
        if (entry == nullptr) {
            if (!create(name)) {
                LogNotCreated(name);
                return false;
            }
            entry = Find(name);
            if (entry == nullptr) {
                LogNotRegistered(name);
                return false;
            }
        }
        info = *entry;
        return true;
    }

    // The entry's type; throws Ondrel::CException "this <noun> is not registered: <name>".
    template <typename Create>
    int GetSignature(const std::string& name, Create&& create)
    {
        SignalInfo info;
        if (!Get(name, info, create))
            ThrowNotRegistered(name);
        return info.type;
    }

private:
    void LogNotCreated(const std::string& name) const;
    void LogNotRegistered(const std::string& name) const;
    [[noreturn]] void ThrowNotRegistered(const std::string& name) const;

    Words mWords;
    std::unordered_map<std::string, SignalInfo, TransparentStringHash, std::equal_to<>> mEntries;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
