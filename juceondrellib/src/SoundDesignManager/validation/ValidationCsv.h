#pragma once

#include <iosfwd>
#include <string>

namespace Ondrel {
class PresetValidationReport;
}

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The validation results as CSV: a title line, the header, the error rows,
// the warning rows, each block followed by an empty line.
class ValidationCsv {
public:
    static constexpr const char* kHeader = "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles";

    // dateText: the local date and time as "%c" prints it.
    static void Write(std::ostream& out, const std::string& pack, const std::string& dateText,
                      const PresetValidationReport& errors, const PresetValidationReport& warnings);
    // A field with a comma, a double quote or a line break in double quotes,
    // inner quotes doubled; any other field unchanged.
    static std::string QuoteField(const std::string& field);
    static std::string LocalDateText();
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
