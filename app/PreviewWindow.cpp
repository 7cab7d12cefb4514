#include "app/PreviewWindow.h"

#include "app/Latin1Text.h"
#include "message/ClockFields.h"
#include "message/PreviewTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <ctime>

using namespace qvr;

namespace {

ClockReading now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    return clockReadingFromTm(local);
}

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
    return {480 + 2 * kMargin, 128 + kTickHeight + 2 * kMargin};
}

void PreviewField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int top = kMargin + kTickHeight;
    painter.drawImage(QPoint(kMargin, top), m_picture);
    // The centre of the field, for judging a centred message.
    painter.setPen(QPen(Qt::black, 3));
    const int centre = kMargin + 240;
    painter.drawLine(centre, kMargin, centre, top - 1);
}

PreviewWindow::PreviewWindow(const CQVRProApp& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_field(new PreviewField(this))
    , m_horizontal(new QScrollBar(Qt::Horizontal, this))
    , m_vertical(new QScrollBar(Qt::Vertical, this))
    , m_group(new QComboBox(this))
    , m_unitList(new QComboBox(this))
    , m_family(new QLabel(this))
    , m_model(new QLabel(this))
    , m_description(new QLabel(this))
    , m_maxChars(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(QString::fromLatin1(previewtext::kWindowName));
    setModal(false);
    m_horizontal->setObjectName(QStringLiteral("horizontalView"));
    m_horizontal->setAccessibleName(tr("Characters shown"));
    m_vertical->setObjectName(QStringLiteral("verticalView"));
    m_vertical->setAccessibleName(tr("Lines shown"));
    m_group->setObjectName(QStringLiteral("group"));
    m_unitList->setObjectName(QStringLiteral("unit"));
    m_family->setObjectName(QStringLiteral("productFamily"));
    m_model->setObjectName(QStringLiteral("model"));
    m_description->setObjectName(QStringLiteral("description"));
    m_maxChars->setObjectName(QStringLiteral("maxChars"));
    m_description->setWordWrap(true);

    auto* fieldGrid = new QGridLayout;
    fieldGrid->addWidget(m_field, 0, 0);
    fieldGrid->addWidget(m_vertical, 0, 1);
    fieldGrid->addWidget(m_horizontal, 1, 0);
    auto* details = new QFormLayout;
    details->addRow(QString::fromLatin1(previewtext::kGroupLabel), m_group);
    details->addRow(QString::fromLatin1(previewtext::kUnitLabel), m_unitList);
    details->addRow(QString::fromLatin1(previewtext::kProductFamilyLabel), m_family);
    details->addRow(QString::fromLatin1(previewtext::kModelLabel), m_model);
    details->addRow(QString::fromLatin1(previewtext::kDescriptionLabel), m_description);
    details->addRow(QString::fromLatin1(previewtext::kMaxCharsLabel), m_maxChars);
    auto* layout = new QGridLayout(this);
    layout->addLayout(fieldGrid, 0, 0);
    layout->addLayout(details, 1, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_timer, &QTimer::timeout, this, &PreviewWindow::tick);
    connect(m_horizontal, &QScrollBar::valueChanged, this, &PreviewWindow::redraw);
    connect(m_vertical, &QScrollBar::valueChanged, this, &PreviewWindow::redraw);
    connect(m_group, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        fillUnits(m_group->currentData().toInt());
        onUnitPicked();
    });
    connect(m_unitList, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            onUnitPicked();
    });
    fillGroups();
    rebuild();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::fillGroups()
{
    m_filling = true;
    m_group->clear();
    m_group->addItem(tr("(generic slave)"), -1);
    for (const CGroup& group : m_app.GetNetwork().GetGroups())
        m_group->addItem(fromLatin1(group.GetGroupName()), int {group.GetGroupNumber()});
    m_filling = false;
}

void PreviewWindow::fillUnits(int group)
{
    m_filling = true;
    m_unitList->clear();
    if (const CGroup* found
        = group < 0 ? nullptr : m_app.GetNetwork().FindGroup(static_cast<uint16_t>(group)))
        for (const CUnit& unit : found->GetUnits())
            m_unitList->addItem(
                fromLatin1(unit.GetDisplayName(UnitNameForm::NameWithNumber)), int {unit.GetUnitNumber()});
    m_unitList->setEnabled(m_unitList->count() > 0);
    m_filling = false;
}

void PreviewWindow::onUnitPicked()
{
    const int group = m_group->currentData().toInt();
    if (group < 0 || m_unitList->currentIndex() < 0) {
        chooseUnit(std::nullopt);
        return;
    }
    chooseUnit(SlaveAddress {
        static_cast<uint16_t>(group), static_cast<uint16_t>(m_unitList->currentData().toInt())});
}

void PreviewWindow::showMessage(const CMessage& message)
{
    m_message = message;
    setWindowTitle(QString::fromStdString(previewtext::caption(message.GetNumber())));
    m_unit = previewStartUnit(message, m_app.GetMasterMainType());
    // The lists follow the start unit.
    m_filling = true;
    const int groupIndex = m_unit ? m_group->findData(int {m_unit->group}) : 0;
    m_group->setCurrentIndex(std::max(groupIndex, 0));
    m_filling = false;
    fillUnits(m_group->currentData().toInt());
    if (m_unit) {
        m_filling = true;
        m_unitList->setCurrentIndex(std::max(m_unitList->findData(int {m_unit->unit}), 0));
        m_filling = false;
    }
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
    m_simulation = std::make_unique<DisplaySimulation>(
        makePreviewSimulation(m_message, m_app.GetMessages(), network, m_unit));
    const PreviewUnitInfo info = previewUnitInfo(network, m_unit);
    m_family->setText(fromLatin1(info.productFamily));
    m_model->setText(fromLatin1(info.model));
    m_description->setText(fromLatin1(info.description));
    m_maxChars->setText(QString::number(info.maxCharsPerLine));
    const auto setRange = [](QScrollBar* bar, const ScrollRange& range) {
        const QSignalBlocker block(bar);
        bar->setRange(range.minimum, range.maximum);
        bar->setValue(range.minimum);
        bar->setVisible(range.shown);
    };
    setRange(m_horizontal, horizontalScrollRange(m_simulation->display()));
    setRange(m_vertical, verticalScrollRange(m_simulation->display()));
    m_timer->start(m_simulation->timerIntervalMs());
    redraw();
}

int PreviewWindow::timerInterval() const
{
    return m_timer->interval();
}

void PreviewWindow::tick()
{
    if (!m_simulation)
        return;
    m_simulation->step();
    redraw();
}

void PreviewWindow::redraw()
{
    if (!m_simulation)
        return;
    const PreviewRenderer renderer(*m_simulation);
    m_field->setPicture(
        renderer.renderField(now(), PreviewView {m_horizontal->value(), m_vertical->value()}));
}
