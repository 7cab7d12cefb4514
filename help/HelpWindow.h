#pragma once
// The help window: the user manual in a QTextBrowser (offline, no web browser), with the
// contents of its chapters and a search over its sections beside it. One window serves the
// whole process; showHelp() finds it or makes it. It is a main window of its own (so screen
// readers meet it as a window), closes with Escape or Ctrl+W, and never keeps the program
// running once the program's own windows have closed.
// [UI thread]
#include <QMainWindow>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace qvr::help {

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // manual: the user manual's HTML file; the other pages it links to lie beside it.
    explicit HelpWindow(const QString& manual, QWidget* parent = nullptr);

    // Scrolls to the topic's anchor; an empty topic shows the start of the manual. False (and
    // the start shown) when the manual has no such anchor.
    Q_INVOKABLE bool showTopic(const QString& topic);
    // The topic last shown ("" for the start of the manual or an unknown topic).
    QString currentTopic() const { return m_topic; }
    // The sections whose text holds every word of the query, as their headings.
    QStringList search(const QString& query) const;
    bool hasAnchor(const QString& topic) const;

    QTextBrowser* browser() const { return m_browser; }
    QTreeWidget* contents() const { return m_contents; }
    QListWidget* results() const { return m_results; }
    QLineEdit* searchField() const { return m_searchField; }

private:
    void loadManual();
    void fillContents();
    void runSearch();
    void scrollToBlock(int position);

    QString m_manual;
    QString m_topic;
    QTabWidget* m_tabs;
    QTreeWidget* m_contents;
    QLineEdit* m_searchField;
    QListWidget* m_results;
    QTextBrowser* m_browser;
};

// The manual's file: installed beside the program's share folder, or the build tree's copy.
// Empty when neither is there.
QString findManual();

// Opens the help window at a topic, raising the one already open. Without a manual, says
// where it was looked for.
void showHelp(const QString& topic, QWidget* parent);

// A dialog's help: its Help button (when it has one) and F1 anywhere in it open its topic.
void attachHelp(QWidget* dialog, QAbstractButton* helpButton, const QString& topic);
// The same with a topic of HelpTopics.h: `help::attachHelp(this, m_ui->help, help::kTimeOfDay);`
inline void attachHelp(QWidget* dialog, QAbstractButton* helpButton, const char* topic)
{
    attachHelp(dialog, helpButton, QString::fromLatin1(topic));
}

} // namespace qvr::help
