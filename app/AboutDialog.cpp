/*
 * Builds the About window from its form, shows the program icon from the resources and fixes the
 * window at its layout's size.
 */
#include "app/AboutDialog.h"

#include "ui_AboutDialog.h"

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::AboutDialog>())
{
    m_ui->setupUi(this);
    m_ui->icon->setPixmap(QPixmap(QStringLiteral(":/icons/qvrpro.png")));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

AboutDialog::~AboutDialog() = default;
