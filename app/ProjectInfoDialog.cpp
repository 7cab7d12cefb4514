/*
 * Edits the project's header and chooses which project is open. A name in the project combo is
 * accepted on focus-out after typing, on picking a list entry, or on Continue. acceptName runs
 * acceptProjectName inside m_progress, so the load is the program's one operation, then updates
 * the fields from the outcome and emits projectReplaced. m_nameChanged tracks typing not yet
 * accepted, m_masterIndex the last accepted master (so a refused choice can be undone), and
 * m_newProject whether the project is fresh, which ChangeMaster is told.
 */
#include "app/ProjectInfoDialog.h"

#include "app/FileNameText.h"
#include "app/Latin1Text.h"
#include "app/ValueLabel.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectInfoRules.h"
#include "document/ProjectPlc.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "panel/Panel.h"
#include "ui_ProjectInfoDialog.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

using namespace qvr;

ProjectInfoDialog::ProjectInfoDialog(CQVRProApp& app, IUserPrompt& prompt, ModalOperation& progress,
    const PlcDriverLoader& plcDrivers, ProjectInfoHooks hooks, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ProjectInfoDialog>())
    , m_app(app)
    , m_prompt(prompt)
    , m_progress(progress)
    , m_plcDrivers(plcDrivers)
    , m_hooks(std::move(hooks))
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kProjectInformation);
    m_ui->logo->setPixmap(QPixmap(QStringLiteral(":/icons/qvrpro.png")));
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    // The emphasised labels are 1.15 times the dialog's font size.
    bold.setPointSizeF(font().pointSizeF() * 1.15);
    for (QLabel* label : {m_ui->makerName, m_ui->makerWeb, m_ui->version})
        label->setFont(bold);
    m_ui->makerName->setText(QString::fromLatin1(projinfo::kMakerName));
    m_ui->makerWeb->setText(QString::fromLatin1(projinfo::kMakerWeb));
    m_ui->version->setText(fromLatin1(projectInfoVersionText(m_app.GetHeader())));

    for (const std::string& name : masterChoices())
        m_ui->master->addItem(fromLatin1(name));
    for (const std::string& label : memoryChoices())
        m_ui->memory->addItem(fromLatin1(label));
    // A project with no file name yet counts as new.
    m_newProject = m_app.GetFileName().empty();
    fillProjectList(fromFileName(m_app.GetFileName()));
    showHeader();
    // The fields stay read-only until Create/Edit, Browse, a panel read or a .mes read enables
    // them.
    setEditing(false);

    // An editable combo box keeps the focus itself and hands its focus events to the line edit
    // directly, so the filter watches the combo box.
    m_ui->projectName->installEventFilter(this);
    // textEdited fires only for user typing, so setEditText in setTypedName and fillProjectList
    // never sets the flag.
    connect(m_ui->projectName->lineEdit(), &QLineEdit::textEdited, this, [this] { m_nameChanged = true; });
    connect(m_ui->projectName, &QComboBox::activated, this,
        [this](int index) { acceptName(m_ui->projectName->itemText(index)); });
    connect(m_ui->master, &QComboBox::currentIndexChanged, this, &ProjectInfoDialog::onMasterChosen);
    connect(m_ui->browse, &QPushButton::clicked, this, &ProjectInfoDialog::onBrowse);
    connect(m_ui->createEdit, &QPushButton::clicked, this, [this] {
        setEditing(true);
        fillProjectList(typedName());
        m_ui->projectName->setFocus();
    });
    connect(m_ui->readQ7t31, &QPushButton::clicked, this, &ProjectInfoDialog::onReadQ7t31);
    connect(m_ui->readFromQvr, &QPushButton::clicked, this, &ProjectInfoDialog::onReadFromPanel);
    connect(m_ui->simulation, &QPushButton::clicked, this, &ProjectInfoDialog::onSimulation);
    connect(m_ui->clear, &QPushButton::clicked, this, &ProjectInfoDialog::onClear);
    connect(m_ui->continueButton, &QPushButton::clicked, this, &ProjectInfoDialog::onContinue);
    connect(m_ui->exitButton, &QPushButton::clicked, this, &ProjectInfoDialog::reject);
    connect(m_ui->network, &QPushButton::clicked, this, [this] {
        if (m_hooks.networkDesign)
            m_hooks.networkDesign();
    });
    connect(m_ui->plcAttributes, &QPushButton::clicked, this, &ProjectInfoDialog::onPlcAttributes);
    // A button whose hook is empty is disabled; onBrowse and onReadFromPanel call their hooks
    // unchecked and rely on that.
    m_ui->readFromQvr->setEnabled(static_cast<bool>(m_hooks.readFromPanel));
    m_ui->readQ7t31->setEnabled(static_cast<bool>(m_hooks.convertQ7t31));
    m_ui->browse->setEnabled(static_cast<bool>(m_hooks.askOpenFile));
    m_ui->network->setEnabled(static_cast<bool>(m_hooks.networkDesign));
    m_ui->createEdit->setFocus();
}

ProjectInfoDialog::~ProjectInfoDialog() = default;

QString ProjectInfoDialog::typedName() const
{
    return m_ui->projectName->currentText();
}

void ProjectInfoDialog::setTypedName(const QString& name)
{
    const QSignalBlocker block(m_ui->projectName);
    m_ui->projectName->setEditText(name);
    // The field now shows the accepted project, so nothing is pending.
    m_nameChanged = false;
}

void ProjectInfoDialog::fillProjectList(const QString& select)
{
    const QSignalBlocker block(m_ui->projectName);
    m_ui->folder->setText(fromFileName(m_app.GetFolder()));
    // clear() also drops the edit text, so the wanted text is set again after the list is refilled
    // from the folder's project names.
    m_ui->projectName->clear();
    for (const std::string& name : projectNameChoices(m_app.GetFolder()))
        m_ui->projectName->addItem(fromFileName(name));
    m_ui->projectName->setEditText(select);
}

void ProjectInfoDialog::showHeader()
{
    const QSignalBlocker block(m_ui->master);
    // -1 when the header's master is not among the choices.
    m_masterIndex = m_ui->master->findText(fromLatin1(masterNameOf(m_app.GetHeader())));
    m_ui->master->setCurrentIndex(m_masterIndex);
    // The memory option is used directly as the combo index.
    m_ui->memory->setCurrentIndex(m_app.GetHeader().GetMemoryOption());
    showPlc();
}

void ProjectInfoDialog::showPlc()
{
    showValue(*m_ui->plcName, m_ui->plcLabel->text(), fromLatin1(MasterPlcName(m_app)));
    m_ui->plcAttributes->setEnabled(MasterHasPlcInterface(m_app));
}

void ProjectInfoDialog::setEditing(bool on)
{
    m_ui->projectName->setEnabled(on);
    m_ui->master->setEnabled(on);
    m_ui->memory->setEnabled(on);
}

bool ProjectInfoDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only a focus-out with unaccepted typing accepts the name; every event is still passed on.
    if (watched == m_ui->projectName && event->type() == QEvent::FocusOut && m_nameChanged)
        acceptTypedName();
    return QDialog::eventFilter(watched, event);
}

void ProjectInfoDialog::acceptTypedName()
{
    acceptName(typedName());
}

void ProjectInfoDialog::acceptName(const QString& name)
{
    // Cleared first, so focus-outs caused by prompts during the load do not accept the same name
    // again.
    m_nameChanged = false;
    const std::string typed = toFileName(name);
    // The load runs as the program's one operation: nothing else starts while it reads.
    std::optional<AcceptNameOutcome> outcome;
    m_progress.run([&] {
        outcome = acceptProjectName(m_app, typed, m_prompt, &m_progress);
        // Only Loaded and Created count as success for the operation. outcome stays empty when run
        // does not call the work, and the dialog then changes nothing.
        return *outcome == AcceptNameOutcome::Loaded || *outcome == AcceptNameOutcome::Created;
    });
    if (!outcome)
        return;
    switch (*outcome) {
    case AcceptNameOutcome::Loaded:
        m_newProject = false;
        setTypedName(fromFileName(m_app.GetFileName()));
        showHeader();
        emit projectReplaced();
        break;
    case AcceptNameOutcome::Created:
        m_newProject = true;
        setTypedName(fromFileName(m_app.GetFileName()));
        showHeader();
        emit projectReplaced();
        break;
    case AcceptNameOutcome::ConvertQ7t31:
        if (m_hooks.convertQ7t31) {
            // The path is the folder string joined directly to the trimmed name. A converted
            // project is added to the refilled list and then accepted through this same method.
            const std::filesystem::path mes = m_app.GetFolder() + toFileName(name.trimmed());
            if (const auto converted = m_hooks.convertQ7t31(mes)) {
                fillProjectList();
                acceptName(fromFileName(*converted));
            }
        }
        break;
    case AcceptNameOutcome::InvalidName:
        selectTypedName();
        // Leaving the field is what accepted the name: once the focus has moved on (and the
        // field, losing it, has dropped its selection), the field takes it back, selected.
        QTimer::singleShot(0, this, &ProjectInfoDialog::selectTypedName);
        break;
    case AcceptNameOutcome::LoadFailed:
        // The field goes back to the name of the project still loaded.
        setTypedName(fromFileName(m_app.GetFileName()));
        break;
    }
}

void ProjectInfoDialog::selectTypedName()
{
    m_ui->projectName->setFocus();
    m_ui->projectName->lineEdit()->selectAll();
}

void ProjectInfoDialog::onMasterChosen(int index)
{
    PANELDETAILS model;
    // The master is looked up by its list text. An unknown name is refused without calling
    // ChangeMaster.
    const bool known = CPanel().GetPanelDetails(toLatin1(m_ui->master->itemText(index)), "", model);
    const MasterChangeResult result = known
        ? ChangeMaster(m_app, model.mainType, model.subType, m_newProject, m_plcDrivers, m_prompt)
        : MasterChangeResult::Refused;
    if (result == MasterChangeResult::Refused) {
        // The blocker keeps this handler from running again while the previous choice is restored.
        const QSignalBlocker block(m_ui->master);
        m_ui->master->setCurrentIndex(m_masterIndex);
        return;
    }
    m_masterIndex = index;
    showPlc();
    emit masterChanged();
    // DefaultsMissing still keeps the new master and only warns that no PLC driver was found.
    if (result == MasterChangeResult::DefaultsMissing)
        m_prompt.Warn(NoPlcDriverText(m_app, m_plcDrivers));
}

void ProjectInfoDialog::onPlcAttributes()
{
    if (EditPlcAttributes(m_app, m_plcDrivers, m_prompt) == PlcEditResult::NoDriver)
        m_prompt.Warn(NoPlcDriverText(m_app, m_plcDrivers));
}

void ProjectInfoDialog::onBrowse()
{
    const auto chosen = m_hooks.askOpenFile();
    if (!chosen)
        return;
    const auto location = acceptChosenProjectFile(*chosen, m_prompt);
    if (!location)
        return;
    m_app.SetFolder(location->folder);
    setEditing(true);
    fillProjectList(fromFileName(location->fileName));
    acceptName(fromFileName(location->fileName));
}

void ProjectInfoDialog::onReadQ7t31()
{
    QString name = typedName().trimmed();
    // The loop stops at the first entry ending in ".mes", compared case-insensitively: for the
    // list a, b.MES, c.mes it takes b.MES. With none found, nothing happens.
    if (!name.endsWith(QStringLiteral(".mes"), Qt::CaseInsensitive)) {
        // The first legacy file of the list when no .MES name is selected.
        for (int i = 0; i < m_ui->projectName->count() && !name.endsWith(".mes", Qt::CaseInsensitive); ++i)
            name = m_ui->projectName->itemText(i);
    }
    if (!name.endsWith(QStringLiteral(".mes"), Qt::CaseInsensitive))
        return;
    setEditing(true);
    acceptName(name);
}

void ProjectInfoDialog::onReadFromPanel()
{
    if (const auto name = m_hooks.readFromPanel()) {
        setEditing(true);
        fillProjectList();
        acceptName(fromFileName(*name));
    }
}

void ProjectInfoDialog::onSimulation()
{
    // After a successful start, the dialog closes through onContinue.
    if (!startSimulationMode(m_app, m_prompt))
        return;
    m_simulation = true;
    setTypedName(fromFileName(m_app.GetFileName()));
    emit projectReplaced();
    onContinue();
}

void ProjectInfoDialog::onClear()
{
    // The project is reset to a new, unnamed one with a cleared name field.
    clearProjectInfo(m_app);
    m_newProject = true;
    fillProjectList();
    setTypedName({});
    showHeader();
    emit projectReplaced();
}

void ProjectInfoDialog::onContinue()
{
    // A pending typed name is accepted first, so Continue checks the project actually shown.
    if (m_nameChanged)
        acceptTypedName();
    if (!continueProjectInfo(m_app, m_ui->memory->currentIndex(), m_prompt)) {
        // On failure the name field is enabled and focused, so the user can correct it.
        m_ui->projectName->setEnabled(true);
        m_ui->projectName->setFocus();
        return;
    }
    accept();
}

void ProjectInfoDialog::reject()
{
    // Exit, Escape and the close button all ask for confirmation; if it is declined, the dialog
    // stays open.
    if (confirmQuit(m_prompt))
        QDialog::reject();
}
