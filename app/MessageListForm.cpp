/*
 * Shows the message database as a table over MessageListModel and turns buttons, keys and the
 * context menu into actions. Deletes and cuts go through MessageEdits as undo steps, and copies go
 * to the import buffer. Edit, preview, find, paste and send go to the hooks the owner sets, and
 * each is inert while its hook is empty. The selection is kept by message number across model
 * resets and layout changes: the numbers and the current row are remembered before and selected
 * again afterwards in their new rows.
 */
#include "app/MessageListForm.h"

#include "app/KeptSelectionModel.h"
#include "app/Latin1Text.h"
#include "app/MessageEdits.h"
#include "app/MessageListModel.h"
#include "document/MessagePaste.h"
#include "document/ProjectInfoRules.h"
#include "ui_MessageListForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>

namespace {

// Asked before both delete and cut; No leaves the list untouched.
constexpr const char* kDeleteQuestion = "Do you want to delete selected message(s)?";

enum class ListKey { None, Delete, Copy, Paste, Find, Replace, SelectAll };

ListKey listKeyOf(const QKeyEvent& event)
{
    // The keypad modifier is masked out, so the keypad's Delete counts like the main one.
    const auto mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Delete && mods == Qt::NoModifier)
        return ListKey::Delete;
    // Select All is matched as the platform's key sequence, before the exact Ctrl test below.
    if (event.matches(QKeySequence::SelectAll))
        return ListKey::SelectAll;
    // The letter keys need Ctrl alone: with Ctrl+Shift or Alt+Ctrl the key is left to the view and
    // the window.
    if (mods != Qt::ControlModifier)
        return ListKey::None;
    switch (event.key()) {
    case Qt::Key_C:
        return ListKey::Copy;
    case Qt::Key_V:
        return ListKey::Paste;
    case Qt::Key_F:
        return ListKey::Find;
    case Qt::Key_H:
        return ListKey::Replace;
    default:
        return ListKey::None;
    }
}

// The form is set up first: the members below point into it.
std::unique_ptr<Ui::MessageListForm> setUpForm(QWidget& form)
{
    // Members are initialised in declaration order, so m_ui must be declared before the widget
    // pointers that are read from it.
    auto ui = std::make_unique<Ui::MessageListForm>();
    ui->setupUi(&form);
    return ui;
}

} // namespace

MessageListForm::MessageListForm(
    CQVRProApp& app, MessageEdits& edits, qvr::IUserPrompt& prompt, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_edits(edits)
    , m_prompt(prompt)
    , m_ui(setUpForm(*this))
    , m_model(new MessageListModel(app, this))
    , m_view(m_ui->messageList)
    , m_total(m_ui->totalMessages)
    , m_master(m_ui->masterName)
    , m_edit(m_ui->editMessage)
    , m_delete(m_ui->deleteMessage)
    , m_properties(m_ui->properties)
    , m_simulate(m_ui->simulateMessages)
{
    m_view->setModel(m_model);
    QItemSelectionModel* plainSelection = m_view->selectionModel();
    // The replacement selection model is given a predicate that is true only while the editor is
    // open and the form is not setting the selection itself.
    m_view->setSelectionModel(new KeptSelectionModel(
        m_model, [this] { return !m_selectingByProgram && editorOpen(); }, m_view));
    // setSelectionModel() does not delete the model it replaces, so the view's first one is
    // deleted here.
    delete plainSelection;
    // The view does not sort (the form turns that off): the database sorts itself by its keys.
    // Every row has the same height: the view need not measure 65,534 of them.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int charWidth = m_view->fontMetrics().averageCharWidth();
    // The table's widths, widened where the caption (with the room of the sort mark) needs more.
    const QFontMetrics captionMetrics(header->font());
    // Room around a caption: both header margins, the sort mark and 8 pixels more.
    const int captionRoom = header->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2
        + header->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 8;
    for (int column = 0; column < MessageListModel::ColumnCount; ++column) {
        const QString caption = m_model->headerData(column, Qt::Horizontal).toString();
        // Width from dialog units, units × average character width / 4 + 8. For example 40 units
        // at 7 px give 78 px. The caption's width plus its room wins when larger.
        m_view->setColumnWidth(column,
            std::max(MessageListModel::columnWidthDialogUnits(column) * charWidth / 4 + 8,
                captionMetrics.horizontalAdvance(caption) + captionRoom));
    }
    // The filter handles the list's own keys; see eventFilter().
    m_view->installEventFilter(this);

    connect(header, &QHeaderView::sectionClicked, this, &MessageListForm::sortByColumn);
    connect(m_view, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { contextMenu()->exec(m_view->viewport()->mapToGlobal(at)); });
    // Every selection change updates the buttons and reports the number of selected rows.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        updateButtons();
        emit selectionCountChanged(static_cast<int>(m_view->selectionModel()->selectedRows().size()));
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_hooks.editMessage)
            m_hooks.editMessage(firstSelectedNumber());
    });
    // The counter follows insertions, removals and resets.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &MessageListForm::updateCounter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MessageListForm::updateCounter);
    connect(m_model, &QAbstractItemModel::modelReset, this, &MessageListForm::updateCounter);
    // Model indexes do not survive a reset or layout change, so the selection is remembered by
    // number before and rebuilt after.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &MessageListForm::rememberSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &MessageListForm::restoreSelection);
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &MessageListForm::rememberSelection);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &MessageListForm::restoreSelection);
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (m_hooks.editMessage)
            m_hooks.editMessage(firstSelectedNumber());
    });
    connect(m_properties, &QPushButton::clicked, this, [this] {
        // Properties does nothing unless exactly one row is selected.
        if (m_hooks.editMessage && selectedRows().size() == 1)
            m_hooks.editMessage(firstSelectedNumber());
    });
    connect(m_delete, &QPushButton::clicked, this, &MessageListForm::deleteSelected);
    // The button's checked state is passed on as the on flag of the preview hook.
    connect(m_simulate, &QPushButton::clicked, this, [this](bool on) {
        if (m_hooks.preview)
            m_hooks.preview(firstSelectedNumber(), on);
    });
    reload();
}

MessageListForm::~MessageListForm() = default;

void MessageListForm::setHooks(MessageListHooks hooks)
{
    m_hooks = std::move(hooks);
    updateButtons();
}

void MessageListForm::reload()
{
    m_model->reload();
    updateMaster();
}

void MessageListForm::rememberSelection()
{
    m_keptSelection = selectedNumbers();
    // numberAt() answers a negative number for a row without a message, such as an invalid current
    // index; that leaves no current number to restore.
    const int current = m_model->numberAt(m_view->currentIndex().row());
    m_keptCurrent = current >= 0 ? std::optional<uint16_t>(static_cast<uint16_t>(current)) : std::nullopt;
}

void MessageListForm::restoreSelection()
{
    selectNumbers(m_keptSelection);
    // The current row is restored only if something was selected. selectNumbers() has already made
    // the first kept number current.
    if (m_keptCurrent && !m_keptSelection.empty())
        if (const int row = m_model->rowOfNumber(*m_keptCurrent); row >= 0)
            m_view->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    // Cleared so that a later restore with no remember before it selects nothing stale.
    m_keptSelection.clear();
    m_keptCurrent.reset();
    updateSortMark();
    updateButtons();
}

bool MessageListForm::editorOpen() const
{
    // A missing hook counts as an editor that is not open.
    return m_hooks.editorOpen && m_hooks.editorOpen();
}

std::vector<int> MessageListForm::selectedRows() const
{
    std::vector<int> rows;
    // One index per fully selected row, sorted into display order.
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<uint16_t> MessageListForm::selectedNumbers() const
{
    std::vector<uint16_t> numbers;
    for (int row : selectedRows())
        if (const int number = m_model->numberAt(row); number >= 0)
            numbers.push_back(static_cast<uint16_t>(number));
    return numbers;
}

std::optional<uint16_t> MessageListForm::firstSelectedNumber() const
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return std::nullopt;
    // The number in the topmost selected row.
    return static_cast<uint16_t>(m_model->numberAt(rows.front()));
}

void MessageListForm::selectNumbers(const std::vector<uint16_t>& numbers)
{
    // The flag is reset when the scope ends, so the selection model's predicate sees this change
    // as made by the program.
    const QScopedValueRollback byProgram(m_selectingByProgram, true);
    std::vector<int> rows;
    rows.reserve(numbers.size());
    for (uint16_t number : numbers)
        if (const int row = m_model->rowOfNumber(number); row >= 0)
            rows.push_back(row);
    // Taken before sorting: the first number given becomes current and is scrolled to, not the
    // lowest row.
    const int first = rows.empty() ? -1 : rows.front();
    std::sort(rows.begin(), rows.end());
    // Contiguous rows as one range each: selecting all of a large list stays quick.
    QItemSelection selection;
    const int lastColumn = MessageListModel::ColumnCount - 1;
    // For example, rows 3, 4, 5 and 9 become the ranges 3–5 and 9–9.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_model->index(rows[i], 0), m_model->index(rows[j], lastColumn));
        i = j + 1;
    }
    QItemSelectionModel* model = m_view->selectionModel();
    // ClearAndSelect replaces the old selection; an empty list of numbers just clears it.
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        model->setCurrentIndex(m_model->index(first, 0), QItemSelectionModel::NoUpdate);
        m_view->scrollTo(m_model->index(first, 0));
    }
}

void MessageListForm::setSimulationRunning(bool running)
{
    m_simulate->setChecked(running);
}

void MessageListForm::sortByColumn(int column)
{
    m_model->sortByColumn(column);
    updateSortMark();
}

void MessageListForm::deleteSelected()
{
    const std::vector<uint16_t> numbers = selectedNumbers();
    // Nothing selected, or the user said No: nothing happens.
    if (numbers.empty() || !m_prompt.AskYesNo(kDeleteQuestion))
        return;
    m_edits.deleteMessages(numbers);
}

void MessageListForm::cutSelected()
{
    const std::vector<uint16_t> numbers = selectedNumbers();
    if (numbers.empty() || !m_prompt.AskYesNo(kDeleteQuestion))
        return;
    // The messages wait in the import buffer for Paste; their removal is one step to undo.
    copySelected();
    // The step is named as a cut; without a name, deleteMessages() would call it a delete.
    m_edits.deleteMessages(numbers,
        numbers.size() == 1 ? tr("Cut Message #%1").arg(numbers.front())
                            : tr("Cut %1 Messages").arg(numbers.size()));
}

void MessageListForm::copySelected()
{
    const std::vector<int> rows = selectedRows();
    // Nothing selected: the import buffer keeps what it holds.
    if (rows.empty())
        return;
    // The sorted rows are passed on as size_t positions.
    std::vector<size_t> indexes(rows.begin(), rows.end());
    qvr::copyMessages(m_app, indexes);
}

void MessageListForm::pasteMessages()
{
    // An empty import buffer or a missing paste hook makes Paste do nothing.
    if (!m_app.GetImportBuffer().IsEmpty() && m_hooks.paste)
        m_hooks.paste();
}

std::unique_ptr<QMenu> MessageListForm::contextMenu()
{
    // The caller owns the menu. In the context-menu lambda the temporary lives until exec()
    // returns, then the menu and its actions are deleted.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("messageListMenu"));
    const size_t selected = selectedRows().size();
    const bool hasRows = m_model->rowCount() > 0;
    // Each action's enabled state is fixed when the menu is built; the slot runs on triggered.
    const auto add = [&](QMenu* into, const QString& text, bool enabled, auto slot) {
        QAction* action = into->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const auto edit = [this] {
        if (m_hooks.editMessage)
            m_hooks.editMessage(firstSelectedNumber());
    };
    add(menu.get(), tr("Add Message"), bool(m_hooks.editMessage), [this] {
        if (m_hooks.editMessage)
            m_hooks.editMessage(std::nullopt);
    });
    add(menu.get(), tr("Delete Messages"), selected > 0, [this] { deleteSelected(); });
    add(menu.get(), tr("Copy Messages"), selected > 0, [this] { copySelected(); });
    // Paste is enabled only with a non-empty import buffer and a paste hook, the same test as
    // pasteMessages().
    add(menu.get(), tr("Paste Messages"), !m_app.GetImportBuffer().IsEmpty() && m_hooks.paste,
        [this] { pasteMessages(); });
    add(menu.get(), tr("Find"), hasRows && m_hooks.find, [this] { m_hooks.find(false); });
    QMenu* sort = menu->addMenu(tr("Sort"));
    sort->setObjectName(QStringLiteral("sortMenu"));
    add(sort, tr("By Msg #"), hasRows, [this] { sortByColumn(MessageListModel::NumberColumn); });
    add(sort, tr("By Msg Name"), hasRows, [this] { sortByColumn(MessageListModel::TextColumn); });
    // Group and Unit sorting stay enabled even on an empty list.
    add(sort, tr("By Group Name"), true, [this] { sortByColumn(MessageListModel::GroupColumn); });
    // "Unit Name" is no sort key of the database: the item is there but sorts nothing.
    add(sort, tr("By Unit Name"), true, [this] { sortByColumn(MessageListModel::UnitColumn); });
    menu->addSeparator();
    // Exactly one row selected, so firstSelectedNumber() always holds a value in the two send
    // actions.
    const bool one = selected == 1 && m_hooks.sendMessage;
    add(menu.get(), tr("Send this Message to Slave"), one,
        [this] { m_hooks.sendMessage(*firstSelectedNumber(), false); });
    add(menu.get(), tr("Send this Message to Master"), one,
        [this] { m_hooks.sendMessage(*firstSelectedNumber(), true); });
    menu->addSeparator();
    add(menu.get(), tr("Properties"), selected == 1 && m_hooks.editMessage, edit);
    add(menu.get(), tr("Message Preview"), bool(m_hooks.preview),
        [this] { m_hooks.preview(firstSelectedNumber(), true); });
    return menu;
}

bool MessageListForm::eventFilter(QObject* watched, QEvent* event)
{
    // Other objects and other event types go the usual way.
    if (watched != m_view || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, event);
    const ListKey key = listKeyOf(*static_cast<QKeyEvent*>(event));
    if (key == ListKey::None)
        return QWidget::eventFilter(watched, event);
    // The list's keys win over the window's shortcuts while the list has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting ShortcutOverride stops the window's shortcut. Qt then delivers the key to the
        // view as a KeyPress, where the action runs.
        event->accept();
        return true;
    }
    switch (key) {
    case ListKey::Delete:
        deleteSelected();
        break;
    case ListKey::Copy:
        copySelected();
        break;
    case ListKey::Paste:
        pasteMessages();
        break;
    case ListKey::SelectAll:
        // Select All is ignored while the editor is open.
        if (!editorOpen())
            m_view->selectAll();
        break;
    case ListKey::Find:
    case ListKey::Replace:
        // Ctrl+H asks the find hook for replace, Ctrl+F for plain find. Both need at least one
        // row.
        if (m_hooks.find && m_model->rowCount() > 0)
            m_hooks.find(key == ListKey::Replace);
        break;
    case ListKey::None:
        break;
    }
    // Every list key is consumed, even when its action did nothing.
    return true;
}

void MessageListForm::updateCounter()
{
    m_total->setText(tr("Total Messages: %1").arg(m_model->rowCount()));
    updateButtons();
}

void MessageListForm::updateMaster()
{
    // The master's name as the project header gives it.
    m_master->setText(QStringLiteral("QVR Master:  ") + fromLatin1(qvr::masterNameOf(m_app.GetHeader())));
}

void MessageListForm::updateSortMark()
{
    // The header's mark follows the model's sort column and order.
    m_view->horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

void MessageListForm::updateButtons()
{
    const size_t selected = selectedRows().size();
    // Edit depends only on the hook. With nothing selected, the hook gets nullopt, the same as Add
    // Message.
    m_edit->setEnabled(bool(m_hooks.editMessage));
    m_properties->setEnabled(selected == 1 && m_hooks.editMessage);
    m_delete->setEnabled(selected > 0);
    // Simulate needs the preview hook and at least one message.
    m_simulate->setEnabled(bool(m_hooks.preview) && m_model->rowCount() > 0);
}
