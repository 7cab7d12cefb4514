/*
 * Adapts QSettings to the ISettingsStore interface, mapping each section and name to one
 * "section/name" key; readBytes and writeBytes use the same key scheme for raw data.
 */
#include "settingsfile/QtSettingsStore.h"

namespace {

QString keyOf(const std::string& section, const std::string& name)
{
    // QSettings treats '/' as a group separator, so the section becomes an INI group.
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "QvrPro", "1.0"))
{
}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

std::optional<std::string> QtSettingsStore::readString(
    const std::string& section, const std::string& name) const
{
    const QVariant value = m_settings->value(keyOf(section, name));
    // An invalid QVariant means the key is absent, reported as nullopt rather than an empty
    // string.
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

std::optional<int64_t> QtSettingsStore::readInt(const std::string& section, const std::string& name) const
{
    const QVariant value = m_settings->value(keyOf(section, name));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // The value is read back through trimmed text: " 42 " gives 42, "4x" gives nullopt.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void QtSettingsStore::writeString(
    const std::string& section, const std::string& name, const std::string& value)
{
    m_settings->setValue(keyOf(section, name), QString::fromStdString(value));
}

void QtSettingsStore::writeInt(const std::string& section, const std::string& name, int64_t value)
{
    // Stored as qlonglong so the full int64 range survives.
    m_settings->setValue(keyOf(section, name), static_cast<qlonglong>(value));
}

QByteArray QtSettingsStore::readBytes(const QString& section, const QString& name) const
{
    // A missing key gives an empty QByteArray.
    return m_settings->value(section + QLatin1Char('/') + name).toByteArray();
}

void QtSettingsStore::writeBytes(const QString& section, const QString& name, const QByteArray& value)
{
    m_settings->setValue(section + QLatin1Char('/') + name, value);
}

QSettings::Status QtSettingsStore::sync()
{
    m_settings->sync();
    // status() after sync tells whether writing or rereading the file failed.
    return m_settings->status();
}
