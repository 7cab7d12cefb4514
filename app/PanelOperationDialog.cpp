#include "app/PanelOperationDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// How often a running operation lets the window handle its events (Cancel, a move, a repaint),
// and how often the bar and the status line take the newest values: a person reads the line a
// few times a second, while painting it for every message would cost more than the transfer.
constexpr qint64 kWindowTurnMs = 50;
constexpr qint64 kShowValuesMs = 200;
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
    , m_status(new QLabel)
    , m_bar(new CTextProgressCtrl)
    , m_sink(*m_bar, *m_status)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_top = new QVBoxLayout;
    layout->addLayout(m_top);

    auto* modes = new QGroupBox(tr("Transfer Mode"));
    auto* modeLayout = new QHBoxLayout(modes);
    m_tape = new QRadioButton(tr("&Tape Mode"));
    m_computerInterface = new QRadioButton(tr("Co&mputer Interface Mode"));
    m_tape->setObjectName(QStringLiteral("tapeMode"));
    m_computerInterface->setObjectName(QStringLiteral("computerInterfaceMode"));
    modeLayout->addWidget(m_tape);
    modeLayout->addWidget(m_computerInterface);
    modeLayout->addStretch();
    layout->addWidget(modes);
    connect(m_tape, &QRadioButton::toggled, this, [this] { modeChanged(); });

    auto* steps = new QGroupBox(tr("Steps"));
    auto* stepLayout = new QGridLayout(steps);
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
        stepLayout->addWidget(mark, row, 0);
        stepLayout->addWidget(new QLabel(QString::fromLatin1(stepTexts[i])), row, 1);
    }
    stepLayout->setColumnStretch(1, 1);
    layout->addWidget(steps);

    auto* action = new QGroupBox(tr("Action"));
    auto* actionLayout = new QVBoxLayout(action);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setAccessibleName(tr("Action"));
    m_status->setMinimumWidth(360);
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->setAccessibleName(tr("Progress"));
    m_bar->SetShowText(true);
    actionLayout->addWidget(m_status);
    actionLayout->addWidget(m_bar);
    layout->addWidget(action);

    m_options = new QVBoxLayout;
    layout->addLayout(m_options);

    auto* buttons = new QDialogButtonBox;
    m_start = buttons->addButton(startText, QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_setup = buttons->addButton(tr("C&ommunication Setup"), QDialogButtonBox::ActionRole);
    m_start->setObjectName(QStringLiteral("start"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_setup->setObjectName(QStringLiteral("communicationSetup"));
    m_start->setDefault(true);
    m_hasSetup = static_cast<bool>(communicationSetup);
    m_setup->setEnabled(m_hasSetup);
    layout->addWidget(buttons);
    connect(m_start, &QPushButton::clicked, this, &PanelOperationDialog::onStart);
    connect(m_cancel, &QPushButton::clicked, this, &PanelOperationDialog::reject);
    connect(m_setup, &QPushButton::clicked, this, [setup = std::move(communicationSetup)] {
        if (setup)
            setup();
    });

    m_bar->SetRange(0, 100);
    m_bar->SetStep(5);
    m_bar->SetPos(0);
}

PanelOperationDialog::~PanelOperationDialog() = default;

qvr::TransferMode PanelOperationDialog::mode() const
{
    return m_tape->isChecked() ? qvr::TransferMode::Tape : qvr::TransferMode::ComputerInterface;
}

void PanelOperationDialog::setMode(qvr::TransferMode mode)
{
    (mode == qvr::TransferMode::Tape ? m_tape : m_computerInterface)->setChecked(true);
    modeChanged();
}

bool PanelOperationDialog::stepMarked(int index) const
{
    return index >= 0 && index < static_cast<int>(m_marks.size()) && !m_marks[index]->isHidden();
}

QString PanelOperationDialog::statusLine() const
{
    return m_status->text();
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
        m_cancel->setEnabled(false);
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
    m_status->clear();
    m_start->setEnabled(false);
    m_setup->setEnabled(false);
    m_tape->setEnabled(false);
    m_computerInterface->setEnabled(false);
    const bool succeeded = runOperation();
    m_sink.flush();
    m_running = false;
    m_start->setEnabled(true);
    m_setup->setEnabled(m_hasSetup);
    m_cancel->setEnabled(true);
    m_tape->setEnabled(true);
    m_computerInterface->setEnabled(true);
    modeChanged();
    if (succeeded)
        accept();
    else if (m_closeAfterRun)
        QDialog::reject();
}
