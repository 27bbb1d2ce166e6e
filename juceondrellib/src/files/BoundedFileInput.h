#pragma once

#include "files/BoundedFileStream.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A file from outside as a JUCE input stream, opened as BoundedFileStream opens it (a regular
// file within the bound, never waiting on opening it).
class BoundedFileInput : public juce::InputStream {
public:
    BoundedFileInput(const std::string& path, std::uintmax_t maxBytes);

    bool openedOk() const { return mFile.GetStatus() == BoundedFile::Status::kRead; }
    std::string Refusal() const { return mFile.Refusal(); }
    // The refusal without the path: "does not exist", "is not a regular file".
    std::string Reason() const { return BoundedFile::Describe(mFile.GetStatus(), mMaxBytes); }

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read(void* destination, int bytes) override;
    juce::int64 getPosition() override;
    bool setPosition(juce::int64 position) override;

private:
    std::uintmax_t mMaxBytes;
    BoundedFileStream mFile;
};

} // namespace Ondrel::JuceOndrelLib
