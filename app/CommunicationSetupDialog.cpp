#include "app/CommunicationSetupDialog.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "panelops/StatusId.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace qvr;

namespace {

constexpr uint8_t kStatusIdCode = 0x12;

QComboBox* combo(const char* objectName, const QString& accessibleName, const QStringList& entries)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAccessibleName(accessibleName);
    box->addItems(entries);
    return box;
}

QStringList portEntries()
{
    return {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("Ethernet")};
}

QStringList baudEntries()
{
    return {QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"), QStringLiteral("2400"),
        QStringLiteral("4800"), QStringLiteral("9600")};
}

// Nothing of the test is shown in boxes: its one line says it all.
class SilentPrompt final : public IUserPrompt {
public:
    void Info(const std::string&) override { }
    void Warn(const std::string& text) override { last = text; }
    void Error(const std::string& text) override { last = text; }
    bool AskYesNo(const std::string&) override { return false; }
    PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::Cancel; }
    bool AskOkCancel(const std::string&) override { return false; }
    std::string last;
};

// Keeps the window painted while the test waits for the panel; Cancel stops the test.
class TestProgress final : public IProgressSink {
public:
    explicit TestProgress(const bool& cancel)
        : m_cancel(cancel)
    {
    }
    void setRange(int, int) override { }
    void setValue(int) override { }
    void setText(const std::string&) override { }
    bool cancelRequested() override
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return m_cancel;
    }

private:
    const bool& m_cancel;
};

} // namespace

CommunicationSetupDialog::CommunicationSetupDialog(PanelLink& link, CSystemAttributes& attributes,
    ISettingsStore& store, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_link(link)
    , m_attributes(attributes)
    , m_store(store)
    , m_prompt(prompt)
    , m_group(combo("group", tr("Group Number"), {}))
    , m_unit(new QSpinBox)
    , m_tapePort(combo("tapePort", tr("Tape Mode output port"), portEntries()))
    , m_tapeBaud(combo("tapeBaud", tr("Tape Mode baud rate"), baudEntries()))
    , m_ciPort(combo("ciPort", tr("Computer Interface output port"), portEntries()))
    , m_ciBaud(combo("ciBaud", tr("Computer Interface baud rate"), baudEntries()))
    , m_ciParity(combo(
          "ciParity", tr("Parity"), {QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")}))
    , m_ciStop(combo("ciStop", tr("Stop Bits"), {QStringLiteral("1"), QStringLiteral("2")}))
    , m_ciChecksum(combo("ciChecksum", tr("Checksum"),
          {QStringLiteral("NONE"), QStringLiteral("CRC"), QStringLiteral("XOR")}))
    , m_ethernet(new QGroupBox(tr("Ethernet Details")))
    , m_ipAddress(new QLineEdit)
    , m_tcpPort(new QLineEdit)
    , m_test(new QPushButton(tr("&Test connection")))
    , m_testResult(new QLabel)
    , m_note(new QLabel)
    , m_portAccess(new QLabel)
    , m_watcher(new QFileSystemWatcher(this))
{
    setWindowTitle(tr("Communication Setup"));
    for (int group = 0; group <= 15; ++group)
        m_group->addItem(QString::number(group));
    m_group->setEditable(true);
    m_unit->setRange(0, 4095);
    m_unit->setObjectName(QStringLiteral("unit"));
    m_unit->setAccessibleName(tr("Unit Number"));
    m_ipAddress->setObjectName(QStringLiteral("ipAddress"));
    m_ipAddress->setAccessibleName(tr("IP Address"));
    m_ipAddress->setPlaceholderText(QStringLiteral("192.168.1.50"));
    m_tcpPort->setObjectName(QStringLiteral("tcpPort"));
    m_tcpPort->setAccessibleName(tr("Ethernet port"));
    m_tcpPort->setMaxLength(5);

    auto* layout = new QVBoxLayout(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    auto* grid = new QGridLayout;
    auto* master = new QGroupBox(tr("Master Details"));
    auto* masterForm = new QFormLayout(master);
    masterForm->addRow(tr("&Group Number:"), m_group);
    masterForm->addRow(tr("&Unit Number:"), m_unit);
    grid->addWidget(master, 0, 0);

    auto* tape = new QGroupBox(tr("Tape Mode"));
    auto* tapeForm = new QFormLayout(tape);
    tapeForm->addRow(tr("Output &Port:"), m_tapePort);
    tapeForm->addRow(tr("&Baud Rate:"), m_tapeBaud);
    grid->addWidget(tape, 1, 0);

    auto* ci = new QGroupBox(tr("Computer Interface Mode"));
    auto* ciForm = new QFormLayout(ci);
    ciForm->addRow(tr("Output P&ort:"), m_ciPort);
    ciForm->addRow(tr("Baud R&ate:"), m_ciBaud);
    ciForm->addRow(tr("Pa&rity:"), m_ciParity);
    ciForm->addRow(tr("&Stop Bits:"), m_ciStop);
    ciForm->addRow(tr("&Checksum:"), m_ciChecksum);
    grid->addWidget(ci, 0, 1, 2, 1);

    auto* ethernetForm = new QFormLayout(m_ethernet);
    ethernetForm->addRow(tr("&IP Address:"), m_ipAddress);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(m_tcpPort);
    portRow->addWidget(new QLabel(QString::fromLatin1(texts::kComTcpPortNote)));
    auto* portLabel = new QLabel(tr("Por&t:"));
    portLabel->setBuddy(m_tcpPort);
    ethernetForm->addRow(portLabel, portRow);
    grid->addWidget(m_ethernet, 2, 0, 1, 2);

    auto* devices = new QGroupBox(tr("Serial Devices"));
    auto* devicesForm = new QFormLayout(devices);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QComboBox;
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setObjectName(QStringLiteral("com%1Device").arg(i + 1));
        box->setAccessibleName(tr("Device of COM%1").arg(i + 1));
        box->setMinimumContentsLength(36);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_devices[static_cast<size_t>(i)] = box;
        devicesForm->addRow(tr("COM%1:").arg(i + 1), box);
    }
    m_portAccess->setObjectName(QStringLiteral("portAccess"));
    m_portAccess->setAccessibleName(tr("Port access"));
    m_portAccess->setWordWrap(true);
    m_portAccess->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_portAccess->setStyleSheet(QStringLiteral("color: #9a3412;"));
    m_portAccess->hide();
    grid->addWidget(devices, 3, 0, 1, 2);
    layout->addLayout(grid);
    layout->addWidget(m_portAccess);

    auto* testRow = new QHBoxLayout;
    m_test->setObjectName(QStringLiteral("testConnection"));
    m_testResult->setObjectName(QStringLiteral("testResult"));
    m_testResult->setAccessibleName(tr("Test result"));
    m_testResult->setWordWrap(true);
    m_testResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    testRow->addWidget(m_test);
    testRow->addStretch();
    layout->addLayout(testRow);
    layout->addWidget(m_testResult);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    QPushButton* defaults = buttons->addButton(tr("Set &Defaults"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("setDefaults"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CommunicationSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CommunicationSetupDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &CommunicationSetupDialog::setDefaults);
    connect(m_test, &QPushButton::clicked, this, &CommunicationSetupDialog::testConnection);
    help::attachHelp(this, buttons->button(QDialogButtonBox::Help), help::kCommunicationSetup);
    connect(m_ciPort, &QComboBox::currentIndexChanged, this, &CommunicationSetupDialog::applyEthernetRule);
    connect(m_tapePort, &QComboBox::currentIndexChanged, this, &CommunicationSetupDialog::applyEthernetRule);
    connect(m_ciPort, &QComboBox::currentIndexChanged, this, &CommunicationSetupDialog::updatePortAccess);
    connect(m_tapePort, &QComboBox::currentIndexChanged, this, &CommunicationSetupDialog::updatePortAccess);
    for (QComboBox* box : m_devices)
        connect(box, &QComboBox::currentTextChanged, this, &CommunicationSetupDialog::updatePortAccess);

    // Adapters appear and vanish as device nodes: the list follows without polling.
    m_watcher->addPath(QStringLiteral("/dev"));
    connect(
        m_watcher, &QFileSystemWatcher::directoryChanged, this, &CommunicationSetupDialog::refreshDevices);

    refreshDevices();
    for (int port = 1; port <= 4; ++port)
        setDevice(port, QString::fromStdString(link.comPortDevice(static_cast<uint8_t>(port))));
    setForm(openCommSetup(link, attributes, store));
    updatePortAccess();
}

CommunicationSetupDialog::~CommunicationSetupDialog() = default;

void CommunicationSetupDialog::refreshDevices()
{
    const auto found = listSerialDevices();
    for (QComboBox* box : m_devices) {
        const QString typed = box->currentText();
        box->clear();
        for (const SerialDevice& device : found) {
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
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

QString CommunicationSetupDialog::note() const
{
    return m_note->text();
}

void CommunicationSetupDialog::setUserAccess(const UserAccess& user)
{
    m_user = user;
    updatePortAccess();
}

QString CommunicationSetupDialog::portAccessText() const
{
    return m_portAccess->text();
}

void CommunicationSetupDialog::updatePortAccess()
{
    QStringList problems;
    // Entries 0-3 of a port combo are COM1-COM4; the fifth is Ethernet, which has no device.
    for (const int entry : {m_ciPort->currentIndex(), m_tapePort->currentIndex()}) {
        if (entry < 0 || entry > 3)
            continue;
        const std::string problem = portAccessProblem(device(entry + 1).toStdString(), m_user);
        const QString line = QStringLiteral("COM%1: %2").arg(entry + 1).arg(QString::fromStdString(problem));
        if (!problem.empty() && !problems.contains(line))
            problems << line;
    }
    m_portAccess->setText(problems.join(QLatin1Char('\n')));
    m_portAccess->setVisible(!problems.isEmpty());
    // A wrapped label's height depends on its width, which a layout does not ask about: it is
    // given the height it needs at the window's width, and the window grows to show it all.
    const QMargins margins = layout()->contentsMargins();
    const int width = std::max(360, layout()->sizeHint().width() - margins.left() - margins.right());
    m_portAccess->setMinimumHeight(problems.isEmpty() ? 0 : m_portAccess->heightForWidth(width));
    if (isVisible())
        adjustSize();
}

QString CommunicationSetupDialog::device(int port) const
{
    const QComboBox* box = m_devices[static_cast<size_t>(port - 1)];
    const int index = box->findText(box->currentText());
    // A listed entry stands for its stored path; anything typed is taken as a path.
    return index >= 0 ? box->itemData(index).toString() : box->currentText().trimmed();
}

void CommunicationSetupDialog::setDevice(int port, const QString& path)
{
    QComboBox* box = m_devices[static_cast<size_t>(port - 1)];
    const int index = box->findData(path);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(path);
}

CommSetupForm CommunicationSetupDialog::form() const
{
    CommSetupForm form = m_hidden;
    form.groupText = m_group->currentText().trimmed().toStdString();
    form.unitText = m_unit->cleanText().trimmed().toStdString();
    form.tapePort = m_tapePort->currentIndex();
    form.tapeBaud = m_tapeBaud->currentIndex();
    form.ciPort = m_ciPort->currentIndex();
    form.ciBaud = m_ciBaud->currentIndex();
    form.ciParity = m_ciParity->currentIndex();
    form.ciStop = m_ciStop->currentIndex();
    form.ciChecksum = m_ciChecksum->currentIndex();
    form.ipAddress = m_ipAddress->text().trimmed().toStdString();
    form.tcpPort = m_tcpPort->text().trimmed().toStdString();
    return form;
}

void CommunicationSetupDialog::setForm(const CommSetupForm& form)
{
    m_hidden = form;
    m_group->setCurrentText(QString::fromStdString(form.groupText));
    m_unit->setValue(QString::fromStdString(form.unitText).toInt());
    m_tapePort->setCurrentIndex(form.tapePort);
    m_tapeBaud->setCurrentIndex(form.tapeBaud);
    m_ciPort->setCurrentIndex(form.ciPort);
    m_ciBaud->setCurrentIndex(form.ciBaud);
    m_ciParity->setCurrentIndex(form.ciParity);
    m_ciStop->setCurrentIndex(form.ciStop);
    m_ciChecksum->setCurrentIndex(form.ciChecksum);
    m_ipAddress->setText(QString::fromStdString(form.ipAddress));
    m_tcpPort->setText(QString::fromStdString(form.tcpPort));
    applyEthernetRule();
}

void CommunicationSetupDialog::applyEthernetRule()
{
    const CommSetupEnabled enabled = commSetupEnabled(form());
    m_ethernet->setEnabled(enabled.ethernetGroup);
    m_ciBaud->setEnabled(enabled.ciLine);
    m_ciParity->setEnabled(enabled.ciLine);
    m_ciStop->setEnabled(enabled.ciLine);
    m_tapeBaud->setEnabled(enabled.tapeBaud);
}

void CommunicationSetupDialog::setDefaults()
{
    CommSetupForm defaults = form();
    setCommSetupDefaults(defaults);
    setForm(defaults);
}

void CommunicationSetupDialog::focusField(CommSetupField field)
{
    switch (field) {
    case CommSetupField::Group:
        m_group->setFocus();
        break;
    case CommSetupField::Unit:
        m_unit->setFocus();
        break;
    case CommSetupField::IpAddress:
        m_ipAddress->setFocus();
        break;
    case CommSetupField::TcpPort:
        m_tcpPort->setFocus();
        break;
    case CommSetupField::None:
        break;
    }
}

void CommunicationSetupDialog::reject()
{
    if (m_testing) {
        m_cancelTest = true;
        return;
    }
    QDialog::reject();
}

void CommunicationSetupDialog::accept()
{
    if (m_testing)
        return;
    const CommSetupResult result = acceptCommSetup(form(), m_link, m_attributes, m_store, m_prompt);
    if (!result.accepted) {
        focusField(result.focus);
        return;
    }
    for (int port = 1; port <= 4; ++port) {
        const QString path = device(port);
        if (!path.isEmpty())
            m_link.setComPortDevice(static_cast<uint8_t>(port), path.toStdString());
    }
    saveComDevices(m_store, m_link);
    QDialog::accept();
}

QString CommunicationSetupDialog::testResult() const
{
    return m_testResult->text();
}

void CommunicationSetupDialog::testConnection()
{
    // A link of its own: nothing of the page is kept unless OK is pressed.
    PanelLink trial;
    trial.setSettings(m_link.settings());
    trial.setWaitTiming(m_link.waitTiming());
    trial.setEthernetPacing(m_link.ethernetPacing());
    for (int port = 1; port <= 4; ++port) {
        const QString path = device(port);
        trial.setComPortDevice(static_cast<uint8_t>(port),
            path.isEmpty() ? m_link.comPortDevice(static_cast<uint8_t>(port)) : path.toStdString());
    }
    CSystemAttributes attributes = m_attributes;
    MemorySettingsStore scratch;
    SilentPrompt silent;
    const CommSetupResult checked = acceptCommSetup(form(), trial, attributes, scratch, silent);
    if (!checked.accepted) {
        m_testResult->setText(QString::fromLatin1(checked.message));
        focusField(checked.focus);
        return;
    }
    m_test->setEnabled(false);
    m_testResult->setText(tr("Asking the panel for its Status ID..."));
    m_testing = true;
    m_cancelTest = false;
    TestProgress progress(m_cancelTest);
    trial.setPrompt(&silent);
    trial.attachProgress(&progress);
    std::array<uint8_t, kStatusIdBytes> reply {};
    uint32_t received = 0;
    const uint32_t status
        = trial.runRequestQuiet(kStatusIdCode, false, nullptr, 0, reply.data(), reply.size(), &received);
    trial.detachProgress();
    m_testing = false;
    const QString settings = QString::fromStdString(trial.describeSettings());
    if (status == 0 && received >= kStatusIdBytes) {
        const StatusIdTexts id = statusIdTexts(StatusId::decode(reply));
        m_testResult->setText(
            tr("The panel answered (%1 revision %2, %3 messages) on %4.")
                .arg(QString::fromStdString(id.deviceType.empty() ? "panel" : id.deviceType),
                    QString::fromStdString(id.revisionCode), QString::fromStdString(id.totalMessages),
                    settings));
    } else {
        QString why = QString::fromStdString(trial.statusText(status));
        if (!silent.last.empty() && why.isEmpty())
            why = QString::fromStdString(silent.last);
        // The link's own text names the settings for the failures a setting causes.
        if (why.contains(settings))
            m_testResult->setText(tr("No answer: %1").arg(why.trimmed()));
        else
            m_testResult->setText(tr("No answer: %1 Tried %2.").arg(why.trimmed(), settings));
    }
    m_test->setEnabled(true);
}
