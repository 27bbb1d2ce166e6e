/*
 * Resolves reserved names to part 0's ids and tests a changed id against them. A ReservedName
 * stores only table and index; IdIn asks the controller at each call, so the answer follows the
 * current slot table.
 */
#include "ReservedName.h"

#include "Params/ParamIds.h"
#include "VST3/controller/BaseController.h"
#include "ReservedParamIds.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

ReservedName ReservedName::Common(std::string_view name)
{
    return {kCommon, ReservedParamIds::CommonIndex(name)};
}

ReservedName ReservedName::Vst(std::string_view name)
{
    return {kVst, ReservedParamIds::VstIndex(name)};
}

ReservedName ReservedName::Internal(std::string_view name)
{
    return {kInternal, ReservedParamIds::InternalIndex(name)};
}

uint32_t ReservedName::IdIn(const BaseController& controller) const
{
    const uint64_t word = table == kCommon ? controller.GetCommonParamId(index, 0)
                          : table == kVst  ? controller.GetReservedVstParamId(index, 0)
                                           : controller.GetReservedInternalParamId(index, 0);
    // The word carries a found mark beside the id, so the mark is tested before the id is narrowed
    // to 32 bits.
    return OptionalParamId::IsFound(word) ? static_cast<uint32_t>(OptionalParamId::IdOf(word)) : ParamIds::kInvalid;
}

bool ReservedMatch::operator()(const ReservedName& name) const
{
    // Without the first test, an invalid mId would equal the kInvalid that an undeclared name
    // yields.
    return mId != ParamIds::kInvalid && name.IdIn(mController) == mId;
}

std::optional<int> ReservedMatch::OffsetInBlock(const ReservedName& first, int size) const
{
    const uint32_t start = first.IdIn(mController);
    // mId < start is ruled out before the unsigned subtraction, which would wrap. With start 100
    // and size 4, id 103 gives 3 and 104 gives none.
    if (mId == ParamIds::kInvalid || start == ParamIds::kInvalid || mId < start
        || mId - start >= static_cast<uint32_t>(size))
        return std::nullopt;
    return static_cast<int>(mId - start);
}

int ReservedItemIndex(float value, size_t count)
{
    if (count < 1)
        return 0;
    // With 4 items, 0.5 gives 2, while 1.0 gives 4 and is clamped to 3.
    const auto index = static_cast<long long>(value * static_cast<float>(count));
    return static_cast<int>(std::clamp<long long>(index, 0, static_cast<long long>(count) - 1));
}

} // namespace Ondrel::WrapperLib
