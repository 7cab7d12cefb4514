#pragma once
// "Read from Q7T31 File Format": the chosen .MES file, the name and folder under which the
// converted project is stored (with the projects already in that folder), Read, Cancel and Help.
// Read converts the pair and saves the project; a failure is shown and the dialog stays open.
// [UI thread]
#include "project/UserPrompt.h"

#include <QDialog>

#include <filesystem>
#include <memory>

class CQVRProApp;
namespace Ui {
class Q7t31ImportDialog;
}

class Q7t31ImportDialog final : public QDialog {
    Q_OBJECT
public:
    // `mesPath`: the message file chosen before; `folder`: where the project goes by default.
    Q7t31ImportDialog(CQVRProApp& app, qvr::IUserPrompt& prompt, const std::filesystem::path& mesPath,
        const QString& folder, QWidget* parent = nullptr);
    ~Q7t31ImportDialog() override;

    QString source() const;
    void setProjectName(const QString& name);
    void setFolder(const QString& folder);
    // The projects the name list offers.
    QStringList listedProjects() const;
    // The Read button: true when the project was converted and saved (the dialog then closes).
    bool read();
    // True when something of the pair could not be read and the project holds the rest.
    bool partial() const { return m_partial; }

private:
    void fillProjects();

    CQVRProApp& m_app;
    qvr::IUserPrompt& m_prompt;
    std::filesystem::path m_mes;
    std::unique_ptr<Ui::Q7t31ImportDialog> m_ui;
    bool m_partial = false;
};
