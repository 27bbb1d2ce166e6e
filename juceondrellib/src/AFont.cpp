/*
 * Turns a font name into a juce::Font, from the system's typefaces if the name is listed there and
 * otherwise from a file under fonts/. GetFont keeps each font it finds in a cache, and records
 * which name was asked for, so that GetRequestedName can lead from a typeface's own name back to
 * it.
 */
#include "AFont.h"

#include "CException.h"
#include "CLog.h"
#include "FontBytes.h"
#include "Resources.h"

#include <fstream>
#include <vector>

namespace Ondrel::JuceOndrelLib {

AFont::AFont() : mSystemFontNames(juce::Font::findAllTypefaceNames())
{
    // JUCE's default names are placeholders, not installed typefaces; unless added, GetFont would
    // look for files of those names.
    mSystemFontNames.add(juce::Font::getDefaultSansSerifFontName());
    mSystemFontNames.add(juce::Font::getDefaultSerifFontName());
    mSystemFontNames.add(juce::Font::getDefaultMonospacedFontName());
}

AFont::~AFont() = default;

juce::Font AFont::GetFont(const std::string& name)
{
    if (const auto found = mFonts.find(name); found != mFonts.end())
        return found->second;
    juce::Font font;
    const juce::String juceName = juce::String::fromUTF8(name.data(), static_cast<int>(name.size()));
    if (mSystemFontNames.contains(juceName)) {
        font.setTypefaceName(juceName);
    } else {
        CLog::GetInstance()->LogArgs("gui", CLog::kInfo, "Font ", name, " not available on the system");
        const juce::Typeface::Ptr typeface = LoadFont(name);
        // Data that is no font gives the default font, uncached, so the next call tries again. A
        // missing file instead throws out of LoadFont.
        if (typeface == nullptr) {
            OLOG("gui", CLog::kError, "Font ", name, " could not be loaded.");
            return juce::Font();
        }
        font = juce::Font(typeface);
    }
    // The first request wins if two names lead to the same typeface.
    mRequestedNames.try_emplace(font.getTypefaceName().toStdString(), name);
    return mFonts.emplace(name, font).first->second;
}

juce::Typeface::Ptr AFont::LoadFont(const std::string& name)
{
    std::string path;
    if (!Resources::GetInstance()->FindFile("fonts/" + name, path, true))
        throw CException("Font " + name + " not existing on folder fonts/", "LoadFont", __LINE__);
    CheckCase(path);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw CException("Failed to open file " + path, "LoadFont", __LINE__);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg returns -1 on failure, which becomes an empty buffer here.
    std::vector<char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // JUCE's Linux typeface crashes on bytes that FreeType cannot open.
    if (!IsFontData(bytes.data(), bytes.size()))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size());
}

std::string AFont::GetRequestedName(const std::string& typefaceName) const
{
    const auto found = mRequestedNames.find(typefaceName);
    return found == mRequestedNames.end() ? typefaceName : found->second;
}

} // namespace Ondrel::JuceOndrelLib
