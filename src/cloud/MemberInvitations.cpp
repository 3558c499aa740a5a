/*
 * Turns typed text into pieces with one forward scan, then checks those pieces in order and stops
 * at the first failure.
 */
#include "MemberInvitations.h"

#include <QRegularExpression>

QStringList SplitInviteText(const QString &text)
{
    QStringList pieces;
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    // Reads as 0 at the end, so looking one character ahead needs no bounds test of its own.
    const auto at = [&](const QChar *c) { return c < end ? c->unicode() : ushort(0); };
    const auto isBlank = [](ushort c) { return c >= 1 && c <= 32; };
    while (isBlank(at(p)))
        ++p;
    while (at(p) != 0) {
        QString piece;
        if (at(p) == '"') {
            ++p;
            while (at(p) != 0) {
                // "a""b" yields a"b; without a closing quote the piece takes the rest of the text.
                if (at(p) == '"') {
                    if (at(p + 1) == '"') {
                        piece += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                piece += *p++;
            }
        } else {
            const QChar *start = p;
            while (at(p) > 32 && at(p) != ',')
                ++p;
            piece = QString(start, p - start);
        }
        pieces.append(piece);
        while (isBlank(at(p)))
            ++p;
        // "a," gives a and an empty piece, but "a, " gives only a, because a blank follows the
        // comma.
        if (at(p) == ',') {
            if (at(p + 1) == 0)
                pieces.append(QString());
            do
                ++p;
            while (isBlank(at(p)));
        }
    }
    return pieces;
}

bool IsValidEmailAddress(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,4}"));
    // Searched, not anchored: the cloud judges the address as typed.
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && match.capturedLength() > 0;
}

TInviteCheck CheckInviteUserIDs(const QStringList &pieces)
{
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Tested before the count: 21 valid pieces give TooMany at index 20, while a bad one there
        // gives InvalidAddress.
        if (!IsValidEmailAddress(pieces[i]))
            return TInviteCheck::InvalidAddress;
        if (i >= MaxProjectMembersAddedAtOnce)
            return TInviteCheck::TooMany;
    }
    return TInviteCheck::Accepted;
}
