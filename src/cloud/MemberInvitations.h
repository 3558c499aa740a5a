// The text of the members dialog's invite box turned into the addresses to
// invite, and the checks they pass before anything is sent. Pure routines;
// any thread.
#pragma once

#include <QString>
#include <QStringList>

// The most people invited with one request.
inline constexpr int MaxProjectMembersAddedAtOnce = 20;

// Cuts the invite text into pieces. Pieces end at a comma and at any
// character of code 32 or less; such characters are skipped at the start,
// the end and around a comma. A piece that starts with a double quote runs
// to the closing one ("" inside stands for one). Two commas with nothing
// between give an empty piece, as does a comma at the very end. Semicolons
// do not cut. A NUL character ends the text.
QStringList SplitInviteText(const QString &text);

// Whether the text contains a mail address anywhere; what else the piece
// holds is sent as typed, and the cloud decides.
bool IsValidEmailAddress(const QString &text);

enum class TInviteCheck { Accepted, InvalidAddress, TooMany };
// The first failure in order: a piece that is no address, or a valid piece
// beyond the twentieth. An empty list is accepted.
TInviteCheck CheckInviteUserIDs(const QStringList &pieces);
