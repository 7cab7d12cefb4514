#pragma once
// Section and value names of the per-user settings, as the program stores them (the same
// names under every store: QSettings in the desktop program, memory in tests).
// [any thread]: constants only.

namespace qvr::settings {

inline constexpr const char* kProjectFolderSection = "PathToProjectFolder";
inline constexpr const char* kProjectFolderValue = "Path";

inline constexpr const char* kLastUsedSection = "LastUsedDateTime";
inline constexpr const char* kLastUsedValue = "DateTime";
// month, day, year, hour, minute of the local time of the last save
inline constexpr const char* kLastUsedFormat = "%02d-%02d-%04d,%02d:%02d";

inline constexpr const char* kPlacementSection = "WindowPlacement";
inline constexpr const char* kPlacementLength = "Length";
inline constexpr const char* kPlacementFlags = "Flags";
inline constexpr const char* kPlacementShowState = "ShowState";
inline constexpr const char* kPlacementMinX = "MinXPt";
inline constexpr const char* kPlacementMinY = "MinYPt";
inline constexpr const char* kPlacementMaxX = "MaxXPt";
inline constexpr const char* kPlacementMaxY = "MaxYPt";
inline constexpr const char* kPlacementNormalLeft = "NormalLeft";
inline constexpr const char* kPlacementNormalTop = "NormalTop";
inline constexpr const char* kPlacementNormalRight = "NormalRight";
inline constexpr const char* kPlacementNormalBottom = "NormalBottom";

inline constexpr const char* kNetworkSection = "Network";
inline constexpr const char* kShowSuggestionValue = "ShowSuggestion";

inline constexpr const char* kToolBarSection = "QVRPro ToolBarPos";

inline constexpr const char* kComSection = "COM Settings";
// The line settings of the project's system attributes, in the order they are written.
inline constexpr const char* kCiBaud = "CIBaud";
inline constexpr const char* kCiParity = "CIParity";
inline constexpr const char* kCiStopBits = "CIStopBits";
inline constexpr const char* kCiChecksum = "CIChecksum";
inline constexpr const char* kTermBaud = "TermBaud";
inline constexpr const char* kTermParity = "TermParity";
inline constexpr const char* kTermStopBits = "TermStopBits";
inline constexpr const char* kTapeBaud = "TapeBaud";
inline constexpr const char* kPrinterBaud = "PrinterBaud";
inline constexpr const char* kPrinterParity = "PrinterParity";
inline constexpr const char* kPrinterStopBits = "PrinterStopBits";
// The panel link's values, in the order they are written.
inline constexpr const char* kGroupNumber = "GroupNumber";
inline constexpr const char* kUnitNumber = "UnitNumber";
inline constexpr const char* kCiPort = "CIPort";
inline constexpr const char* kTermPort = "TermPort";
inline constexpr const char* kTapePort = "TapePort";
inline constexpr const char* kPrinterPort = "PrinterPort";
inline constexpr const char* kIpAddressByte[4]
    = {"IPAddressByte0", "IPAddressByte1", "IPAddressByte2", "IPAddressByte3"};
inline constexpr const char* kIpAddressPort = "IPAddressPort";
inline constexpr const char* kIsComModeEthernet = "IsComModeEthernet";
// Values of our own in the same section, read by both programs: the device path that stands
// for each of COM1-COM4, and the Ethernet pacing (0 compatible, 1 fast; only qvrctl's
// `settings set` writes it, as the window has no control for it).
inline constexpr const char* kComDevice[4] = {"COM1Device", "COM2Device", "COM3Device", "COM4Device"};
inline constexpr const char* kEthernetPacing = "EthernetPacing";

} // namespace qvr::settings
