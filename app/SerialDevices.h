#pragma once
// The serial devices of this computer as the Communication Setup lists them: the device path,
// the USB adapter's manufacturer, product and serial number, and the stable /dev/serial/by-id
// name when there is one (stored instead of /dev/ttyUSBn, so a replugged adapter keeps
// working). Which device stands for COM1-COM4 is kept per user by loadComDevices and
// saveComDevices (panelops/PanelLink.h).
// [UI thread]

#include <QString>

#include <vector>

struct SerialDevice {
    QString path; // /dev/ttyUSB0
    QString stablePath; // /dev/serial/by-id/usb-...; empty when there is none
    QString description; // "FTDI FT232R USB UART (serial A12345)"
    // The path to store: the stable name when there is one.
    QString storedPath() const { return stablePath.isEmpty() ? path : stablePath; }
    QString label() const;
};

std::vector<SerialDevice> listSerialDevices();
