#pragma once

#include "Tutorials/TutorialRecords.h"
#include "xml/XmlForward.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::Tutorials {
class TutoZoneSelection;
}

namespace Ondrel::JuceOndrelLib::TutoEditor {

// One step of the edited tutorial, read from its "screen" element and
// written back into it; the element keeps everything the step does not hold.
// The element and the overlay are not owned.
class StepController {
public:
    // Throws a standard exception when a zone coordinate is no number.
    // Moves the older "focus" and "text" forms to the current ones (the
    // "text" attribute leaves the element).
    StepController(int index, rapidxml::xml_node<char>* screen, Tutorials::TutoZoneSelection* zoneSelection);

    // Brings mScreen up to date; the new texts go into document's pool.
    void WriteComponentsAndListeners(rapidxml::xml_document<char>& document);

    // The overlay's scale, 1 without an overlay.
    float Scale() const;

    int mIndex = 0;
    std::vector<std::string> mComponents;
    std::vector<std::string> mListeners;
    std::map<std::string, int> mSignals;
    rapidxml::xml_node<char>* mScreen = nullptr;
    std::vector<std::pair<std::string, int>> mSubsteps;
    Tutorials::TutoZoneSelection* mZoneSelection = nullptr;
    std::vector<Tutorials::Zone> mZones;
    std::string mTitle;
    std::string mPreset;

private:
    void ReadLists();
    void ReadBodies();
    void ReadZones();
    void ReadSignals();
    void WriteList(rapidxml::xml_document<char>& document, const char* name, const std::vector<std::string>& names);
    void WriteSignals(rapidxml::xml_document<char>& document);
    void WriteBodies(rapidxml::xml_document<char>& document);
    void WriteZones(rapidxml::xml_document<char>& document);
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
