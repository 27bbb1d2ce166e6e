/*
 * Builds the full text in the constructor, so what() only returns a stored string and cannot
 * throw.
 */
#include "CException.h"

namespace Ondrel {

CException::CException(const std::string& message, const char* sourceFile, int line)
    : mMessage(message), mText(message + "(" + (sourceFile ? sourceFile : "") + ":" + std::to_string(line) + ")")
{
}

const char* CException::what() const noexcept
{
    return mText.c_str();
}

} // namespace Ondrel
