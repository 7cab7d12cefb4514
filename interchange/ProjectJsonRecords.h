#pragma once
// The records of the project JSON built from the values of one object, once the object is
// complete (its keys may come in any order), and what the project file will keep of them.
// [any thread]: pure functions over the caller's records.
#include "interchange/ProjectJsonFields.h"
#include "panel/Panel.h"
#include "project/MessageAttributes.h"
#include "project/ProjectHeader.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

class CMessage;

namespace qvr::projectjson {

// The values of one object, by slot of its field table; `present` tells which keys it had.
struct Slot {
    int64_t number = 0;
    bool flag = false;
    std::string bytes; // Latin-1 text or the bytes of a hex string
};
struct Values {
    std::array<Slot, kMaxFields> slots;
    std::bitset<kMaxFields> present;

    int64_t number(size_t slot, int64_t fallback) const
    {
        return present[slot] ? slots[slot].number : fallback;
    }
    bool flag(size_t slot, bool fallback) const { return present[slot] ? slots[slot].flag : fallback; }
    const std::string& bytes(size_t slot) const
    {
        static const std::string empty;
        return present[slot] ? slots[slot].bytes : empty;
    }
};

// The dataset key values of an attributes object, in order.
struct DatasetKeys {
    std::array<bool, CMessageAttributes::kDatasetCount> values {};
    size_t count = 0;
};

CMessageAttributes buildAttributes(const Values& values, const DatasetKeys& keys);
void applyHeader(const Values& values, CProjectHeader& header);

// What the document said of a message's options, for telling which of them the file changes:
// the keys given and the model-dependent options as given (the record may force them later).
struct GivenOptions {
    uint32_t present = 0; // bit per attr::Slot
    uint32_t modelFlags = 0; // bit per attr::Slot of the model-dependent options
    uint8_t datasetKeys = 0; // bit per dataset key given as disabled
    uint8_t datasetKeyCount = 0;
    bool dataLog = false;
    bool chain = false;
};
GivenOptions givenOptions(const Values& attributes, const DatasetKeys& keys);

// "messages[3].attributes.field: 4 given, 1 kept" for every option given that the project file
// keeps otherwise, and a warning for frame rows kept upside down; `index` is the message's place
// in the document.
void warnAboutKeptMessage(const CMessage& given, const GivenOptions& options, const CMessage& kept,
    ENUM_UNITTYPE_MAIN master, size_t index, std::vector<std::string>& warnings);
// The project's default options as the project file keeps them.
CMessageAttributes keptDefaults(const CMessageAttributes& given, ENUM_UNITTYPE_MAIN master);
void warnAboutKeptDefaults(const CMessageAttributes& given, const GivenOptions& options,
    ENUM_UNITTYPE_MAIN master, std::vector<std::string>& warnings);

} // namespace qvr::projectjson
