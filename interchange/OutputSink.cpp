#include "interchange/OutputSink.h"

#include <cerrno>
#include <cstring>

namespace qvr {

namespace {

// A stream can fail without setting errno (a write error seen earlier); EIO names it then.
int causeOf(int error)
{
    return error != 0 ? error : EIO;
}

} // namespace

bool FileOutput::write(std::string_view bytes)
{
    if (m_error != 0)
        return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size() || std::ferror(m_file))
        m_error = causeOf(errno);
    return m_error == 0;
}

bool FileOutput::flush()
{
    if (m_error != 0)
        return false;
    errno = 0;
    if (std::fflush(m_file) != 0 || std::ferror(m_file))
        m_error = causeOf(errno);
    return m_error == 0;
}

std::string FileOutput::failureText() const
{
    return m_error == 0 ? std::string() : std::string(std::strerror(m_error));
}

} // namespace qvr
