#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of guiprobe.
struct ProbeOptions {
    std::string guiFile;
    std::string resources; // the GUI file's folder when empty
    std::string paramsTable;
    std::string contentsFile; // the instrument's contents file, instead of a table
    int slot = 0;
    std::string instrument;
    int width = 1280;
    int height = 800;
    bool record = false;
    bool strict = false;
    std::string png;
    std::vector<std::pair<int, int>> pixels; // read back from the PNG
    int repeat = 0;
    // In a view on a desktop window, drawn through OpenGL (needs an X display).
    bool window = false;
    int frames = 1;
    // Pretends OpenGL answered this version ("none": no answer).
    std::optional<std::string> glVersion;
};

// Throws std::runtime_error with the usage text on a bad command line.
ProbeOptions ParseProbeOptions(int argc, char** argv);
