/*
 * Runs the message editor. start() loads a message into a working copy and an unchanged original.
 * The widgets' signals then keep the working copy, the preview signal and the four capacity labels
 * current. confirm() checks the typed number, text and options before passing the result to the
 * store handler. After a store, an add moves on to the next new message and an edit reloads the
 * stored one. follow() and reject() compare the current record with the original and ask before
 * dropping changes.
 */
#include "app/MessageDetailsDialog.h"

#include "app/Latin1Text.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "message/MessageDetailsRules.h"
#include "message/MessageDetailsTexts.h"
#include "project/MessageTexts.h"
#include "ui_MessageDetailsDialog.h"

#include <QIntValidator>
#include <QLabel>
#include <QPushButton>

using namespace qvr;

namespace {

// Applied to a capacity label whose check failed; other labels get an empty style sheet.
const QString kErrorStyle = QStringLiteral("color: #c00000; font-weight: bold;");

} // namespace

MessageDetailsDialog::MessageDetailsDialog(CQVRProApp& app, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::MessageDetailsDialog>())
    , m_app(app)
    , m_prompt(prompt)
{
    // Builds the widgets; every m_ui member used below exists only after this call.
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kMessageEditor);
    // The range note is filled from a format with the lowest number 0 and CMessage::kMaxNumber.
    m_ui->range->setText(QString::asprintf(detailstext::kNumberRange, 0, int {CMessage::kMaxNumber}));
    m_ui->arrowNote->setText(QString::fromLatin1(detailstext::kArrowKeysNote));
    // The validator only admits digits from 0 to 99999; the typed text is parsed and checked again
    // in confirmMessageDetails.
    m_ui->number->setValidator(new QIntValidator(0, 99999, m_ui->number));
    // Enter anywhere in the dialog presses the confirm button.
    m_ui->confirm->setDefault(true);
    connect(m_ui->number, &QLineEdit::textChanged, this, &MessageDetailsDialog::showCaption);
    connect(m_ui->confirm, &QPushButton::clicked, this, &MessageDetailsDialog::confirm);
    connect(m_ui->close, &QPushButton::clicked, this, &MessageDetailsDialog::reject);
    connect(m_ui->messageText, &CMsgTextCtrl::contentChanged, this, &MessageDetailsDialog::onTextChanged);
    connect(m_ui->messageText, &CMsgTextCtrl::confirmRequested, this, &MessageDetailsDialog::confirm);
    // After bind() the pages edit m_working directly, so here only the labels and the preview need
    // to follow.
    connect(m_ui->options, &MessageOptionPages::optionsChanged, this, [this] {
        refreshInfo();
        emit workingCopyChanged(m_working);
    });
    connect(
        m_ui->options, &MessageOptionPages::chainedChanged, this, &MessageDetailsDialog::onChainedChanged);
    connect(m_ui->options, &MessageOptionPages::slaveDetailsDropped, this,
        &MessageDetailsDialog::onSlaveDetailsDropped);
    connect(m_ui->options, &MessageOptionPages::sendRequested, this, &MessageDetailsDialog::onSendRequested);
}

MessageDetailsDialog::~MessageDetailsDialog() = default;

CMsgTextCtrl& MessageDetailsDialog::textBox()
{
    return *m_ui->messageText;
}

MessageOptionPages& MessageDetailsDialog::optionPages()
{
    return *m_ui->options;
}

QLabel& MessageDetailsDialog::infoLabel(int index)
{
    // The order 0 bytes, 1 lines, 2 characters, 3 exceeding line must match the order of the
    // checker's report strings used in refreshInfo().
    QLabel* const labels[] = {m_ui->infoBytes, m_ui->infoLines, m_ui->infoChars, m_ui->infoExceeding};
    return *labels[index];
}

bool MessageDetailsDialog::infoIsError(int index) const
{
    // at() throws for an index outside 0 to 3.
    return m_infoError.at(static_cast<size_t>(index));
}

bool MessageDetailsDialog::startAdd()
{
    const std::optional<uint16_t> number = nextFreeMessageNumber(m_app.GetMessages());
    // No free number: the error is shown and the dialog keeps whatever it holds.
    if (!number) {
        m_prompt.Error(msgtext::kTotalMessagesLimit);
        return false;
    }
    CMessage fresh;
    // Default attributes first, then the number, so the attributes cannot overwrite the number.
    fresh.SetAttributes(m_app.GetDefaultAttributes());
    fresh.SetNumber(*number);
    start(fresh, true);
    return true;
}

bool MessageDetailsDialog::startEdit(uint16_t number)
{
    const CMessage* stored = m_app.GetMessages().PeekByNumber(number);
    // No stored message of this number: nothing is loaded and the dialog stays as it is.
    if (stored == nullptr)
        return false;
    start(*stored, false);
    return true;
}

bool MessageDetailsDialog::follow(std::optional<uint16_t> number)
{
    // Storing selects the stored message in the list, which is no reason to move.
    if (m_confirming || (!m_adding && number && m_original.GetNumber() == *number))
        return true;
    // If the user keeps the current message, false tells the list to keep its selection. With no
    // changes, askToDropChanges answers true without asking.
    if (!askToDropChanges(detailstext::kUpdateQuestion))
        return false;
    // nullopt means the selection holds no message, so a new one is started.
    return number ? startEdit(*number) : startAdd();
}

void MessageDetailsDialog::start(const CMessage& message, bool adding)
{
    const ENUM_UNITTYPE_MAIN master = m_app.GetMasterMainType();
    // A new checker for every message, built from the current header and network.
    m_checker = std::make_unique<MessageChecker>(m_app.GetHeader(), m_app.GetNetwork());
    m_adding = adding;
    m_working = message;
    // The record as this master reads it, so that the coercions do not count as a change.
    m_working.GetAttributes().ApplyMasterRules(master);
    // The original is taken after the master rules have been applied, so hasUnsavedChanges()
    // starts out false.
    m_original = m_working;
    // Text put aside for an earlier message must not come back into this one.
    m_textAside.clear();
    m_ui->options->setContext(master, m_app.GetNetwork(), &m_app.GetMessages(), *m_checker, m_prompt);
    // When adding there is no stored number; when editing, the pages get the number the message
    // had when opened.
    m_ui->options->bind(m_working, adding ? std::nullopt : std::optional<uint16_t>(message.GetNumber()));
    const bool chained = m_working.GetAttributes().GetChained();
    // A chained message shows just one line end in a box that cannot be edited.
    m_ui->messageText->setStoredText(chained ? std::string(1, CMessage::kLineEnd) : m_working.GetText());
    m_ui->messageText->setEnabled(!chained);
    m_ui->number->setText(QString::number(m_working.GetNumber()));
    showCaption();
    refreshInfo();
    m_ui->messageText->setFocus();
    // The preview is given the freshly loaded copy.
    emit workingCopyChanged(m_working);
}

void MessageDetailsDialog::showCaption()
{
    const char* caption = m_adding ? detailstext::kAddCaption : detailstext::kEditCaption;
    // The title follows the number field as it is typed.
    setWindowTitle(QString::fromLatin1(caption) + m_ui->number->text().trimmed());
    // The button label also depends on whether a message is being added or edited.
    m_ui->confirm->setText(
        QString::fromLatin1(m_adding ? detailstext::kAddButton : detailstext::kEditButton));
}

CMessage MessageDetailsDialog::currentRecord() const
{
    CMessage record = m_working;
    // A number that does not parse leaves the working copy's number in the record.
    if (const auto number = parseMessageNumber(toLatin1(m_ui->number->text())))
        record.SetNumber(*number);
    // A chained message keeps its empty text; the line end in the box is not taken as text.
    if (!record.GetAttributes().GetChained())
        record.SetText(m_ui->messageText->storedText());
    return record;
}

bool MessageDetailsDialog::hasUnsavedChanges() const
{
    const auto number = parseMessageNumber(toLatin1(m_ui->number->text()));
    // The number is compared first because currentRecord() hides an unparsable number. Empty or
    // bad text in the field therefore counts as a change.
    if (!number || *number != m_original.GetNumber())
        return true;
    return !(currentRecord() == m_original);
}

void MessageDetailsDialog::onTextChanged()
{
    // While chained, the box only holds the placeholder line end, which must not become the
    // message text.
    if (m_working.GetAttributes().GetChained())
        return;
    m_working.SetText(m_ui->messageText->storedText());
    refreshInfo();
    emit workingCopyChanged(m_working);
}

void MessageDetailsDialog::refreshInfo()
{
    // The check measures a copy, so m_working is never touched by it.
    CMessage measured = m_working;
    const CapacityReportResult report = m_checker->report(measured);
    // Label i shows report string i and is marked red when check i failed.
    for (size_t i = 0; i < report.strings.size(); ++i) {
        const bool error = report.verdict.failed[i];
        m_infoError[i] = error;
        QLabel& label = infoLabel(static_cast<int>(i));
        label.setText(fromLatin1(report.shownText(i)));
        label.setStyleSheet(error ? kErrorStyle : QString());
    }
}

void MessageDetailsDialog::onChainedChanged(bool chained)
{
    // A chained message has no text: the text is put aside, and comes back if the chain goes.
    if (chained) {
        m_textAside = m_ui->messageText->storedText();
        m_ui->messageText->setStoredText(std::string(1, CMessage::kLineEnd));
        m_working.SetText(std::string());
    } else {
        // Nothing put aside gives back a single line end, the same text a chained message shows.
        const std::string text = m_textAside.empty() ? std::string(1, CMessage::kLineEnd) : m_textAside;
        m_ui->messageText->setStoredText(text);
        m_working.SetText(text);
    }
    m_ui->messageText->setEnabled(!chained);
    refreshInfo();
}

void MessageDetailsDialog::onSlaveDetailsDropped()
{
    // The text keeps its content but loses every size and colour. New typing also starts from the
    // initial size and colour, and the result becomes the working text.
    EditorState state = m_ui->messageText->editorState();
    resetSizeAndColour(state.document);
    state.typingFormat.size = textcode::kInitialSize;
    state.typingFormat.colour = kInitialColour;
    m_ui->messageText->setEditorState(state);
    m_working.SetText(m_ui->messageText->storedText());
    refreshInfo();
}

void MessageDetailsDialog::showFailure(const DetailsFailure& failure)
{
    // A failure with a page number belongs to an option page, which shows it itself and takes the
    // focus.
    if (failure.page >= 0) {
        m_ui->options->showFailure(failure);
        return;
    }
    m_prompt.Error(failure.text);
    if (failure.focus == DetailsField::Number) {
        m_ui->number->setFocus();
        m_ui->number->selectAll();
    } else {
        m_ui->messageText->setFocus();
    }
}

bool MessageDetailsDialog::confirm()
{
    // The copy is filled in by confirmMessageDetails. If the check fails, m_working stays as it
    // was.
    CMessage confirmed = m_working;
    const std::string text = m_ui->messageText->storedText();
    if (auto failure = confirmMessageDetails(
            confirmed, toLatin1(m_ui->number->text()), text, m_app.GetMasterMainType(), *m_checker)) {
        showFailure(*failure);
        return false;
    }
    // While the store handler runs, the list selects the stored message. follow() sees this flag
    // and returns without a question or a reload.
    m_confirming = true;
    // Without a store handler nothing is stored and confirm() answers false.
    const bool stored = m_store && m_store(confirmed);
    m_confirming = false;
    if (!stored)
        return false;
    // After an add, the next free number opens at once. If none is left, startAdd() shows the
    // error and the stored message stays open for editing.
    if (m_adding && startAdd())
        return true;
    // Editing (or no number left for another new message): the stored message is now the one
    // being edited, unchanged.
    start(confirmed, false);
    return true;
}

void MessageDetailsDialog::onSendRequested(bool toMaster)
{
    // Sending runs the same checks as confirming, but the checked copy is only sent, never stored.
    CMessage checked = m_working;
    if (auto failure = confirmMessageDetails(checked, toLatin1(m_ui->number->text()),
            m_ui->messageText->storedText(), m_app.GetMasterMainType(), *m_checker)) {
        showFailure(*failure);
        return;
    }
    if (m_send)
        m_send(checked, toMaster);
}

bool MessageDetailsDialog::askToDropChanges(const char* question)
{
    // With no changes the question is never asked.
    return !hasUnsavedChanges() || m_prompt.AskYesNo(question);
}

void MessageDetailsDialog::reject()
{
    // The dialog closes only when nothing is lost or the user agrees to drop the changes.
    if (askToDropChanges(detailstext::kCloseQuestion))
        QDialog::reject();
}
