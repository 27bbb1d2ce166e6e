#include "Midi/MidiAssignmentResultListHeader.h"

#include "Midi/MidiAssignmentColumns.h"

namespace Ondrel::JuceOndrelLib {

namespace {

SResultListInfos WithoutTitle(SResultListInfos infos)
{
    infos.displayTitle = false;
    return infos;
}

} // namespace

MidiAssignmentResultListHeader::MidiAssignmentResultListHeader(const std::string& name,
                                                               const SResultListInfos& infos)
    : ResultListHeader(name, WithoutTitle(infos))
{
    mColumns.clear();
    for (const MidiAssignmentColumn& spec : kMidiAssignmentColumns) {
        ResultListColumn column;
        column.text = spec.title;
        column.widthRatio = spec.width;
        column.justification = spec.headerJustification;
        mColumns.push_back(column);
    }
}

MidiAssignmentResultListHeader::~MidiAssignmentResultListHeader() = default;

std::unique_ptr<MidiAssignmentResultListHeader> MidiAssignmentResultListHeader::Create(
    rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    return std::make_unique<MidiAssignmentResultListHeader>(name, GetResultListInfos(node, name, shared));
}

} // namespace Ondrel::JuceOndrelLib
