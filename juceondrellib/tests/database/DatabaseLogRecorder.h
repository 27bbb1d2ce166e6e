#pragma once

#include "../../../basictools/tests/ParamsLogRecorder.h"

#include <string>
#include <vector>

// Turns the logger on for "database" (and any further categories) at debug
// level, swallows the console copy and keeps every line.
class DatabaseLogRecorder : public ParamsLogRecorder {
public:
    explicit DatabaseLogRecorder(const std::vector<std::string>& categories = {"database"})
        : ParamsLogRecorder(categories)
    {
    }

    // The line's text after the logger's columns ("... | message\n" -> "message").
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const std::string& line : Lines()) {
            size_t start = 0;
            for (int separator = 0; separator < 4 && start != std::string::npos; ++separator) {
                start = line.find(" | ", start);
                if (start != std::string::npos)
                    start += 3;
            }
            std::string message = start == std::string::npos ? line : line.substr(start);
            while (!message.empty() && message.back() == '\n')
                message.pop_back();
            messages.push_back(message);
        }
        return messages;
    }
};
