/*
 * Runs the window that compares the panel with the open project. The constructor builds the form,
 * puts the shared progress area into its slot, and registers Compare and Transfer with the
 * panel-command base. compare() reads the panel's memory through ReadFromPanel, compares what it
 * read with the held project, and hands the resulting rows to the DiffListModel, keeping the
 * summary label in step at each stage. chooseTransfer() only records the choice and accepts the
 * dialog. The caller reads transferChosen() after the window has closed and starts the transfer
 * itself.
 */
#include "app/ComparePanelDialog.h"

#include "app/DiffListModel.h"
#include "panelops/PanelCompare.h"
#include "panelops/ReadFromPanel.h"
#include "ui_ComparePanelDialog.h"

#include <QHeaderView>
#include <QPushButton>

ComparePanelDialog::ComparePanelDialog(
    const CQVRProApp& project, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
    , m_ui(std::make_unique<Ui::ComparePanelDialog>())
    , m_project(project)
    , m_link(link)
    , m_prompt(prompt)
{
    m_ui->setupUi(this);
    // The model is parented to the dialog, so Qt deletes it with the dialog; m_model is only a
    // non-owning pointer to it.
    m_model = new DiffListModel(tr("Panel"), tr("Project"), this);
    m_ui->differences->setModel(m_model);
    m_ui->differences->verticalHeader()->hide();
    m_ui->differences->horizontalHeader()->setStretchLastSection(true);
    m_ui->progressSlot->addWidget(&progressArea());
    // As ActionRole buttons, Compare and Transfer are laid out by the button box beside its Close
    // button.
    m_ui->buttons->addButton(m_ui->compare, QDialogButtonBox::ActionRole);
    m_ui->buttons->addButton(m_ui->transfer, QDialogButtonBox::ActionRole);
    // Making Close the default means Enter closes the window rather than starting a read or a
    // transfer.
    m_ui->buttons->button(QDialogButtonBox::Close)->setDefault(true);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &ComparePanelDialog::reject);
    connect(m_ui->compare, &QPushButton::clicked, this, &ComparePanelDialog::compare);
    connect(m_ui->transfer, &QPushButton::clicked, this, &ComparePanelDialog::chooseTransfer);
    addControl(m_ui->compare);
    addControl(m_ui->transfer);
    m_ui->summary->setText(tr("Reads the panel's memory and lists what differs from what a transfer of "
                              "this project would write. Nothing is saved or changed."));
}

ComparePanelDialog::~ComparePanelDialog() = default;

QString ComparePanelDialog::summary() const
{
    return m_ui->summary->text();
}

QTableView& ComparePanelDialog::list()
{
    return *m_ui->differences;
}

QPushButton& ComparePanelDialog::compareButton()
{
    return *m_ui->compare;
}

QPushButton& ComparePanelDialog::transferButton()
{
    return *m_ui->transfer;
}

bool ComparePanelDialog::compare()
{
    m_ui->summary->setText(tr("Reading the panel..."));
    return runGuarded([this] {
        // The reader is given this throwaway project, not m_project, so the held project is never
        // handed to it.
        CQVRProApp scratch;
        qvr::ReadFromPanel read(scratch, m_link, m_prompt, progressSink());
        qvr::PanelReadBack panel;
        std::string error;
        // When the read fails, the comparison is never run and error stays empty, so no error box
        // follows. Only an error reported by the comparison is shown.
        const auto items = read.readPanelMemory(panel) ? qvr::comparePanelWithProject(m_project, panel, error)
                                                       : std::nullopt;
        if (!items) {
            if (!error.empty())
                m_prompt.Error(error);
            // Clearing the rows keeps differences from an earlier compare from standing under a
            // failure message.
            m_model->setItems({});
            m_ui->summary->setText(tr("The panel could not be read, so nothing was compared."));
            return false;
        }
        m_model->setItems(*items);
        bar().SetPos(100);
        m_ui->differences->resizeColumnsToContents();
        // The text depends on the row count: 0 gives "holds this project", 1 gives the singular
        // form, and 3 gives "...: 3 differences.". The size_t is cast to qulonglong so that arg()
        // accepts it.
        m_ui->summary->setText(items->empty() ? tr("The panel holds this project.")
                : items->size() == 1          ? tr("The panel does not hold this project: 1 difference.")
                                              : tr("The panel does not hold this project: %1 differences.")
                                           .arg(static_cast<qulonglong>(items->size())));
        return true;
    });
}

// The transfer itself is not started here; the dialog only closes, and transferChosen() tells the
// caller what was picked.
void ComparePanelDialog::chooseTransfer()
{
    m_transferChosen = true;
    accept();
}
