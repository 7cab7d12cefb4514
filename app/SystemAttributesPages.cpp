/*
 * Binds two form pages to the core's value records. setValue copies each field of a
 * GeneralPageForm or CommPageForm into its widget, and value reads the same fields back into a
 * fresh record. Delimiters pass through Latin-1 conversion, relay times through hour/minute/second
 * arrays, and the communication timings through strings. focusField gives one line edit or spin
 * box the focus with its text selected, so a caller can point at a field that failed a check. The
 * pages keep no state beyond their widgets and, on the communication page, two button groups.
 */
#include "app/SystemAttributesPages.h"

#include "app/Latin1Field.h"
#include "app/Latin1Text.h"
#include "linkcomm/LinkEnums.h"
#include "ui_CommPage.h"
#include "ui_GeneralPage.h"

#include <QButtonGroup>
#include <QTime>

using namespace qvr;

namespace {

// The order of items in these lists is what the form's index means, because setValue and value use
// currentIndex; for example, parity index 1 shows "ODD". Reordering a list changes the meaning of
// every stored index.
const QStringList kParities {"NONE", "ODD", "EVEN"};
const QStringList kStopBits {"1", "2"};
const QStringList kChecksums {"NONE", "CRC", "XOR"};

// Turns the form's {hour, minute, second} array into a QTime; for example, {13, 5, 0} gives
// 13:05:00. hmsOf does the reverse, so a time read back from the edit yields the same three
// numbers.
QTime timeOf(const std::array<int, 3>& hms)
{
    return QTime(hms[0], hms[1], hms[2]);
}

std::array<int, 3> hmsOf(const QTime& time)
{
    return {time.hour(), time.minute(), time.second()};
}

} // namespace

GeneralPage::GeneralPage(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::GeneralPage>())
{
    // setupUi must run first, because it creates the delimiter edits that keepLatin1 then works
    // on.
    m_ui->setupUi(this);
    keepLatin1(*m_ui->blinkOnDelimiter);
    keepLatin1(*m_ui->blinkOffDelimiter);
}

GeneralPage::~GeneralPage() = default;

void GeneralPage::setValue(const GeneralPageForm& f)
{
    m_ui->blinkOnInterval->setValue(f.blinkOnInterval);
    m_ui->blinkOffInterval->setValue(f.blinkOffInterval);
    m_ui->upScrollInterval->setValue(f.upScrollInterval);
    m_ui->leftScrollInterval->setValue(f.leftScrollInterval);
    m_ui->chainInterval->setValue(f.chainInterval);
    m_ui->displaySaverTimeout->setValue(f.displaySaverTimeout);
    // The delimiters are held as Latin-1 bytes; fromLatin1 here and toLatin1 in value() convert
    // them in each direction.
    m_ui->blinkOnDelimiter->setText(fromLatin1(f.blinkOnDelimiter));
    m_ui->blinkOffDelimiter->setText(fromLatin1(f.blinkOffDelimiter));
    m_ui->nullsAfterCr->setValue(f.nullsAfterCr);
    m_ui->printTimeDate->setChecked(f.printTimeDate);
    m_ui->relayEnergized->setValue(f.relayEnergized);
    m_ui->relayOnTime->setTime(timeOf(f.relayOnTime));
    m_ui->relayOffTime->setTime(timeOf(f.relayOffTime));
    m_ui->dataLogging->setChecked(f.dataLogging);
    m_ui->maxDataLogEntries->setValue(f.maxDataLogEntries);
    m_ui->clearFifoMessage->setValue(f.clearFifoMessage);
}

GeneralPageForm GeneralPage::value() const
{
    // The record is built from the widgets' current contents, field for field the same set that
    // setValue writes.
    GeneralPageForm f;
    f.blinkOnInterval = m_ui->blinkOnInterval->value();
    f.blinkOffInterval = m_ui->blinkOffInterval->value();
    f.upScrollInterval = m_ui->upScrollInterval->value();
    f.leftScrollInterval = m_ui->leftScrollInterval->value();
    f.chainInterval = m_ui->chainInterval->value();
    f.displaySaverTimeout = m_ui->displaySaverTimeout->value();
    f.blinkOnDelimiter = toLatin1(m_ui->blinkOnDelimiter->text());
    f.blinkOffDelimiter = toLatin1(m_ui->blinkOffDelimiter->text());
    f.nullsAfterCr = m_ui->nullsAfterCr->value();
    f.printTimeDate = m_ui->printTimeDate->isChecked();
    f.relayEnergized = m_ui->relayEnergized->value();
    f.relayOnTime = hmsOf(m_ui->relayOnTime->time());
    f.relayOffTime = hmsOf(m_ui->relayOffTime->time());
    f.dataLogging = m_ui->dataLogging->isChecked();
    f.maxDataLogEntries = m_ui->maxDataLogEntries->value();
    f.clearFifoMessage = m_ui->clearFifoMessage->value();
    return f;
}

void GeneralPage::focusField(GeneralPageField field)
{
    // Only the two delimiter edits can take the focus: any field other than BlinkOffDelimiter
    // lands on the blink-on delimiter.
    QLineEdit* edit
        = field == GeneralPageField::BlinkOffDelimiter ? m_ui->blinkOffDelimiter : m_ui->blinkOnDelimiter;
    edit->setFocus();
    edit->selectAll();
}

CommPage::CommPage(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CommPage>())
    , m_inputLines(new QButtonGroup(this))
    , m_inputSetting(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    // Each baud combo lists kBaudRates in table order, so a stored baud index is a position in
    // that table, for the CI, terminal, tape and printer ports alike.
    for (QComboBox* baud : {m_ui->ciBaud, m_ui->termBaud, m_ui->tapeBaud, m_ui->printerBaud})
        for (const uint32_t rate : kBaudRates)
            baud->addItem(QString::number(rate));
    for (QComboBox* parity : {m_ui->ciParity, m_ui->termParity, m_ui->printerParity})
        parity->addItems(kParities);
    for (QComboBox* stop : {m_ui->ciStop, m_ui->termStop, m_ui->printerStop})
        stop->addItems(kStopBits);
    // Only the CI port offers a checksum choice.
    m_ui->ciChecksum->addItems(kChecksums);
    // The button ids are the stored values: inverted is 0 and non-inverted is 1; bcd is 0 and
    // binary is 1.
    m_inputLines->addButton(m_ui->inverted, 0);
    m_inputLines->addButton(m_ui->nonInverted, 1);
    m_inputSetting->addButton(m_ui->bcd, 0);
    m_inputSetting->addButton(m_ui->binary, 1);
}

CommPage::~CommPage() = default;

void CommPage::setValue(const CommPageForm& f)
{
    m_ui->ciBaud->setCurrentIndex(f.ciBaud);
    m_ui->ciParity->setCurrentIndex(f.ciParity);
    m_ui->ciStop->setCurrentIndex(f.ciStop);
    m_ui->ciChecksum->setCurrentIndex(f.ciChecksum);
    m_ui->termBaud->setCurrentIndex(f.termBaud);
    m_ui->termParity->setCurrentIndex(f.termParity);
    m_ui->termStop->setCurrentIndex(f.termStop);
    m_ui->tapeBaud->setCurrentIndex(f.tapeBaud);
    m_ui->printerBaud->setCurrentIndex(f.printerBaud);
    m_ui->printerParity->setCurrentIndex(f.printerParity);
    m_ui->printerStop->setCurrentIndex(f.printerStop);
    // The form keeps these timings as strings, and toInt gives 0 for text that is not a number, so
    // "" sets 0; the spin box then clamps that value to its range.
    m_ui->debounceTime->setValue(QString::fromStdString(f.debounceTime).toInt());
    m_ui->scanTime->setValue(QString::fromStdString(f.scanTime).toInt());
    m_ui->fifoDisplayTime->setValue(QString::fromStdString(f.fifoDisplayTime).toInt());
    // Any nonzero value checks the second button: inputLines 5 checks non-inverted, and only 0
    // checks inverted.
    m_inputLines->button(f.inputLines != 0 ? 1 : 0)->setChecked(true);
    m_inputSetting->button(f.inputSetting != 0 ? 1 : 0)->setChecked(true);
}

CommPageForm CommPage::value() const
{
    CommPageForm f;
    f.ciBaud = m_ui->ciBaud->currentIndex();
    f.ciParity = m_ui->ciParity->currentIndex();
    f.ciStop = m_ui->ciStop->currentIndex();
    f.ciChecksum = m_ui->ciChecksum->currentIndex();
    f.termBaud = m_ui->termBaud->currentIndex();
    f.termParity = m_ui->termParity->currentIndex();
    f.termStop = m_ui->termStop->currentIndex();
    f.tapeBaud = m_ui->tapeBaud->currentIndex();
    f.printerBaud = m_ui->printerBaud->currentIndex();
    f.printerParity = m_ui->printerParity->currentIndex();
    f.printerStop = m_ui->printerStop->currentIndex();
    // cleanText drops the prefix, the suffix and the surrounding spaces, so the stored string
    // holds just the number, such as "25".
    f.debounceTime = m_ui->debounceTime->cleanText().toStdString();
    f.scanTime = m_ui->scanTime->cleanText().toStdString();
    f.fifoDisplayTime = m_ui->fifoDisplayTime->cleanText().toStdString();
    // checkedId returns -1 when no button is checked, and std::max turns that into 0, the first
    // button's id.
    f.inputLines = std::max(0, m_inputLines->checkedId());
    f.inputSetting = std::max(0, m_inputSetting->checkedId());
    return f;
}

void CommPage::focusField(CommPageField field)
{
    // DebounceTime and FifoDisplayTime have their own spin boxes; any other field goes to the scan
    // time box.
    QSpinBox* spin = field == CommPageField::DebounceTime ? m_ui->debounceTime
        : field == CommPageField::FifoDisplayTime         ? m_ui->fifoDisplayTime
                                                          : m_ui->scanTime;
    spin->setFocus();
    spin->selectAll();
}
