#include "app/StatusIdDialog.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "ui_StatusIdDialog.h"

#include <QLineEdit>

namespace {
// The last three fields describe the interface board.
constexpr size_t kBoardFields = 3;
// Wide enough for the longest device type and board name the panel reports.
constexpr int kFieldWidth = 220;
} // namespace

StatusIdDialog::StatusIdDialog(const qvr::StatusId& id, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::StatusIdDialog>())
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kPanelCommands);
    // The rows are the core's list of fields: its captions name them, so they are not written
    // a second time in the form.
    const auto fields = qvr::statusIdFields(id);
    QWidget* first = nullptr;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString caption = QString::fromLatin1(fields[i].first.c_str());
        auto* field = new QLineEdit(QString::fromLatin1(fields[i].second.c_str()));
        field->setReadOnly(true);
        field->setMinimumWidth(kFieldWidth);
        field->setObjectName(caption);
        field->setAccessibleName(caption);
        (i + kBoardFields >= fields.size() ? m_ui->boardFields : m_ui->panelFields)->addRow(caption, field);
        if (first == nullptr)
            first = field;
    }
    // The rows join the tab order after the OK button, which the form made first; the window
    // still opens on the first field.
    if (first != nullptr)
        first->setFocus();
}

StatusIdDialog::~StatusIdDialog() = default;

QString StatusIdDialog::value(const QString& caption) const
{
    const auto* field = findChild<QLineEdit*>(caption);
    return field ? field->text() : QString();
}
