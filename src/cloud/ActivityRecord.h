// One activity of a cloud project or object as a sentence: the item of an
// activity page (JSON from the core library) joined with its template. The
// filled sentence is label markup (TMDLabel); link k of it (counted from 1
// in text order) belongs to entry k-1 of the action and hint lists. Pure
// functions, any thread.
#pragma once

#include "libkorInterface.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Kinds of page: newer than those shown, the first page, the next older page.
enum class TActivityTime { atNew, atCurrent, atOld };

struct TActivityEntry {
    QString sentence;
    QStringList actionJsons; // empty for a user link
    QStringList actionHints;
    // The single user of the activity, empty with none or several. Its
    // avatar comes from the core library's cache by this UUID, never from a
    // path the page names.
    QString avatarUserUUID;
    QString avatarHint;
    qint64 unixSeconds = 0;  // UTC
};

// The template for an item: its "ti" looked up in list order; empty when
// the item names none or the template is empty (the item is then skipped).
QString ChooseActivityTemplate(const QJsonObject &item, const QList<libkorInterface::STCloudActivityTemplate> &templates);

// Fills an entry from an item and its template. False with error when the
// item cannot be read ("Not a value" where a key holds an object or array
// in place of a value; a missing or non-integer "ts").
bool FillActivityEntry(const QJsonObject &item, const QString &templateContent, TActivityEntry &entry,
                       QString &error);

// The paging cursor an item gives: its "oldest_timestamp", -1 without one.
qint64 ActivityOldestTimestamp(const QJsonObject &item);

// The items of a page, in page order; false for text that is not a JSON
// array. An element that is no object gives an empty item.
bool ParseActivityPage(const QString &json, QList<QJsonObject> &items);

// "&", "<" and ">" as entities, so remote text cannot add markup.
QString EscapeActivityMarkup(const QString &text);
