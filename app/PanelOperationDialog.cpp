#include "app/PanelOperationDialog.h"

#include "ui_PanelOperationDialog.h"

namespace {

// The run holds the form's bar and line, so the form is set up before the run is made.
std::unique_ptr<Ui::PanelOperationDialog> setUpForm(QDialog& dialog)
{
    auto form = std::make_unique<Ui::PanelOperationDialog>();
    form->setupUi(&dialog);
    return form;
}

} // namespace

PanelOperationDialog::PanelOperationDialog(const QString& title, const std::vector<const char*>& stepTexts,
    const QString& startText, std::function<void()> communicationSetup, qvr::IUserPrompt& prompt,
    QWidget* parent)
    : QDialog(parent)
    , m_ui(setUpForm(*this))
    , m_run(std::make_unique<PanelRun>(
          *this, *m_ui->progress, *m_ui->statusLine, prompt, ModalOperation::AtEnd::CloseOnSuccess))
{
    setWindowTitle(title);
    m_ui->start->setText(startText);
    // The form holds the two buttons; the box places them by their role.
    m_ui->buttons->addButton(m_ui->start, QDialogButtonBox::AcceptRole);
    m_ui->buttons->addButton(m_ui->communicationSetup, QDialogButtonBox::ActionRole);
    cancelButton().setObjectName(QStringLiteral("cancel"));
    addStepMarks(stepTexts);

    m_hasSetup = static_cast<bool>(communicationSetup);
    m_ui->communicationSetup->setEnabled(m_hasSetup);
    connect(m_ui->tapeMode, &QRadioButton::toggled, this, [this] { modeChanged(); });
    connect(m_ui->start, &QPushButton::clicked, this, &PanelOperationDialog::onStart);
    connect(&cancelButton(), &QPushButton::clicked, this, &PanelOperationDialog::reject);
    connect(m_ui->communicationSetup, &QPushButton::clicked, this, [setup = std::move(communicationSetup)] {
        if (setup)
            setup();
    });

    bar().SetShowText(true);
    bar().SetRange(0, 100);
    bar().SetStep(5);
    bar().SetPos(0);
}

void PanelOperationDialog::addStepMarks(const std::vector<const char*>& stepTexts)
{
    // Each window has its own steps, named by the core, so their rows are made here.
    for (size_t i = 0; i < stepTexts.size(); ++i) {
        // The mark keeps its room while hidden, so the captions do not move when it appears.
        auto* mark = new QLabel(QString(QChar(0x2714)));
        mark->setObjectName(QStringLiteral("stepMark%1").arg(i + 1));
        mark->setAccessibleName(tr("Step %1 done").arg(i + 1));
        QSizePolicy keep = mark->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(keep);
        mark->setStyleSheet(QStringLiteral("color: #1a7f37; font-weight: bold;"));
        mark->hide();
        m_marks.push_back(mark);
        const int row = static_cast<int>(i);
        m_ui->stepGrid->addWidget(mark, row, 0);
        m_ui->stepGrid->addWidget(new QLabel(QString::fromLatin1(stepTexts[i])), row, 1);
    }
}

PanelOperationDialog::~PanelOperationDialog() = default;

QString PanelOperationDialog::statusLine() const
{
    return m_ui->statusLine->text();
}

CTextProgressCtrl& PanelOperationDialog::bar()
{
    return *m_ui->progress;
}

QPushButton& PanelOperationDialog::startButton()
{
    return *m_ui->start;
}

QPushButton& PanelOperationDialog::cancelButton()
{
    return *m_ui->buttons->button(QDialogButtonBox::Cancel);
}

QBoxLayout& PanelOperationDialog::topArea()
{
    return *m_ui->topArea;
}

void PanelOperationDialog::addOptions(QWidget& options)
{
    m_ui->optionsArea->addWidget(&options);
    // Made after the form, the options would follow the buttons when tabbing; they come
    // between the modes and the buttons, as they are shown.
    QWidget* previous = m_ui->computerInterfaceMode;
    for (QWidget* option : options.findChildren<QWidget*>()) {
        if ((option->focusPolicy() & Qt::TabFocus) != 0) {
            setTabOrder(previous, option);
            previous = option;
        }
    }
}

qvr::TransferMode PanelOperationDialog::mode() const
{
    return m_ui->tapeMode->isChecked() ? qvr::TransferMode::Tape : qvr::TransferMode::ComputerInterface;
}

void PanelOperationDialog::setMode(qvr::TransferMode mode)
{
    (mode == qvr::TransferMode::Tape ? m_ui->tapeMode : m_ui->computerInterfaceMode)->setChecked(true);
    modeChanged();
}

bool PanelOperationDialog::stepMarked(int index) const
{
    return index >= 0 && index < static_cast<int>(m_marks.size()) && !m_marks[index]->isHidden();
}

void PanelOperationDialog::markStep(int index)
{
    if (index >= 0 && index < static_cast<int>(m_marks.size()))
        m_marks[index]->show();
}

void PanelOperationDialog::clearMarks()
{
    for (QLabel* mark : m_marks)
        mark->hide();
}

void PanelOperationDialog::reject()
{
    // While the operation runs, its request is aborted at the next slice of its wait and the
    // window closes when the operation has stopped.
    if (m_run->cancel()) {
        cancelButton().setEnabled(false);
        return;
    }
    QDialog::reject();
}

void PanelOperationDialog::onStart()
{
    if (running())
        return;
    setControlsEnabled(false);
    m_run->run([this] { return runOperation(); }, tr("Done."));
    setControlsEnabled(true);
    cancelButton().setEnabled(true);
    modeChanged();
}

void PanelOperationDialog::setControlsEnabled(bool enabled)
{
    m_ui->start->setEnabled(enabled);
    m_ui->communicationSetup->setEnabled(enabled && m_hasSetup);
    m_ui->tapeMode->setEnabled(enabled);
    m_ui->computerInterfaceMode->setEnabled(enabled);
}
