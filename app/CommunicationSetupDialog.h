#pragma once
// "Communication Setup": the panel's address, the Tape and Computer Interface ports and lines,
// the Ethernet details, and which serial device each of COM1-COM4 is (the devices of this
// computer are listed and the list follows adapters being plugged in or removed; any path may
// be typed). "Test connection" asks the panel for its Status ID with the values on the page,
// without keeping them, and says in one line what worked or what to change. OK checks the
// fields with the core's rules (ERR_COM_04 to ERR_COM_07) and stores them.
// [UI thread]
#include "app/ModalOperation.h"
#include "app/SerialDevices.h"
#include "document/SettingsStore.h"
#include "panelops/CommSetupRules.h"
#include "panelops/PanelLink.h"
#include "panelops/PanelSearch.h"
#include "panelops/PortAccessCheck.h"
#include "project/SystemAttributes.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QFileSystemWatcher;
class QLineEdit;
class QPushButton;

namespace Ui {
class CommunicationSetupDialog;
}

class CommunicationSetupDialog final : public QDialog {
    Q_OBJECT
public:
    CommunicationSetupDialog(qvr::PanelLink& link, CSystemAttributes& attributes, qvr::ISettingsStore& store,
        qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~CommunicationSetupDialog() override;

    qvr::CommSetupForm form() const;
    void setForm(const qvr::CommSetupForm& form);
    // The device typed or chosen for COM n (1-4).
    QString device(int port) const;
    void setDevice(int port, const QString& path);
    // A line above the groups (empty: none).
    void setNote(const QString& text);
    QString note() const;
    // What stands between the user and the devices of the chosen ports (missing, no permission
    // with the fix); "" when nothing does. Follows every change of a port or a device.
    QString portAccessText() const;
    // Whose access the explanation describes (the running program's by default).
    void setUserAccess(const qvr::UserAccess& user);
    // Fills the device lists again from the system (also done when /dev changes).
    void refreshDevices();

    QComboBox& groupField();
    QComboBox& ciPortField();
    QComboBox& tapePortField();
    QLineEdit& ipAddressField();
    QLineEdit& tcpPortField();
    QPushButton& testButton();
    QString testResult() const;
    // The panel's answer to Test connection, tried with the page's values on a link of its own.
    void testConnection();
    QPushButton& findPanelButton();
    // Short waits for the search, for tests.
    void setFindTiming(const qvr::PanelSearchTiming& timing) { m_findTiming = timing; }
    // Opens "Find Panel" starting from the page's values; the combination chosen there is written
    // into the page (kept only when OK is pressed).
    void findPanel();

    void accept() override;
    // While a test runs: stops the test instead of closing.
    void reject() override;

private:
    void applyEthernetRule();
    void setDefaults();
    void focusField(qvr::CommSetupField field);
    void updatePortAccess();

    qvr::PanelLink& m_link;
    CSystemAttributes& m_attributes;
    qvr::ISettingsStore& m_store;
    qvr::IUserPrompt& m_prompt;
    std::unique_ptr<Ui::CommunicationSetupDialog> m_ui;
    std::array<QComboBox*, 4> m_devices {}; // COM1-COM4's device boxes of the form
    std::optional<qvr::UserAccess> m_user;
    QFileSystemWatcher* m_watcher;
    bool m_testing = false;
    ModalOperation m_test; // the running test: keeps the window painted, Cancel stops it
    qvr::CommSetupForm m_hidden; // the terminal values: kept, never shown
    std::optional<qvr::PanelSearchTiming> m_findTiming;
};
