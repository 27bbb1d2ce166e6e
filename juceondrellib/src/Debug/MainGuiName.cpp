/*
 * Derives the main GUI's names from the library's own path: a file "Orvex V3.so" gives "Orvex V3"
 * and "Orvex V3_gui.xml".
 */
#include "Debug/MainGuiName.h"

#include "files/PathUtils.h"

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
