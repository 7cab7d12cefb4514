#pragma once
// The main frame of QVRPro: the menus and the seven toolbars built from the command table,
// the status bar, the title "QVRPro - [name]" and the close question. What a command does is
// the application's business (DesktopApp); the frame only holds the actions.
// [UI thread]
#include "app/Commands.h"
#include "project/TextCodes.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QToolBar;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);

    QAction* action(Command id) const { return m_actions[static_cast<size_t>(id)]; }
    // The Data Set toolbar's button for one digit (set 1..4, digit 1..5).
    QAction* datasetDigitAction(int set, int digit) const
    {
        return m_datasetDigits.at(static_cast<size_t>((set - 1) * kDatasetDigits + digit - 1));
    }
    // The seven toolbars in creation order.
    const std::array<QToolBar*, 7>& toolBars() const { return m_toolBars; }

    // "QVRPro - [" + file name + "]" ("QVRPro" without a name), with the modified mark
    // (setWindowModified) after it.
    void setProjectTitle(const QString& fileName);
    // The summary in the middle of the window until the message list comes.
    void showProjectSummary(const QString& text);
    // The message list takes the client area (the summary goes).
    void setClientArea(QWidget* widget) { setCentralWidget(widget); }

    // Asked before the frame closes; false keeps it open.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

    // The layout of the toolbars (positions, docking, visibility); restoring ignores a layout
    // of another version and answers false.
    QByteArray toolBarLayout() const;
    bool restoreToolBarLayout(const QByteArray& layout);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    QToolBar* addBar(const char* objectName, const char* title, std::initializer_list<Command> commands);
    QToolBar* createDataSetBar();

    std::array<QAction*, static_cast<size_t>(Command::Count)> m_actions {};
    static constexpr int kDatasets = qvr::textcode::kDatasetCount;
    static constexpr int kDatasetDigits = qvr::textcode::kDigitsPerDataset;
    std::array<QAction*, kDatasets * kDatasetDigits> m_datasetDigits {};
    std::array<QToolBar*, 7> m_toolBars {};
    QMenu* m_toolBarMenu = nullptr;
    QPointer<QLabel> m_summary;
    std::function<bool()> m_closeHandler;
};
