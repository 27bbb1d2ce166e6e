#include "CheckOptions.h"

#include <cstdlib>

bool CheckOptions::Parse(int argc, char** argv)
{
    std::vector<std::string> plain;
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        if (word.rfind("--", 0) == 0) {
            const size_t equals = word.find('=');
            mOptions[word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2)] =
                equals == std::string::npos ? "" : word.substr(equals + 1);
        } else {
            plain.push_back(word);
        }
    }
    if (plain.size() < 2) {
        mError = "a mode and a bundle are needed";
        return false;
    }
    mMode = plain[0];
    mBundle = plain[1];
    mWords.assign(plain.begin() + 2, plain.end());
    return true;
}

std::string CheckOptions::Text(const std::string& name, const std::string& otherwise) const
{
    const auto found = mOptions.find(name);
    return found == mOptions.end() ? otherwise : found->second;
}

int CheckOptions::Number(const std::string& name, int otherwise, int lowest, int highest) const
{
    const auto found = mOptions.find(name);
    if (found == mOptions.end() || found->second.empty())
        return otherwise;
    char* end = nullptr;
    const long value = std::strtol(found->second.c_str(), &end, 10);
    if (*end != 0 || value < lowest || value > highest)
        return otherwise;
    return static_cast<int>(value);
}
