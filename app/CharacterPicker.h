#pragma once
// "Select Ascii Char": the control characters 0x01 to 0x1F with their names; the chosen one is
// inserted as its token ("<0x07>") into the text box that has the focus.
// [UI thread]
#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class CharacterPicker;
}

class CharacterPicker : public QDialog {
    Q_OBJECT
public:
    explicit CharacterPicker(QWidget* parent = nullptr);
    ~CharacterPicker() override;

    // The index of the insert command: 0 for 0x01 .. 30 for 0x1F.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    // Asks the user; nullopt when cancelled.
    static std::optional<int> choose(QWidget* parent);

private:
    std::unique_ptr<Ui::CharacterPicker> m_ui;
};
