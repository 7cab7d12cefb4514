/*
 * Edits a copy of the project's default message options on the shared option pages, and writes it
 * back only on a valid OK. The copy lives in m_defaults, a message record bound to the pages in
 * defaults mode, with no message list and no edited number. Cancel discards it, since only accept
 * copies it into the project.
 */
#include "app/MessagePropertiesDialog.h"

#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "message/MessageDetailsRules.h"
#include "ui_MessagePropertiesDialog.h"

#include <QPushButton>

using namespace qvr;

MessagePropertiesDialog::MessagePropertiesDialog(CQVRProApp& app, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::MessagePropertiesDialog>())
    , m_app(app)
    , m_prompt(prompt)
    , m_checker(app.GetHeader(), app.GetNetwork())
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kMessageEditor);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &MessagePropertiesDialog::accept);
    m_defaults.SetAttributes(app.GetDefaultAttributes());
    m_ui->options->setContext(app.GetMasterMainType(), app.GetNetwork(), nullptr, m_checker, prompt);
    m_ui->options->setDefaultsMode(true);
    m_ui->options->bind(m_defaults, std::nullopt);
}

MessagePropertiesDialog::~MessagePropertiesDialog() = default;

MessageOptionPages& MessagePropertiesDialog::optionPages()
{
    return *m_ui->options;
}

void MessagePropertiesDialog::accept()
{
    if (auto failure = validateOptionPages(
            m_defaults.GetAttributes(), m_app.GetMasterMainType(), RuleTexts::DefaultsDialog)) {
        m_ui->options->showFailure(*failure);
        return;
    }
    // This line is reached only after validation has passed, so the project never receives options
    // that the defaults rules reject.
    m_app.GetDefaultAttributes() = m_defaults.GetAttributes();
    QDialog::accept();
}
