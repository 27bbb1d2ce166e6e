/*
 * Tests font bytes by opening them with FreeType in a library instance made for the one call, so
 * no FreeType state outlives it.
 */
#include "FontBytes.h"

#include <ft2build.h>
#include <freetype/freetype.h>

namespace Ondrel::JuceOndrelLib {

bool IsFontData(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    // Index 0 tries the first face only; further faces of a collection go untested.
    const bool opened = FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), 0,
                                           &face) == 0;
    if (opened)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return opened;
}

} // namespace Ondrel::JuceOndrelLib
