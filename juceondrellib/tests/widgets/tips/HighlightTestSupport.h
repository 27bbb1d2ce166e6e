#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace OrvexTest {

// The four shared parameters of the sound-design tips, as the tips' widgets list them.
inline const std::string kHighlightRoles = "<multiple_params title='highlight-on' param='On'/>"
                                           "<multiple_params title='highlight-edit' param='Edit'/>"
                                           "<multiple_params title='highlight-hover' param='Hover'/>"
                                           "<multiple_params title='highlighted-region' param='Region'/>";
inline const std::string kHighlightOverlay = "<highlight_overlay title='Highlight Overlay' x='0' y='0' w='400' "
                                             "h='300' bg-color='FF000000' hide='1'/>";

// A highlighted region as its data parameter holds it: two floats.
inline std::vector<char> Region(float low, float high)
{
    std::vector<char> bytes(8);
    std::memcpy(bytes.data(), &low, 4);
    std::memcpy(bytes.data() + 4, &high, 4);
    return bytes;
}

} // namespace OrvexTest
