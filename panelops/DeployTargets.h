#pragma once
// The panels of a deployment, as a targets file lists them: one panel a line, "#" starts a
// comment, fields separated by blanks -
//     NAME  tcp:HOST:PORT|serial:DEVICE[,baud=N][,parity=P][,stop=S]  [address=G:U]
//           [checksum=none|crc|xor] [pacing=fast|compatible]
// A field left out takes the link's default. qvrctl deploy reads the file (or the same fields
// from --target), and the window keeps its list beside the project as NAME.targets.
// [any thread]: pure functions, except the file functions (the caller's thread).
#include "linkcomm/Checksum.h"
#include "linkcomm/SerialComm.h"
#include "panelops/LinkTargetSpec.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvr {

struct DeployTarget {
    std::string name; // names the target in the table and its backup file
    LinkTarget link;
    std::optional<std::pair<uint8_t, uint16_t>> address;
    std::optional<CHECKSUM_TYPE> checksum;
    std::optional<EthernetPacing> pacing;
    bool operator==(const DeployTarget&) const = default;
};

// One target from its fields; nullopt with `error` set ("unknown field \"speed=9600\"").
std::optional<DeployTarget> parseDeployTarget(const std::string& fields, std::string& error);
// The line that parseDeployTarget reads back to the same target.
std::string deployTargetLine(const DeployTarget& target);

// Every target of a targets file's text. False with `error` naming the line ("line 3: ...") for
// the first bad line; a name used twice is refused too (backups are named by it).
bool parseDeployTargets(const std::string& text, std::vector<DeployTarget>& out, std::string& error);
// The same refusal of a name used twice, for targets gathered elsewhere (--target).
std::optional<std::string> findDuplicateTargetName(const std::vector<DeployTarget>& targets);

bool readTargetsFile(const std::filesystem::path& file, std::vector<DeployTarget>& out, std::string& error);
// Written whole or not at all (a temporary file renamed over the old one).
bool writeTargetsFile(
    const std::filesystem::path& file, const std::vector<DeployTarget>& targets, std::string& error);

// Points the link at the target and applies the fields it sets; the others stay as the link has them.
void applyDeployTarget(const DeployTarget& target, PanelLink& link);

} // namespace qvr
