#include "app/ReadProjectDialog.h"

#include "document/ProjectFileNames.h"
#include "panelops/ReadFromPanel.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qvr;

ReadProjectDialog::ReadProjectDialog(CQVRProApp& app, PanelLink& link, IUserPrompt& prompt,
    TransferModeMemory& memory, std::function<void()> communicationSetup, QWidget* parent)
    : PanelOperationDialog(tr("Read Project from Panel"),
        {readStepText(ReadStep::SystemAttributes), readStepText(ReadStep::Messages),
            readStepText(ReadStep::TimeOfDay)},
        tr("Start &Download"), std::move(communicationSetup), parent)
    , m_app(app)
    , m_link(link)
    , m_prompt(prompt)
    , m_memory(memory)
    , m_folder(new QLineEdit)
    , m_name(new QComboBox)
{
    m_folder->setObjectName(QStringLiteral("projectDirectory"));
    m_folder->setAccessibleName(tr("Project directory"));
    m_name->setObjectName(QStringLiteral("projectName"));
    m_name->setAccessibleName(tr("Project name"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    auto* browseButton = new QPushButton(tr("&Browse..."));
    browseButton->setObjectName(QStringLiteral("browse"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browseButton);
    auto* form = new QFormLayout;
    auto* folderLabel = new QLabel(tr("Project &directory:"));
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    form->addRow(tr("Project &name:"), m_name);
    topArea().addLayout(form);

    QString folder = QString::fromLocal8Bit(app.GetFolder());
    if (folder.isEmpty())
        folder = QDir::currentPath() + QLatin1Char('/');
    m_folder->setText(folder);
    fillNames();
    m_name->setCurrentText(QString());
    connect(browseButton, &QPushButton::clicked, this, &ReadProjectDialog::browse);
    connect(m_folder, &QLineEdit::editingFinished, this, &ReadProjectDialog::fillNames);
    connect(m_name, &QComboBox::currentTextChanged, this, &ReadProjectDialog::updateStart);
    setMode(memory.initialMode(app.GetMasterMainType()));
    updateStart();
}

ReadProjectDialog::~ReadProjectDialog() = default;

void ReadProjectDialog::fillNames()
{
    const QString typed = m_name->currentText();
    m_name->clear();
    const QDir dir(m_folder->text());
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        if (file.endsWith(QStringLiteral(".qvr"), Qt::CaseInsensitive))
            m_name->addItem(file.toLower());
    }
    m_name->setCurrentText(typed);
}

void ReadProjectDialog::updateStart()
{
    if (running())
        return;
    const QByteArray name = m_name->currentText().toLatin1();
    startButton().setEnabled(
        projectFileNameFromName(std::string_view(name.constData(), name.size())).has_value());
}

void ReadProjectDialog::browse()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Project directory"), m_folder->text());
    if (chosen.isEmpty())
        return;
    m_folder->setText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
    fillNames();
}

bool ReadProjectDialog::runOperation()
{
    clearMarks();
    QString folder = m_folder->text().trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const PanelOperation operation(m_link);
    ReadFromPanel read(m_app, m_link, m_prompt, sink());
    ReadOptions options;
    options.mode = mode();
    options.stepDone = [this](ReadStep step) { markStep(static_cast<int>(step) - 1); };
    options.incomplete = IncompleteRead::Ask;
    const QByteArray name = m_name->currentText().toLatin1();
    const bool succeeded = read.start(
        folder.toStdString(), std::string_view(name.constData(), name.size()), options, &m_memory);
    if (!succeeded)
        updateStart();
    return succeeded;
}
