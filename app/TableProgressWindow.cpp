#include "app/TableProgressWindow.h"

#include "ui_TableProgressWindow.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {
// Repainting and looking for the Cancel click this often is smooth to the eye and costs a
// 65,000-row import nothing worth measuring.
constexpr qint64 kEventsEveryMs = 30;
} // namespace

TableProgressWindow::TableProgressWindow(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TableProgressWindow>())
{
    m_ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &TableProgressWindow::reject);
    m_ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    m_sinceEvents.start();
}

TableProgressWindow::~TableProgressWindow() = default;

void TableProgressWindow::setRange(int minimum, int maximum)
{
    m_ui->bar->setRange(minimum, maximum);
    m_ui->bar->setValue(minimum);
}

void TableProgressWindow::setValue(int value)
{
    m_ui->bar->setValue(value);
}

void TableProgressWindow::setText(const std::string& text)
{
    m_ui->status->setText(QString::fromStdString(text));
}

void TableProgressWindow::setTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

void TableProgressWindow::setCaption(const std::string& caption)
{
    // The caption carries the file path, which the file system names in UTF-8.
    m_ui->caption->setText(QString::fromStdString(caption));
}

bool TableProgressWindow::cancelRequested()
{
    if (m_sinceEvents.elapsed() >= kEventsEveryMs) {
        // The modal-progress idiom: the window repaints and a Cancel click is seen here.
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    return m_cancelled;
}

QString TableProgressWindow::caption() const
{
    return m_ui->caption->text();
}

QString TableProgressWindow::status() const
{
    return m_ui->status->text();
}

int TableProgressWindow::value() const
{
    return m_ui->bar->value();
}

void TableProgressWindow::reject()
{
    m_cancelled = true;
    m_ui->buttons->setEnabled(false);
    m_ui->status->setText(tr("Cancelling..."));
}
