#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Ondrel::WrapperLib {

class BaseController;

// A reserved parameter of part 0 named by its table and its index there, as the
// controller's reactions to reserved parameters look them up.
struct ReservedName {
    enum Table { kCommon, kVst, kInternal } table;
    int index;

    static ReservedName Common(std::string_view name);
    static ReservedName Vst(std::string_view name);
    static ReservedName Internal(std::string_view name);

    // Its id in the controller's current slot table; ParamIds::kInvalid when the instrument does not declare it.
    uint32_t IdIn(const BaseController& controller) const;
};

// Which reserved parameter one changed id is: an undeclared name matches no id.
class ReservedMatch {
public:
    ReservedMatch(const BaseController& controller, uint32_t id) : mController(controller), mId(id) {}

    bool operator()(const ReservedName& name) const;
    // The offset of the id in the block of size ids that starts at first; none outside it.
    std::optional<int> OffsetInBlock(const ReservedName& first, int size) const;

private:
    const BaseController& mController;
    uint32_t mId;
};

// The index of a discrete parameter's item that value stands for:
// clamp(truncate(value x count), 0, count - 1), 0 without items.
int ReservedItemIndex(float value, size_t count);

} // namespace Ondrel::WrapperLib
