#pragma once
// The `--link` option of QVRPro: points this run's panel link at another panel (the virtual
// panel of ./run.sh, a test bench) without touching the saved communication settings.
//   --link tcp:A.B.C.D:PORT     Ethernet to that IPv4 address and TCP port
//   --link serial:DEVICE        Computer Interface on COM1, opened as DEVICE (/dev/ttyUSB0, a pty)
// [any thread]
#include "document/ComSettings.h"

#include <optional>
#include <string>

struct LinkOverride {
    qvr::ComSettings com; // the settings this run uses (the saved ones with the override applied)
    std::string serialDevice; // non-empty for serial:DEVICE
};

// Applies the option's text over `saved`; nullopt (with `error` set) for a malformed text.
std::optional<LinkOverride> parseLinkOverride(
    const std::string& text, const qvr::ComSettings& saved, std::string& error);
