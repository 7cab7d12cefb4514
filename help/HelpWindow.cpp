/*
 * Shows the user manual's HTML in a QTextBrowser beside a contents tree and a word search, and
 * opens it at a topic. Both side panels are built from the heading blocks of the loaded document:
 * sectionsOf splits the document at its headings, and fillContents and sectionsWith read those
 * sections. Each item stores its heading's character position under kPositionRole, and
 * scrollToBlock uses that position to return to the heading. showHelp reuses a visible window that
 * it finds by object name, or makes one that deletes itself on close, then calls showTopic by name
 * through the meta-object system.
 */
#include "help/HelpWindow.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace qvr::help {

namespace {

// Set as the window's object name in the constructor; showHelp finds an open window only by this
// name.
constexpr const char* kWindowName = "qvrHelpWindow";
// Item data role that holds a heading's character position in the document, used by the contents
// tree and the search results alike.
constexpr int kPositionRole = Qt::UserRole;

// The sections of the manual: each heading and the text up to the next one.
struct Section {
    // Heading level of the block: 1 is the title, 2 a chapter, 3 a section.
    int level;
    // The heading with its runs of white space collapsed for display; position is the heading
    // block's character offset, and text is the raw heading followed by every later block up to
    // the next heading, joined by line feeds.
    QString heading;
    int position;
    QString text;
};

// Walks every block once; blocks before the first heading belong to no section and are dropped.
// For a title, then a paragraph, then a level-2 heading, the result holds two sections, and the
// title's text includes that paragraph.
QList<Section> sectionsOf(const QTextDocument& document)
{
    QList<Section> sections;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0)
            sections.append({level, block.text().simplified(), block.position(), block.text()});
        else if (!sections.isEmpty())
            sections.last().text += QLatin1Char('\n') + block.text();
    }
    return sections;
}

// The sections below the title whose text holds every word.
QList<Section> sectionsWith(const QTextDocument& document, const QString& query)
{
    // Splits on single spaces only and skips empty pieces, so a query of blanks yields no words
    // and no sections.
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Section> found;
    if (words.isEmpty())
        return found;
    for (const Section& section : sectionsOf(document)) {
        // A case-insensitive substring test, so "panel" also matches "panels"; the text begins
        // with the heading, so words in the heading count too.
        const bool all = std::all_of(words.begin(), words.end(),
            [&](const QString& word) { return section.text.contains(word, Qt::CaseInsensitive); });
        // The title section (level 1) is never offered, as in fillContents, which also leaves it
        // out of the tree.
        if (all && section.level > 1)
            found.append(section);
    }
    return found;
}

// A closed help window is on its way out (deleted on close): a new one takes its place.
QWidget* helpWindowIn(const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets) {
        // An empty list, or one with no visible match, gives null, and showHelp then builds a new
        // window.
        if (widget->objectName() == QLatin1String(kWindowName) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// Qt::Window makes this a window of its own even when it is parented to a dialog, rather than a
// widget placed inside that dialog.
HelpWindow::HelpWindow(const QString& manual, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_manual(manual)
{
    setObjectName(kWindowName);
    setWindowTitle(tr("QVRPro Help"));
    setAccessibleName(tr("QVRPro Help"));
    resize(1000, 700);
    // A reader's window: when the program's windows close, the program ends with it open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Each key once: two shortcuts on one key would both stay silent as ambiguous.
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        if (!closeKeys.contains(key))
            closeKeys.append(key);
    for (const QKeySequence& key : closeKeys) {
        // Each shortcut is a child of the window and lives as long as the window; WindowShortcut
        // lets it fire from any widget in this window.
        auto* closeKey = new QShortcut(key, this);
        closeKey->setContext(Qt::WindowShortcut);
        connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    }

    m_browser = new QTextBrowser;
    m_browser->setOpenExternalLinks(true);
    m_browser->setAccessibleName(tr("Manual page"));

    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setAccessibleName(tr("Contents"));
    // Both activation and a single click jump to the section, using the position that fillContents
    // stored in the item.
    connect(m_contents, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { scrollToBlock(item->data(0, kPositionRole).toInt()); });
    connect(m_contents, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { scrollToBlock(item->data(0, kPositionRole).toInt()); });

    m_searchField = new QLineEdit;
    m_searchField->setPlaceholderText(tr("Words to look for"));
    m_searchField->setAccessibleName(tr("Search words"));
    m_searchField->setClearButtonEnabled(true);
    m_results = new QListWidget;
    m_results->setAccessibleName(tr("Sections found"));
    // The search runs as the user types and again on Enter; each run rebuilds the result list from
    // scratch.
    connect(m_searchField, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    connect(m_searchField, &QLineEdit::textChanged, this, &HelpWindow::runSearch);
    const auto openResult = [this](QListWidgetItem* item) {
        // Scrolling first puts the text cursor at the section's block, so the find that follows
        // selects the first word's first occurrence at or after that heading.
        scrollToBlock(item->data(kPositionRole).toInt());
        m_browser->find(m_searchField->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0));
    };
    connect(m_results, &QListWidget::itemActivated, this, openResult);
    connect(m_results, &QListWidget::itemClicked, this, openResult);

    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(new QLabel(tr("Look for:")));
    searchLayout->addWidget(m_searchField);
    searchLayout->addWidget(m_results);

    m_tabs = new QTabWidget;
    // Contents is tab 0 and Search is tab 1; the Find action switches tabs by that index, so the
    // order of these two calls matters.
    m_tabs->addTab(m_contents, tr("Contents"));
    m_tabs->addTab(searchPage, tr("Search"));

    auto* toolBar = addToolBar(tr("Navigation"));
    toolBar->setObjectName(QStringLiteral("helpNavigation"));
    toolBar->setMovable(false);
    QAction* back = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
    back->setShortcut(QKeySequence::Back);
    QAction* forward = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
    forward->setShortcut(QKeySequence::Forward);
    QAction* home = toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("Home"));
    // Find has no toolbar button; because the action is added to the window itself, its shortcut
    // still works.
    QAction* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    // Both stay disabled until the browser reports history through backwardAvailable and
    // forwardAvailable, which are connected below.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    // Home shows the empty topic, which only scrolls the page now shown back to its top.
    connect(home, &QAction::triggered, this, [this] { showTopic({}); });
    connect(find, &QAction::triggered, this, [this] {
        m_tabs->setCurrentIndex(1);
        m_searchField->setFocus();
        m_searchField->selectAll();
    });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Only the browser grows with the window; the side panel keeps its width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 720});

    setCentralWidget(splitter);

    // Called last, because loading uses m_browser and m_contents, which are both made above.
    loadManual();
}

void HelpWindow::loadManual()
{
    const QFileInfo file(m_manual);
    // Relative links and images in the manual resolve against the manual's own folder.
    m_browser->setSearchPaths({file.absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    // Runs after setSource, so the tree is built from the manual just loaded; each call replaces
    // the whole tree.
    fillContents();
}

void HelpWindow::fillContents()
{
    m_contents->clear();
    // The title (level 1) is the window's; chapters are the top level, their sections below.
    QTreeWidgetItem* chapter = nullptr;
    for (const Section& section : sectionsOf(*m_browser->document())) {
        // Skips the title. A level-3 heading that comes before any chapter becomes a top-level
        // item and serves as the chapter for later level-3 headings; headings of level 4 or deeper
        // are left out.
        if (section.level == 1)
            continue;
        QTreeWidgetItem* item = nullptr;
        if (section.level == 2 || !chapter) {
            item = new QTreeWidgetItem(m_contents, {section.heading});
            chapter = item;
        } else if (section.level == 3) {
            item = new QTreeWidgetItem(chapter, {section.heading});
        } else {
            continue;
        }
        item->setData(0, kPositionRole, section.position);
    }
}

bool HelpWindow::hasAnchor(const QString& topic) const
{
    const QTextDocument* document = m_browser->document();
    // Checks every anchor name of every text fragment and returns at the first match, so the cost
    // grows with the size of the manual.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(topic))
                return true;
        }
    }
    return false;
}

bool HelpWindow::showTopic(const QString& topic)
{
    // Back at the page's start first, so that a topic shown twice still scrolls there.
    m_browser->verticalScrollBar()->setValue(0);
    // Cleared before the checks, so an empty or unknown topic leaves currentTopic empty.
    m_topic.clear();
    if (topic.isEmpty())
        return true;
    // An unknown topic returns false with the page already back at its start, not scrolled to any
    // heading.
    if (!hasAnchor(topic))
        return false;
    m_browser->scrollToAnchor(topic);
    m_topic = topic;
    return true;
}

QStringList HelpWindow::search(const QString& query) const
{
    QStringList headings;
    // Uses the same matching as the Search tab but without positions, so callers get headings
    // only.
    for (const Section& section : sectionsWith(*m_browser->document(), query))
        headings.append(section.heading);
    return headings;
}

void HelpWindow::runSearch()
{
    m_results->clear();
    // Blank text leaves the list empty instead of showing the not-found note, since no search was
    // made.
    if (m_searchField->text().trimmed().isEmpty())
        return;
    for (const Section& section : sectionsWith(*m_browser->document(), m_searchField->text())) {
        auto* item = new QListWidgetItem(section.heading, m_results);
        item->setData(kPositionRole, section.position);
    }
    if (m_results->count() == 0)
        new QListWidgetItem(tr("No section holds every word."), m_results);
}

void HelpWindow::scrollToBlock(int position)
{
    // findBlock gives an invalid block for a position outside the document, so a stale position
    // does nothing.
    const QTextBlock block = m_browser->document()->findBlock(position);
    if (!block.isValid())
        return;
    // The block's top in document coordinates is the scroll bar value that brings the block to the
    // top of the view; the text cursor is moved there too, so a following find starts from it.
    const QRectF rect = m_browser->document()->documentLayout()->blockBoundingRect(block);
    m_browser->verticalScrollBar()->setValue(qRound(rect.top()));
    QTextCursor cursor(block);
    m_browser->setTextCursor(cursor);
}

QString findManual()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    // The installed location is tried before the build tree's docs folder, each relative to the
    // executable's folder; canonicalFilePath resolves the ".." in the path that is returned.
    for (const char* relative : {"../share/qvrpro/manual/user-manual.html", "../docs/user-manual.html"}) {
        const QFileInfo manual(programDir.filePath(QString::fromLatin1(relative)));
        if (manual.isFile())
            return manual.canonicalFilePath();
    }
    return {};
}

void showHelp(const QString& topic, QWidget* parent)
{
    // While a modal dialog is up, only its own windows take input: its help is a window of
    // its own, closed with it. (That also keeps a window made by a driver plug-in from
    // outliving the plug-in.) Otherwise one window serves the program. The plug-ins carry
    // their own copy of this code, so the window is found by name and driven by meta-call.
    QWidget* owner = QApplication::activeModalWidget();
    // With a modal dialog up, only the direct children of that dialog are considered, so one
    // dialog's help window is never reused by another dialog or by the main program.
    QWidget* window = owner
        ? helpWindowIn(owner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        : helpWindowIn(QApplication::topLevelWidgets());
    if (!window) {
        const QString manual = findManual();
        if (manual.isEmpty()) {
            // The message names only the installed location, and it uses the parent's title when
            // there is a parent.
            QMessageBox::information(parent, parent ? parent->windowTitle() : QString(),
                QObject::tr("The user manual was not found beside the program (%1).")
                    .arg(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("../share/qvrpro/manual/user-manual.html"))));
            return;
        }
        // Parented to the modal dialog when there is one, so Qt destroys the window with that
        // dialog; otherwise the window has no parent.
        window = new HelpWindow(manual, owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    // Called by name because the found window is known only as a QWidget; the returned bool is
    // discarded, so an unknown topic just shows the start of the manual.
    QMetaObject::invokeMethod(window, "showTopic", Q_ARG(QString, topic));
}

void attachHelp(QWidget* dialog, QAbstractButton* helpButton, const QString& topic)
{
    // Captures the dialog pointer and a copy of the topic; both connections use the dialog as
    // their context, so they end when the dialog is destroyed.
    const auto open = [dialog, topic] { showHelp(topic, dialog); };
    if (helpButton) {
        helpButton->setEnabled(true);
        QObject::connect(helpButton, &QAbstractButton::clicked, dialog, open);
    }
    // WindowShortcut lets the help key fire from any widget inside the dialog's window.
    auto* key = new QShortcut(QKeySequence::HelpContents, dialog);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, dialog, open);
}

} // namespace qvr::help
