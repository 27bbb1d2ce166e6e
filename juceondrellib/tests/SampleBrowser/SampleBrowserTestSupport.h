#pragma once

#include "../../../basictools/tests/TemporaryFolder.h"
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "NewSampleBrowserTestSupport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

// A samples root on disk: bank folders below "Factory" and "User" holding
// small WAV files written by JUCE's WAV writer.
class SampleRoot {
public:
    const std::string& Path() const { return mFolder.Path(); }
    // Writes a short mono WAV at root/relativePath (folders created).
    std::string Wav(const std::string& relativePath) const
    {
        const std::string path = (std::filesystem::path(Path()) / relativePath).string();
        WriteWav(path);
        return path;
    }
    std::string Folder(const std::string& relativePath) const
    {
        const std::filesystem::path path = std::filesystem::path(Path()) / relativePath;
        std::filesystem::create_directories(path);
        return path.string();
    }
    std::string Text(const std::string& relativePath) const { return mFolder.WriteFile(relativePath, "not a sample"); }

private:
    TemporaryFolder mFolder;
};

// The texts the rows of a list show, in order.
template <class List>
std::vector<std::string> ShownTexts(const List& list)
{
    std::vector<std::string> texts;
    for (const auto& item : list.GetItems())
        texts.push_back(item->GetText());
    return texts;
}

} // namespace OrvexTest
