/*
 * Binds each page field to its widget once, by object name and kind, and then keeps the two in
 * step. List, check and radio signals go through userChanged, which runs the page's rules and
 * refreshes every control. Line edits store any parsable text as it is typed and are range-checked
 * when an octal field loses the focus, or on OK. m_refreshing stops the signals raised by refresh
 * from feeding back into the page. m_inMessage stops the message box's focus change from checking
 * an octal field again.
 */
#include "drivers/widgets/PlcPageBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace qvr::plc {

namespace {

// Compares the count first, then each text in order. Refresh rebuilds a combo only when its items
// really differ, so an unchanged list is not cleared and refilled on every pass.
bool sameItems(const QComboBox* combo, const std::vector<std::string>& items)
{
    if (combo->count() != static_cast<int>(items.size()))
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) != QString::fromStdString(items[i]))
            return false;
    }
    return true;
}

QString numberText(PlcFieldKind kind, int value)
{
    return kind == PlcFieldKind::Octal ? QString::fromStdString(toOctal(value)) : QString::number(value);
}

} // namespace

// The first control found answers, and for radios that is the first button. nullptr means the form
// lacks the field's control, which bind records as missing.
QWidget* PlcPageBinder::Control::focusWidget() const
{
    if (combo)
        return combo;
    if (check)
        return check;
    if (edit)
        return edit;
    return radios.empty() ? nullptr : radios.front();
}

// m_controls has one slot per page field, so a field's index addresses both the page and its
// control.
PlcPageBinder::PlcPageBinder(PlcPage& page, bool isQVRD, QWidget* form)
    : QObject(form)
    , m_page(page)
    , m_isQVRD(isQVRD)
    , m_form(form)
    , m_controls(page.fields().size())
{
    // By default the warning box sits over the form and uses its title.
    showMessage = [this](const QString& text) { QMessageBox::warning(m_form, m_form->windowTitle(), text); };
    for (size_t field = 0; field < m_controls.size(); ++field)
        bind(field);
    // Loads the page's current values into the freshly bound controls.
    refresh();
}

void PlcPageBinder::bind(size_t field)
{
    const PlcFieldInfo& info = m_page.fields()[field];
    const QString name = QString::fromStdString(info.control);
    const QString key = QString::fromStdString(info.key);
    Control& control = m_controls[field];
    switch (info.kind) {
    case PlcFieldKind::List:
        control.combo = m_form->findChild<QComboBox*>(name);
        if (control.combo)
            connect(control.combo, &QComboBox::activated, this,
                [this, field](int index) { userChanged(field, index); });
        break;
    case PlcFieldKind::Check:
        control.check = m_form->findChild<QCheckBox*>(name);
        if (control.check)
            connect(
                control.check, &QCheckBox::toggled, this, [this, field](bool on) { userChanged(field, on); });
        break;
    case PlcFieldKind::Radio:
        // Buttons are looked up as name_0, name_1, and so on, one per item. A gap clears the list,
        // so the field counts as missing instead of half-bound.
        for (size_t i = 0; i < info.items.size(); ++i) {
            auto* radio = m_form->findChild<QRadioButton*>(name + "_" + QString::number(i));
            if (!radio) {
                control.radios.clear();
                break;
            }
            control.radios.push_back(radio);
            // toggled fires for the button turned off as well as the one turned on. Only the one
            // turned on reports, so a click applies one change.
            connect(radio, &QRadioButton::toggled, this, [this, field, i](bool on) {
                if (on)
                    userChanged(field, static_cast<int>(i));
            });
        }
        break;
    case PlcFieldKind::Number:
    case PlcFieldKind::Octal:
        control.edit = m_form->findChild<QLineEdit*>(name);
        if (!control.edit)
            break;
        connect(control.edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { editChanged(field, text); });
        // Five digits let 99999 through the validator; the field's own maximum is enforced later
        // by readEdit.
        if (info.kind == PlcFieldKind::Number) {
            // Number fields take digits only; the range is checked on OK.
            control.edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), control.edit));
        } else {
            // Octal edits have no validator. Their text is range-checked when editing finishes,
            // and again on OK.
            connect(control.edit, &QLineEdit::editingFinished, this, [this, field] { octalFinished(field); });
        }
        break;
    }
    QWidget* widget = control.focusWidget();
    if (!widget) {
        m_missing << name;
        return;
    }
    // The label alone repeats from box to box; the key names the box as well.
    if (info.kind != PlcFieldKind::Radio)
        widget->setAccessibleName(key);
}

void PlcPageBinder::refresh()
{
    m_refreshing = true;
    for (size_t field = 0; field < m_controls.size(); ++field) {
        const Control& control = m_controls[field];
        const int value = m_page.value(field);
        const bool enabled = m_page.isEnabled(field, m_isQVRD);
        if (control.combo) {
            const auto items = m_page.items(field);
            if (!sameItems(control.combo, items)) {
                control.combo->clear();
                for (const auto& item : items)
                    control.combo->addItem(QString::fromStdString(item));
            }
            control.combo->setCurrentIndex(value);
            control.combo->setEnabled(enabled);
        } else if (control.check) {
            control.check->setChecked(value != 0);
            control.check->setEnabled(enabled);
        } else if (control.edit) {
            // Leave a half-typed text alone unless a rule changed the value under it.
            const auto shown = readEdit(field, false);
            if (!shown || *shown != value)
                control.edit->setText(numberText(m_page.fields()[field].kind, value));
            control.edit->setEnabled(enabled);
        }
        // If the value lies outside 0 to count-1, every button is left unchecked.
        for (size_t i = 0; i < control.radios.size(); ++i) {
            control.radios[i]->setChecked(static_cast<int>(i) == value);
            control.radios[i]->setEnabled(enabled);
        }
    }
    m_refreshing = false;
}

void PlcPageBinder::userChanged(size_t field, int value)
{
    // setChecked and the other setters in refresh emit toggled; without this guard the refresh
    // would feed its own values back into the page.
    if (m_refreshing)
        return;
    // change runs the page's rules, which may alter other fields, items or enabled states, so
    // every control is refreshed afterwards.
    m_page.change(field, value, m_isQVRD);
    refresh();
}

void PlcPageBinder::editChanged(size_t field, const QString& text)
{
    const PlcFieldKind kind = m_page.fields()[field].kind;
    const std::string typed = text.toStdString();
    // Any text that parses into 0..0xFFFFFF is stored at once, even past the field's maximum. A
    // negative result is not stored, and neither path refreshes.
    const long value = kind == PlcFieldKind::Octal ? parseOctal(typed) : parseDecimal(typed);
    if (value >= 0 && value <= 0xFFFFFF)
        m_page.setValue(field, static_cast<int>(value));
}

std::optional<int> PlcPageBinder::readEdit(size_t field, bool showError)
{
    const PlcFieldInfo& info = m_page.fields()[field];
    const std::string text = m_controls[field].edit->text().toStdString();
    const long value = info.kind == PlcFieldKind::Octal ? parseOctal(text) : parseDecimal(text);
    // The field's own min and max decide here; for example, 70000 fails a field limited to
    // 0..65535.
    if (value < info.min || value > info.max) {
        if (showError)
            fail(field, *m_page.checkValue(field, -1));
        return std::nullopt;
    }
    return static_cast<int>(value);
}

void PlcPageBinder::octalFinished(size_t field)
{
    // Checked as the field loses the focus; the message box itself takes the focus, so
    // guard against checking again while it is up.
    if (m_inMessage || !m_controls[field].edit->isEnabled())
        return;
    if (const auto value = readEdit(field, true))
        m_page.setValue(field, *value);
}

void PlcPageBinder::fail(size_t field, const std::string& message)
{
    // The flag covers the whole time the box is up, since showing it moves the focus and fires
    // editingFinished.
    m_inMessage = true;
    showMessage(QString::fromStdString(message));
    m_inMessage = false;
    QWidget* widget = m_controls[field].focusWidget();
    if (!widget)
        return;
    // The focus returns to the failing control, and an edit's text is selected so it can be
    // retyped.
    widget->setFocus();
    if (auto* edit = m_controls[field].edit)
        edit->selectAll();
}

bool PlcPageBinder::acceptValues()
{
    for (size_t field = 0; field < m_controls.size(); ++field) {
        // List, check and radio values already reached the page through userChanged; only edits
        // still need reading.
        if (!m_controls[field].edit)
            continue;
        // Stops at the first bad edit. Fields checked before it have already been stored in the
        // page.
        const auto value = readEdit(field, true);
        if (!value)
            return false;
        m_page.setValue(field, *value);
    }
    // The page's cross-field rules run only once every edit has been stored.
    if (const auto error = m_page.validate()) {
        fail(error->field, error->message);
        return false;
    }
    return true;
}

} // namespace qvr::plc
