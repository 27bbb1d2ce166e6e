#pragma once

#include <map>
#include <string>
#include <vector>

// A check's command line: its mode, the bundle, further words and --name[=value] options.
class CheckOptions {
public:
    // False (with the reason in Error()) for a line that names no mode or bundle.
    bool Parse(int argc, char** argv);
    const std::string& Error() const { return mError; }

    const std::string& Mode() const { return mMode; }
    const std::string& Bundle() const { return mBundle; }
    const std::vector<std::string>& Words() const { return mWords; }
    bool Has(const std::string& name) const { return mOptions.count(name) != 0; }
    std::string Text(const std::string& name, const std::string& otherwise) const;
    // A whole number within [lowest, highest], else otherwise.
    int Number(const std::string& name, int otherwise, int lowest, int highest) const;

private:
    std::string mMode;
    std::string mBundle;
    std::vector<std::string> mWords;
    std::map<std::string, std::string> mOptions;
    std::string mError;
};
