/*
 * Wraps a hash so that filling is strict and lookup forgiving: a repeated key throws, an unknown
 * text comes back unchanged.
 */
#include "TranslationTable.h"

DuplicateKeyError::DuplicateKeyError(const QString &key)
    : std::runtime_error(QStringLiteral("Duplicate translation key \"%1\"").arg(key).toStdString())
{
}

void TTranslationTable::add(const QString &key, const QString &value)
{
    // Checked first because QHash::insert would silently replace the value already stored under
    // the key.
    if (entries.contains(key))
        throw DuplicateKeyError(key);
    entries.insert(key, value);
}

QString TTranslationTable::translate(const QString &text) const
{
    // Only const access: several threads may read at once.
    const auto it = entries.constFind(text);
    return it != entries.cend() ? it.value() : text;
}

bool TTranslationTable::contains(const QString &key) const { return entries.contains(key); }

qsizetype TTranslationTable::count() const { return entries.size(); }
