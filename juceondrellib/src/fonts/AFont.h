#pragma once

#include "threads/CSingleton.h"
#include "files/CaseChecker.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

// Font file names the GUI asks for.
inline constexpr const char* kMenuFontName = "Inter-Regular.ttf";
inline constexpr const char* kSymbolFontName = "fontawesome-webfont.ttf";
inline constexpr const char* kIconFontName = "Ondrel.ttf";

// The process-wide table of the GUI's fonts: a name is a font family
// installed on the system or the file name of a font in a "fonts/" resource
// folder. Files are read once; fonts are kept under the requested name.
// Message thread only.
class AFont : public CSingleton<AFont>, public CaseChecker {
public:
    AFont();
    ~AFont() override;

    // Throws Ondrel::CException when the name is no system family and no
    // "fonts/" folder holds it (nothing is stored then). A file that is no
    // font gives a default font, not stored.
    juce::Font GetFont(const std::string& name);
    // Reads "fonts/<name>"; null when the bytes are no font. Throws when the
    // file is missing or cannot be opened.
    juce::Typeface::Ptr LoadFont(const std::string& name);

    // The name under which a typeface was first requested; the typeface name
    // itself when none was.
    std::string GetRequestedName(const std::string& typefaceName) const;
    const std::unordered_map<std::string, std::string>& RequestedNames() const { return mRequestedNames; }
    const juce::StringArray& SystemFontNames() const { return mSystemFontNames; }

private:
    std::map<std::string, juce::Font> mFonts;
    juce::StringArray mSystemFontNames;
    std::unordered_map<std::string, std::string> mRequestedNames;
};

} // namespace Ondrel::JuceOndrelLib
