#pragma once

#include <string>
#include <vector>

// The command line of guiprobe.
struct ProbeOptions {
    std::string guiFile;
    std::string resources; // the GUI file's folder when empty
    std::string paramsTable;
    int slot = 0;
    std::string instrument;
    int width = 1280;
    int height = 800;
    bool record = false;
    bool strict = false;
    std::string png;
    std::vector<std::pair<int, int>> pixels; // read back from the PNG
    int repeat = 0;
};

// Throws std::runtime_error with the usage text on a bad command line.
ProbeOptions ParseProbeOptions(int argc, char** argv);
