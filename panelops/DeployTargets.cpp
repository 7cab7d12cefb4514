/*
 * Reads, writes and applies a project's deploy targets, one panel per text line: a name, a link,
 * and optional address=, checksum= and pacing= fields. parseDeployTargets strips # comments and
 * blank lines, parses each line with parseDeployTarget, and rejects duplicate names.
 * deployTargetLine writes a target in the same field syntax, and writeTargetsFile puts a header
 * comment before those lines. applyDeployTarget sets the link first, then only those optional
 * fields the target has, and leaves the link's other settings as they were.
 */
#include "panelops/DeployTargets.h"

#include "base/AtomicFile.h"
#include "base/InputFile.h"

#include <set>
#include <sstream>

namespace qvr {

namespace {

// A targets file lists panels, not data: a megabyte is far more than any plant has.
constexpr std::size_t kMaxTargetsFileBytes = 1 << 20;

// Splits the field at its first '=', so "checksum=crc=x" gives the value "crc=x". A known key that
// appears twice overwrites the earlier value, so the last one wins.
bool setField(const std::string& field, DeployTarget& target, std::string& error)
{
    const auto equals = field.find('=');
    const std::string key = equals == std::string::npos ? field : field.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : field.substr(equals + 1);
    if (key == "address") {
        target.address = parseGroupUnit(value);
        if (!target.address)
            error = "address=" + value + ": must be GROUP:UNIT, group 0-15 and unit 0-4095";
        return target.address.has_value();
    }
    if (key == "checksum") {
        target.checksum = parseChecksumKind(value);
        if (!target.checksum)
            error = "checksum=" + value + ": must be none, crc or xor";
        return target.checksum.has_value();
    }
    // pacing accepts exactly these two words; any other value falls through to the pacing error
    // below.
    if (key == "pacing" && (value == "fast" || value == "compatible")) {
        target.pacing = value == "fast" ? EthernetPacing::Fast : EthernetPacing::Compatible;
        return true;
    }
    error = key == "pacing" ? "pacing=" + value + ": must be fast or compatible"
                            : "unknown field \"" + field + "\" (address=, checksum= or pacing=)";
    return false;
}

} // namespace

std::optional<DeployTarget> parseDeployTarget(const std::string& fields, std::string& error)
{
    std::istringstream in(fields);
    DeployTarget target;
    std::string link;
    // The first two whitespace-separated words are the name and the link, so a name cannot contain
    // blanks. Every later word is a field.
    if (!(in >> target.name) || !(in >> link)) {
        error = "a target needs a name and a link (tcp:HOST:PORT or serial:DEVICE)";
        return std::nullopt;
    }
    const auto parsed = parseLinkTarget(link, error, "the link");
    if (!parsed)
        return std::nullopt;
    target.link = *parsed;
    // Stops at the first bad field, leaving that field's error in error.
    for (std::string field; in >> field;)
        if (!setField(field, target, error))
            return std::nullopt;
    return target;
}

std::string deployTargetLine(const DeployTarget& target)
{
    // Fields are separated by two spaces, and absent optional fields are left out.
    std::string line = target.name + "  " + linkTargetText(target.link);
    if (target.address)
        line += "  address=" + std::to_string(target.address->first) + ":"
            + std::to_string(target.address->second);
    if (target.checksum)
        line += std::string("  checksum=") + checksumKindWord(*target.checksum);
    if (target.pacing)
        line += *target.pacing == EthernetPacing::Fast ? "  pacing=fast" : "  pacing=compatible";
    return line;
}

std::optional<std::string> findDuplicateTargetName(const std::vector<DeployTarget>& targets)
{
    // The first repeated name is the one reported.
    std::set<std::string> seen;
    for (const DeployTarget& t : targets)
        if (!seen.insert(t.name).second)
            return "the target name \"" + t.name + "\" is used twice (each target's backup is named by it)";
    return std::nullopt;
}

bool parseDeployTargets(const std::string& text, std::vector<DeployTarget>& out, std::string& error)
{
    std::vector<DeployTarget> targets;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // The count includes comment and blank lines, so the line number in an error matches the
        // file.
        ++number;
        // Everything from '#' to the end of the line is a comment.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        // '\r' counts as blank, so the empty lines of a CRLF file are skipped.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string why;
        const auto target = parseDeployTarget(line, why);
        if (!target) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        targets.push_back(*target);
    }
    // Duplicates are checked only after every line has parsed; out is replaced only on full
    // success.
    if (const auto duplicate = findDuplicateTargetName(targets)) {
        error = *duplicate;
        return false;
    }
    out = std::move(targets);
    return true;
}

bool readTargetsFile(const std::filesystem::path& file, std::vector<DeployTarget>& out, std::string& error)
{
    std::string problem;
    // readInputFile is given the one-megabyte limit, and any problem it reports is turned into the
    // error by fileProblemLine.
    const auto text = readInputFile(file, kMaxTargetsFileBytes, problem);
    if (!text) {
        error = fileProblemLine(file, problem);
        return false;
    }
    if (!parseDeployTargets(*text, out, problem)) {
        error = file.string() + ": " + problem;
        return false;
    }
    return true;
}

bool writeTargetsFile(
    const std::filesystem::path& file, const std::vector<DeployTarget>& targets, std::string& error)
{
    std::string text
        = "# Panels of this project, one a line: NAME LINK [address=G:U] [checksum=none|crc|xor] "
          "[pacing=fast|compatible]\n";
    for (const DeployTarget& t : targets)
        text += deployTargetLine(t) + "\n";
    // The whole text, header included, goes to the file through writeFileAtomically.
    return writeFileAtomically(
        file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

void applyDeployTarget(const DeployTarget& target, PanelLink& link)
{
    applyLinkTarget(target.link, link);
    // Only the fields the target sets override the link.
    if (target.address)
        link.setGroupAndUnit(target.address->first, target.address->second);
    if (target.checksum)
        link.settings().computerInterface.line.checksum = *target.checksum;
    if (target.pacing)
        link.setEthernetPacing(*target.pacing);
}

} // namespace qvr
