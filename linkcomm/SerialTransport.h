#pragma once
// A serial port through termios: opened exclusively (TIOCEXCL and flock, so a second program,
// or a second link, gets "access denied"), raw 8-bit bytes, non-blocking with poll().
// [worker] or [UI thread]: one thread at a time.
#include "linkcomm/LinkcommApi.h"
#include "linkcomm/Transport.h"

#include <cstdint>
#include <string>
#include <termios.h>

namespace qvr {

// The line as the link stores it: baud rate in bits per second, data bits 5-8, parity code
// (0 none, 1 odd, 2 even), stop-bits code (0 one, 1 one and a half, 2 two), the binary and
// parity-check flags.
struct SerialLineSettings {
    uint32_t baudRate = 38400;
    uint8_t byteSize = 8;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    bool binary = true;
    bool parityCheck = true;

    bool operator==(const SerialLineSettings&) const = default;
};

// Why opening a port failed, kept so the program can tell a busy port from a permission
// problem and name the fix.
struct PortOpenFailure {
    enum class Reason {
        None,
        Missing, // no such device
        Busy, // held by another program (or another link of this one)
        PermissionDenied, // the user may not open it (see group)
        SetupFailed, // opened, but the line settings were refused
        Other,
    };
    Reason reason = Reason::None;
    std::string device;
    std::string group; // PermissionDenied: the group that owns the device ("dialout"), if known
    int error = 0; // errno
    std::string detail; // one readable sentence naming the device, the cause and the fix
};

// The failure record for a reason: for a permission problem it names the device's group and
// how to join it.
LINKCOMM_API PortOpenFailure describePortOpenFailure(
    PortOpenFailure::Reason reason, const std::string& device, int error);

// The termios speed constant for a baud rate; 0 (B0) when the system has none for it.
LINKCOMM_API speed_t serialSpeedConstant(uint32_t baudRate);

// Fills `tio` (as read from the port) with the settings: raw bytes, no flow control, reads
// that never block. Returns false when the baud rate or byte size has no termios equivalent.
// POSIX has no one-and-a-half stop bits: that code gives two.
LINKCOMM_API bool applyLineSettings(const SerialLineSettings& settings, termios& tio);

class LINKCOMM_API SerialTransport final : public ITransport {
public:
    SerialTransport() = default;
    ~SerialTransport() override { close(); }
    SerialTransport(const SerialTransport&) = delete;
    SerialTransport& operator=(const SerialTransport&) = delete;

    // Opens the device exclusively and sets the line. Returns 0, 36 (missing, permission denied
    // or setup refused) or 37 (held by another program or link); `failure` says which and why. A port already
    // open on this device with these settings stays open as it is: opening, locking and setting up a port
    // costs more system calls than an exchange, and on many USB adapters each open toggles the modem lines.
    uint32_t open(const std::string& device, const SerialLineSettings& settings, PortOpenFailure& failure);
    // Sets another line on the open port without closing it, so that its locks stay held (a search
    // through the settings). False (errno in lastError(), the port still open with its old line)
    // when the system refuses the settings or no port is open.
    bool setLine(const SerialLineSettings& settings);
    // Closes the port; false when the system reported an error (the descriptor is released anyway).
    bool closePort();

    bool isOpen() const override { return m_fd >= 0; }
    void close() override { closePort(); }
    IoStatus write(std::span<const uint8_t> bytes, Deadline deadline, const AbortSignal* abort) override;
    bool flush() override;
    IoStatus read(
        std::span<uint8_t> buffer, std::size_t& got, Deadline deadline, const AbortSignal* abort) override;
    std::size_t outputPending() const override;

    int fd() const { return m_fd; }
    const std::string& device() const { return m_device; }

private:
    int m_fd = -1;
    std::string m_device;
    SerialLineSettings m_settings;
};

} // namespace qvr
