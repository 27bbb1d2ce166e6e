/*
 * Looks a font up in AFont and turns a CException into the default font; exceptions of other types
 * pass through to the caller.
 */
#include "FontOrDefault.h"

#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"

#include <set>

namespace Ondrel::JuceOndrelLib {

juce::Font GetFontOrDefault(const std::string& name)
{
    try {
        return AFont::GetInstance()->GetFont(name);
    } catch (const CException& error) {
        // Kept for the life of the process, so repaints asking for the same name don't fill the
        // log.
        static std::set<std::string> logged;
        if (logged.insert(name).second)
            OLOG("gui", CLog::kError, "Font ", name, " not found, the default font is used: ", error.what());
        return juce::Font();
    }
}

} // namespace Ondrel::JuceOndrelLib
