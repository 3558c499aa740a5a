// Text and layout rules of the data grid's cells that need no grid: number
// grouping, date reformatting, number display formats, picture fitting and
// the letter-case rule of find highlighting.
#pragma once

#include "DataSetFields.h"

#include <QRect>
#include <QString>

// Writes thousandSeparator between the groups of three digits of the
// integer part (the text before the first decimalSeparator, or the whole
// text without one). A text that starts with the decimal separator is
// returned unchanged, and no separator directly follows a leading "-".
QString GroupNumberText(const QString &text, QChar decimalSeparator, QChar thousandSeparator);

// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:nn[:ss[.fff]]" or "hh:nn[:ss[.fff]]";
// false when the text is none of them or names no real date or time.
bool TryParseIsoDateTime(const QString &text, TDateTime &value);

// A display format of the form "0", "0.00" or "#,##0.00": as many decimals
// as digits after the point, thousands grouped when a comma comes before
// it; the characters before the first and after the last digit placeholder
// are copied around the number.
QString FormatNumber(double value, const QString &format);

// Where a picture of pictureSize goes in cell: centred at its own size when
// it fits, else scaled down keeping its aspect ratio.
QRect FitImageRect(const QRect &cell, const QSize &pictureSize);

// Whether text contains find, with the letters a to z matched in either
// case when ignoreCase is set (other letters always by case).
bool ContainsText(const QString &text, const QString &find, bool ignoreCase);
