#include "ZipError.h"

#include "log/CException.h"
#include "log/CLog.h"

void ThrowZipError(const std::string& message, const char* file, int line)
{
    CLog::LogError("common", message);
    throw Ondrel::CException(message, file, line);
}
