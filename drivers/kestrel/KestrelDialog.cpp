#include "drivers/kestrel/KestrelDialog.h"

#include "drivers/widgets/PlcPageDialog.h"
#include "help/HelpWindow.h"

#include "ui_KestrelBlockTransferDialog.h"
#include "ui_KestrelDataHighwayDialog.h"
#include "ui_KestrelDialog.h"
#include "ui_KestrelRemoteIoDialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace qvr::plc {

namespace {

FormSetup formOfMode(kestrel::Mode mode)
{
    switch (mode) {
    case kestrel::Mode::BlockTransfer:
        return formOf<Ui::KestrelBlockTransferDialog>();
    case kestrel::Mode::DataHighway:
        return formOf<Ui::KestrelDataHighwayDialog>();
    case kestrel::Mode::RemoteIo:
        break;
    }
    return formOf<Ui::KestrelRemoteIoDialog>();
}

} // namespace

KestrelDialog::KestrelDialog(PlcEditor& editor, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_confirmed(editor.mode())
{
    Ui::KestrelDialog ui;
    ui.setupUi(this);
    m_modes = {ui.mode_0, ui.mode_1, ui.mode_2};
    for (size_t i = 0; i < m_modes.size(); ++i)
        connect(m_modes[i], &QRadioButton::clicked, this, [this, i] { modeClicked(static_cast<int>(i)); });
    selectConfirmed();
    connect(ui.editAttributes, &QPushButton::clicked, this, &KestrelDialog::editAttributes);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &KestrelDialog::finish);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::attachHelp(
        this, ui.buttonBox->button(QDialogButtonBox::Help), QString::fromLatin1(editor.driver().helpTopic));
}

void KestrelDialog::selectConfirmed()
{
    m_modes[static_cast<size_t>(m_confirmed)]->setChecked(true);
}

void KestrelDialog::modeClicked(int mode)
{
    if (static_cast<kestrel::Mode>(mode) == m_confirmed)
        return;
    const auto answer = QMessageBox::question(this, windowTitle(),
        QString::fromLatin1(kestrel::kModeChangeQuestion), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_confirmed = static_cast<kestrel::Mode>(mode);
    else
        selectConfirmed();
}

void KestrelDialog::editAttributes()
{
    kestrel::Mode selected = m_confirmed;
    for (size_t i = 0; i < m_modes.size(); ++i) {
        if (m_modes[i]->isChecked())
            selected = static_cast<kestrel::Mode>(i);
    }
    // The page opens on the attribute set as it stands, in the layout of the chosen mode.
    m_editor.setMode(selected);
    PlcPageDialog page(
        m_editor.page(), m_editor.isQVRD(), formOfMode(selected), m_editor.driver().helpTopic, this);
    // The page's OK has run its checks, so packing it cannot be refused here.
    if (page.exec() == QDialog::Accepted)
        m_editor.commitPage();
    m_confirmed = selected;
}

void KestrelDialog::finish()
{
    // A mode confirmed without opening its page still takes effect: its page is packed as it
    // reads from the attribute set, which writes the mode's markers.
    if (m_editor.storedMode() != m_confirmed) {
        m_editor.setMode(m_confirmed);
        if (const auto error = m_editor.commitPage()) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(*error));
            return;
        }
    }
    accept();
}

} // namespace qvr::plc
