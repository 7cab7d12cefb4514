#pragma once
// The interchange commands of the Utilities menu and its toolbar: messages and network exported
// to and imported from CSV files and workbooks, each under the progress window (Cancel works
// between rows), an import ending with its report window; and "Save in Q7T31 Project Format".
// The core's flows do the work and say what happened; this class only asks for the files and
// shows the windows.
// [UI thread]
#include "interchange/TableColumns.h"
#include "interchange/TableFlows.h"
#include "project/UserPrompt.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class CQVRProApp;
class QWidget;

enum class TableFormat { Csv, Workbook };

// A file dialog's question: open or save, its title, its filter and the default suffix.
struct FileQuestion {
    bool save = false;
    QString title;
    QString filter;
    QString suffix; // "csv", "xlsx", "MES"
    QString folder;
};
using FileAsker = std::function<std::optional<std::filesystem::path>(const FileQuestion&)>;

class InterchangeCommands {
public:
    // `refresh` runs after an import changed the project (the views follow).
    InterchangeCommands(
        CQVRProApp& app, qvr::IUserPrompt& prompt, QWidget* parent, std::function<void()> refresh);

    qvr::TableOutcome exportTable(qvr::TableKind kind, TableFormat format);
    qvr::TableImportResult importTable(qvr::TableKind kind, TableFormat format);
    // "Save in Q7T31 Project Format": the .MES and, beside it, the .TOD file.
    bool exportQ7t31();

    // Tests answer the file dialogs and watch the opening of a written workbook.
    void setFileAsker(FileAsker asker) { m_askFile = std::move(asker); }
    void setWorkbookOpener(std::function<void(const std::filesystem::path&)> opener)
    {
        m_openWorkbook = std::move(opener);
    }

private:
    qvr::ChooseFile chooser(FileQuestion question, std::optional<std::filesystem::path>* chosen = nullptr);

    CQVRProApp& m_app;
    qvr::IUserPrompt& m_prompt;
    QWidget* m_parent;
    std::function<void()> m_refresh;
    FileAsker m_askFile;
    std::function<void(const std::filesystem::path&)> m_openWorkbook;
};
