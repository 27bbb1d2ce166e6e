#pragma once

// The VST 3 preset file (".vstpreset"), which Ardour also keeps a plug-in's state in inside its session:
// "VST3", version 1, the class id in 32 hexadecimal characters, the chunk list's offset (64 bits), the
// chunks, then "List", their count and each chunk's id, offset and size. All numbers little-endian.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class VstPresetFile {
public:
    // A file holding state as both the component's ("Comp") and the controller's ("Cont") state, as Ardour
    // writes it for a single-component plug-in.
    static std::string Write(const std::string& classId, const std::string& state)
    {
        std::string file = "VST3";
        PutNumber(file, 1, 4);
        file += classId;
        const size_t offsetAt = file.size();
        PutNumber(file, 0, 8);
        const std::vector<std::pair<std::string, uint64_t>> chunks = {{"Comp", file.size()},
                                                                      {"Cont", file.size() + state.size()}};
        file += state;
        file += state;
        const uint64_t list = file.size();
        file.replace(offsetAt, 8, Number(list, 8));
        file += "List";
        PutNumber(file, chunks.size(), 4);
        for (const auto& [id, offset] : chunks) {
            file += id;
            PutNumber(file, offset, 8);
            PutNumber(file, state.size(), 8);
        }
        return file;
    }

    // The class id and the component's state of such a file; nothing for a file that is not one.
    static std::optional<std::pair<std::string, std::string>> Read(const std::string& file)
    {
        constexpr size_t kHeader = 4 + 4 + 32 + 8;
        if (file.size() < kHeader || file.compare(0, 4, "VST3") != 0)
            return std::nullopt;
        const uint64_t list = NumberAt(file, 40, 8);
        if (list > file.size() - 8 || file.compare(list, 4, "List") != 0)
            return std::nullopt;
        const uint64_t count = NumberAt(file, list + 4, 4);
        for (uint64_t index = 0; index < count && list + 8 + (index + 1) * 20 <= file.size(); ++index) {
            const uint64_t entry = list + 8 + index * 20;
            const uint64_t offset = NumberAt(file, entry + 4, 8);
            const uint64_t size = NumberAt(file, entry + 12, 8);
            if (file.compare(entry, 4, "Comp") == 0 && offset <= file.size() && size <= file.size() - offset)
                return std::make_pair(file.substr(8, 32), file.substr(offset, size));
        }
        return std::nullopt;
    }

private:
    static std::string Number(uint64_t value, size_t bytes)
    {
        std::string text(bytes, '\0');
        for (size_t index = 0; index < bytes; ++index)
            text[index] = static_cast<char>((value >> (8 * index)) & 0xff);
        return text;
    }
    static void PutNumber(std::string& file, uint64_t value, size_t bytes) { file += Number(value, bytes); }
    static uint64_t NumberAt(const std::string& file, uint64_t at, size_t bytes)
    {
        uint64_t value = 0;
        for (size_t index = 0; index < bytes && at + index < file.size(); ++index)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(file[at + index])) << (8 * index);
        return value;
    }
};
