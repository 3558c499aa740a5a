// The rules by which the wizard turns what the user typed into import
// settings: encodings, row numbers and suggested target names. Pure; any
// thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ImportWizardSaveRules {

// A typed code page; 65001 (UTF-8) when the text is not a number.
quint32 EncodingFromText(const QString &text);
// The field-name row: the number (1 when the text is not one), 0 for a
// negative number or when the row box is not checked.
quint32 FieldNameRowFromText(const QString &text, bool checked);
// The first data row: the number, 2 when the text is not one, 1 for a
// negative number.
quint32 FirstDataRowFromText(const QString &text);
// The last data row: the number, 0 (to the end) when the text is not one or
// is negative.
quint32 LastDataRowFromText(const QString &text);

// The maximum statement size of the advanced options, shown in whole
// kilobytes (the remainder of the stored bytes dropped).
quint32 StatementSizeKB(quint64 storedBytes);
// The bytes to store after OK: the kilobytes typed, or those shown when the
// text is no unsigned whole number ("$" before hexadecimal digits is one),
// times 1024. What the dialog showed is what it keeps: a stored size that
// is no whole number of kilobytes comes back as the kilobytes shown.
quint64 StatementSizeToStore(const QString &typed, quint32 shownKB);

// The names the table mappings take from the host's suggestions: the k-th
// selected mapping takes the k-th suggestion; unselected mappings and
// selected ones beyond the suggestions keep their own (nothing).
QList<std::optional<QString>> SuggestedNames(const QList<bool> &selected, const QStringList &suggestions);

} // namespace ImportWizardSaveRules
