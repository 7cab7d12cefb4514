#include "app/StatusIdDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The last three fields describe the interface board.
constexpr size_t kBoardFields = 3;
} // namespace

StatusIdDialog::StatusIdDialog(const qvr::StatusId& id, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Status ID"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFormLayout;
    auto* boardGroup = new QGroupBox(tr("Interface Board Details (Valid only for QVRC/QVRD)"));
    auto* board = new QFormLayout(boardGroup);
    const auto fields = qvr::statusIdFields(id);
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString caption = QString::fromLatin1(fields[i].first.c_str());
        auto* field = new QLineEdit(QString::fromLatin1(fields[i].second.c_str()));
        field->setReadOnly(true);
        field->setMinimumWidth(220);
        field->setObjectName(caption);
        field->setAccessibleName(caption);
        (i + kBoardFields >= fields.size() ? board : panel)->addRow(caption, field);
    }
    layout->addLayout(panel);
    layout->addWidget(boardGroup);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

StatusIdDialog::~StatusIdDialog() = default;

QString StatusIdDialog::value(const QString& caption) const
{
    const auto* field = findChild<QLineEdit*>(caption);
    return field ? field->text() : QString();
}
