/*
 * Builds the window that imports a Q7T31 message file into a project. It shows the chosen message
 * file with an upper-case .MES extension, proposes the file's lower-cased stem as the project
 * name, and refills the name list from the folder's .qvr files whenever the folder is set or
 * edited. Read passes the message path, the trimmed folder and the typed name to the core's
 * importQ7t31, drawing its progress on the bar through a small sink. The dialog closes only on
 * success; on failure the bar resets and the name field takes the focus again.
 */
#include "app/Q7t31ImportDialog.h"

#include "app/FileNameText.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "interchange/Q7t31Flows.h"
#include "ui_Q7t31ImportDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>

using namespace qvr;

namespace {

constexpr int kMaxNameLength = 255;

// The import reports a few steps; the bar shows them.
class BarProgress final : public IProgressSink {
public:
    // Adapts the import's progress reports to the bar; cancelRequested returns false, so once
    // started the import runs to its end.
    explicit BarProgress(QProgressBar& bar)
        : m_bar(bar)
    {
    }
    void setRange(int minimum, int maximum) override { m_bar.setRange(minimum, maximum); }
    void setValue(int value) override { m_bar.setValue(value); }
    // The bar has no text line, so step texts are dropped.
    void setText(const std::string&) override { }
    bool cancelRequested() override { return false; }

private:
    QProgressBar& m_bar;
};

// Ends a non-empty folder with a slash: "/home/u/proj" becomes "/home/u/proj/", while "" stays "".
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

Q7t31ImportDialog::Q7t31ImportDialog(CQVRProApp& app, IUserPrompt& prompt,
    const std::filesystem::path& mesPath, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_prompt(prompt)
    , m_mes(mesPath)
    , m_ui(std::make_unique<Ui::Q7t31ImportDialog>())
{
    m_ui->setupUi(this);
    // Shown as folder + base name + ".MES", whatever the case of the file's own extension.
    std::filesystem::path shown = mesPath;
    // Only the shown text changes: "/a/plant.mes" is shown as "/a/plant.MES", and m_mes keeps the
    // real file name for the import.
    shown.replace_extension(".MES");
    m_ui->source->setText(QString::fromStdString(shown.string()));
    m_ui->projectName->lineEdit()->setMaxLength(kMaxNameLength);
    // The import's own setRange calls may replace this range.
    m_ui->bar->setRange(0, 100);
    setFolder(folder);
    // "PLANT.MES" proposes "plant". This runs after setFolder, which keeps whatever text was
    // typed, so the proposal survives the list fill.
    m_ui->projectName->setEditText(QString::fromStdString(mesPath.stem().string()).toLower());
    connect(m_ui->folder, &QLineEdit::editingFinished, this, &Q7t31ImportDialog::fillProjects);
    connect(m_ui->browse, &QPushButton::clicked, this, [this] {
        const QString chosen
            = QFileDialog::getExistingDirectory(this, tr("Project Directory"), m_ui->folder->text());
        // A cancelled chooser returns an empty string, and the folder is kept.
        if (!chosen.isEmpty())
            setFolder(chosen);
    });
    connect(m_ui->read, &QPushButton::clicked, this, &Q7t31ImportDialog::read);
    help::attachHelp(this, m_ui->help, QString::fromLatin1(help::kQ7t31Import));
}

Q7t31ImportDialog::~Q7t31ImportDialog() = default;

QString Q7t31ImportDialog::source() const
{
    return m_ui->source->text();
}

void Q7t31ImportDialog::setProjectName(const QString& name)
{
    m_ui->projectName->setEditText(name);
}

void Q7t31ImportDialog::setFolder(const QString& folder)
{
    m_ui->folder->setText(withSlash(folder));
    fillProjects();
}

void Q7t31ImportDialog::fillProjects()
{
    // The name list offers the folder's projects, as Project Information does; the typed name
    // stays.
    const QString typed = m_ui->projectName->currentText();
    // clear() also empties the edit text, which is why the typed name is saved above and restored
    // after the fill.
    m_ui->projectName->clear();
    const QStringList files = QDir(m_ui->folder->text())
                                  .entryList({QStringLiteral("*.qvr"), QStringLiteral("*.QVR")}, QDir::Files,
                                      QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        m_ui->projectName->addItem(file.toLower());
    m_ui->projectName->setEditText(typed);
}

QStringList Q7t31ImportDialog::listedProjects() const
{
    QStringList names;
    for (int i = 0; i < m_ui->projectName->count(); ++i)
        names << m_ui->projectName->itemText(i);
    return names;
}

bool Q7t31ImportDialog::read()
{
    BarProgress progress(*m_ui->bar);
    // The folder is trimmed and slash-ended, but the name goes to the core exactly as typed.
    const Q7t31ImportRequest request {m_mes, toFileName(withSlash(m_ui->folder->text().trimmed())),
        toFileName(m_ui->projectName->currentText())};
    // Reset before each run, so a partial result from an earlier attempt does not linger;
    // importQ7t31 sets it through the pointer.
    m_partial = false;
    m_ui->read->setEnabled(false);
    const bool converted = importQ7t31(m_app, request, m_prompt, &progress, &m_partial);
    m_ui->read->setEnabled(true);
    if (!converted) {
        // On failure the bar returns to 0 and the user can correct the name and press Read again.
        m_ui->bar->setValue(0);
        m_ui->projectName->setFocus();
        return false;
    }
    accept();
    return true;
}
