/*
 * Opens the file read-only and reads its ELF header with pread, then compares it with this build's
 * own class, byte order and machine. Next it checks that the program header table, every segment
 * that has file bytes and the section header table all lie within the size fstat reported. Each
 * check returns its reason as soon as it fails, in that order; an empty string means every check
 * passed. File closes the descriptor on every return path.
 */
#include "document/SharedObjectCheck.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qvr {

namespace {

#if defined(__x86_64__)
// The machine a library must match is fixed at compile time; a processor not listed here stops the
// build.
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kMachine = EM_386;
#elif defined(__arm__)
constexpr uint16_t kMachine = EM_ARM;
#elif defined(__riscv)
constexpr uint16_t kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kMachine = EM_PPC64;
#else
#error "the processor of this build is not known to the driver check"
#endif

#if UINTPTR_MAX > 0xFFFFFFFFu
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
using SectionHeader = Elf64_Shdr;
// Pointer width chooses the 64- or 32-bit ELF structures, so only libraries of the build's own
// class are accepted.
constexpr unsigned char kClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
using SectionHeader = Elf32_Shdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

struct File {
    int fd = -1;
    ~File()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool read(uint64_t offset, void* into, size_t length) const
    {
        // Reads with no file position; a short read counts as a failure, as does -1.
        return ::pread(fd, into, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
    }
};

// Whether [offset, offset + count * size) lies within a file of `fileSize` bytes.
bool within(uint64_t offset, uint64_t count, uint64_t size, uint64_t fileSize)
{
    // Dividing instead of multiplying avoids overflow of count * size. Example: offset 64 and 10
    // entries of 56 bytes in a 600-byte file give (600 - 64) / 56 = 9, fewer than 10, so false. A
    // size of 0 is treated as 1.
    return offset <= fileSize && count <= (fileSize - offset) / (size == 0 ? 1 : size);
}

std::string cutShort(const char* what, uint64_t fileSize)
{
    return std::string("it is cut short or damaged: its ") + what + " lie beyond its "
        + std::to_string(fileSize) + " bytes";
}

} // namespace

std::string sharedObjectProblem(const std::filesystem::path& path)
{
    File file {::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info { };
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0)
        return std::string("it cannot be read: ") + std::strerror(errno);
    const auto fileSize = static_cast<uint64_t>(info.st_size);
    Header h {};
    // The file must hold a whole header before any field of it is trusted.
    if (fileSize < sizeof h || !file.read(0, &h, sizeof h))
        return "it is too short to be a shared library";
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0)
        return "it is not an ELF shared library";
    if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_DATA] != kByteOrder || h.e_machine != kMachine)
        return "it is built for another kind of processor";
    if (h.e_type != ET_DYN)
        return "it is not a shared library";
    // A wrong entry size or zero entries is rejected before e_phnum sizes the vector.
    if (h.e_phentsize != sizeof(ProgramHeader) || h.e_phnum == 0)
        return "it has no valid program headers";
    if (!within(h.e_phoff, h.e_phnum, sizeof(ProgramHeader), fileSize))
        return cutShort("program headers", fileSize);
    std::vector<ProgramHeader> segments(h.e_phnum);
    if (!file.read(h.e_phoff, segments.data(), segments.size() * sizeof(ProgramHeader)))
        return cutShort("program headers", fileSize);
    for (const ProgramHeader& segment : segments) {
        // Each segment is checked as one block of p_filesz bytes; segments with no file bytes are
        // exempt, even at the very end of the file, where within would fail with count 1.
        if (!within(segment.p_offset, 1, segment.p_filesz, fileSize) && segment.p_filesz > 0)
            return cutShort("segments", fileSize);
    }
    // An e_shoff of 0 means there is no section table, so it is not checked; otherwise the entry
    // size and the table's extent must both fit.
    if (h.e_shoff != 0
        && (h.e_shentsize != sizeof(SectionHeader)
            || !within(h.e_shoff, h.e_shnum, sizeof(SectionHeader), fileSize)))
        return cutShort("section headers", fileSize);
    return {};
}

} // namespace qvr
