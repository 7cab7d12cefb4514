// The Communication Setup dialog and the Communication page as rules over their fields.
#include "panelops/CommSetupRules.h"
#include "document/SettingsNames.h"
#include "panelops/CommPageRules.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace qvr;
using namespace qvr::test;

namespace {

// Combo index of the Ethernet entry. The form's port indices are the link's port numbers less one:
// this entry is saved as port 5 in the valid Ethernet case, and a tape port of 2 opens as index 1.
constexpr int kEthernetEntry = 4;

// Each test gets a fresh link, attributes, store and prompt. opened() and ok() pass all four to
// openCommSetup and acceptCommSetup, so a test can check afterwards what each one received.
class CommSetup : public testing::Test {
protected:
    CommSetupForm opened() { return openCommSetup(link, attributes, store); }
    CommSetupResult ok(const CommSetupForm& form)
    {
        return acceptCommSetup(form, link, attributes, store, prompt);
    }

    PanelLink link;
    CSystemAttributes attributes;
    MemorySettingsStore store;
    ScriptedPrompt prompt;
};

} // namespace

TEST_F(CommSetup, OpeningShowsTheLinkWithTheLineSettingsOfTheProject)
{
    attributes.ciBaud = 3;
    attributes.ciStopBits = 1;
    attributes.ciChecksum = 1;
    // Group and unit come back as the texts "3" and "17" in the form, not as numbers.
    link.setGroupAndUnit(3, 17);
    link.settings().tape.port = 2;
    const CommSetupForm form = opened();
    EXPECT_EQ(form.groupText, "3");
    EXPECT_EQ(form.unitText, "17");
    EXPECT_EQ(form.ciBaud, 3);
    EXPECT_EQ(form.ciStop, 1); // "2"
    EXPECT_EQ(form.ciChecksum, 1);
    // The link's tape port 2 becomes combo index 1, so the port combos are zero-based over ports
    // that start at 1.
    EXPECT_EQ(form.tapePort, 1);
    EXPECT_EQ(form.ipAddress, ""); // no Ethernet port chosen
    // The first member is the Ethernet group. With no Ethernet port chosen it is off and the two
    // serial flags are on.
    EXPECT_EQ(commSetupEnabled(form), (CommSetupEnabled {false, true, true}));
}

TEST_F(CommSetup, ChoosingEthernetEnablesTheAddressAndDisablesTheSerialCombos)
{
    CommSetupForm form = opened();
    form.ciPort = kEthernetEntry;
    // Ethernet on the Computer Interface combo turns the address group on and both serial flags
    // off.
    EXPECT_EQ(commSetupEnabled(form), (CommSetupEnabled {true, false, false}));
    form.ciPort = 0;
    // Ethernet chosen only for the tape port is enough to enable the address group.
    form.tapePort = kEthernetEntry;
    EXPECT_TRUE(commSetupEnabled(form).ethernetGroup);
}

TEST_F(CommSetup, OpeningWithEthernetReadsTheStoreAndMendsAPortOutOfRange)
{
    // Port 5 is the Ethernet port, so opening reads the address and TCP port from the store
    // instead of leaving them empty.
    link.settings().computerInterface.port = 5;
    const int bytes[4] = {10, 0, 0, 7};
    for (int i = 0; i < 4; ++i)
        store.writeInt(settings::kComSection, settings::kIpAddressByte[i], bytes[i]);
    // The stored 9999 is below the accepted TCP range, whose ends are 10000 and 10999 in the Ok
    // cases. Opening replaces it with 10000 in both the form and the link.
    store.writeInt(settings::kComSection, settings::kIpAddressPort, 9999);
    const CommSetupForm form = opened();
    EXPECT_EQ(form.ipAddress, "10.0.0.7");
    EXPECT_EQ(form.tcpPort, "10000");
    EXPECT_EQ(link.settings().ethernet.tcpPort, 10000);
}

TEST_F(CommSetup, TheChecksOfOkInTheirOrder)
{
    struct Case {
        const char* name;
        std::string group, unit, ip, port;
        const char* message;
        CommSetupField focus;
    };
    // Each case breaks one field and leaves the others valid. A blank unit (" ") gets the same
    // message as an empty group but focuses the unit. 4096 fails because the unit takes only the
    // low 12 bits of the panel address, so 4095 is its top. An empty or zero port gets the
    // invalid-port text, and 9999 or 11000 gets the range text.
    const Case cases[] = {
        {"EmptyGroup", "", "1", "10.0.0.1", "10001", texts::kComChooseGroup, CommSetupField::Group},
        {"EmptyUnit", "2", " ", "10.0.0.1", "10001", texts::kComChooseGroup, CommSetupField::Unit},
        {"UnitTooBig", "2", "4096", "10.0.0.1", "10001", texts::kComInvalidUnit, CommSetupField::Unit},
        {"ZeroAddress", "2", "1", "0.0.0.0", "10001", texts::kComInvalidIpAddress, CommSetupField::IpAddress},
        {"BadAddress", "2", "1", "10.0.0.256", "10001", texts::kComInvalidIpAddress,
            CommSetupField::IpAddress},
        {"EmptyPort", "2", "1", "10.0.0.1", "", texts::kComInvalidPort, CommSetupField::TcpPort},
        {"ZeroPort", "2", "1", "10.0.0.1", "0", texts::kComInvalidPort, CommSetupField::TcpPort},
        {"PortBelowRange", "2", "1", "10.0.0.1", "9999", texts::kComPortRange, CommSetupField::TcpPort},
        {"PortAboveRange", "2", "1", "10.0.0.1", "11000", texts::kComPortRange, CommSetupField::TcpPort},
    };
    for (const Case& c : cases) {
        // Clear the prompt so the check below sees only this case's warning.
        prompt.events.clear();
        CommSetupForm form = opened();
        // Ethernet must be chosen, or the address and port checks would not run at all.
        form.ciPort = kEthernetEntry;
        form.groupText = c.group;
        form.unitText = c.unit;
        form.ipAddress = c.ip;
        form.tcpPort = c.port;
        const CommSetupResult r = ok(form);
        EXPECT_FALSE(r.accepted) << c.name;
        EXPECT_STREQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        // A refusal also warns the user exactly once, with the same text it returns.
        EXPECT_EQ(prompt.texts("warn"), std::vector<std::string> {c.message}) << c.name;
    }
}

TEST_F(CommSetup, AValidEthernetSetupReachesTheLinkTheProjectAndTheStore)
{
    CommSetupForm form = opened();
    form.groupText = "3";
    form.unitText = "17";
    form.ciPort = kEthernetEntry;
    form.ciStop = 1;
    form.ciChecksum = 1;
    form.ipAddress = "192.168.0.50";
    form.tcpPort = "10999";
    ASSERT_TRUE(ok(form).accepted);
    // A valid setup shows no prompt at all.
    EXPECT_TRUE(prompt.events.empty());
    // The group goes in the top four bits and the unit in the low twelve: 3 << 12 = 0x3000, plus
    // 17 = 0x11, gives 0x3011.
    EXPECT_EQ(link.panelAddress(), 0x3011);
    EXPECT_EQ(link.settings().computerInterface.port, 5);
    // Stop index 1 in the form is two stop bits on the link, while the project attributes keep the
    // index 1 unchanged.
    EXPECT_EQ(link.settings().computerInterface.line.stop, STOP_ENUM_TWO);
    EXPECT_EQ(link.settings().ethernet.addressText, "192.168.0.50");
    EXPECT_TRUE(link.settings().ethernet.inUse);
    EXPECT_EQ(attributes.ciStopBits, 1);
    EXPECT_EQ(attributes.ciChecksum, 1);
    // Only the Ethernet details reach the store, in this order: the four address bytes, the TCP
    // port, then the Ethernet flag.
    EXPECT_EQ(store.writeLog(),
        (std::vector<std::string> {"COM Settings/IPAddressByte0=192", "COM Settings/IPAddressByte1=168",
            "COM Settings/IPAddressByte2=0", "COM Settings/IPAddressByte3=50",
            "COM Settings/IPAddressPort=10999", "COM Settings/IsComModeEthernet=1"}));
}

TEST_F(CommSetup, ASerialSetupClearsTheEthernetDetails)
{
    // The fields are, in order: TCP port, in use, address bytes, address text.
    link.settings().ethernet = {10500, true, {10, 0, 0, 1}, "10.0.0.1"};
    CommSetupForm form = opened();
    // The opened form keeps the default port 1 (index 0), which is serial, so Ok wipes every
    // Ethernet field and writes nothing to the store.
    ASSERT_TRUE(ok(form).accepted);
    EXPECT_EQ(link.settings().ethernet, (EthernetSettings {0, false, {0, 0, 0, 0}, ""}));
    EXPECT_TRUE(store.writeLog().empty());
}

TEST_F(CommSetup, SetDefaults)
{
    CommSetupForm form;
    form.groupText = "7";
    form.unitText = "99";
    form.ciPort = kEthernetEntry;
    form.ciBaud = 2;
    form.ciParity = 2;
    form.ciStop = 1;
    form.ciChecksum = 1;
    form.tapeBaud = 0;
    form.ipAddress = "10.0.0.1";
    // Defaults reset every field to a default-constructed form, except that group and unit become
    // "0" and the IP address is kept as typed.
    setCommSetupDefaults(form);
    CommSetupForm expected;
    expected.groupText = "0";
    expected.unitText = "0";
    expected.ipAddress = "10.0.0.1";
    EXPECT_EQ(form, expected);
}

TEST(CommPage, OpensFromTheAttributesAndStoresBack)
{
    CSystemAttributes a;
    a.ciStopBits = 1;
    // A terminal stop byte of 2 opens as index 1. Storing the page writes 1 back, which is why the
    // value read back below is 1.
    a.termStopBits = 2;
    a.printerStopBits = 0;
    a.inputScan = 10;
    a.inputDebounce = 5;
    a.fifoDisplayTime = 200;
    CommPageForm form = commPageFromAttributes(a);
    EXPECT_EQ(form.ciStop, 1);
    EXPECT_EQ(form.termStop, 1);
    EXPECT_EQ(form.scanTime, "10");
    form.printerStop = 1;
    form.fifoDisplayTime = "0";
    // storeCommPage returns true when every field passes and copies the texts into the attributes
    // as numbers.
    ASSERT_TRUE(storeCommPage(form, a));
    EXPECT_EQ(a.termStopBits, 1); // "2" is stored as 1 by the page
    EXPECT_EQ(a.printerStopBits, 1);
    EXPECT_EQ(a.fifoDisplayTime, 0);
}

TEST(CommPage, TimeRanges)
{
    struct Case {
        const char* scan;
        const char* debounce;
        const char* fifo;
        CommPageField focus;
        const char* message;
    };
    // The ranges are: scan 4 to 99, or 0; debounce 1 to 99; FIFO display 0 to 255. Text that is
    // not a number, such as "x", fails the same way as an out-of-range number.
    const Case cases[] = {
        {"4", "1", "0", CommPageField::None, ""},
        {"0", "99", "255", CommPageField::None, ""}, // 0 inhibits scanning
        {"3", "1", "0", CommPageField::ScanTime, "Please enter an integer between 4 and 99."},
        {"100", "1", "0", CommPageField::ScanTime, "Please enter an integer between 4 and 99."},
        {"10", "0", "0", CommPageField::DebounceTime, "Please enter an integer between 1 and 99."},
        {"10", "x", "0", CommPageField::DebounceTime, "Please enter an integer between 1 and 99."},
        {"10", "1", "256", CommPageField::FifoDisplayTime, "Please enter an integer between 0 and 255."},
    };
    for (const Case& c : cases) {
        CommPageForm form;
        form.scanTime = c.scan;
        form.debounceTime = c.debounce;
        form.fifoDisplayTime = c.fifo;
        const CommPageCheck check = validateCommPage(form);
        EXPECT_EQ(check.focus, c.focus) << c.scan << "/" << c.debounce << "/" << c.fifo;
        EXPECT_EQ(check.message, c.message);
        CSystemAttributes a;
        const CSystemAttributes before = a;
        // Storing agrees with validation, and a rejected page leaves every attribute exactly as it
        // was.
        EXPECT_EQ(storeCommPage(form, a), check.ok);
        if (!check.ok) {
            EXPECT_EQ(a, before);
        }
    }
}
