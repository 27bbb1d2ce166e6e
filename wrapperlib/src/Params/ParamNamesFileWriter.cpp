/*
 * Builds the whole names file in memory and then hands it to the file replacement in one step. The
 * enclosing tags are written as plain text, while each record passes through the XML printer,
 * which escapes its names. Write turns both a printing error and a failed replacement into a log
 * entry and false.
 */
#include "Params/ParamNamesFileWriter.h"

#include "log/CLog.h"
#include "files/FileReplacement.h"
#include "Params/ParameterDescriptors.h"
#include "xml/xml_tools.h"

#include <exception>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {

void AppendParamLines(std::string& text, const std::vector<ParameterDescriptor>& records, bool skipMidiControllers)
{
    xml_tools::Document document;
    for (const ParameterDescriptor& record : records) {
        // Tests for equality, not for the bit: a record that combines kMidiController with another
        // flag is still listed.
        if (skipMidiControllers && record.mVstFlags == VstFlags::kMidiController)
            continue;
        // Emptied for each record, so the document holds one element at a time however long the
        // list is.
        document.clear();
        xml_tools::Node* param = xml_tools::AddNode(document, "param", nullptr);
        xml_tools::AddAttribute(document, param, "name", record.mName);
        xml_tools::AddAttribute(document, param, "display_name", record.mDisplayName);
        xml_tools::PrintNode(text, param, xml_tools::kPrintNoIndenting, 0);
        text += '\n';
    }
}

} // namespace

std::string ParamNamesFileWriter::Print(const ParameterDescriptors& descriptors)
{
    std::string text = "<rootnode>\n<vst>\n";
    AppendParamLines(text, descriptors.GetVstDescriptors(), true);
    text += "</vst>\n<internal>\n";
    AppendParamLines(text, descriptors.GetInternalDescriptors(), false);
    text += "</internal>\n</rootnode>\n\n";
    return text;
}

bool ParamNamesFileWriter::Write(const std::string& path, const ParameterDescriptors& descriptors)
{
    std::string text;
    try {
        // Printing finishes before the path is touched, so a name that cannot be printed costs no
        // existing file.
        text = Print(descriptors);
    } catch (const std::exception& error) {
        OLOG("parameters", CLog::kError, "Parameter names file not written: ", error.what(), LogDetail::LogValue("path", path));
        return false;
    }
    std::string reason;
    if (ReplaceFileContents(path, text, &reason))
        return true;
    OLOG("parameters", CLog::kError, "Parameter names file not written: ", reason);
    return false;
}

} // namespace Ondrel::WrapperLib
