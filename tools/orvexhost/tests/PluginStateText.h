#pragma once

// What a test reads and changes in the plug-in's saved state (a text archive): the parameters' values,
// the preset it names, and the MIDI mapping it carries ("__STATE__RESERVED__MIDICONFIG", a string of
// the XML's length in bytes, a space, the XML).
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class PluginStateText {
public:
    // "NAME value" pairs of the archive's parameters: an identifier of capitals, digits and underscores
    // after its length, followed by a number.
    static std::map<std::string, double> Parameters(const std::string& state)
    {
        std::vector<std::string> words;
        std::istringstream stream(state);
        for (std::string word; stream >> word;)
            words.push_back(word);
        std::map<std::string, double> values;
        for (size_t index = 1; index + 1 < words.size(); ++index) {
            const std::string& name = words[index];
            if (name.size() < 3 || name.find('_') == std::string::npos || words[index - 1] != std::to_string(name.size()))
                continue;
            bool identifier = true;
            for (const char character : name)
                identifier = identifier && (std::isupper(static_cast<unsigned char>(character)) ||
                                            std::isdigit(static_cast<unsigned char>(character)) || character == '_');
            char* end = nullptr;
            const double value = std::strtod(words[index + 1].c_str(), &end);
            if (identifier && end != nullptr && *end == '\0')
                values[name] = value;
        }
        return values;
    }

    // Whether the state names the preset of that name.
    static bool Names(const std::string& state, const std::string& preset)
    {
        return state.find(" " + std::to_string(preset.size()) + " " + preset + " ") != std::string::npos;
    }

    static std::optional<std::string> MidiConfig(const std::string& state)
    {
        const auto found = Find(state);
        if (!found)
            return std::nullopt;
        return state.substr(found->text, found->size);
    }

    // The state with that MIDI mapping in place of its own; nothing for a state without one.
    static std::optional<std::string> WithMidiConfig(const std::string& state, const std::string& xml)
    {
        const auto found = Find(state);
        if (!found)
            return std::nullopt;
        return state.substr(0, found->length) + std::to_string(xml.size()) + " " + xml +
               state.substr(found->text + found->size);
    }

private:
    struct Place {
        size_t length = 0; // where the size is written
        size_t text = 0;
        size_t size = 0;
    };

    static std::optional<Place> Find(const std::string& state)
    {
        const std::string key = " __STATE__RESERVED__MIDICONFIG ";
        const size_t at = state.find(key);
        if (at == std::string::npos)
            return std::nullopt;
        Place place;
        place.length = at + key.size();
        const size_t space = state.find(' ', place.length);
        if (space == std::string::npos)
            return std::nullopt;
        place.size = std::strtoul(state.substr(place.length, space - place.length).c_str(), nullptr, 10);
        place.text = space + 1;
        if (place.size > state.size() - place.text)
            return std::nullopt;
        return place;
    }
};
