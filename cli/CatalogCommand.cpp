// `qvrctl catalog [--json]`: every display model of the panel catalogue.
#include "base/Latin1.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "panel/Panel.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace qvr::cli {

namespace {

// Builds one catalogue entry as an ordered object, so keys come out in the order written here.
// Names and descriptions are Latin-1 and go through latin1ToUtf8 so the JSON stays UTF-8. The
// master, slave and family flags are asked by main type alone, while colour and numeric_only also
// need the sub type.
nlohmann::ordered_json modelJson(const CPanel& panel, const PANELMODELKEY& key)
{
    PANELDETAILS details;
    panel.GetPanelDetails(key.mainType, key.subType, details);
    // The panel number is needed only for GetNumCharacters, which takes a number rather than the
    // main and sub pair.
    const uint16_t panelNum = panel.GetPanelNumFromMainSub(key.mainType, key.subType);
    return {
        {"main", static_cast<int>(key.mainType)},
        {"sub", key.subType},
        {"main_name", latin1ToUtf8(details.mainName)},
        {"sub_name", latin1ToUtf8(details.subName)},
        {"description", latin1ToUtf8(details.description)},
        {"master", panel.IsPanelMaster(key.mainType)},
        {"slave", panel.IsPanelSlave(key.mainType)},
        {"lines", details.lines},
        {"chars", details.charsPerLine},
        {"characters", panel.GetNumCharacters(panelNum)},
        {"plc_mfg", details.plcMfgCode},
        {"plc_model", details.plcModelCode},
        {"plc_name", latin1ToUtf8(panel.GetPLCNameFromPanelMainName(details.mainName))},
        {"colour", panel.HasPanelColour(key.mainType, key.subType)},
        {"numeric_only", panel.IsPanelNumericOnly(key.mainType, key.subType)},
        {"qvra", panel.IsPanelQVRA(key.mainType)},
        {"qvrb", panel.IsPanelQVRB(key.mainType)},
        {"qvrd", panel.IsPanelQVRD(key.mainType)},
        {"qvrf", panel.IsPanelQVRF(key.mainType)},
    };
}

nlohmann::ordered_json catalogJson()
{
    // One CPanel answers for every model, so the version printed matches the list it came from.
    const CPanel panel;
    nlohmann::ordered_json models = nlohmann::ordered_json::array();
    for (const auto& key : panel.GetAllModels())
        models.push_back(modelJson(panel, key));
    // The version is a three-number array; printCatalogText reads it back by index 0 to 2.
    return {
        {"version", {panel.m_VersionMajor, panel.m_VersionMinor, panel.m_VersionRevision}},
        {"generic_slave", {{"main", static_cast<int>(GENERIC_SLAVE_MAIN)}, {"sub", GENERIC_SLAVE_SUB}}},
        {"models", models},
    };
}

void printCatalogText(const nlohmann::ordered_json& catalog)
{
    // Reads back the keys catalogJson wrote, so a key renamed there must be renamed here.
    const auto& v = catalog["version"];
    std::printf("Panel catalogue version %d.%d.%d\n", v[0].get<int>(), v[1].get<int>(), v[2].get<int>());
    // The header uses the same widths as each row so the columns line up.
    std::printf("%-8s %-6s %-10s %-34s %-9s %s\n", "MAIN:SUB", "ROLE", "FAMILY", "MODEL", "LINESxCH", "PLC");
    for (const auto& m : catalog["models"]) {
        // For example, main 3, sub 2, 4 lines and 20 chars print as "3:2" and "4x20".
        const std::string key
            = std::to_string(m["main"].get<int>()) + ":" + std::to_string(m["sub"].get<int>());
        const std::string size
            = std::to_string(m["lines"].get<int>()) + "x" + std::to_string(m["chars"].get<int>());
        const std::string plc = m["plc_name"].get<std::string>();
        // The role prints "slave" whenever "master" is false; the separate "slave" field is not
        // read.
        std::printf("%-8s %-6s %-10s %-34s %-9s %s\n", key.c_str(),
            m["master"].get<bool>() ? "master" : "slave", m["main_name"].get<std::string>().c_str(),
            m["sub_name"].get<std::string>().c_str(), size.c_str(), plc.empty() ? "-" : plc.c_str());
    }
}

void addCatalogCommand(CLI::App& app, CliContext& context)
{
    CLI::App* command = CliContext::addCommand(app, "catalog",
        "List the display models of the panel catalogue: main and sub type, names, size and PLC "
        "interface. The MAIN:SUB pairs and names are what `new --master` accepts.",
        "qvrctl catalog\nqvrctl catalog --json");
    // The flag lives in a shared_ptr because the action runs after parsing, once this function has
    // returned, and the lambda keeps it alive.
    auto json = std::make_shared<bool>(false);
    command->add_flag("--json", *json, "Print the catalogue as one JSON document instead");
    context.setAction(command, [json] {
        const nlohmann::ordered_json catalog = catalogJson();
        if (*json)
            CliContext::printJson(catalog);
        else
            printCatalogText(catalog);
        return kExitOk;
    });
}

const CommandGroup kCatalogGroup(20, "catalog", &addCatalogCommand);

} // namespace

} // namespace qvr::cli
