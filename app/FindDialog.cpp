#include "app/FindDialog.h"

#include "app/Latin1Text.h"
#include "app/MessageListForm.h"
#include "app/MessageListModel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialog::FindDialog(CQVRProApp& app, MessageListForm& list, qvr::IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_list(list)
    , m_prompt(prompt)
    , m_what(new QLineEdit(this))
    , m_matchCase(new QCheckBox(tr("Match Case"), this))
    , m_exact(new QRadioButton(tr("Match Exact"), this))
    , m_anyWord(new QRadioButton(tr("Any Word"), this))
    , m_allWords(new QRadioButton(tr("All Words"), this))
    , m_up(new QRadioButton(tr("Up"), this))
    , m_down(new QRadioButton(tr("Down"), this))
{
    setObjectName(QStringLiteral("findDialog"));
    setWindowTitle(tr("Find"));
    setModal(false);
    m_what->setObjectName(QStringLiteral("findWhat"));
    m_what->setAccessibleName(tr("Find What"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_exact->setObjectName(QStringLiteral("matchExact"));
    m_anyWord->setObjectName(QStringLiteral("anyWord"));
    m_allWords->setObjectName(QStringLiteral("allWords"));
    m_up->setObjectName(QStringLiteral("searchUp"));
    m_down->setObjectName(QStringLiteral("searchDown"));
    m_exact->setChecked(true);
    m_down->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(tr("Find What:"), m_what);
    auto* modes = new QGroupBox(tr("Match"), this);
    auto* modeLayout = new QVBoxLayout(modes);
    for (QRadioButton* mode : {m_exact, m_anyWord, m_allWords})
        modeLayout->addWidget(mode);
    auto* order = new QGroupBox(tr("Search Order"), this);
    auto* orderLayout = new QVBoxLayout(order);
    orderLayout->addWidget(m_up);
    orderLayout->addWidget(m_down);
    auto* groups = new QHBoxLayout;
    groups->addWidget(modes);
    groups->addWidget(order);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* next = buttons->addButton(tr("Find Next"), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("findNext"));
    next->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_matchCase);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    connect(next, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

qvr::FindOptions FindDialog::options() const
{
    qvr::FindOptions options;
    options.what = toLatin1(m_what->text());
    options.matchCase = m_matchCase->isChecked();
    options.match = m_anyWord->isChecked() ? qvr::FindMatch::AnyWord
        : m_allWords->isChecked()          ? qvr::FindMatch::AllWords
                                           : qvr::FindMatch::Exact;
    options.down = m_down->isChecked();
    return options;
}

bool FindDialog::findNext()
{
    const std::vector<uint16_t> selected = m_list.selectedNumbers();
    std::optional<size_t> current;
    if (!selected.empty())
        if (const int row = m_list.model().rowOfNumber(selected.front()); row >= 0)
            current = static_cast<size_t>(row);
    const auto found = qvr::findMessage(m_app.GetMessages(), current, options(), m_prompt);
    if (!found)
        return false;
    m_list.selectNumbers({m_app.GetMessages().GetAt(*found)->GetNumber()});
    return true;
}
