/*
 * Builds the message preview and keeps it moving. The constructor fills the group list and builds
 * a first simulation for the generic slave. showMessage and chooseUnit replace the message or the
 * slave and call rebuild, which makes a fresh DisplaySimulation, refreshes the model's details and
 * the scroll ranges, and restarts the timer. Each timer tick steps the simulation, and redraw
 * renders it with the current clock and scroll offsets into PreviewField, which turns the pixel
 * buffer into a QImage and paints it under a centre tick. m_filling marks changes the code makes
 * to the combo boxes, so their handlers do not rebuild while the lists are half filled.
 */
#include "app/PreviewWindow.h"

#include "app/Latin1Text.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "message/ClockFields.h"
#include "message/PreviewTexts.h"
#include "ui_PreviewWindow.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>

#include <ctime>

using namespace qvr;

namespace {

// Reads the wall clock as local time with the reentrant localtime_r and converts it to the core's
// ClockReading, so clock fields in the message show the current time.
ClockReading now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    return clockReadingFromTm(local);
}

// Copies each buffer row byte for byte into the matching scan line, so a row's layout must match
// RGB888's three bytes per pixel and fit within the line.
QImage toImage(const PixelBuffer& pixels)
{
    QImage image(pixels.width(), pixels.height(), QImage::Format_RGB888);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto row = pixels.row(y);
        std::copy(row.begin(), row.end(), image.scanLine(y));
    }
    return image;
}

} // namespace

PreviewField::PreviewField(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewField"));
    setAccessibleName(tr("Message as the panel shows it"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PreviewField::setPicture(const PixelBuffer& pixels)
{
    m_picture = toImage(pixels);
    update();
}

QSize PreviewField::sizeHint() const
{
    // The 480 x 128 picture plus the tick strip above it and a margin on every side: 480 + 12 =
    // 492 wide and 128 + 7 + 12 = 147 high.
    return {480 + 2 * kMargin, 128 + kTickHeight + 2 * kMargin};
}

void PreviewField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole widget is filled first, so the margins and the tick strip never keep stale pixels.
    painter.fillRect(rect(), palette().window());
    const int top = kMargin + kTickHeight;
    painter.drawImage(QPoint(kMargin, top), m_picture);
    // The centre of the field, for judging a centred message.
    painter.setPen(QPen(Qt::black, 3));
    // Half of the 480-dot width, shifted by the left margin: x = 6 + 240 = 246, drawn from y = 6
    // down to 12, the strip just above the picture.
    const int centre = kMargin + 240;
    painter.drawLine(centre, kMargin, centre, top - 1);
}

PreviewWindow::PreviewWindow(const CQVRProApp& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_ui(std::make_unique<Ui::PreviewWindow>())
    , m_timer(new QTimer(this))
{
    // setupUi must come first: every later line reaches widgets through m_ui. The timer is
    // parented to the window, so it is deleted along with it.
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kPreview);
    setModal(false);
    // The captions are the core's texts: the preview's wording lives in one place.
    setWindowTitle(QString::fromLatin1(previewtext::kWindowName));
    m_ui->groupLabel->setText(QString::fromLatin1(previewtext::kGroupLabel));
    m_ui->unitLabel->setText(QString::fromLatin1(previewtext::kUnitLabel));
    m_ui->productFamilyLabel->setText(QString::fromLatin1(previewtext::kProductFamilyLabel));
    m_ui->modelLabel->setText(QString::fromLatin1(previewtext::kModelLabel));
    m_ui->descriptionLabel->setText(QString::fromLatin1(previewtext::kDescriptionLabel));
    m_ui->maxCharsLabel->setText(QString::fromLatin1(previewtext::kMaxCharsLabel));

    connect(m_timer, &QTimer::timeout, this, &PreviewWindow::tick);
    connect(m_ui->horizontalView, &QScrollBar::valueChanged, this, &PreviewWindow::redraw);
    connect(m_ui->verticalView, &QScrollBar::valueChanged, this, &PreviewWindow::redraw);
    // A group picked by the user refills the unit list and picks the slave. While the code itself
    // fills the lists, m_filling skips this handler.
    connect(m_ui->group, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        fillUnits(m_ui->group->currentData().toInt());
        onUnitPicked();
    });
    connect(m_ui->unit, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            onUnitPicked();
    });
    // m_unit is still empty here, so the first simulation runs the default message on the generic
    // slave.
    fillGroups();
    rebuild();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::fillGroups()
{
    m_filling = true;
    m_ui->group->clear();
    // The data value -1 marks the generic slave; fillUnits and onUnitPicked treat any negative
    // group as that case. The other entries carry their group numbers.
    m_ui->group->addItem(tr("(generic slave)"), -1);
    for (const CGroup& group : m_app.GetNetwork().GetGroups())
        m_ui->group->addItem(fromLatin1(group.GetGroupName()), int {group.GetGroupNumber()});
    m_filling = false;
}

void PreviewWindow::fillUnits(int group)
{
    m_filling = true;
    m_ui->unit->clear();
    // A negative or unknown group leaves the unit list empty and disabled, so its current index is
    // -1.
    if (const CGroup* found
        = group < 0 ? nullptr : m_app.GetNetwork().FindGroup(static_cast<uint16_t>(group)))
        for (const CUnit& unit : found->GetUnits())
            m_ui->unit->addItem(
                fromLatin1(unit.GetDisplayName(UnitNameForm::NameWithNumber)), int {unit.GetUnitNumber()});
    m_ui->unit->setEnabled(m_ui->unit->count() > 0);
    m_filling = false;
}

void PreviewWindow::onUnitPicked()
{
    // Example: group data 3 with unit data 5 gives SlaveAddress {3, 5}. The generic entry, or an
    // empty unit list, gives nullopt.
    const int group = m_ui->group->currentData().toInt();
    if (group < 0 || m_ui->unit->currentIndex() < 0) {
        chooseUnit(std::nullopt);
        return;
    }
    chooseUnit(SlaveAddress {
        static_cast<uint16_t>(group), static_cast<uint16_t>(m_ui->unit->currentData().toInt())});
}

void PreviewWindow::showMessage(const CMessage& message)
{
    m_message = message;
    setWindowTitle(QString::fromStdString(previewtext::caption(message.GetNumber())));
    // previewStartUnit picks the start slave from the message and the master's type.
    m_unit = previewStartUnit(message, m_app.GetMasterMainType());
    // The lists follow the start unit.
    m_filling = true;
    // With no start unit, index 0 selects the generic entry. If the unit's group is not in the
    // list, findData gives -1 and max falls back to 0, but m_unit keeps the unit.
    const int groupIndex = m_unit ? m_ui->group->findData(int {m_unit->group}) : 0;
    m_ui->group->setCurrentIndex(std::max(groupIndex, 0));
    m_filling = false;
    // fillUnits sets m_filling itself. The unit is then selected by its number, falling back to
    // the first entry.
    fillUnits(m_ui->group->currentData().toInt());
    if (m_unit) {
        m_filling = true;
        m_ui->unit->setCurrentIndex(std::max(m_ui->unit->findData(int {m_unit->unit}), 0));
        m_filling = false;
    }
    // A single rebuild at the end, so the message starts from its beginning.
    rebuild();
}

void PreviewWindow::chooseUnit(std::optional<SlaveAddress> unit)
{
    m_unit = unit;
    rebuild();
}

void PreviewWindow::rebuild()
{
    const CNetwork& network = m_app.GetNetwork();
    // Every rebuild discards the old simulation, so a new message or slave always restarts the
    // display.
    m_simulation = std::make_unique<DisplaySimulation>(
        makePreviewSimulation(m_message, m_app.GetMessages(), network, m_unit));
    const PreviewUnitInfo info = previewUnitInfo(network, m_unit);
    m_ui->productFamily->setText(fromLatin1(info.productFamily));
    m_ui->model->setText(fromLatin1(info.model));
    m_ui->description->setText(fromLatin1(info.description));
    m_ui->maxChars->setText(QString::number(info.maxCharsPerLine));
    // The blocker keeps setRange and setValue from firing valueChanged (and a redraw) for each
    // bar. Each bar is reset to its minimum and hidden when the display needs no scrolling; redraw
    // runs once at the end instead.
    const auto setRange = [](QScrollBar* bar, const ScrollRange& range) {
        const QSignalBlocker block(bar);
        bar->setRange(range.minimum, range.maximum);
        bar->setValue(range.minimum);
        bar->setVisible(range.shown);
    };
    setRange(m_ui->horizontalView, horizontalScrollRange(m_simulation->display()));
    setRange(m_ui->verticalView, verticalScrollRange(m_simulation->display()));
    // start restarts a running timer with the new interval, so the rate follows the current
    // message.
    m_timer->start(m_simulation->timerIntervalMs());
    redraw();
}

int PreviewWindow::timerInterval() const
{
    return m_timer->interval();
}

void PreviewWindow::tick()
{
    // m_simulation is null only until the first rebuild.
    if (!m_simulation)
        return;
    m_simulation->step();
    redraw();
}

void PreviewWindow::redraw()
{
    if (!m_simulation)
        return;
    // Each redraw renders the whole field from the simulation's current state, the clock read now,
    // and both scroll offsets.
    const PreviewRenderer renderer(*m_simulation);
    m_ui->previewField->setPicture(renderer.renderField(
        now(), PreviewView {m_ui->horizontalView->value(), m_ui->verticalView->value()}));
}
