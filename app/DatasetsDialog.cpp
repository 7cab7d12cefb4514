/*
 * Runs the datasets window. Four spin boxes hold the dataset values, a destination row picks the
 * master and/or the slaves, and Send and Refresh run their panel command through the base's
 * runGuarded with the base's commands(). values() and setValues() map between the spin boxes and
 * qvr::Datasets by position, so the order of m_fields is the dataset order. The constructor fills
 * the fields from the values passed in, after all controls have been registered.
 */
#include "app/DatasetsDialog.h"

#include "app/DestinationRow.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "ui_DatasetsDialog.h"

#include <QCheckBox>

DatasetsDialog::DatasetsDialog(
    qvr::PanelLink& link, qvr::IUserPrompt& prompt, const qvr::Datasets& values, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
    , m_ui(std::make_unique<Ui::DatasetsDialog>())
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kPanelCommands);
    // The loops in values() and setValues() index this array with the dataset index, so the fields
    // must stay in dataset order 1 to 4.
    m_fields = {m_ui->dataset1, m_ui->dataset2, m_ui->dataset3, m_ui->dataset4};
    m_ui->progressSlot->addWidget(&progressArea());
    // The form holds the two buttons; the box places them by their role.
    m_ui->buttons->addButton(m_ui->send, QDialogButtonBox::ActionRole);
    m_ui->buttons->addButton(m_ui->refresh, QDialogButtonBox::ActionRole);
    // Enter closes the window: what goes to the panel goes there by a click.
    m_ui->buttons->button(QDialogButtonBox::Close)->setDefault(true);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &DatasetsDialog::reject);
    connect(m_ui->send, &QPushButton::clicked, this, &DatasetsDialog::send);
    connect(m_ui->refresh, &QPushButton::clicked, this, &DatasetsDialog::refresh);
    // The fields, both destination options and both buttons are all handed to addControl.
    for (QWidget* field : m_fields)
        addControl(field);
    for (QWidget* control :
        std::initializer_list<QWidget*> {&masterOption(), &slavesOption(), m_ui->send, m_ui->refresh})
        addControl(control);
    // This call must come after m_fields is filled, because setValues writes through those
    // pointers.
    setValues(values);
}

DatasetsDialog::~DatasetsDialog() = default;

QCheckBox& DatasetsDialog::masterOption()
{
    return m_ui->destinations->master();
}

QCheckBox& DatasetsDialog::slavesOption()
{
    return m_ui->destinations->slaves();
}

QPushButton& DatasetsDialog::sendButton()
{
    return *m_ui->send;
}

QPushButton& DatasetsDialog::refreshButton()
{
    return *m_ui->refresh;
}

qvr::Datasets DatasetsDialog::values() const
{
    qvr::Datasets values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint16_t>(m_fields[i]->value());
    return values;
}

void DatasetsDialog::setValues(const qvr::Datasets& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        m_fields[i]->setValue(values[i]);
}

void DatasetsDialog::send()
{
    // The values and destinations are read before the command runs, so what is written is what the
    // form held at the click.
    const qvr::Datasets wanted = values();
    const qvr::Destinations to = m_ui->destinations->destinations();
    // The lambda's bool tells runGuarded whether the write succeeded; the text is what it is given
    // for that outcome.
    runGuarded([&] { return commands().writeDatasets(wanted, to).ok(); }, tr("Datasets written."));
}

void DatasetsDialog::refresh()
{
    runGuarded(
        [&] {
            const auto result = commands().refreshDatasets();
            // The fields are overwritten only on success, so a failed refresh leaves the user's
            // entries in place.
            if (result.ok())
                setValues(result.value);
            return result.ok();
        },
        tr("Datasets read from the master."));
}
