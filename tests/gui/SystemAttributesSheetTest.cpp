// "System Attributes": the General page's delimiter checks, the Communication page's range
// checks, and what OK stores.
#include "app/SystemAttributesSheet.h"
#include "app/SystemAttributesPages.h"
#include "tests/gui/GuiTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using guitest::child;

class SystemAttributesSheetTest : public QObject {
    Q_OBJECT

private:
private slots:
    // A default-constructed attribute set shows as "[", XOR, non-inverted and BCD.
    void pagesShowTheAttributes()
    {
        CSystemAttributes attributes;
        qvr::test::ScriptedPrompt prompt;
        SystemAttributesSheet sheet(attributes, prompt);
        guitest::screenshot(sheet, QStringLiteral("system-attributes-general"));
        QCOMPARE(child<QLineEdit>(sheet, "blinkOnDelimiter")->text(), QStringLiteral("["));
        QCOMPARE(child<QComboBox>(sheet, "ciChecksum")->currentText(), QStringLiteral("XOR"));
        QVERIFY(child<QRadioButton>(sheet, "nonInverted")->isChecked());
        QVERIFY(child<QRadioButton>(sheet, "bcd")->isChecked());
        // Index 1 is the Communication page.
        sheet.tabs().setCurrentIndex(1);
        guitest::screenshot(sheet, QStringLiteral("system-attributes-communication"));
    }

    void refusedPagesKeepTheAttributesAndShowTheField()
    {
        // One refused input: the two delimiter texts, the scan time, the single warning expected
        // and the page shown after the refusal.
        struct Case {
            const char* on;
            const char* off;
            int scan;
            const char* message;
            int tab;
        };
        // The first two cases blank one delimiter each, and the third repeats one. The fourth has
        // valid delimiters but a scan time of 3, below the 4 to 99 range.
        const Case cases[] = {
            {"[", " ", 0, "Please specify a valid character for Blink OFF Delimiter", 0},
            {" ", "]", 0, "Please specify a valid character for Blink ON Delimiter", 0},
            {"#", "#", 0, "You must specify different characters for ON and OFF delimiters", 0},
            {"{", "}", 3, "Please enter an integer between 4 and 99.", 1},
        };
        for (const Case& c : cases) {
            // Fresh attributes, prompt and sheet for each case, so warnings never pile up across
            // cases.
            CSystemAttributes attributes;
            qvr::test::ScriptedPrompt prompt;
            SystemAttributesSheet sheet(attributes, prompt);
            child<QLineEdit>(sheet, "blinkOnDelimiter")->setText(QString::fromLatin1(c.on));
            child<QLineEdit>(sheet, "blinkOffDelimiter")->setText(QString::fromLatin1(c.off));
            child<QSpinBox>(sheet, "scanTime")->setValue(c.scan);
            // apply() returns false on refusal and must leave the attributes equal to their
            // defaults.
            QVERIFY(!sheet.apply());
            QCOMPARE(prompt.texts("warn"), std::vector<std::string> {c.message});
            QCOMPARE(sheet.tabs().currentIndex(), c.tab);
            QVERIFY(attributes == CSystemAttributes());
        }
    }

    void okStoresBothPages()
    {
        CSystemAttributes attributes;
        qvr::test::ScriptedPrompt prompt;
        SystemAttributesSheet sheet(attributes, prompt);
        child<QLineEdit>(sheet, "blinkOnDelimiter")->setText(QStringLiteral("{"));
        child<QSpinBox>(sheet, "chainInterval")->setValue(25);
        // Stop bits are stored as the combo index: index 1 gives 1.
        child<QComboBox>(sheet, "ciStop")->setCurrentIndex(1);
        // The panel's fastest rate is offered, as by the link options and the settings.
        QCOMPARE(child<QComboBox>(sheet, "ciBaud")->itemText(7), QStringLiteral("38400"));
        child<QComboBox>(sheet, "ciBaud")->setCurrentIndex(7);
        // Choosing Binary sets both parallel-input fields to 1, as checked below.
        child<QRadioButton>(sheet, "binary")->setChecked(true);
        child<QSpinBox>(sheet, "scanTime")->setValue(10);
        // Only a successful apply() copies the pages into `attributes`.
        QVERIFY(sheet.apply());
        QCOMPARE(attributes.blinkOnDelimiter, uint8_t('{'));
        QCOMPARE(attributes.chainInterval, uint8_t(25));
        QCOMPARE(attributes.ciStopBits, uint8_t(1));
        QCOMPARE(attributes.ciBaud, uint8_t(7));
        QCOMPARE(attributes.parallelInputSetting, uint8_t(1));
        QCOMPARE(attributes.parallelInputLines, uint8_t(1));
        QCOMPARE(attributes.inputScan, uint8_t(10));
    }
};

QTEST_MAIN(SystemAttributesSheetTest)
#include "SystemAttributesSheetTest.moc"
