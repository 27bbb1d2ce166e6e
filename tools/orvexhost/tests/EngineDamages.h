#pragma once

// The ways a bundle's engine library can be unusable, each with the end of the sentence the plug-in's
// refusal line gives for it, and what makes a copy of the engine so.
#include <elf.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

struct EngineDamage {
    const char* name;
    const char* reason;
    std::function<void(const std::filesystem::path& engine)> apply;
};

inline std::string ReadEngineBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteEngineBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// otherLibrary: a whole shared library that is no engine.
inline std::vector<EngineDamage> EngineDamages(const std::filesystem::path& otherLibrary)
{
    return {
        {"missing", "is missing", [](const auto& engine) { std::filesystem::remove(engine); }},
        {"empty", "is empty", [](const auto& engine) { WriteEngineBytes(engine, ""); }},
        {"text", "is not a shared library", [](const auto& engine) { WriteEngineBytes(engine, "not a library\n"); }},
        {"foreign", "is built for another machine",
         [](const auto& engine) {
             std::string bytes = ReadEngineBytes(engine);
             const Elf64_Half machine = EM_AARCH64;
             std::memcpy(bytes.data() + offsetof(Elf64_Ehdr, e_machine), &machine, sizeof(machine));
             WriteEngineBytes(engine, bytes);
         }},
        {"truncated", "is truncated",
         [](const auto& engine) { std::filesystem::resize_file(engine, std::filesystem::file_size(engine) / 2); }},
        {"header-only", "is truncated", [](const auto& engine) { std::filesystem::resize_file(engine, 40); }},
        // A whole library, but not an engine: the loader takes it, it has no engine entry.
        {"other-library", "cannot be loaded",
         [otherLibrary](const auto& engine) {
             std::filesystem::copy_file(otherLibrary, engine, std::filesystem::copy_options::overwrite_existing);
         }},
    };
}
