/*
 * Edits the panel's address, the two ports with their lines, the Ethernet details and the
 * COM1-COM4 devices. It works on a CommSetupForm that form() reads from the widgets and setForm
 * writes back, with m_hidden carrying the fields the page does not show. The constructor fills the
 * device lists first, then the devices and the form. Any change of a port or a device reruns the
 * enable rule and the access check. OK runs acceptCommSetup on the real link, attributes and
 * store, then stores the devices. Test connection runs the same check on copies and reads the
 * Status ID through m_test.
 */
#include "app/CommunicationSetupDialog.h"
#include "app/FindPanelDialog.h"
#include "panelops/PanelSearchForm.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "linkcomm/LinkEnums.h"
#include "panelops/PanelCommands.h"
#include "panelops/StatusId.h"
#include "ui_CommunicationSetupDialog.h"

#include <QFileSystemWatcher>
#include <QPointer>

using namespace qvr;

namespace {

// Nothing of the test is shown in boxes: its one line says it all.
class SilentPrompt final : public IUserPrompt {
public:
    void Info(const std::string&) override { }
    // Only the latest warning or error is kept: testConnection shows it when the link has no
    // status text of its own.
    void Warn(const std::string& text) override { last = text; }
    void Error(const std::string& text) override { last = text; }
    // Every question gets its negative answer, without a box.
    bool AskYesNo(const std::string&) override { return false; }
    PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::Cancel; }
    bool AskOkCancel(const std::string&) override { return false; }
    std::string last;
};

} // namespace

CommunicationSetupDialog::CommunicationSetupDialog(PanelLink& link, CSystemAttributes& attributes,
    ISettingsStore& store, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_link(link)
    , m_attributes(attributes)
    , m_store(store)
    , m_prompt(prompt)
    , m_ui(std::make_unique<Ui::CommunicationSetupDialog>())
    , m_watcher(new QFileSystemWatcher(this))
{
    m_ui->setupUi(this);
    // KeepOpen: when a test ends, the page stays up to show its result line.
    m_test.setWindow(this, ModalOperation::AtEnd::KeepOpen);
    // In COM order, so COM n is m_devices[n - 1] in device() and setDevice().
    m_devices = {m_ui->com1Device, m_ui->com2Device, m_ui->com3Device, m_ui->com4Device};
    // Every baud rate the panel's lines take, by stored index (the settings and qvrctl offer the same).
    for (QComboBox* baud : {m_ui->tapeBaud, m_ui->ciBaud})
        for (const uint32_t rate : kBaudRates)
            baud->addItem(QString::number(rate));
    m_ui->tcpPortRange->setText(QString::fromLatin1(texts::kComTcpPortNote));
    // An empty note hides the line.
    setNote(QString());
    // The form holds the button; the box places it by its role.
    m_ui->buttons->addButton(m_ui->setDefaults, QDialogButtonBox::ResetRole);

    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &CommunicationSetupDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CommunicationSetupDialog::reject);
    connect(m_ui->setDefaults, &QPushButton::clicked, this, &CommunicationSetupDialog::setDefaults);
    connect(m_ui->testConnection, &QPushButton::clicked, this, &CommunicationSetupDialog::testConnection);
    connect(m_ui->findPanel, &QPushButton::clicked, this, &CommunicationSetupDialog::findPanel);
    help::attachHelp(this, m_ui->buttons->button(QDialogButtonBox::Help), help::kCommunicationSetup);
    for (QComboBox* port : {m_ui->ciPort, m_ui->tapePort}) {
        // Connected in this order, so a port change first updates what is enabled and then the
        // access lines.
        connect(port, &QComboBox::currentIndexChanged, this, &CommunicationSetupDialog::applyEthernetRule);
        connect(port, &QComboBox::currentIndexChanged, this, &CommunicationSetupDialog::updatePortAccess);
    }
    for (QComboBox* box : m_devices)
        connect(box, &QComboBox::currentTextChanged, this, &CommunicationSetupDialog::updatePortAccess);

    // Adapters appear and vanish as device nodes: the list follows without polling.
    m_watcher->addPath(QStringLiteral("/dev"));
    connect(
        m_watcher, &QFileSystemWatcher::directoryChanged, this, &CommunicationSetupDialog::refreshDevices);

    // The lists are filled before the devices are set, so setDevice can find a stored path among
    // the entries and show its label. Set earlier, the path would only be edit text.
    refreshDevices();
    for (int port = 1; port <= 4; ++port)
        setDevice(port, QString::fromStdString(link.comPortDevice(static_cast<uint8_t>(port))));
    // The form loads after the devices. setForm's index changes fire the slots above, but an index
    // that does not change emits nothing, so the access check is also run once here.
    setForm(openCommSetup(link, attributes, store));
    updatePortAccess();
}

CommunicationSetupDialog::~CommunicationSetupDialog() = default;

QComboBox& CommunicationSetupDialog::groupField()
{
    return *m_ui->group;
}

QComboBox& CommunicationSetupDialog::ciPortField()
{
    return *m_ui->ciPort;
}

QComboBox& CommunicationSetupDialog::tapePortField()
{
    return *m_ui->tapePort;
}

QLineEdit& CommunicationSetupDialog::ipAddressField()
{
    return *m_ui->ipAddress;
}

QLineEdit& CommunicationSetupDialog::tcpPortField()
{
    return *m_ui->tcpPort;
}

QPushButton& CommunicationSetupDialog::testButton()
{
    return *m_ui->testConnection;
}

void CommunicationSetupDialog::refreshDevices()
{
    const auto found = listSerialDevices();
    for (QComboBox* box : m_devices) {
        // The text in each box survives the refill: the entries are replaced, no entry is
        // selected, and the old text goes back as edit text, which device() matches again by
        // label.
        const QString typed = box->currentText();
        box->clear();
        for (const SerialDevice& device : found) {
            // Each entry shows its label and carries its stored path as data, which device()
            // returns for it.
            box->addItem(device.label(), device.storedPath());
            box->setItemData(box->count() - 1, device.label(), Qt::ToolTipRole);
        }
        box->setCurrentIndex(-1);
        box->setEditText(typed);
    }
    updatePortAccess();
}

void CommunicationSetupDialog::setNote(const QString& text)
{
    m_ui->note->setText(text);
    m_ui->note->setVisible(!text.isEmpty());
}

QString CommunicationSetupDialog::note() const
{
    return m_ui->note->text();
}

void CommunicationSetupDialog::setUserAccess(const UserAccess& user)
{
    m_user = user;
    updatePortAccess();
}

QString CommunicationSetupDialog::portAccessText() const
{
    return m_ui->portAccess->text();
}

void CommunicationSetupDialog::updatePortAccess()
{
    QStringList problems;
    // Entries 0-3 of a port combo are COM1-COM4; the fifth is Ethernet, which has no device.
    for (const int entry : {m_ui->ciPort->currentIndex(), m_ui->tapePort->currentIndex()}) {
        // Index -1 (nothing chosen) and 4 (Ethernet) are skipped; 0-3 check the devices of
        // COM1-COM4.
        if (entry < 0 || entry > 3)
            continue;
        const std::string problem = portAccessProblem(device(entry + 1).toStdString(), m_user);
        const QString line = QStringLiteral("COM%1: %2").arg(entry + 1).arg(QString::fromStdString(problem));
        // With both ports on the same COM and the same problem, e.g. indexes 1 and 1, the line
        // "COM2: ..." is listed once. An empty problem adds no line.
        if (!problem.empty() && !problems.contains(line))
            problems << line;
    }
    m_ui->portAccess->setText(problems.join(QLatin1Char('\n')));
    m_ui->portAccess->setVisible(!problems.isEmpty());
    // A wrapped label's height depends on its width, which a layout does not ask about: it is
    // given the height it needs at the window's width, and the window grows to show it all.
    const QMargins margins = layout()->contentsMargins();
    // The label's width is the layout's hinted width less its margins, but never under 360.
    const int width = std::max(360, layout()->sizeHint().width() - margins.left() - margins.right());
    // With no problems, the minimum height drops back to 0.
    m_ui->portAccess->setMinimumHeight(problems.isEmpty() ? 0 : m_ui->portAccess->heightForWidth(width));
    // Only a window on screen is resized here.
    if (isVisible())
        adjustSize();
}

QString CommunicationSetupDialog::device(int port) const
{
    // port must be 1-4: it indexes m_devices[port - 1] without a check.
    const QComboBox* box = m_devices[static_cast<size_t>(port - 1)];
    // A label chosen or typed exactly as listed is found as an entry; anything else is taken as a
    // typed path, trimmed.
    const int index = box->findText(box->currentText());
    // A listed entry stands for its stored path; anything typed is taken as a path.
    return index >= 0 ? box->itemData(index).toString() : box->currentText().trimmed();
}

void CommunicationSetupDialog::setDevice(int port, const QString& path)
{
    QComboBox* box = m_devices[static_cast<size_t>(port - 1)];
    // A path among the entries selects that entry, so its label shows; any other path, the empty
    // one included, becomes the edit text.
    const int index = box->findData(path);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(path);
}

CommSetupForm CommunicationSetupDialog::form() const
{
    // Starting from m_hidden keeps the values the page does not show, as setForm last stored them.
    CommSetupForm form = m_hidden;
    form.groupText = m_ui->group->currentText().trimmed().toStdString();
    // cleanText is the spin box's text without its prefix or suffix.
    form.unitText = m_ui->unit->cleanText().trimmed().toStdString();
    // Combo indexes go in as they are, -1 when nothing is chosen.
    form.tapePort = m_ui->tapePort->currentIndex();
    form.tapeBaud = m_ui->tapeBaud->currentIndex();
    form.ciPort = m_ui->ciPort->currentIndex();
    form.ciBaud = m_ui->ciBaud->currentIndex();
    form.ciParity = m_ui->ciParity->currentIndex();
    form.ciStop = m_ui->ciStop->currentIndex();
    form.ciChecksum = m_ui->ciChecksum->currentIndex();
    form.ipAddress = m_ui->ipAddress->text().trimmed().toStdString();
    form.tcpPort = m_ui->tcpPort->text().trimmed().toStdString();
    return form;
}

void CommunicationSetupDialog::setForm(const CommSetupForm& form)
{
    // The whole form is kept, so the fields without a widget come back out of form().
    m_hidden = form;
    m_ui->group->setCurrentText(QString::fromStdString(form.groupText));
    // The unit text becomes a number; text that is not a number gives 0.
    m_ui->unit->setValue(QString::fromStdString(form.unitText).toInt());
    m_ui->tapePort->setCurrentIndex(form.tapePort);
    m_ui->tapeBaud->setCurrentIndex(form.tapeBaud);
    m_ui->ciPort->setCurrentIndex(form.ciPort);
    m_ui->ciBaud->setCurrentIndex(form.ciBaud);
    m_ui->ciParity->setCurrentIndex(form.ciParity);
    m_ui->ciStop->setCurrentIndex(form.ciStop);
    m_ui->ciChecksum->setCurrentIndex(form.ciChecksum);
    m_ui->ipAddress->setText(QString::fromStdString(form.ipAddress));
    m_ui->tcpPort->setText(QString::fromStdString(form.tcpPort));
    // The index changes above already ran the rule on a half-filled page; this run sees every
    // field.
    applyEthernetRule();
}

void CommunicationSetupDialog::applyEthernetRule()
{
    const CommSetupEnabled enabled = commSetupEnabled(form());
    m_ui->ethernet->setEnabled(enabled.ethernetGroup);
    m_ui->ciBaud->setEnabled(enabled.ciLine);
    m_ui->ciParity->setEnabled(enabled.ciLine);
    m_ui->ciStop->setEnabled(enabled.ciLine);
    m_ui->tapeBaud->setEnabled(enabled.tapeBaud);
}

void CommunicationSetupDialog::setDefaults()
{
    // Starts from the page, so whatever setCommSetupDefaults leaves alone keeps its current value.
    CommSetupForm defaults = form();
    setCommSetupDefaults(defaults);
    setForm(defaults);
}

void CommunicationSetupDialog::focusField(CommSetupField field)
{
    switch (field) {
    case CommSetupField::Group:
        m_ui->group->setFocus();
        break;
    case CommSetupField::Unit:
        m_ui->unit->setFocus();
        break;
    case CommSetupField::IpAddress:
        m_ui->ipAddress->setFocus();
        break;
    case CommSetupField::TcpPort:
        m_ui->tcpPort->setFocus();
        break;
    // None leaves the focus where it is.
    case CommSetupField::None:
        break;
    }
}

void CommunicationSetupDialog::reject()
{
    // When cancel reports a running test, that test is stopped and the window stays open; with no
    // test running, the window closes.
    if (m_test.cancel(false))
        return;
    QDialog::reject();
}

void CommunicationSetupDialog::accept()
{
    // OK is ignored while a test runs.
    if (m_testing)
        return;
    const CommSetupResult result = acceptCommSetup(form(), m_link, m_attributes, m_store, m_prompt);
    // A refused form keeps the window open, with the focus on the field the result names.
    if (!result.accepted) {
        focusField(result.focus);
        return;
    }
    for (int port = 1; port <= 4; ++port) {
        const QString path = device(port);
        // An empty device box leaves that COM's device on the link as it was.
        if (!path.isEmpty())
            m_link.setComPortDevice(static_cast<uint8_t>(port), path.toStdString());
    }
    saveComDevices(m_store, m_link);
    QDialog::accept();
}

QString CommunicationSetupDialog::testResult() const
{
    return m_ui->testResult->text();
}

void CommunicationSetupDialog::testConnection()
{
    // A link of its own: nothing of the page is kept unless OK is pressed.
    PanelLink trial;
    // The trial link starts with the real link's settings, timing and pacing; the page's devices
    // and the check below put the page's values on it.
    trial.setSettings(m_link.settings());
    trial.setWaitTiming(m_link.waitTiming());
    trial.setEthernetPacing(m_link.ethernetPacing());
    for (int port = 1; port <= 4; ++port) {
        const QString path = device(port);
        trial.setComPortDevice(static_cast<uint8_t>(port),
            path.isEmpty() ? m_link.comPortDevice(static_cast<uint8_t>(port)) : path.toStdString());
    }
    // The check works on a copy of the attributes, a store in memory and the silent prompt, so it
    // can change them without touching the real ones.
    CSystemAttributes attributes = m_attributes;
    MemorySettingsStore scratch;
    SilentPrompt silent;
    const CommSetupResult checked = acceptCommSetup(form(), trial, attributes, scratch, silent);
    if (!checked.accepted) {
        // A refused page ends the test before the panel is asked: the check's message becomes the
        // result line.
        m_ui->testResult->setText(QString::fromLatin1(checked.message));
        focusField(checked.focus);
        return;
    }
    // The button is disabled while the test runs, which moves the focus away from it (to the
    // next button, where a following Enter would press that one): it goes back where it was.
    const QPointer<QWidget> focused = focusWidget();
    m_ui->testConnection->setEnabled(false);
    m_ui->testResult->setText(tr("Asking the panel for its Status ID..."));
    // Set before the read, so OK is ignored until the read ends.
    m_testing = true;
    trial.setPrompt(&silent);
    // The Status ID read of the Panel menu, on the trial link and without any box, run as the
    // program's one operation.
    CommandResult<StatusId> answer;
    // The read runs inside m_test; the lambda fills in answer, which is read after run returns.
    m_test.run([&] {
        answer = PanelCommands(trial, silent, m_test).readStatusId();
        return answer.ok();
    });
    m_testing = false;
    m_ui->testConnection->setEnabled(true);
    // The QPointer is null if the focused widget went away in the meantime.
    if (focused != nullptr)
        focused->setFocus(Qt::OtherFocusReason);
    const uint32_t status = answer.status;
    const QString settings = QString::fromStdString(trial.describeSettings());
    if (answer.ok()) {
        const StatusIdTexts id = statusIdTexts(answer.value);
        m_ui->testResult->setText(
            tr("The panel answered (%1 revision %2, %3 messages) on %4.")
                .arg(QString::fromStdString(id.deviceType.empty() ? "panel" : id.deviceType),
                    QString::fromStdString(id.revisionCode), QString::fromStdString(id.totalMessages),
                    settings));
    } else {
        // The link's text for the status comes first; when it is empty, the last warning or error
        // the prompt caught fills in.
        QString why = QString::fromStdString(trial.statusText(status));
        if (!silent.last.empty() && why.isEmpty())
            why = QString::fromStdString(silent.last);
        // The link's own text names the settings for the failures a setting causes.
        if (why.contains(settings))
            m_ui->testResult->setText(tr("No answer: %1").arg(why.trimmed()));
        else
            m_ui->testResult->setText(tr("No answer: %1 Tried %2.").arg(why.trimmed(), settings));
    }
}

QPushButton& CommunicationSetupDialog::findPanelButton()
{
    return *m_ui->findPanel;
}

void CommunicationSetupDialog::findPanel()
{
    const CommSetupForm current = form();
    // Combo index 0-3 is COM1-COM4, so the index plus one is the port number; a port outside
    // COM1-COM4 passes no device path.
    const int port = current.ciPort + 1;
    std::string path;
    if (port >= kLinkPortCom1 && port <= kLinkPortCom4) {
        const QString typed = device(port);
        // An empty box falls back to the link's current device for that port.
        path = typed.isEmpty() ? m_link.comPortDevice(static_cast<uint8_t>(port)) : typed.toStdString();
    }
    FindPanelDialog finder(searchPlanOf(current, path, m_link.ethernetPacing()), this);
    // With no timing set, the finder keeps its own waits.
    if (m_findTiming)
        finder.setTiming(*m_findTiming);
    // Modal from the start: the page stays out of reach while the search runs in the window.
    finder.setModal(true);
    finder.show();
    // The search is started on the window already shown; exec then runs until the window closes.
    finder.search();
    if (finder.exec() != QDialog::Accepted)
        return;
    // Accepted with nothing chosen leaves the page unchanged. A choice fills a copy of the page,
    // which is then shown, and it is kept only if OK is pressed.
    if (const auto chosen = finder.chosen()) {
        CommSetupForm filled = current;
        applyFoundPanel(*chosen, filled);
        setForm(filled);
    }
}
