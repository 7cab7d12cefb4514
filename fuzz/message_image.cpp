// Feeds arbitrary bytes to the message image decoder, as a damaged project file, Q7T31 file or
// panel memory could hold them. The first byte picks the master model, the rest is the image.
// A decoded message must check without harm, and its image must be a fixed point: decoding the
// image built from it and building again gives the same bytes.
#include "message/MessageChecker.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "project/Network.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr std::array masters {UNITTYPE_QVRA, UNITTYPE_QVRB, UNITTYPE_QVRC, UNITTYPE_QVRD, UNITTYPE_QVRF};
    const ENUM_UNITTYPE_MAIN master = masters[data[0] % masters.size()];
    const std::span<const uint8_t> image(data + 1, size - 1);

    CMessage message;
    if (!qvr::decodeMessageImage(image, message, master))
        return 0;
    const CNetwork network;
    qvr::MessageChecker checker(master, &network);
    std::vector<std::string> report;
    checker.check(message, report);
    checker.check(message);
    if (report.size() != 4)
        std::abort();

    qvr::MessageImageBuilder builder(master, &network);
    const std::vector<uint8_t> first = builder.build(message);
    if (first.size() > qvr::image::kMaxImageLength)
        return 0; // padded for its display, the text no longer fits a length byte
    CMessage again;
    if (!qvr::decodeMessageImage(first, again, master))
        std::abort();
    if (builder.build(again) != first)
        std::abort();
    return 0;
}
