#pragma once

#include "../../basictools/tests/ParamsLogRecorder.h"
#include "log/CException.h"
#include "GuiFixtures.h"

#include <functional>
#include <string>

// The message of the Ondrel::CException that action throws, without its throw site.
inline std::string CExceptionMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Ondrel::CException& error) {
        const std::string text = error.what();
        return text.substr(0, text.rfind('('));
    }
    return "(no exception)";
}

// "gui" and "description" lines at every level.
class GuiLogRecorder : public ParamsLogRecorder {
public:
    GuiLogRecorder() : ParamsLogRecorder({"gui", "description", "timing"}) {}

    // Lines of category "gui" at the level ("info", "error"...) holding text.
    size_t CountGui(const std::string& level, const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : Lines()) {
            if (line.find(" | gui ") != std::string::npos && line.find("| " + level + " ") != std::string::npos &&
                line.find(text) != std::string::npos)
                ++count;
        }
        return count;
    }
};
