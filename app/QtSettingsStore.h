#pragma once
// The program's per-user settings in QSettings (organisation "QvrPro", application "1.0"; on
// Linux the INI file ~/.config/QvrPro/1.0.conf that qvrctl reads too), behind the core's
// settings store interface. A value lives under "Section/Name".
// [UI thread]
#include "document/SettingsStore.h"

#include <QSettings>

#include <memory>

class QtSettingsStore final : public qvr::ISettingsStore {
public:
    // The user's settings of the program.
    QtSettingsStore();
    // A settings file of its own (tests).
    explicit QtSettingsStore(const QString& iniFile);

    std::optional<std::string> readString(const std::string& section, const std::string& name) const override;
    std::optional<int64_t> readInt(const std::string& section, const std::string& name) const override;
    void writeString(const std::string& section, const std::string& name, const std::string& value) override;
    void writeInt(const std::string& section, const std::string& name, int64_t value) override;

    // Raw values the core has no type for (the toolbar layout).
    QByteArray readBytes(const QString& section, const QString& name) const;
    void writeBytes(const QString& section, const QString& name, const QByteArray& value);
    void sync() { m_settings->sync(); }

private:
    std::unique_ptr<QSettings> m_settings;
};
