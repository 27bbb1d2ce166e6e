/*
 * Turns two validation reports into CSV text, passing errors and then warnings through the same
 * row writer. The comment, kind title and message lose their commas before quoting, while other
 * fields keep theirs and are quoted instead. Styles are appended as further columns, so a row can
 * be longer than the header.
 */
#include "ValidationCsv.h"

#include <algorithm>
#include <ctime>
#include <ostream>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/PresetValidationReport.h"
#include "ValidationKindTitles.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

// std::remove moves the kept characters forward and erase cuts off the leftover tail: "a,b,c"
// becomes "abc".
std::string WithoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

void WriteRows(std::ostream& out, const PresetValidationReport& report)
{
    for (const auto& [kind, entries] : report.Entries())
        for (const PresetValidationReport::Entry& entry : entries) {
            const PresetDataId& id = entry.record.id;
            const std::string instrument =
                id.instrumentId < 0 ? std::string() : InstrumentCatalogue::GetName(static_cast<uint32_t>(id.instrumentId));
            out << ValidationCsv::QuoteField(id.name) << ',' << ValidationCsv::QuoteField(id.soundDesigner) << ','
                << ValidationCsv::QuoteField(id.bank) << ',' << ValidationCsv::QuoteField(instrument) << ','
                << ValidationCsv::QuoteField(id.type) << ',' << ValidationCsv::QuoteField(WithoutCommas(id.comment))
                << ',' << ValidationCsv::QuoteField(WithoutCommas(ValidationKindTitles::Title(kind))) << ','
                << ValidationCsv::QuoteField(WithoutCommas(entry.message));
            // The type itself is not written, only its values. Two types with the values A, B and
            // C add ", A, B, C"; a type without values adds an empty column.
            for (const auto& [type, values] : id.characteristics) {
                out << ", ";
                for (size_t each = 0; each < values.size(); ++each)
                    out << (each == 0 ? "" : ", ") << ValidationCsv::QuoteField(values[each]);
            }
            out << '\n';
        }
}

} // namespace

std::string ValidationCsv::QuoteField(const std::string& field)
{
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    // Doubles each inner quote, so a"b becomes "a""b".
    for (const char each : field) {
        if (each == '"')
            quoted += '"';
        quoted += each;
    }
    return quoted + "\"";
}

std::string ValidationCsv::LocalDateText()
{
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct, whereas localtime would hand out a buffer shared
    // between threads.
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified; building
    // the string from the length then gives an empty one.
    const size_t length = std::strftime(text, sizeof text, "%c", &local);
    return std::string(text, length);
}

void ValidationCsv::Write(std::ostream& out, const std::string& pack, const std::string& dateText,
                          const PresetValidationReport& errors, const PresetValidationReport& warnings)
{
    out << "Validation of bank " << pack << " on " << dateText << "\n\n" << kHeader << '\n';
    WriteRows(out, errors);
    out << '\n';
    WriteRows(out, warnings);
    out << '\n';
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
