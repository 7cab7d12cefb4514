/*
 * Checks how the application settings are loaded from and saved to an in-memory store. A missing
 * or empty last-used time marks a first run, and the project folder falls back to a given path
 * that is then created. Saving writes exact key names in a fixed order. Loading keeps the current
 * value whenever a stored one is absent, unreadable or out of range. loadAppSettings fills both an
 * AppSettings and the line attributes of a CSystemAttributes, and a save followed by a load gives
 * back the same values.
 */
#include "document/AppSettings.h"
#include "document/SettingsNames.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace qvr;

TEST(AppSettings, LastUsedTextIsMonthDayYearHourMinute)
{
    // Month 3, day 5, hour 9 and minute 7 each get a leading zero, and the month comes before the
    // day.
    EXPECT_EQ((LocalDateTime {2002, 3, 5, 9, 7}.lastUsedText()), "03-05-2002,09:07");
    EXPECT_EQ((LocalDateTime {1999, 12, 31, 23, 59}.lastUsedText()), "12-31-1999,23:59");
}

TEST(AppSettings, FirstRunMaximisesCreatesProjectFolderAndReadsNoComSettings)
{
    // The folder the program names (in the user's documents, which may be missing too).
    const auto home = test::scratchDir("settings-first-run");
    // Removing Documents makes the load create two missing levels, not just the last one.
    std::filesystem::remove_all(home / "Documents");
    const auto firstRun = home / "Documents" / "QVRPro Projects";
    MemorySettingsStore store;
    // Present but ignored: without a last-used time nothing of "COM Settings" is read.
    store.writeInt("COM Settings", "CIPort", 3);
    store.writeInt("COM Settings", "CIBaud", 1);
    // The stored placement length is ignored as well: on a first run the placement is the default
    // with only the show state set to maximised.
    store.writeInt("WindowPlacement", "Length", 44);
    AppSettings settings;
    CSystemAttributes attributes;
    // The second argument is the folder used when the settings carry no project folder of their
    // own; here it does not exist yet.
    loadAppSettings(store, firstRun.string(), settings, attributes);

    // Loading writes no last-used time, so the store still counts as a first run afterwards.
    EXPECT_TRUE(isFirstRun(store));
    // The loaded folder gains a trailing slash, and the folder now exists on disk.
    EXPECT_EQ(settings.projectFolder, firstRun.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(firstRun));
    WindowPlacement maximised;
    maximised.showState = kShowStateMaximized;
    EXPECT_EQ(settings.placement, maximised);
    // The stored CIPort of 3 did not get through: the port settings are all defaults, whose CI
    // port is 1, printer port 5 and IP port 10000.
    EXPECT_EQ(settings.com, ComSettings {});
    EXPECT_EQ(settings.com.ciPort, 1);
    EXPECT_EQ(settings.com.printerPort, 5);
    EXPECT_EQ(settings.com.ipPort, 10000);
    EXPECT_EQ(attributes, CSystemAttributes {});
    EXPECT_TRUE(settings.showSuggestion);
}

TEST(AppSettings, UncreatableProjectFolderBecomesEmpty)
{
    const auto cwd = test::scratchDir("settings-bad-folder");
    std::filesystem::create_directories(cwd);
    // A file where the folder should be: the folder cannot be created.
    {
        // A regular file at that path makes directory creation fail; the load then leaves the
        // project folder empty instead of failing.
        std::ofstream(cwd / "Project") << "x";
    }
    MemorySettingsStore store;
    AppSettings settings;
    CSystemAttributes attributes;
    loadAppSettings(store, (cwd / "Project").string(), settings, attributes);
    EXPECT_EQ(settings.projectFolder, "");
}

TEST(AppSettings, ProjectFolderKeepsTheProjectsOwnWhenTheStoreHasNone)
{
    const auto folder = test::scratchDir("settings-own-folder");
    MemorySettingsStore store;
    AppSettings settings;
    settings.projectFolder = folder.string() + "/";
    CSystemAttributes attributes;
    // The store is empty (a first run), yet a folder already in the settings wins over the
    // fallback, which is neither used nor created.
    loadAppSettings(store, "/nonexistent-cwd", settings, attributes);
    EXPECT_EQ(settings.projectFolder, folder.string() + "/");
}

TEST(AppSettings, SaveWritesEveryValueInOrderAndLoadReadsThemBack)
{
    const auto folder = test::scratchDir("settings-round-trip");
    AppSettings saved;
    saved.projectFolder = folder.string() + "/";
    // The eleven values go to the WindowPlacement keys in the order Length, Flags, ShowState, the
    // min and max points, then the four normal-rectangle edges, as the log below shows.
    saved.placement = {44, 2, 1, -1, -1, -8, -9, 10, 20, 810, 620};
    saved.showSuggestion = false;
    saved.com.groupNumber = 3;
    saved.com.unitNumber = 17;
    saved.com.ciPort = 5;
    saved.com.tapePort = 2;
    saved.com.ipAddress = {192, 168, 1, 20};
    saved.com.ipPort = 10005;
    saved.com.ethernet = true;
    CSystemAttributes line;
    line.ciBaud = 3;
    line.ciParity = 2;
    line.ciStopBits = 1;
    line.ciChecksum = 1;
    line.termBaud = 4;
    line.termParity = 1;
    line.termStopBits = 2;
    line.tapeBaud = 0;
    line.printerBaud = 1;
    line.printerParity = 2;
    line.printerStopBits = 1;

    MemorySettingsStore store;
    // The time is passed in rather than taken from the clock, so the first written text is fixed
    // and can be compared.
    saveAppSettings(store, saved, line, {2002, 3, 5, 9, 7});
    // Writes come in a fixed order: the last-used time, the folder, the placement, the eleven line
    // attributes, the port settings and last the suggestion flag. TermPort 1 and PrinterPort 5 are
    // defaults, since this test never sets them.
    const std::vector<std::string> expectedLog = {
        "LastUsedDateTime/DateTime=03-05-2002,09:07",
        "PathToProjectFolder/Path=" + saved.projectFolder,
        "WindowPlacement/Length=44",
        "WindowPlacement/Flags=2",
        "WindowPlacement/ShowState=1",
        "WindowPlacement/MinXPt=-1",
        "WindowPlacement/MinYPt=-1",
        "WindowPlacement/MaxXPt=-8",
        "WindowPlacement/MaxYPt=-9",
        "WindowPlacement/NormalLeft=10",
        "WindowPlacement/NormalTop=20",
        "WindowPlacement/NormalRight=810",
        "WindowPlacement/NormalBottom=620",
        "COM Settings/CIBaud=3",
        "COM Settings/CIParity=2",
        "COM Settings/CIStopBits=1",
        "COM Settings/CIChecksum=1",
        "COM Settings/TermBaud=4",
        "COM Settings/TermParity=1",
        "COM Settings/TermStopBits=2",
        "COM Settings/TapeBaud=0",
        "COM Settings/PrinterBaud=1",
        "COM Settings/PrinterParity=2",
        "COM Settings/PrinterStopBits=1",
        "COM Settings/GroupNumber=3",
        "COM Settings/UnitNumber=17",
        "COM Settings/CIPort=5",
        "COM Settings/TermPort=1",
        "COM Settings/TapePort=2",
        "COM Settings/PrinterPort=5",
        "COM Settings/IPAddressByte0=192",
        "COM Settings/IPAddressByte1=168",
        "COM Settings/IPAddressByte2=1",
        "COM Settings/IPAddressByte3=20",
        "COM Settings/IPAddressPort=10005",
        "COM Settings/IsComModeEthernet=1",
        "Network/ShowSuggestion=0",
    };
    EXPECT_EQ(store.writeLog(), expectedLog);

    AppSettings loaded;
    CSystemAttributes attributes;
    attributes.blinkOnInterval = 9; // not a line setting: untouched
    // A last-used time is now in the store, so this load is not a first run and every written
    // value is read back.
    loadAppSettings(store, "/nonexistent", loaded, attributes);
    EXPECT_FALSE(isFirstRun(store));
    EXPECT_EQ(loaded.projectFolder, saved.projectFolder);
    EXPECT_EQ(loaded.placement, saved.placement);
    EXPECT_EQ(loaded.com, saved.com);
    EXPECT_EQ(loaded.com.ipAddressText(), "192.168.1.20");
    EXPECT_FALSE(loaded.showSuggestion);
    line.blinkOnInterval = 9;
    EXPECT_EQ(attributes, line);
}

TEST(AppSettings, AbsentOrOutOfRangeComValuesKeepTheCurrentOnes)
{
    MemorySettingsStore store;
    store.writeString("LastUsedDateTime", "DateTime", "01-01-2020,10:00");
    store.writeInt("COM Settings", "CIBaud", 300); // does not fit its byte
    store.writeInt("COM Settings", "CIPort", 9); // no such port
    store.writeString("COM Settings", "UnitNumber", "seventeen");
    store.writeInt("COM Settings", "TapeBaud", 2);
    AppSettings settings;
    settings.projectFolder = test::scratchDir("settings-range").string() + "/";
    settings.com.unitNumber = 42;
    CSystemAttributes attributes;
    loadAppSettings(store, "/nonexistent", settings, attributes);
    // The stored 300 is refused and ciBaud keeps the 5 it started with, while the in-range
    // TapeBaud of 2 is taken.
    EXPECT_EQ(attributes.ciBaud, 5);
    EXPECT_EQ(attributes.tapeBaud, 2);
    // CIPort 9 is refused, leaving port 1; "seventeen" is no number, leaving the unit number set
    // above at 42.
    EXPECT_EQ(settings.com.ciPort, 1);
    EXPECT_EQ(settings.com.unitNumber, 42);
    // Placement values absent after a non-first run read as 0 (not maximised).
    EXPECT_EQ(settings.placement, WindowPlacement {});
}

TEST(AppSettings, EmptyLastUsedStringCountsAsFirstRun)
{
    MemorySettingsStore store;
    // An empty last-used text is treated the same as a missing one.
    store.writeString("LastUsedDateTime", "DateTime", "");
    EXPECT_TRUE(isFirstRun(store));
}

} // namespace
