/*
 * Lists the serial ports Qt reports and pairs each with its /dev/serial/by-id link, if any, by
 * comparing canonical (symlink-resolved) paths. Each device gets a description made from the
 * manufacturer, product and serial number, leaving out empty parts.
 */
#include "app/SerialDevices.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <map>

namespace {

// Canonical device -> its /dev/serial/by-id link.
std::map<QString, QString> stableNames()
{
    std::map<QString, QString> names;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // The by-id entries are symlinks to device nodes, so System is included to list them. A
    // missing folder yields an empty map.
    for (const QFileInfo& link : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        names.emplace(link.canonicalFilePath(), link.absoluteFilePath());
    return names;
}

} // namespace

QString SerialDevice::label() const
{
    QString text = storedPath();
    // With a stable name the label reads "/dev/serial/by-id/usb-X (/dev/ttyUSB0) - description";
    // without one it starts with the plain device path.
    if (!stablePath.isEmpty())
        text += QStringLiteral(" (%1)").arg(path);
    if (!description.isEmpty())
        text += QStringLiteral(" - ") + description;
    return text;
}

std::vector<SerialDevice> listSerialDevices()
{
    const auto names = stableNames();
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialDevice device;
        device.path = info.systemLocation();
        if (const auto it = names.find(QFileInfo(device.path).canonicalFilePath()); it != names.end())
            device.stablePath = it->second;
        QStringList parts;
        if (!info.manufacturer().isEmpty())
            parts << info.manufacturer();
        if (!info.description().isEmpty())
            parts << info.description();
        QString description = parts.join(QLatin1Char(' '));
        if (!info.serialNumber().isEmpty())
            description += QStringLiteral(" (serial %1)").arg(info.serialNumber());
        // trimmed drops the leading space when only a serial number is known: " (serial A1)"
        // becomes "(serial A1)".
        device.description = description.trimmed();
        devices.push_back(device);
    }
    return devices;
}
