/*
 * Lists the control characters 0x01 to 0x1F, one row each in value order, so a row's index is its
 * value minus one; choose shows the list modally and returns the chosen row.
 */
#include "app/CharacterPicker.h"

#include "message/TextNames.h"
#include "ui_CharacterPicker.h"

namespace {

constexpr int kFirstControl = 0x01;
constexpr int kLastControl = 0x1F;

} // namespace

CharacterPicker::CharacterPicker(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::CharacterPicker>())
{
    m_ui->setupUi(this);
    for (int value = kFirstControl; value <= kLastControl; ++value) {
        const std::string_view name = qvr::controlCharacterName(value);
        // Two upper-case hex digits, zero-padded: 7 gives "07", 31 gives "1F".
        const QString hex = QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        m_ui->characters->addItem(
            QStringLiteral("<0x%1>   %2")
                .arg(hex, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
    }
    setSelectedIndex(0);
}

CharacterPicker::~CharacterPicker() = default;

int CharacterPicker::selectedIndex() const
{
    return m_ui->characters->currentRow();
}

void CharacterPicker::setSelectedIndex(int index)
{
    m_ui->characters->setCurrentRow(index);
}

std::optional<int> CharacterPicker::choose(QWidget* parent)
{
    CharacterPicker picker(parent);
    // Cancel, or OK with no row current (-1), both give nullopt.
    if (picker.exec() != QDialog::Accepted || picker.selectedIndex() < 0)
        return std::nullopt;
    return picker.selectedIndex();
}
