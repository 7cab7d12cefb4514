/*
 * Supplies the item lists the drivers share, the range message, and the digit parsing and octal
 * formatting used when values are typed or shown as text.
 */
#include "drivers/common/PlcField.h"

#include <cstdio>

namespace qvr::plc {

namespace lists {

const std::vector<std::string>& dataSetCounts()
{
    // Each list is built on its first call and kept for the program's life.
    static const std::vector<std::string> items = numbers(0, 4);
    return items;
}

const std::vector<std::string>& dataSetStarts()
{
    static const std::vector<std::string> items = numbers(1, 4);
    return items;
}

const std::vector<std::string>& keyCounts()
{
    static const std::vector<std::string> items = {"0", "16", "32", "48"};
    return items;
}

const std::vector<std::string>& ledControl()
{
    static const std::vector<std::string> items = {"QVR", "CI", "PLC"};
    return items;
}

std::vector<std::string> numbers(int first, int last)
{
    std::vector<std::string> items;
    // Both ends included; first greater than last gives an empty list.
    for (int n = first; n <= last; ++n)
        items.push_back(std::to_string(n));
    return items;
}

} // namespace lists

std::string rangeMessage(int min, int max)
{
    return "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".";
}

namespace {

long parseDigits(const std::string& text, int base)
{
    // Nine digits keep even 999999999 within a 32-bit long; no sign is accepted, so -1 can only
    // mean refusal.
    if (text.empty() || text.size() > 9)
        return -1;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c >= '0' + base)
            return -1;
        // In base 8, 17 gives 1*8+7 = 15, and an 8 or 9 is refused.
        value = value * base + (c - '0');
    }
    return value;
}

} // namespace

long parseDecimal(const std::string& text)
{
    return parseDigits(text, 10);
}
long parseOctal(const std::string& text)
{
    return parseDigits(text, 8);
}

std::string toOctal(int value, int minDigits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*o", minDigits, static_cast<unsigned>(value));
    return text;
}

} // namespace qvr::plc
