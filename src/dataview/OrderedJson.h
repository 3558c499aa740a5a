// A small JSON reader that keeps a document's fields in the order the text
// has them (QJsonObject sorts its keys, which would reorder a document's
// fields in the tree view). Numbers keep their spelling, so 64-bit integers
// and decimals show exactly as the result holds them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct TOrderedJsonValue {
    enum TKind { jkNull, jkBool, jkNumber, jkString, jkArray, jkObject };

    TKind Kind = jkNull;
    bool Bool = false;
    // The content of a string, or the literal of a number.
    QString Text;
    // Member names of an object in text order, parallel to Items.
    QStringList Keys;
    // The items of an array, or the member values of an object.
    std::vector<TOrderedJsonValue> Items;

    // A number without fraction or exponent.
    bool IsInteger() const;
};

// The one JSON value of the UTF-8 text (white space around it allowed);
// nullopt for text that is not exactly one valid value.
std::optional<TOrderedJsonValue> ParseOrderedJson(const QByteArray &utf8);
