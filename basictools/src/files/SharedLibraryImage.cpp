/*
 * Checks a library file by reading its ELF headers through a descriptor, and answers with the
 * first reason found against it or an empty string. The order of the checks matters: each one
 * vouches for the fields that the next one uses, from the file size through the ELF header to the
 * program header table and the ranges its segments name. Every range is compared with the size
 * that BoundedFile::Open reported.
 */
#include "SharedLibraryImage.h"

#include "BoundedFile.h"

#include <elf.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Ondrel {

namespace {

#if defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#else
constexpr Elf64_Half kMachine = EM_X86_64;
#endif

// Owns the descriptor, so every return after the open closes it. Copying is deleted because a
// second close could hit a descriptor number the process has reused meanwhile.
class ClosedAtEnd {
public:
    explicit ClosedAtEnd(int descriptor) : mDescriptor(descriptor) {}
    ~ClosedAtEnd() { ::close(mDescriptor); }
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

private:
    int mDescriptor;
};

// Reads size bytes at offset whole; false on an error or an end met first.
bool ReadAt(int descriptor, void* target, std::size_t size, std::uintmax_t offset)
{
    auto* bytes = static_cast<unsigned char*>(target);
    std::size_t done = 0;
    while (done < size) {
        // pread may deliver fewer bytes than asked, so each round continues at offset + done.
        const ssize_t got = ::pread(descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file: it became shorter after its size was taken.
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Whether [offset, offset + count * each) lies inside a file of fileSize bytes (no overflow).
bool Inside(std::uintmax_t offset, std::uintmax_t count, std::uintmax_t each, std::uintmax_t fileSize)
{
    // Dividing the remaining room avoids a product that could wrap. With offset 64, each 56 and
    // fileSize 1000, 936 / 56 gives 16, so a count of 16 fits and 17 does not.
    if (offset > fileSize || (each != 0 && count > (fileSize - offset) / each))
        return false;
    return true;
}

} // namespace

std::string SharedLibraryImage::Problem(const std::string& path, std::uintmax_t maxBytes)
{
    int descriptor = -1;
    std::uintmax_t size = 0;
    const BoundedFile::Status status = BoundedFile::Open(path, maxBytes, descriptor, size);
    if (status == BoundedFile::Status::kMissing)
        return "is missing";
    if (status != BoundedFile::Status::kRead)
        return BoundedFile::Describe(status, maxBytes);
    const ClosedAtEnd closed(descriptor);
    if (size == 0)
        return "is empty";

    Elf64_Ehdr header{};
    const std::size_t headerBytes = size < sizeof(header) ? static_cast<std::size_t>(size) : sizeof(header);
    if (!ReadAt(descriptor, &header, headerBytes, 0))
        return "cannot be read";
    // A file shorter than the magic is compared on the bytes it has: two bytes that match are
    // reported as truncated below, two others as no shared library.
    const std::size_t magicBytes = headerBytes < SELFMAG ? headerBytes : SELFMAG;
    if (std::memcmp(header.e_ident, ELFMAG, magicBytes) != 0)
        return "is not a shared library";
    if (headerBytes < sizeof(header))
        return "is truncated";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != kMachine)
        return "is built for another machine";
    // The table is read below as an array of Elf64_Phdr, so its entry size must match exactly.
    // PN_XNUM means that the real count is stored elsewhere, so it cannot serve as a count here.
    if (header.e_type != ET_DYN || header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM)
        return "is not a shared library";

    if (!Inside(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr), size))
        return "is truncated";
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!ReadAt(descriptor, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff))
        return "cannot be read";
    bool loads = false;
    for (const Elf64_Phdr& segment : segments) {
        loads = loads || segment.p_type == PT_LOAD;
        // What the loader maps or reads from the file must be in it.
        if (segment.p_type != PT_NULL && !Inside(segment.p_offset, segment.p_filesz, 1, size))
            return "is truncated";
    }
    if (!loads)
        return "is not a shared library";
    // An offset of 0 means that the file has no section header table, which is allowed.
    if (header.e_shoff != 0 && !Inside(header.e_shoff, header.e_shnum, header.e_shentsize, size))
        return "is truncated";
    return {};
}

} // namespace Ondrel
