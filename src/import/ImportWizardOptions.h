// The import wizard's own values in the settings store, and its log file.
//
// ImportIsDetectDataTypes (under the application key) is read at every
// preparation and written when the user toggles Detect Data Types; the
// values under "\MoreOptions" (LogHistoryImport, QueryCountImport,
// BufferCountImport) are read only when the wizard runs on its own, never
// embedded. A missing key or value leaves libkor's default in place; a
// count that is negative (such as -1) or of another type is refused rather
// than passed on as a huge unsigned number. Any thread.
#pragma once

#include <QString>

#include <optional>

class QWidget;
class TCMImport;

struct STImportMoreOptions {
    std::optional<bool> LogHistoryImport;
    std::optional<quint32> QueryCountImport;
    std::optional<quint32> BufferCountImport;
};

namespace ImportWizardOptions {

// The stored preference, nothing when the key or the value is missing.
std::optional<bool> ReadDetectDataTypes();
// False when the application key cannot be opened or written.
bool WriteDetectDataTypes(bool value);
// The "\MoreOptions" values that exist and are in range.
STImportMoreOptions ReadMoreOptions();

// Hands the stored values to the import settings (the caller holds a
// read-write bracket on import): the detect-data-types preference always,
// the "\MoreOptions" values only when readMoreOptions (the wizard on its own).
void ApplyToImport(TCMImport &import, bool readMoreOptions);

// "LogImport.txt" in the program's log folder.
QString ImportLogFilePath();
// Opens the log with the desktop's handler; false when it was not asked.
bool OpenImportLog(QWidget *owner);

} // namespace ImportWizardOptions
