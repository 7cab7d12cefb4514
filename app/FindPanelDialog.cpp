/*
 * Runs a panel search inside this dialog and shows its progress and results. The constructor
 * connects a ModalOperation sink to the bar and the status label. search() runs qvr::findPanel
 * through that sink, and a callback adds each found combination to the list. showEnd() then writes
 * the final status and sets the buttons. m_searching blocks a second start and changes what
 * Cancel, Escape and a double click do. chosen() reads m_result by the list's current row, so it
 * relies on row i of the list matching entry i of m_result.found.
 */
#include "app/FindPanelDialog.h"

#include "ui_FindPanelDialog.h"

#include <QListWidget>
#include <QPushButton>

FindPanelDialog::FindPanelDialog(qvr::PanelSearchPlan plan, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::FindPanelDialog>())
    , m_plan(std::move(plan))
{
    m_ui->setupUi(this);
    // The sink's range, value and text reports are routed to the bar and the status label; the
    // status text is read as Latin-1 bytes.
    ModalOperation::Display display;
    display.range = [this](int minimum, int maximum) { m_ui->bar->SetRange(minimum, maximum); };
    display.value = [this](int value) { m_ui->bar->SetPos(value); };
    display.text = [this](const std::string& text) {
        m_ui->status->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    };
    m_sink = std::make_unique<ModalOperation>(std::move(display));
    m_sink->setWindow(this, ModalOperation::AtEnd::KeepOpen);
    m_ui->bar->SetShowText(false);
    // Use stays disabled until showEnd sees at least one found combination.
    m_ui->use->setEnabled(false);
    connect(m_ui->use, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cancel, &QPushButton::clicked, this, &FindPanelDialog::reject);
    // A double click during a search is ignored, so accept() cannot end the dialog while findPanel
    // is still running inside m_sink->run.
    connect(m_ui->found, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_searching)
            accept();
    });
}

FindPanelDialog::~FindPanelDialog() = default;

QListWidget& FindPanelDialog::foundList()
{
    return *m_ui->found;
}

QPushButton& FindPanelDialog::useButton()
{
    return *m_ui->use;
}

QPushButton& FindPanelDialog::cancelButton()
{
    return *m_ui->cancel;
}

QString FindPanelDialog::statusText() const
{
    return m_ui->status->text();
}

void FindPanelDialog::addFound(const qvr::FoundPanel& found)
{
    // The system's words are ASCII; a device path is the system's file name.
    m_ui->found->addItem(QString::fromLocal8Bit(qvr::describeFoundPanel(found)));
    // Only the first arrival becomes current, and chosen() returns it by default; later arrivals
    // do not move the user's selection.
    if (m_ui->found->currentRow() < 0)
        m_ui->found->setCurrentRow(0);
}

void FindPanelDialog::search()
{
    // search() can be reached again from events handled while a search runs; the guard stops a
    // nested second search.
    if (m_searching)
        return;
    m_searching = true;
    // Each search starts from an empty list and undoes the button states left by a previous
    // showEnd.
    m_ui->found->clear();
    m_ui->use->setEnabled(false);
    m_ui->cancel->setText(tr("Cancel"));
    m_sink->run([this] {
        m_result = qvr::findPanel(
            m_plan, *m_sink, [this](const qvr::FoundPanel& f) { addFound(f); }, m_timing);
        return true;
    });
    // m_searching is cleared before showEnd, so the next Cancel or double click acts on the
    // finished result.
    m_searching = false;
    showEnd();
}

void FindPanelDialog::showEnd()
{
    using End = qvr::PanelSearchResult::End;
    m_sink->flush();
    // The bar is filled only for a search that ran to its end; a cancelled one stays where it
    // stopped.
    if (m_result.end != End::Cancelled)
        m_ui->bar->SetPos(m_ui->bar->upperBound());
    const int count = static_cast<int>(m_result.found.size());
    const QString foundText = count == 1 ? tr("Found 1 working combination: press Use These Settings.")
                                         : tr("Found %1 working combinations: choose one and press Use These "
                                              "Settings.")
                                               .arg(count);
    QString text;
    // Example: cancelled with 2 found gives "The search was cancelled. Found 2 working
    // combinations: ..."; finished with 0 found gives "No panel answered." followed by the
    // result's detail.
    if (m_result.end == End::Cancelled)
        text = tr("The search was cancelled.") + (count > 0 ? " " + foundText : QString());
    else if (count > 0)
        text = foundText;
    else
        text = tr("No panel answered.") + " " + QString::fromLocal8Bit(m_result.detail);
    m_ui->status->setText(text);
    m_ui->use->setEnabled(!m_result.found.empty());
    // With nothing to use, the button reads Close, because reject then simply closes.
    m_ui->cancel->setText(m_result.found.empty() ? tr("Close") : tr("Cancel"));
    if (!m_result.found.empty())
        m_ui->found->setFocus();
}

std::optional<qvr::FoundPanel> FindPanelDialog::chosen() const
{
    const int row = m_ui->found->currentRow();
    // This covers no current row (-1) and a row beyond the result's entries.
    if (row < 0 || row >= static_cast<int>(m_result.found.size()))
        return std::nullopt;
    return m_result.found[static_cast<size_t>(row)];
}

void FindPanelDialog::reject()
{
    if (m_searching) {
        // The search notices within 50 ms and returns; the window stays with what it found.
        m_sink->cancel(false);
        return;
    }
    QDialog::reject();
}
