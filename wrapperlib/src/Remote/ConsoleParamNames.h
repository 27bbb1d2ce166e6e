#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// The parameter names of one part as the console completes them: ordered and unique without
// regard to case (of two names differing in case the first inserted stays). Built on first use
// and emptied when the part's parameters are reloaded.
class ConsoleParamNames {
public:
    struct CaseInsensitiveLess {
        using is_transparent = void;
        bool operator()(std::string_view left, std::string_view right) const;
    };

    bool Empty() const { return mNames.empty(); }
    void Clear() { mNames.clear(); }
    // Prints "Creating param names set." and fills the set with what addAll inserts when empty.
    void BuildIfEmpty(const std::function<void(ConsoleParamNames&)>& addAll);
    void Insert(std::string name) { mNames.insert(std::move(name)); }

    // The names starting with the prefix, whatever the case, in order, joined by LF; all of them
    // for an empty prefix.
    std::string Complete(std::string_view prefix) const;

private:
    std::set<std::string, CaseInsensitiveLess> mNames;
};

} // namespace Ondrel::WrapperLib
