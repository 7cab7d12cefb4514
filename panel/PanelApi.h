#pragma once
// The catalogue library is built with hidden symbols: only what is marked QVRPANEL_API is
// visible to the programs and libraries that link it.
#define QVRPANEL_API __attribute__((visibility("default")))
