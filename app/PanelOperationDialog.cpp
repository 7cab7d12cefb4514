#include "app/PanelOperationDialog.h"

#include "ui_PanelOperationDialog.h"

#include <QCoreApplication>

namespace {
// How often a running operation lets the window handle its events (Cancel, a move, a repaint),
// and how often the bar and the status line take the newest values: a person reads the line a
// few times a second, while painting it for every message would cost more than the transfer.
constexpr qint64 kWindowTurnMs = 50;
constexpr qint64 kShowValuesMs = 200;

// The sink holds the form's bar and line, so the form is set up before the sink is made.
std::unique_ptr<Ui::PanelOperationDialog> setUpForm(QDialog& dialog)
{
    auto form = std::make_unique<Ui::PanelOperationDialog>();
    form->setupUi(&dialog);
    return form;
}

} // namespace

void PanelRunSink::setRange(int minimum, int maximum)
{
    m_bar.SetRange(minimum, maximum);
}

void PanelRunSink::setValue(int value)
{
    m_value = value;
}

void PanelRunSink::setText(const std::string& text)
{
    m_text = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void PanelRunSink::flush()
{
    if (m_value) {
        m_bar.SetPos(*m_value);
        m_value.reset();
    }
    if (m_text) {
        m_status.setText(*m_text);
        m_text.reset();
    }
}

bool PanelRunSink::cancelRequested()
{
    // The modal-progress idiom: the window repaints and a Cancel click is seen here. The wait
    // for the panel calls this between short slices and the transfer between its requests; doing
    // the window's work on every call would cost more than the transfer, and once per interval
    // keeps it as responsive to the eye and to Cancel.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kWindowTurnMs) {
        if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowValuesMs) {
            flush();
            m_sinceShown.restart();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_sinceEvents.restart();
    }
    return m_cancel;
}

PanelOperationDialog::PanelOperationDialog(const QString& title, const std::vector<const char*>& stepTexts,
    const QString& startText, std::function<void()> communicationSetup, QWidget* parent)
    : QDialog(parent)
    , m_ui(setUpForm(*this))
    , m_sink(*m_ui->progress, *m_ui->statusLine)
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
    if (m_running) {
        // The running request is aborted at the next slice of its wait; the window closes
        // when the operation has stopped.
        m_sink.requestCancel();
        m_closeAfterRun = true;
        cancelButton().setEnabled(false);
        return;
    }
    QDialog::reject();
}

void PanelOperationDialog::onStart()
{
    if (m_running)
        return;
    m_running = true;
    m_closeAfterRun = false;
    m_sink.reset();
    m_ui->statusLine->clear();
    setControlsEnabled(false);
    const bool succeeded = runOperation();
    m_sink.flush();
    m_running = false;
    setControlsEnabled(true);
    cancelButton().setEnabled(true);
    modeChanged();
    if (succeeded)
        accept();
    else if (m_closeAfterRun)
        QDialog::reject();
}

void PanelOperationDialog::setControlsEnabled(bool enabled)
{
    m_ui->start->setEnabled(enabled);
    m_ui->communicationSetup->setEnabled(enabled && m_hasSetup);
    m_ui->tapeMode->setEnabled(enabled);
    m_ui->computerInterfaceMode->setEnabled(enabled);
}
