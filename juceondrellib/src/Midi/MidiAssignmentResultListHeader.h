#pragma once

#include "xml/XmlForward.h"
#include "widgets/lists/ResultListHeader.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The column header of the MIDI assignment list: "Ch", "CC", "Control",
// "Min" and "Max", without the title band.
class MidiAssignmentResultListHeader : public ResultListHeader {
public:
    MidiAssignmentResultListHeader(const std::string& name, const SResultListInfos& infos);
    ~MidiAssignmentResultListHeader() override;

    // Errors of the list style throw Ondrel::CException.
    static std::unique_ptr<MidiAssignmentResultListHeader> Create(rapidxml::xml_node<char>* node,
                                                                  const std::string& name,
                                                                  DeclarativeUI::SShared& shared);
};

} // namespace Ondrel::JuceOndrelLib
