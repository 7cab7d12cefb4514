#pragma once
// "Find Panel": the core's panel search (panelops/PanelSearch.h) run in a window of its own from
// the Communication Setup, with its bar, the setting being tried and Cancel; each working
// combination is listed as it is found, and "Use These Settings" hands the chosen one back. The
// search runs on the GUI thread; its progress sink lets Qt handle pending events between waits of
// at most 50 ms, so the window repaints and Cancel stops the search at once.
// [UI thread]
#include "app/PanelOperationDialog.h"
#include "panelops/PanelSearch.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

namespace Ui {
class FindPanelDialog;
}

class FindPanelDialog final : public QDialog {
    Q_OBJECT
public:
    FindPanelDialog(qvr::PanelSearchPlan plan, QWidget* parent = nullptr);
    ~FindPanelDialog() override;

    // Short waits for tests; the program keeps the panels' real timing.
    void setTiming(const qvr::PanelSearchTiming& timing) { m_timing = timing; }

    // Runs the search to its end (or Cancel); the window shows while it runs.
    void search();
    bool searching() const { return m_searching; }
    const std::vector<qvr::FoundPanel>& found() const { return m_result.found; }
    const qvr::PanelSearchResult& searchResult() const { return m_result; }
    // The combination chosen in the list (the first found until another is chosen).
    std::optional<qvr::FoundPanel> chosen() const;
    QString statusText() const;

    QListWidget& foundList();
    QPushButton& useButton();
    QPushButton& cancelButton();

    // Cancel, Escape and the close button: stop a running search (the window stays with what it
    // found), else close.
    void reject() override;

private:
    void addFound(const qvr::FoundPanel& found);
    void showEnd();

    std::unique_ptr<Ui::FindPanelDialog> m_ui;
    qvr::PanelSearchPlan m_plan;
    qvr::PanelSearchTiming m_timing;
    std::unique_ptr<ModalOperation> m_sink;
    qvr::PanelSearchResult m_result;
    bool m_searching = false;
};
