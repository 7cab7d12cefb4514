#include "linkcomm/SerialTransport.h"

#include "base/SystemError.h"

#include "linkcomm/FdIo.h"
#include "linkcomm/PortAccessAdvice.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {

namespace {

std::string groupOwning(const std::string& device)
{
    struct stat st { };
    if (::stat(device.c_str(), &st) != 0)
        return {};
    char buffer[1024];
    group entry {};
    group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        return std::to_string(st.st_gid);
    return found->gr_name;
}

} // namespace

PortOpenFailure describePortOpenFailure(PortOpenFailure::Reason reason, const std::string& device, int error)
{
    PortOpenFailure f;
    f.reason = reason;
    f.device = device;
    f.error = error;
    switch (reason) {
    case PortOpenFailure::Reason::Missing:
        f.detail = "The serial port " + device + " does not exist.";
        break;
    case PortOpenFailure::Reason::Busy:
        f.detail = "The serial port " + device + " is in use by another program.";
        break;
    case PortOpenFailure::Reason::PermissionDenied:
        f.group = groupOwning(device);
        f.detail = permissionAdviceFor(device);
        if (f.detail.empty())
            f.detail = "Permission denied for the serial port " + device + ".";
        break;
    case PortOpenFailure::Reason::SetupFailed:
        f.detail
            = "The serial port " + device + " refused the line settings (" + systemErrorText(error) + ").";
        break;
    default:
        f.detail = "The serial port " + device + " could not be opened (" + systemErrorText(error) + ").";
        break;
    }
    return f;
}

namespace {

PortOpenFailure::Reason reasonForOpenError(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return PortOpenFailure::Reason::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return PortOpenFailure::Reason::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return PortOpenFailure::Reason::Busy;
    default:
        return PortOpenFailure::Reason::Other;
    }
}

// Only a port that another program holds is "being used by some other application"; a port the
// user may not open is one that cannot be opened, and the detail line says why.
uint32_t statusForReason(PortOpenFailure::Reason reason)
{
    return reason == PortOpenFailure::Reason::Busy ? 37u : 36u;
}

} // namespace

speed_t serialSpeedConstant(uint32_t baudRate)
{
    struct Speed {
        uint32_t rate;
        speed_t constant;
    };
    static constexpr Speed kSpeeds[]
        = {{50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200}, {300, B300}, {600, B600},
            {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200},
            {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};
    for (const Speed& s : kSpeeds) {
        if (s.rate == baudRate)
            return s.constant;
    }
    return B0;
}

bool applyLineSettings(const SerialLineSettings& settings, termios& tio)
{
    const speed_t speed = serialSpeedConstant(settings.baudRate);
    if (speed == B0 || settings.byteSize < 5 || settings.byteSize > 8)
        return false;
    // The protocol is binary: no line editing, no character translation, no flow control.
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= kSizes[settings.byteSize - 5];
    if (settings.parity != 0) {
        tio.c_cflag |= PARENB;
        if (settings.parity == 1)
            tio.c_cflag |= PARODD;
        if (settings.parityCheck)
            tio.c_iflag |= INPCK;
    }
    if (settings.stopBits != 0)
        tio.c_cflag |= CSTOPB;
    // With VMIN 0 a read of an empty port returns 0 instead of EAGAIN, which reads like a hang-up:
    // VMIN 1 on the non-blocking descriptor gives EAGAIN, and poll() does the waiting.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    return true;
}

namespace {

// Sets the line on `fd`. A pseudo-terminal carries no parity and always 8 bits: the kernel drops
// PARENB and the size, and asking again for parity on one that already holds every other setting
// is refused with EINVAL although nothing else is left to change. That is no failure.
bool setLineOnFd(int fd, const SerialLineSettings& settings)
{
    termios tio {};
    errno = 0;
    if (::tcgetattr(fd, &tio) != 0 || !applyLineSettings(settings, tio))
        return false;
    if (::tcsetattr(fd, TCSANOW, &tio) == 0)
        return true;
    const int error = errno;
    termios now {};
    constexpr tcflag_t kDropped = PARENB | CSIZE;
    if (error == EINVAL && ::tcgetattr(fd, &now) == 0 && now.c_iflag == tio.c_iflag
        && now.c_oflag == tio.c_oflag && now.c_lflag == tio.c_lflag
        && (now.c_cflag & ~kDropped) == (tio.c_cflag & ~kDropped)
        && ::cfgetospeed(&now) == ::cfgetospeed(&tio))
        return true;
    errno = error;
    return false;
}

} // namespace

uint32_t SerialTransport::open(
    const std::string& device, const SerialLineSettings& settings, PortOpenFailure& failure)
{
    failure = {};
    if (m_fd >= 0 && device == m_device && settings == m_settings)
        return 0;
    closePort();
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        failure = describePortOpenFailure(reasonForOpenError(error), device, error);
        return statusForReason(failure.reason);
    }
    // TIOCEXCL keeps other users out; it does not stop root, so an advisory lock marks the port
    // as taken for every program that also locks it (and for other links of this process).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        failure = describePortOpenFailure(PortOpenFailure::Reason::Busy, device, error);
        return 37;
    }
    ::ioctl(fd, TIOCEXCL);
    if (!setLineOnFd(fd, settings)) {
        const int error = errno != 0 ? errno : EINVAL;
        ::close(fd);
        failure = describePortOpenFailure(PortOpenFailure::Reason::SetupFailed, device, error);
        return 36;
    }
    m_fd = fd;
    m_device = device;
    m_settings = settings;
    return 0;
}

bool SerialTransport::setLine(const SerialLineSettings& settings)
{
    if (m_fd < 0 || !setLineOnFd(m_fd, settings)) {
        m_lastError = m_fd < 0 ? EBADF : errno != 0 ? errno : EINVAL;
        return false;
    }
    m_settings = settings;
    return true;
}

bool SerialTransport::closePort()
{
    if (m_fd < 0)
        return true;
    ::ioctl(m_fd, TIOCNXCL);
    // close() releases the descriptor even when it reports an error, so it is never retried.
    const bool ok = ::close(m_fd) == 0;
    if (!ok)
        m_lastError = errno;
    m_fd = -1;
    return ok;
}

IoStatus SerialTransport::write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort)
{
    return writeAllToFd(m_fd, bytes, deadline, abort, m_lastError, false);
}

bool SerialTransport::flush()
{
    if (m_fd < 0 || ::tcflush(m_fd, TCIOFLUSH) != 0) {
        m_lastError = m_fd < 0 ? EBADF : errno;
        return false;
    }
    return true;
}

IoStatus SerialTransport::read(
    std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort)
{
    return readSomeFromFd(m_fd, buffer, got, deadline, abort, m_lastError);
}

std::size_t SerialTransport::outputPending() const
{
    int queued = 0;
    if (m_fd < 0 || ::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued < 0)
        return 0;
    return static_cast<std::size_t>(queued);
}

} // namespace qvr
