#pragma once
// Messages for tests: a numbered message with a stored text and the default options.
#include "project/Message.h"

#include <cstdint>
#include <string>

namespace qvr::test {

inline CMessage message(uint16_t number, std::string storedText)
{
    CMessage m;
    m.SetNumber(number);
    m.SetText(std::move(storedText));
    return m;
}

} // namespace qvr::test
