// Texts of byte counts, elapsed times, moments and yes/no states for the
// information panes, grids, progress displays, the activity log and the
// crash report. Free functions without state, for any thread; numbers use
// the separators of the process-wide locale (QLocale()), the visible words
// come from the localization layer. None of them fails: a text that cannot
// be parsed falls back as each entry says.
//
// Moments and spans are day numbers (TDateTime): whole days since
// 1899-12-30 with the time of day as the fraction.
#pragma once

#include "DataSet.h"

#include <QString>

// 0 to 1023 as "n bytes", then " KB", " MB", " GB" and " TB" with two
// decimals; the unit stops at TB. Negative sizes stay in bytes.
QString FormatByteSize(qint64 ASize);
// FormatByteSize followed by the exact count with thousands separators in
// parentheses: "1.50 KB (1,536)".
QString FormatByteSizeWithBytes(qint64 ASize);
// Whole kilobytes rounded up, then " KB": 1 byte gives "1 KB", 0 "0 KB".
QString FormatSizeInKB(qint64 ASize);

// All seconds of the span with its milliseconds: "3725.456".
QString FormatSecondsElapsed(TDateTime AElapsed);
// "hh:nn:ss.cc", hours without limit; below one hour "nn:ss.cc". The
// hundredths are cut, not rounded.
QString FormatDuration(TDateTime AElapsed);
// "Just now", "1 minute ago", "{minutes} minutes ago", then "Today h:nn"
// on the same day, else "yyyy-mm-dd hh:nn". ANow 0 is the current time; a
// moment after ANow counts as ANow.
QString FormatRelativeTime(TDateTime AMoment, TDateTime ANow = 0);

// Parses "yyyy-mm-dd hh:nn:ss[.fff]". AFraction is the digits after the
// point, filled to three ("5" gives "500"). A text that does not parse gives
// today, the current time and no fraction.
void SplitDateTimeText(const QString &AText, TDateTime &ADate, TDateTime &ATime, QString &AFraction);
// The date's day with the time's fraction, formatted with AFormat (the
// patterns of FormatDateTime); with AShowMilliseconds, "." and three digits
// follow when AAlwaysShowMilliseconds or AMilliseconds is not 0.
QString FormatDateTimeWithMilliseconds(TDateTime ADate, TDateTime ATime, bool AShowMilliseconds,
                                       bool AAlwaysShowMilliseconds, int AMilliseconds, const QString &AFormat);
// The moment, taken as UTC, in the system's local time zone.
TDateTime UTCToLocalTime(TDateTime AMoment);

// "Yes" / "No", "Enabled" / "Disabled".
QString BoolToYesNoText(bool AValue);
QString BoolToEnabledDisabledText(bool AValue);

// The name and version of the running operating system, for the crash
// report.
QString ObtainWindowsVersionText();

// The current moment as a day number in local time.
TDateTime NowDateTime();
