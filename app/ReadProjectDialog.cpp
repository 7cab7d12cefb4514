/*
 * Builds the read window on top of PanelOperationDialog. The three step marks come from the core's
 * read-step texts, the folder and name fields sit in the top area, and the first mode comes from
 * the mode memory for the master's type. Start Download is enabled only while the core turns the
 * typed name into a project file name. runOperation runs ReadFromPanel into that folder and name
 * and marks each step as it finishes. It lets the core ask about incomplete reads and announces
 * success itself once, adding a checksum hint when the core reports a checksum note.
 */
#include "app/ReadProjectDialog.h"

#include "app/FileNameText.h"
#include "document/ProjectFileNames.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "panelops/ReadFromPanel.h"
#include "panelops/TransferTexts.h"

#include "ui_ReadProjectDialog.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>

using namespace qvr;

namespace {

// How a project whose stored checksum kind is not the panel's goes back to that panel from the
// window: Communication Setup's OK writes the chosen kind into the project.
std::string checksumFixInWindow(CHECKSUM_TYPE used)
{
    // names is indexed by the link's checksum kind; any kind above CHECKSUM_XOR is named "XOR".
    const char* const names[] = {"NONE", "CRC", "XOR"};
    const char* name = used <= CHECKSUM_XOR ? names[used] : "XOR";
    return std::string("To send it back to this panel, choose Checksum ") + name
        + " in Communication Setup before the transfer.";
}

} // namespace

ReadProjectDialog::ReadProjectDialog(CQVRProApp& app, PanelLink& link, IUserPrompt& prompt,
    TransferModeMemory& memory, std::function<void()> communicationSetup, QWidget* parent)
    : PanelOperationDialog(tr("Read Project from Panel"),
        {readStepText(ReadStep::SystemAttributes), readStepText(ReadStep::Messages),
            readStepText(ReadStep::TimeOfDay)},
        tr("Start &Download"), std::move(communicationSetup), prompt, parent)
    , m_app(app)
    , m_link(link)
    , m_prompt(outcomePrompt())
    , m_memory(memory)
    , m_ui(std::make_unique<Ui::ReadProjectDialog>())
{
    // After addWidget the top area's layout parents this widget, so it is not deleted here.
    auto* fields = new QWidget;
    m_ui->setupUi(fields);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kReadFromPanel);
    topArea().addWidget(fields);

    // Falls back to the working directory with a trailing slash when the program has no project
    // folder.
    QString folder = fromFileName(app.GetFolder());
    if (folder.isEmpty())
        folder = QDir::currentPath() + QLatin1Char('/');
    m_ui->projectDirectory->setText(folder);
    fillNames();
    // No listed project is preselected, so Start stays disabled until a name is typed or picked.
    m_ui->projectName->setCurrentText(QString());
    connect(m_ui->browse, &QPushButton::clicked, this, &ReadProjectDialog::browse);
    connect(m_ui->projectDirectory, &QLineEdit::editingFinished, this, &ReadProjectDialog::fillNames);
    connect(m_ui->projectName, &QComboBox::currentTextChanged, this, &ReadProjectDialog::updateStart);
    setMode(memory.initialMode(app.GetMasterMainType()));
    // Sets the first state, because no text-change signal has fired yet.
    updateStart();
}

ReadProjectDialog::~ReadProjectDialog() = default;

QLineEdit& ReadProjectDialog::folderField()
{
    return *m_ui->projectDirectory;
}

QComboBox& ReadProjectDialog::nameField()
{
    return *m_ui->projectName;
}

void ReadProjectDialog::fillNames()
{
    const QString typed = m_ui->projectName->currentText();
    m_ui->projectName->clear();
    const QDir dir(m_ui->projectDirectory->text());
    // The match is case-insensitive and the list shows lower case, so "PLANT.QVR" appears as
    // "plant.qvr".
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        if (file.endsWith(QStringLiteral(".qvr"), Qt::CaseInsensitive))
            m_ui->projectName->addItem(file.toLower());
    }
    m_ui->projectName->setCurrentText(typed);
}

void ReadProjectDialog::updateStart()
{
    // During a read the Start button is left as the base dialog set it.
    if (running())
        return;
    // QString::toLatin1 turns characters outside Latin-1 into '?', and the core's
    // projectFileNameFromName decides whether the result is usable.
    const QByteArray name = m_ui->projectName->currentText().toLatin1();
    startButton().setEnabled(
        projectFileNameFromName(std::string_view(name.constData(), name.size())).has_value());
}

void ReadProjectDialog::browse()
{
    const QString chosen
        = QFileDialog::getExistingDirectory(this, tr("Project directory"), m_ui->projectDirectory->text());
    if (chosen.isEmpty())
        return;
    m_ui->projectDirectory->setText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
    fillNames();
}

bool ReadProjectDialog::runOperation()
{
    clearMarks();
    // Same slash rule as browse; an empty folder stays empty.
    QString folder = m_ui->projectDirectory->text().trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Held until the method returns, around the whole read.
    const PanelOperation operation(m_link);
    ReadFromPanel read(m_app, m_link, m_prompt, sink());
    ReadOptions options;
    options.mode = mode();
    // The marks are indexed from 0 in the order passed to the base constructor, while the core's
    // step numbers are one higher.
    options.stepDone = [this](ReadStep step) { markStep(static_cast<int>(step) - 1); };
    // Ask makes the core ask the user whether to keep a read that lost messages.
    options.incomplete = IncompleteRead::Ask;
    options.announceSuccess = false; // told once below, with what the user should know about it
    const QByteArray name = m_ui->projectName->currentText().toLatin1();
    const bool succeeded = read.start(
        folder.toStdString(), std::string_view(name.constData(), name.size()), options, &m_memory);
    if (!succeeded) {
        // Restores Start's state from the typed name, since the read has ended.
        updateStart();
        return false;
    }
    // A read kept although it lost messages has said so; it did not succeed.
    if (read.lastReadIncomplete())
        return true;
    // The checksum warning also goes to the status line, so it is still visible after the message
    // box is closed.
    std::string summary = transfer::kReadSucceeded;
    if (const auto& note = read.lastChecksumNote()) {
        const std::string warning = *note + " " + checksumFixInWindow(m_link.usedChecksum());
        sink().setText(warning);
        summary += "\n" + warning;
    }
    m_prompt.Info(summary);
    return true;
}
