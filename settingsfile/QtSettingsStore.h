#pragma once
// The per-user settings in QSettings (organisation "QvrPro", application "1.0"; on Linux the INI
// file $XDG_CONFIG_HOME/QvrPro/1.0.conf, by default ~/.config/QvrPro/1.0.conf), behind the core's
// settings store interface. A value lives under "Section/Name". The program and qvrctl both go
// through this class, so each keeps every value the other wrote.
// [UI thread]
#include "document/SettingsStore.h"

#include <QSettings>

#include <memory>

class QtSettingsStore : public qvr::ISettingsStore {
public:
    // The user's settings of the program.
    QtSettingsStore();
    // A settings file of its own (qvrctl's explicit path, tests).
    explicit QtSettingsStore(const QString& iniFile);

    std::optional<std::string> readString(const std::string& section, const std::string& name) const override;
    std::optional<int64_t> readInt(const std::string& section, const std::string& name) const override;
    void writeString(const std::string& section, const std::string& name, const std::string& value) override;
    void writeInt(const std::string& section, const std::string& name, int64_t value) override;

    // Raw values the core has no type for (the toolbar layout).
    QByteArray readBytes(const QString& section, const QString& name) const;
    void writeBytes(const QString& section, const QString& name, const QByteArray& value);
    // Writes what was changed (other values as they are in the file now) and reads what changed
    // there meanwhile; the status of the file afterwards.
    QSettings::Status sync();
    // The file the values live in.
    QString fileName() const { return m_settings->fileName(); }
    // Whether the file could be read: a file QSettings cannot parse would be rewritten without
    // the values it could not read.
    bool unreadable() const { return m_settings->status() == QSettings::FormatError; }

private:
    std::unique_ptr<QSettings> m_settings;
};
