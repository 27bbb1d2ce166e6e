#include "Debug/MainGuiName.h"

#include "PathUtils.h"

namespace Ondrel::JuceOndrelLib::Debug {

std::string MainGuiName()
{
    return PathUtils::RemoveExtension(PathUtils::GetFileName(GetDyLibFullPath()));
}

std::string MainGuiFileName()
{
    return MainGuiName() + "_gui.xml";
}

} // namespace Ondrel::JuceOndrelLib::Debug
