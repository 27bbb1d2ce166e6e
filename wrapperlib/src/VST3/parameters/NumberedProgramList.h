#pragma once

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <string>

namespace Ondrel::WrapperLib {

// A program list whose programs are named by their number ("<prefix>1" …): the names are made when
// asked, so that an instance keeps no string per program.
class NumberedProgramList : public Steinberg::Vst::ProgramList {
public:
    NumberedProgramList(const Steinberg::Vst::String128 name, Steinberg::Vst::ProgramListID listId,
                        Steinberg::Vst::UnitID unitId, std::string prefix, Steinberg::int32 count);

    Steinberg::tresult getProgramName(Steinberg::int32 programIndex, Steinberg::Vst::String128 name) override;
    Steinberg::tresult setProgramName(Steinberg::int32 programIndex, const Steinberg::Vst::String128 name) override;
    Steinberg::int32 addProgram(const Steinberg::Vst::String128 name) override;

private:
    std::string mPrefix;
};

} // namespace Ondrel::WrapperLib
