#include "ZipError.h"

#include "CException.h"
#include "CLog.h"

void ThrowZipError(const std::string& message, const std::source_location& where)
{
    CLog::LogError("common", message);
    throw Ondrel::CException(message, where.file_name(), static_cast<int>(where.line()));
}
