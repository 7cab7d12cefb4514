#include "panelops/TemporaryFile.h"

#include "panelops/TransferTexts.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace qvr {

namespace {

// Names taken by other files are skipped; after this many tries the folder is taken as unusable.
constexpr int kNameAttempts = 64;
// The number in the name, in the range of the C library's rand().
constexpr int kMaxNameNumber = 32767;

std::filesystem::path folderOrTemp(const std::filesystem::path& folder)
{
    if (!folder.empty())
        return folder;
    std::error_code error;
    auto temp = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path(".") : temp;
}

} // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& folder)
{
    const auto base = folderOrTemp(folder);
    std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<int> number(0, kMaxNameNumber);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, transfer::kTempFileFormat, number(random));
        const auto candidate = base / name;
        // "x": never opens a file that exists already.
        m_file = std::fopen(candidate.c_str(), "wbx");
        if (m_file != nullptr) {
            m_path = candidate;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

TemporaryFile::~TemporaryFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    if (!m_path.empty()) {
        std::error_code ignored; // a file already gone is fine
        std::filesystem::remove(m_path, ignored);
    }
}

bool TemporaryFile::write(std::string_view text)
{
    if (m_file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return written && closed;
}

bool TemporaryFile::readAll(std::vector<uint8_t>& out) const
{
    if (m_path.empty())
        return false;
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    if (file == nullptr)
        return false;
    out.clear();
    uint8_t buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace qvr
