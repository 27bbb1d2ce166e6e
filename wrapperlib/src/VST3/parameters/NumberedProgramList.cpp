/*
 * Builds each program name from the prefix and the index, bounded by info.programCount, and
 * refuses renaming and adding.
 */
#include "NumberedProgramList.h"

#include <algorithm>
#include <utility>

using namespace Steinberg;

namespace Ondrel::WrapperLib {

NumberedProgramList::NumberedProgramList(const Vst::String128 name, Vst::ProgramListID listId, Vst::UnitID unitId,
                                         std::string prefix, int32 count)
    : ProgramList(name, listId, unitId), mPrefix(std::move(prefix))
{
    // Set directly because no program is ever added; a negative count becomes 0, so getProgramName
    // refuses every index.
    info.programCount = std::max<int32>(count, 0);
}

tresult NumberedProgramList::getProgramName(int32 programIndex, Vst::String128 name)
{
    if (programIndex < 0 || programIndex >= info.programCount)
        return kResultFalse;
    const std::string text = mPrefix + std::to_string(programIndex + 1);
    // A String128 has 128 units, so 127 leave room for the closing zero.
    const size_t length = std::min<size_t>(text.size(), 127);
    // Without the unsigned char step, byte 0xE9 would become 0xFFE9 where char is signed, not
    // 0x00E9.
    for (size_t i = 0; i < length; ++i)
        name[i] = static_cast<Vst::TChar>(static_cast<unsigned char>(text[i]));
    name[length] = 0;
    return kResultTrue;
}

tresult NumberedProgramList::setProgramName(int32, const Vst::String128)
{
    return kResultFalse; // the names are the numbers
}

int32 NumberedProgramList::addProgram(const Vst::String128)
{
    return -1; // the list holds its numbered programs only
}

} // namespace Ondrel::WrapperLib
