#include "VST3/HostDetection.h"

#include <cstdio>

int main()
{
    std::printf("%d\n", Ondrel::WrapperLib::HostDetection::GetHostType());
    return 0;
}
