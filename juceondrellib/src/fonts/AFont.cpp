/*
 * Turns a font name into a juce::Font in three stages: the mFonts cache, the system's families,
 * then a file under fonts/. For a file, LoadFont finds the path, checks its letter case, reads it
 * within a size bound and has the bytes tested before JUCE gets them. A font that was found is
 * cached under the requested name, while a failed name is looked up again at the next request.
 */
#include "AFont.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "FontBytes.h"
#include "files/Resources.h"
#include "files/BoundedFile.h"

#include <fstream>
#include <vector>

namespace Ondrel::JuceOndrelLib {

AFont::AFont() : mSystemFontNames(juce::Font::findAllTypefaceNames())
{
    // The defaults are JUCE's placeholder names, not installed families, so they are added by
    // hand; otherwise GetFont would look for font files with those names.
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
        if (typeface == nullptr) {
            OLOG("gui", CLog::kError, "Font ", name, " could not be loaded.");
            return juce::Font();
        }
        font = juce::Font(typeface);
    }
    // try_emplace keeps the first entry: when two requested names lead to the same typeface name,
    // GetRequestedName goes on giving the earlier one.
    mRequestedNames.try_emplace(font.getTypefaceName().toStdString(), name);
    return mFonts.emplace(name, font).first->second;
}

juce::Typeface::Ptr AFont::LoadFont(const std::string& name)
{
    std::string path;
    if (!Resources::GetInstance()->FindFile("fonts/" + name, path, true))
        throw CException("Font " + name + " not existing on folder fonts/", "LoadFont", __LINE__);
    // While the check is on, a wrongly cased name throws here, before the file is read.
    CheckCase(path);
    // The largest font file loaded: far above any the GUI ships.
    constexpr std::uintmax_t kMaxFontFileBytes = std::uintmax_t{64} << 20;
    // The bound works out to 64 * 1048576 = 67108864 bytes.
    std::string bytes;
    if (const BoundedFile::Status status = BoundedFile::Read(path, kMaxFontFileBytes, bytes);
        status != BoundedFile::Status::kRead)
        throw CException("Failed to open file " + BoundedFile::Refusal(path, status, kMaxFontFileBytes), "LoadFont",
                         __LINE__);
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
