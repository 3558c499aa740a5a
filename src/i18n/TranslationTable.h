// A dictionary from the English texts under which the core library asks for
// a translation to the texts it should show instead.
//
// Keys compare exactly: case, blanks and every character count. A key can be
// added once only; once filled, the table is only read, and reading needs no
// lock.
#pragma once

#include <QHash>
#include <QString>

#include <stdexcept>

// Raised by TTranslationTable::add for a key that is already present.
class DuplicateKeyError : public std::runtime_error {
public:
    explicit DuplicateKeyError(const QString &key);
};

class TTranslationTable {
public:
    // Adds key with its value; a key that is already present raises
    // DuplicateKeyError and leaves the table as it was.
    void add(const QString &key, const QString &value);
    // The value stored under exactly `text`, or `text` itself.
    QString translate(const QString &text) const;
    bool contains(const QString &key) const;
    qsizetype count() const;

private:
    QHash<QString, QString> entries;
};
