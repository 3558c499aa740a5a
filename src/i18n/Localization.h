// The unit behind every visible text: the user-interface languages (see
// Languages.h) and the catalogue of user-interface texts, with the table
// through which the core library has its own English texts translated.
//
// Every entry of the catalogue is a program-wide QString in the namespace
// Localization (Localization::rsYes, ...) that holds its English text from
// static initialisation on; windows and routines read the entry when they
// show a text instead of spelling it. Nothing writes an entry once the
// program has started, so any thread may read them. The entries are
// dynamically initialised: do not read them from another file's static
// initialiser.
#pragma once

#include "Languages.h"
#include "TranslationTable.h"

#include <QString>
#include <QStringList>

namespace Localization {
#define UI_TEXT(id, english) extern QString id;
#define UI_TEXT_KEYED(id, english, key) extern QString id;
#define UI_TEXT_UNREGISTERED(id, english) extern QString id;
#include "UITexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
#undef UI_TEXT_UNREGISTERED
} // namespace Localization

// The current value of the entry named `id` ("rsYes"), for texts chosen by
// name at run time. A name that is not in the catalogue gives the name itself,
// so the control shows something recognisable, and is logged once per name.
// Any thread may call it.
QString UIText(const QString &id);

// `text` with each "%d" replaced by the decimal of `number`: the catalogue's
// texts that count something hold their number as "%d".
QString WithCount(const QString &text, qint64 number);

// `text` with its "%s" placeholders filled in turn by `values`: the
// catalogue's texts that name something hold it as "%s". Placeholders without
// a value stay as they are, values without a placeholder are dropped, and a
// value is never searched for placeholders itself.
QString FormatUIText(const QString &text, const QStringList &values);

// Adds every registered entry to `table`, in catalogue order, each under its
// key with the entry's current value. A key already in the table raises
// DuplicateKeyError and the registration stops there.
void RegisterUITexts(TTranslationTable &table);

// The unit's translation table: empty until BuildTranslationTable fills it,
// read-only afterwards.
const TTranslationTable &TranslationTable();

// Fills the translation table from the catalogue. Called once by the main
// program block after its start-up checks and before any thread starts; a
// second call meets the keys of the first and raises DuplicateKeyError.
void BuildTranslationTable();

// The value stored under exactly `text`, or `text` itself: every text before
// BuildTranslationTable, and afterwards any text that is not a key. Called
// from any thread by the core library's translate callback; never fails.
QString TranslateText(const QString &text);
