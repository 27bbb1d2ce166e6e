#include "ConsoleReport.h"

#include <iostream>
#include <string>

ConsoleReport::~ConsoleReport()
{
    // One write: stdout's lock keeps it whole beside other threads' writes.
    const std::string text = mText.str();
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
}
