/*
 * Gives ModalOperation this window as its display: display() hands over three lambdas that set the
 * bar's range, its value and the status text, so the operation drives the widgets without knowing
 * them. m_operation is built from display() in the initializer, before setupUi. The lambdas
 * capture only this and reach m_ui only when called. reject turns Cancel, Escape and the close
 * button into a cancel of the operation.
 */
#include "app/ProgressWindow.h"

#include "ui_ProgressWindow.h"

#include <QPushButton>

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ProgressWindow>())
    , m_operation(display())
{
    m_ui->setupUi(this);
    // While it shows, only this window takes input: nothing else can start during the work.
    setWindowModality(Qt::ApplicationModal);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &ProgressWindow::reject);
    m_ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    m_ui->caption->hide();
    // Closes at the end with no delay. showWhenLasting replaces this with a delayed showing.
    m_operation.setWindow(this, ModalOperation::AtEnd::Close);
}

ProgressWindow::~ProgressWindow() = default;

ModalOperation::Display ProgressWindow::display()
{
    // The texts are the core's (file paths among them, which the file system names in UTF-8).
    ModalOperation::Display shown;
    shown.range = [this](int minimum, int maximum) {
        m_ui->bar->setRange(minimum, maximum);
        m_ui->bar->setValue(minimum);
    };
    shown.value = [this](int value) { m_ui->bar->setValue(value); };
    // fromStdString reads the text as UTF-8, matching the paths in it.
    shown.text = [this](const std::string& text) { m_ui->status->setText(QString::fromStdString(text)); };
    return shown;
}

bool ProgressWindow::run(const std::function<bool()>& work)
{
    // A previous Cancel left the buttons disabled, so each run enables them again.
    m_ui->buttons->setEnabled(true);
    return m_operation.run(work) == ModalOperation::Outcome::Succeeded;
}

void ProgressWindow::showWhenLasting(std::chrono::milliseconds after)
{
    m_operation.setWindow(this, ModalOperation::AtEnd::Close, after);
}

void ProgressWindow::setCancellable(bool cancellable)
{
    m_ui->buttons->setVisible(cancellable);
}

void ProgressWindow::setTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

void ProgressWindow::setCaption(const std::string& caption)
{
    m_ui->caption->setText(QString::fromStdString(caption));
    m_ui->caption->setVisible(!caption.empty());
}

QString ProgressWindow::caption() const
{
    return m_ui->caption->text();
}

QString ProgressWindow::status() const
{
    return m_ui->status->text();
}

int ProgressWindow::value() const
{
    return m_ui->bar->value();
}

void ProgressWindow::reject()
{
    // cancel() is false when no work runs, and the window then closes as usual. Otherwise it stays
    // open with Cancel disabled, so Cancel cannot be pressed twice, and the operation closes it
    // when the work stops.
    if (!m_operation.cancel()) {
        QDialog::reject();
        return;
    }
    m_ui->buttons->setEnabled(false);
    m_ui->status->setText(tr("Cancelling..."));
}
