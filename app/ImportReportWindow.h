#pragma once
// The report of a CSV or workbook import: the success sentence or how many rows were rejected,
// then every rejected row ("Error # 1: ...") and every row imported with a remark, each naming
// its row, column and value. The report can be copied, saved as text, and its rejected rows
// saved as a CSV file to fix and import again.
// [UI thread]
#include "interchange/ImportReport.h"
#include "interchange/TableFlows.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class ImportReportWindow;
}

class ImportReportWindow final : public QDialog {
    Q_OBJECT
public:
    ImportReportWindow(const qvr::ImportReport& report, const QString& successText, qvr::IUserPrompt& prompt,
        QWidget* parent = nullptr);
    ~ImportReportWindow() override;

    QString summary() const;
    QString reportText() const;
    void copyToClipboard();
    // False with the reason shown when the file could not be written.
    bool saveReport(const QString& path);
    bool saveRejectedRows(const QString& path);

private:
    QString askPath(const QString& title, const QString& filter, const QString& suggested);

    const qvr::ImportReport& m_report;
    qvr::IUserPrompt& m_prompt;
    std::unique_ptr<Ui::ImportReportWindow> m_ui;
};

// The report view of the table commands: the window above, modal over `parent`.
class ImportReportPresenter final : public qvr::IImportReportView {
public:
    ImportReportPresenter(qvr::IUserPrompt& prompt, QWidget* parent)
        : m_prompt(prompt)
        , m_parent(parent)
    {
    }
    void showReport(const qvr::ImportReport& report, const std::string& successText) override;

private:
    qvr::IUserPrompt& m_prompt;
    QWidget* m_parent;
};
