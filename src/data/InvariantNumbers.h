// Numbers as the core library writes and reads them: "." as decimal
// separator, no thousands separators.
#pragma once

#include <QString>

// The trimmed, upper-cased texts "NAN", "INF" and "-INF" give NaN and the
// infinities; any other text that is no number raises EConvertError.
double InvariantStrToFloat(const QString &text);
// The shortest form of up to 15 significant digits; "NAN", "INF", "-INF".
QString InvariantFloatToStr(double value);
