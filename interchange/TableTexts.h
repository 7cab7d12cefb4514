#pragma once
// The texts of the message and network table exchange (CSV files and workbooks), exactly as the
// user sees them. A "%s" for the kind is "Message" or "Network".
// [any thread]: constants only.

namespace qvr::tabletext {

inline constexpr const char* kKindMessage = "Message";
inline constexpr const char* kKindNetwork = "Network";

// The progress window of the CSV commands.
inline constexpr const char* kCsvExportTitle = "Exporting %s(s) to Excel";
inline constexpr const char* kCsvExportCaption = "Exporting %s(s) to CSV File";
inline constexpr const char* kExportCaptionPath = "Exporting %s(s) to %s";
inline constexpr const char* kCsvImportTitle = "Importing %s(s) from CSV";
inline constexpr const char* kCsvImportCaption = "Importing %s(s) From CSV File";
inline constexpr const char* kImportCaptionPath = "Importing %s(s) From %s";
inline constexpr const char* kOpeningFileDialog = "Opening file selection dialog....";
inline constexpr const char* kFileSelected = "File Selected";
inline constexpr const char* kWritingCsvRow = "Writing %s(s) to CSV %d/%d";
inline constexpr const char* kWritingExcelRow = "Writing %s(s) to excel %d/%d";
inline constexpr const char* kReadingCsvRow = "Reading %s(s) # %lu";

// The file dialogs of the CSV commands.
inline constexpr const char* kCsvSaveDialogTitle = "Save %s(s) in CSV Format";
inline constexpr const char* kCsvOpenDialogTitle = "Read %s(s) CSV File";
inline constexpr const char* kCsvFilter = "QVRPro %s(s) CSV Files (*.csv)";

// Outcomes of the CSV commands.
inline constexpr const char* kUnableToOpen = "Unable to Open ";
inline constexpr const char* kCsvExported = "Successfully exported %d %s(s) to %s.";
inline constexpr const char* kCsvImported = "Successfully imported %d %s(s) from file : %s.";
inline constexpr const char* kAskOverwriteNetwork
    = "This operation will overwrite the existing network configuration.\nWould you like to continue?";

// The progress window of the workbook commands.
inline constexpr const char* kExcelExportTitle = "Exporting %s(s) to Excel";
inline constexpr const char* kExcelExportCaption = "Exporting %s(s) to Excel File";
inline constexpr const char* kExcelImportTitle = "Importing %s(s) from Excel";
inline constexpr const char* kExcelImportCaption = "Importing %s(s) From Excel File";
inline constexpr const char* kReadingExcelRow = "Reading message %d of %d from excel %s(s)";
inline constexpr const char* kInitWorkbook = "Initializing Excel Workbook....";
inline constexpr const char* kInitDone = "Initializing Excel - Done";
inline constexpr const char* kExcelOpenDialogTitle = "Read %s(s) Excel File";
inline constexpr const char* kExcelFilter = "QVRPro %s(s) Excel Files (*.xlsx *.xls)";
inline constexpr const char* kExcelSaveDialogTitle = "Save %s(s) in Excel Format";

// Outcomes of the workbook commands.
inline constexpr const char* kUnableToOpenExcel = "Unable to Open Excel File";
inline constexpr const char* kExcelEmpty = "Unable to find details in Excel file.";
inline constexpr const char* kExcelExported = "Successfully exported %d %s(s) to Excel file.";
inline constexpr const char* kExcelImported = "Successfully imported %d %s(s) from file: %s.";

// The import report: one entry per rejected row, then (for rows imported with defaults) one
// entry per row that was imported with a remark.
inline constexpr const char* kReportError = "Error # %d: %s";
inline constexpr const char* kReportWarning = "Warning # %d: %s";

// Diagnostics of a message row, in the order the checks run.
inline constexpr const char* kMsgNumberInvalid = "Message No #%s is not valid\n";
inline constexpr const char* kMsgAlreadyThere = "Msg No #%s is already there:Overwritting existing one.\n";
inline constexpr const char* kChainMsgInvalid = "Chain Msg is not valid : Importing with default values\n";
inline constexpr const char* kDisplayOnSlaveInvalid
    = "Display on Slave is not valid : Importing with default values\n";
inline constexpr const char* kClearMsgInvalid = "Clear Msg is not valid : Importing with default values\n";
inline constexpr const char* kCenterMsgInvalid = "Center Msg is not valid : Importing with default values\n";
inline constexpr const char* kScrollMsgInvalid = "Scroll Msg is not valid : Importing with default values\n";
inline constexpr const char* kScrollUpInvalid = "Scroll Up is not valid : Importing with default values\n";
inline constexpr const char* kScrollRepeatInvalid
    = "Scroll Msg - Repeat is not valid : Importing with default values\n";
inline constexpr const char* kInvisibleMsgInvalid
    = "Invisible Msg is not valid : Importing with default values\n";
inline constexpr const char* kBlinkMsgInvalid = "Blink Msg is not valid : Importing with default values\n";
inline constexpr const char* kLogMsgInvalid = "Log Msg is not valid : Importing with default values\n";
inline constexpr const char* kEnergizeInvalid
    = "Energize Alarm Display is not valid : Importing with default values\n";
inline constexpr const char* kSendToPrinterInvalid
    = "Send to Printer is not valid : Importing with default values\n";
inline constexpr const char* kOneLineInvalid
    = "Set on One Line is not valid : Importing with default values\n";
inline constexpr const char* kCrLfInvalid
    = "Set <CR LF> Include  is not valid : Importing with default values\n";
inline constexpr const char* kDatasetInvalid = "Dataset %d is not valid : Importing with default values\n";
inline constexpr const char* kChainRepeatInvalid
    = "Chain Message is not valid : Importing with default values\n";
// Remarks of our own, in the same form: values the table carries but the old import dropped.
inline constexpr const char* kFrameInvalid = "QVRF Frame is not valid : Importing with default values\n";
inline constexpr const char* kFrameUpperInvalid = "Upper Row is not valid : Importing with default values\n";
inline constexpr const char* kFrameLowerInvalid = "Lower Row is not valid : Importing with default values\n";
inline constexpr const char* kFunctionalInvalid
    = "Functional Command is not valid : Importing with default values\n";
inline constexpr const char* kGroupNameUnknown
    = "Group Name %s is not in the network : Importing with default values\n";
inline constexpr const char* kUnitNameUnknown
    = "Unit Name %s is not in the group : Importing with default values\n";
inline constexpr const char* kChainNumberInvalid = "Chained Message No #%s is not valid : Skipped\n";
// A message text the panel cannot show as written rejects the row, in the words of the project
// JSON's refusal ("message 12, position 4: ...").
inline constexpr const char* kMsgTextInvalid = "Message No #%s, %s\n";
inline constexpr const char* kNotLatin1 = "%s holds characters a project cannot store : Imported as '?'\n";
// The same remark in a row that was rejected for another reason: nothing of it was imported.
inline constexpr const char* kNotLatin1Rejected
    = "%s holds characters a project cannot store : The row was not imported\n";
inline constexpr const char* kUnclosedQuote
    = "A quoted value is not closed : The rest of the file was read into it\n";

// Diagnostics of a network row.
inline constexpr const char* kGroupNumberInvalid = "Group No #%s is not valid\n";
inline constexpr const char* kGroupNameTruncated = "Group No #%s (with name %s) is truncated\n";
inline constexpr const char* kGroupNotesTruncated
    = "Group No #%s (with name %s) - Description is truncated to 250 characters\n";
inline constexpr const char* kGroupAlreadyThere = "Group No #%s (with name %s) is already there\n";
inline constexpr const char* kGroupNameTaken
    = "Group No #%s (with name %s) is not added : Another group has this name\n";
inline constexpr const char* kUnitNumberInvalid = "Unit No #%s is not valid\n";
inline constexpr const char* kUnitNameTruncated
    = "Group No #%s, Unit No #%s (with name %s) is truncated to 30 characters\n";
inline constexpr const char* kUnitNotesTruncated
    = "Group No #%s, Unit No #%s's Description is truncated to 250 characters\n";
inline constexpr const char* kUnitAlreadyThere
    = "In Group No #%s (with name %s) - Unit no #%s already there\n";
inline constexpr const char* kUnitTypeUnknown
    = "Group No #%s, Unit No #%s - Unit Type %s is not valid : Importing with default values\n";

// A file that does not hold the table.
inline constexpr const char* kFileEmpty = "Unable to import %s: the file is empty.";
inline constexpr const char* kTooFewColumns
    = "Unable to import %s: its first row has %d column(s), the %s table has %d (%s).";
inline constexpr const char* kWrongColumn
    = "Unable to import %s: column %d of the first row is \"%s\", the %s table has \"%s\" there.";

// After a refused first row of a workbook: which worksheet was read.
inline constexpr const char* kSheetRead = "\nThe table is read from the workbook's first worksheet, \"%s\".";

// The export's note on blinking, which the code form of a text does not carry.
inline constexpr const char* kBlinkLost
    = "%d message(s) have blinking characters, which the table cannot carry; they are exported "
      "without blinking: %s";

// What an import that meets more than it can keep says. A message that does not fit the file's
// message record is a rejected row, never a failed save of the whole import.
inline constexpr const char* kMsgTooLong
    = "Message No #%s is not imported : its text takes %zu bytes stored, a message holds at most %zu\n";
inline constexpr const char* kRowTooLong = "This row is longer than any row of the %s table : Not imported\n";
inline constexpr const char* kImportStopped
    = "The import stopped at row %zu: a project holds at most %zu %s(s), and this file holds more. "
      "That row and the rows after it were not read.\n";
inline constexpr const char* kReportRejectedLeftOut
    = "... and %zu more rejected row(s), not listed here (only the first 1000 are).\n";
inline constexpr const char* kReportWarnedLeftOut
    = "... and %zu more row(s) imported with remarks, not listed here (only the first 1000 are).\n";

// The column that the file of rejected rows adds after the table's columns.
inline constexpr const char* kReasonColumn = "REASON";

} // namespace qvr::tabletext
