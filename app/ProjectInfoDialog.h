#pragma once
// "Project Information": the dialog through which every run opens, creates, converts or
// simulates a project. It shows the project folder and its projects, the master model, the
// memory option and the master's PLC, and runs the core's rules (ProjectInfoRules.h) for each
// choice. Accepted (Continue): the project is ready. Rejected: the user chose to quit.
// [UI thread]
#include "app/ModalOperation.h"
#include "document/PlcDriverLoader.h"
#include "document/QVRProApp.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class ProjectInfoDialog;
}

// What the dialog borrows from the program. An absent hook leaves its button disabled.
struct ProjectInfoHooks {
    // The open-mode project file dialog; nullopt when cancelled.
    std::function<std::optional<std::filesystem::path>()> askOpenFile;
    // The Q7T31 conversion of a .MES file into a project of the folder; the project's file
    // name on success.
    std::function<std::optional<std::string>(const std::filesystem::path& mesFile)> convertQ7t31;
    // Reads the project from the panel; the project's file name on success.
    std::function<std::optional<std::string>()> readFromPanel;
    std::function<void()> networkDesign;
};

class ProjectInfoDialog : public QDialog {
    Q_OBJECT
public:
    // `plcDrivers` finds the master's PLC driver for PLC Attributes and the master change.
    ProjectInfoDialog(CQVRProApp& app, qvr::IUserPrompt& prompt, ModalOperation& progress,
        const qvr::PlcDriverLoader& plcDrivers, ProjectInfoHooks hooks, QWidget* parent = nullptr);
    ~ProjectInfoDialog() override;

    // True after "Slave Marquee (Message Simulation)".
    bool simulationMode() const { return m_simulation; }

    // Exit and Escape ask before the program ends.
    void reject() override;

signals:
    // Another project is open (loaded, created, cleared): the window behind shows it now.
    void projectReplaced();
    // The master model changed (and with it the PLC part of the system attributes).
    void masterChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillProjectList(const QString& select = {});
    void showHeader();
    void showPlc();
    void setEditing(bool on);
    void acceptTypedName();
    void acceptName(const QString& name);
    void selectTypedName();
    void onMasterChosen(int index);
    void onPlcAttributes();
    void onBrowse();
    void onReadQ7t31();
    void onReadFromPanel();
    void onSimulation();
    void onClear();
    void onContinue();
    QString typedName() const;
    void setTypedName(const QString& name);

    std::unique_ptr<Ui::ProjectInfoDialog> m_ui;
    CQVRProApp& m_app;
    qvr::IUserPrompt& m_prompt;
    ModalOperation& m_progress;
    const qvr::PlcDriverLoader& m_plcDrivers;
    ProjectInfoHooks m_hooks;
    bool m_nameChanged = false;
    bool m_newProject = true;
    bool m_simulation = false;
    int m_masterIndex = -1;
};
