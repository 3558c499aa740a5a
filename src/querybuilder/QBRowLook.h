// The look the rows of the query builder's lists share: the colours of
// keywords, values, placeholders and invalid values, and the brackets round
// a placeholder's word.
#pragma once

#include <QString>

namespace qbrows {

inline constexpr quint32 KeywordColor = 0xF77B09;
inline constexpr quint32 ValueColor = 0x424242;
inline constexpr quint32 PlaceholderColor = 0xA4A0A0;
inline constexpr quint32 InvalidColor = 0x3643F4;

inline QString bracketed(const QString &word) { return QLatin1Char('<') + word + QLatin1Char('>'); }

} // namespace qbrows
