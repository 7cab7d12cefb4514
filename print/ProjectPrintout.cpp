/*
 * Builds the two printouts on a PrintoutPage. paintPrintout picks the message-database or
 * network-design writer; each writes a heading and project fields, then one subheading per message
 * or group with its rows. Project strings hold Latin-1 bytes and pass through latin1().
 * writePrintoutPdf runs paintPrintout on a QPdfWriter over a QSaveFile, so the file at the path
 * changes only when the commit succeeds.
 */
#include "print/ProjectPrintout.h"

#include "document/ProjectSummary.h"
#include "message/MessageText.h"
#include "panel/Panel.h"
#include "print/PrintoutPage.h"

#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

QString latin1(const std::string& text)
{
    // The explicit size converts exactly size() bytes, zero bytes included.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString chainText(const CMessage& message)
{
    // Chaining off or an empty list prints "No"; otherwise the numbers in list order, e.g. {3, 7}
    // gives "3, 7".
    if (!message.GetAttributes().GetChained() || message.GetChainList().empty())
        return yesNo(false);
    QStringList numbers;
    for (const uint16_t number : message.GetChainList())
        numbers << QString::number(number);
    return numbers.join(QStringLiteral(", "));
}

// One printed line per display line (each ends with 0xFF in the stored text).
QString plainText(const CMessage& message)
{
    QStringList lines;
    const std::string& stored = message.GetText();
    size_t start = 0;
    // A trailing 0xFF adds no empty piece, because start then equals size() and the loop ends.
    // "AB\xFF\xFF" gives "AB" and "", and the empty one is dropped below.
    while (start < stored.size()) {
        size_t end = stored.find('\xFF', start);
        if (end == std::string::npos)
            end = stored.size();
        lines << latin1(qvr::storedTextToPlainForm(std::string_view(stored).substr(start, end - start)));
        start = end + 1;
    }
    // Only blank display lines at the end are removed; blank lines between text lines stay.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

void printMessage(PrintoutPage& page, const CMessage& message, ENUM_UNITTYPE_MAIN master)
{
    // The model-dependent options are read through the master's rules, as the editor shows them.
    CMessageAttributes a = message.GetAttributes();
    page.subHeading(QStringLiteral("Message #  : %1").arg(message.GetNumber()));
    page.field(QStringLiteral("Message Text"), plainText(message));
    // Group and unit numbers print "-" when, by this master's rules, the message is not shown on
    // slaves.
    const bool slaves = a.GetDisplayOnSlaves(master);
    page.field(
        QStringLiteral("Group Number"), slaves ? QString::number(a.GetTargetGroup()) : QStringLiteral("-"));
    page.field(
        QStringLiteral("Unit Number"), slaves ? QString::number(a.GetTargetUnit()) : QStringLiteral("-"));
    page.field(QStringLiteral("Chain Message"), chainText(message));
    page.field(QStringLiteral("Repeat Message"), yesNo(a.GetChainRepeat()));
    page.field(QStringLiteral("Enable Scroll"), yesNo(a.GetScrollingEnabled()));
    // Up and Left come from one flag: with scrolling off both print "No", and with it on exactly
    // one prints "Yes".
    page.field(QStringLiteral("Scroll Up"), yesNo(a.GetScrollingEnabled() && !a.GetScrollLeft()));
    page.field(QStringLiteral("Scroll Left"), yesNo(a.GetScrollingEnabled() && a.GetScrollLeft()));
    page.field(QStringLiteral("Scroll Line"), QString::number(a.GetScrollLine()));
    page.field(QStringLiteral("Top Line"), QString::number(a.GetTopLine()));
    page.field(QStringLiteral("Bottom Line"), QString::number(a.GetBottomLine()));
    page.field(QStringLiteral("Scroll Rate"), QString::number(a.GetScrollRate()));
    page.field(QStringLiteral("Send to RS232"), yesNo(a.GetSendToPrinter()));
    page.field(QStringLiteral("On One Line"), yesNo(a.GetPrintOnOneLine()));
    page.field(QStringLiteral("Carriage Return/LineFeed"), yesNo(a.GetPrintCrLf()));
    page.field(QStringLiteral("Center Message"), yesNo(a.GetCenter()));
    page.field(QStringLiteral("Blink Message"), yesNo(a.GetBlink()));
    page.field(QStringLiteral("Energize Alarm Display"), yesNo(a.GetEnergizeAlarmRelay(master)));
    page.field(QStringLiteral("Display on Master"), yesNo(a.GetDisplayOnMaster(master)));
    page.field(QStringLiteral("Log Message"), yesNo(a.GetLogMessage(master)));
}

void printMessages(PrintoutPage& page, const CQVRProApp& app)
{
    const CMessageList& messages = app.GetMessages();
    page.heading(QStringLiteral("Message Database"));
    page.field(QStringLiteral("Project Name"), latin1(app.GetFileName()));
    page.field(QStringLiteral("Total # of Messages"), QString::number(messages.GetCount()));
    // The project summary with the window's captions and figures.
    for (const qvr::SummaryLine& line : qvr::summaryLines(qvr::summarizeProject(app)))
        page.field(latin1(line.caption), latin1(line.value));
    // Messages print in the list's own index order, after the summary rows.
    for (size_t i = 0; i < messages.GetCount(); ++i)
        printMessage(page, *messages.GetAt(i), app.GetMasterMainType());
}

QString groupLabel(const CGroup& group)
{
    // The group number is padded to two digits, e.g. group 5 named Lobby gives "Lobby <Group #:
    // 05>"; unit numbers below are padded to four, so 12 gives "0012".
    return QStringLiteral("%1 <Group #: %2>")
        .arg(latin1(group.GetGroupName()))
        .arg(group.GetGroupNumber(), 2, 10, QLatin1Char('0'));
}

void printNetwork(PrintoutPage& page, const CQVRProApp& app)
{
    const CNetwork& network = app.GetNetwork();
    // A default CPanel serves only to look up panel descriptions by main and sub type.
    const CPanel catalogue;
    page.heading(QStringLiteral("Network Design"));
    page.field(QStringLiteral("Project Name"), latin1(app.GetFileName()));
    page.field(QStringLiteral("Total # of Groups"), QString::number(network.CountGroups()));
    for (const CGroup& group : network.GetGroups()) {
        page.subHeading(QStringLiteral("Group Name  : %1").arg(groupLabel(group)));
        page.field(QStringLiteral("Group Description"), latin1(group.GetNotes()));
        page.field(QStringLiteral("# of units in this group"), QString::number(group.GetUnits().GetCount()));
        for (const CUnit& unit : group.GetUnits().GetUnits()) {
            page.space(0.3);
            page.field(QStringLiteral("Unit Name"),
                QStringLiteral("%1 <Unit #: %2>")
                    .arg(latin1(unit.GetUnitName()))
                    .arg(unit.GetUnitNumber(), 4, 10, QLatin1Char('0')),
                1);
            page.field(QStringLiteral("Unit Description"),
                latin1(catalogue.GetPanelDesc(unit.GetMainType(), unit.GetSubType())), 1);
            page.field(QStringLiteral("Unit Notes"), latin1(unit.GetNotes()), 1);
        }
    }
}

} // namespace

bool paintPrintout(const CQVRProApp& app, PrintoutKind kind, QPagedPaintDevice& device)
{
    // The page begins painting in its constructor and finishes the last page in its destructor,
    // when this function returns.
    PrintoutPage page(device, QString::fromLatin1(kPrintoutTitle), latin1(app.GetFileName()));
    if (!page.isActive())
        return false;
    if (kind == PrintoutKind::Messages)
        printMessages(page, app);
    else
        printNetwork(page, app);
    return true;
}

bool writePrintoutPdf(const CQVRProApp& app, PrintoutKind kind, const std::string& path, std::string& error)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failure leaves
    // any existing file as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "Unable to create the file " + path + ": " + file.errorString().toStdString();
        return false;
    }
    {
        // The inner scope ends the writer's life, and with it the painting, before the file is
        // committed.
        QPdfWriter pdf(&file);
        pdf.setTitle(QString::fromLatin1(kPrintoutTitle));
        pdf.setCreator(QStringLiteral("QVRPro"));
        // The resolution sets the device's pixel counts, which every line height and column width
        // on the page is measured in.
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        if (!paintPrintout(app, kind, pdf)) {
            // Discards the temporary file so no partial PDF is committed.
            file.cancelWriting();
            error = "Unable to write the printout to " + path;
            return false;
        }
    }
    if (!file.commit()) {
        error = "Unable to write the file " + path + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}
