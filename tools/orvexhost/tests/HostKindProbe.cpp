/*
 * Prints the detected host type as a decimal line, exiting 0 whichever it is.
 */
#include "VST3/host/HostDetection.h"

#include <cstdio>

int main()
{
    std::printf("%d\n", Ondrel::WrapperLib::HostDetection::GetHostType());
    return 0;
}
