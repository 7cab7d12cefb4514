#pragma once
// The library is built with hidden symbols: only what is marked LINKCOMM_API is visible to the
// programs, the simulator and the tests that link it, so a helper added inside linkcomm never
// becomes part of its interface by accident.
#define LINKCOMM_API __attribute__((visibility("default")))
