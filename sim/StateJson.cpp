/*
 * Builds the simulator's state document with nlohmann's ordered_json, so keys come out in the
 * order they are set and the file reads the same on every dump. Small helpers turn the clock, the
 * stored messages, the slave messages and the driver uploads into objects and arrays, with every
 * byte buffer written as hex text by bytesToHex. stateToJson joins the panel memory with the
 * counters kept outside it and indents the result by two spaces, ending it with a newline.
 */
#include "sim/StateJson.h"

#include "base/HexText.h"
#include "linkcomm/WireDiagnosis.h"

#include <nlohmann/json.hpp>

namespace qvr::sim {

namespace {

using Json = nlohmann::ordered_json;

Json clockJson(const PanelClock& c)
{
    Json j;
    j["hours24"] = c.hours24;
    j["year"] = c.year;
    j["month"] = c.month;
    j["day"] = c.day;
    j["hour"] = c.hour;
    j["minute"] = c.minute;
    j["second"] = c.second;
    return j;
}

Json messagesJson(const PanelMemory& m)
{
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    Json list = Json::array();
    for (const auto& [number, image] : m.messages)
        list.push_back({{"number", number}, {"image", bytesToHex(image)}});
    return list;
}

Json uploadsJson(const PanelMemory& m)
{
    Json list = Json::array();
    for (const DriverUpload& u : m.uploads)
        list.push_back({{"code", u.code}, {"plc_number", u.plcNumber}, {"packets", u.packets},
            {"complete", u.complete}, {"size", u.image.size()}, {"image", bytesToHex(u.image)}});
    return list;
}

Json slaveMessagesJson(const PanelMemory& m)
{
    Json list = Json::array();
    for (const SlaveMessage& s : m.slaveMessages)
        list.push_back({{"group", s.address >> 12}, {"unit", s.address & 0x0FFF}, {"code", s.code},
            {"data", bytesToHex(s.data)}});
    return list;
}

} // namespace

const char* modeName(PanelMode mode)
{
    switch (mode) {
    case PanelMode::ComputerInterface:
        return "computer-interface";
    case PanelMode::TapeIn:
        return "tape-in";
    case PanelMode::TapeOut:
        return "tape-out";
    }
    // Reached only for a value outside the enumerators, such as one cast from a plain integer.
    return "unknown";
}

std::string stateToJson(const PanelMemory& m, const StateCounters& counters)
{
    Json j;
    j["format"] = "qvrpanel-sim-state";
    j["version"] = 1;
    j["checksum"] = checksumWord(counters.checksum);
    j["address"] = {{"group", counters.address >> 12}, {"unit", counters.address & 0x0FFF}};
    j["mode"] = modeName(counters.mode);
    const auto block = m.systemAttributesBlock();
    j["system_attributes"] = bytesToHex(block);
    j["system_attributes_record"] = bytesToHex(m.systemAttributesRecord);
    j["messages"] = messagesJson(m);
    j["end_record"] = m.endRecordSeen;
    j["bytes_in_use"] = m.bytesInUse();
    j["deleted_messages"] = m.deletedMessages;
    j["time_of_day"] = bytesToHex(m.timeOfDayBlock);
    j["clock"] = clockJson(m.clock);
    j["datasets"] = m.datasets;
    j["dataset_destinations"] = m.datasetDestinations;
    // Null when no message is displayed, so the key is present in every document.
    j["displayed_message"] = m.displayedMessage ? Json(*m.displayedMessage) : Json(nullptr);
    j["display_destinations"] = m.displayDestinations;
    j["warm_boots"] = m.warmBoots;
    j["slave_messages"] = slaveMessagesJson(m);
    j["uploads"] = uploadsJson(m);
    j["tape_in"] = bytesToHex(m.tapeInCapture);
    j["tape_out_streams"] = m.tapeOutStreams;
    j["requests"] = counters.requests;
    j["replies"] = counters.replies;
    // Two-space indentation plus a trailing newline, so the file ends with a complete line.
    return j.dump(2) + "\n";
}

} // namespace qvr::sim
