// The check the member-class tests share: each published property of a
// class reads and writes the core property of its own number, with its own
// type. A table row names the property, its number and its accessors; the
// check gives every property a value of its own in each round, so an
// accessor bound to another property's number reads or leaves a wrong
// value. A flag takes, in rounds 2k and 2k+1, bit k of its row's position
// and its opposite, so that no two flag rows agree in every round and each
// write of an even round changes every flag.
#pragma once

#include "CMBase.h"
#include "KorTestFixtures.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <type_traits>
#include <vector>

// Failure messages show values as texts.
inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << value.typeName() << ' ' << value.toString().toStdString();
}

namespace modeltest {

template <class T> struct TPublishedProperty {
    const char *name;
    qint32 number;
    KorFixturePropertyKind kind;
    std::function<QVariant(T &)> read;
    // Empty for a read-only property.
    std::function<void(T &, const QVariant &)> write;
};

template <class V> constexpr KorFixturePropertyKind FixtureKindOf()
{
    if constexpr (std::is_same_v<V, bool>)
        return KorPropertyBool;
    else if constexpr (std::is_same_v<V, qint32>)
        return KorPropertyInt32;
    else if constexpr (std::is_same_v<V, quint32>)
        return KorPropertyUInt32;
    else if constexpr (std::is_same_v<V, qint64>)
        return KorPropertyInt64;
    else
        return KorPropertyText;
}

// The rows of class T. A getter or setter may be a member of a base of T.
template <class T> struct TPublishedRows {
    template <class Get> static TPublishedProperty<T> ReadOnly(const char *name, qint32 number, Get get)
    {
        using V = std::decay_t<std::invoke_result_t<Get, T &>>;
        return {name, number, FixtureKindOf<V>(),
                [get](T &object) { return QVariant::fromValue(std::invoke(get, object)); }, {}};
    }
    template <class Get, class Set>
    static TPublishedProperty<T> ReadWrite(const char *name, qint32 number, Get get, Set set)
    {
        using V = std::decay_t<std::invoke_result_t<Get, T &>>;
        TPublishedProperty<T> row = ReadOnly(name, number, get);
        row.write = [set](T &object, const QVariant &value) { std::invoke(set, object, value.value<V>()); };
        return row;
    }
};

// The value of row position in round.
inline QVariant PublishedValue(KorFixturePropertyKind kind, const char *name, int position, int round)
{
    const int number = 1000 * (round + 1) + position;
    switch (kind) {
    case KorPropertyBool: return bool((position >> (round / 2)) & 1) != bool(round & 1);
    case KorPropertyInt32: return qint32(number);
    case KorPropertyUInt32: return quint32(4000000000u + number);
    case KorPropertyInt64: return qint64(5000000000LL + number);
    default: return QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(round);
    }
}

// The value of a core property, past the class under test.
inline QVariant RawValue(TCMObject &raw, KorFixturePropertyKind kind, qint32 number)
{
    switch (kind) {
    case KorPropertyBool: return raw.readBool(number, -1);
    case KorPropertyInt32: return raw.readInt(number, -1);
    case KorPropertyUInt32: return raw.readUInt(number, -1);
    case KorPropertyInt64: return raw.readInt64(number, -1);
    default: return raw.readString(number, -1);
    }
}

inline void WriteRaw(TCMObject &raw, KorFixturePropertyKind kind, qint32 number, const QVariant &value)
{
    switch (kind) {
    case KorPropertyBool: raw.writeBool(number, value.toBool(), -1); break;
    case KorPropertyInt32: raw.writeInt(number, value.toInt(), -1); break;
    case KorPropertyUInt32: raw.writeUInt(number, value.toUInt(), -1); break;
    case KorPropertyInt64: raw.writeInt64(number, value.toLongLong(), -1); break;
    default: raw.writeString(number, value.toString(), -1); break;
    }
}

// The fixture properties of the rows, after the three name numbers.
template <class T> std::vector<KorFixtureProperty> PublishedKind(const std::vector<TPublishedProperty<T>> &rows)
{
    std::vector<KorFixtureProperty> kind = {{0, KorPropertyText}, {1, KorPropertyText}, {2, KorPropertyText}};
    for (const TPublishedProperty<T> &row : rows)
        kind.push_back({row.number, row.kind});
    return kind;
}

// object wraps a core object whose kind is PublishedKind (rows); raw wraps
// the same core object without any binding of its own.
template <class T>
void ExpectPublishedProperties(T &object, TCMObject &raw, const std::vector<TPublishedProperty<T>> &rows)
{
    // Ten rounds tell apart the flags of up to 32 rows.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        {
            TCMAccessBracket bracket(raw, TCMAccessBracket::ReadWrite);
            for (std::size_t i = 0; i < rows.size(); ++i)
                WriteRaw(raw, rows[i].kind, rows[i].number, PublishedValue(rows[i].kind, rows[i].name, int(i), round));
        }
        {
            TCMAccessBracket bracket(object, TCMAccessBracket::ReadWrite);
            for (std::size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i].read(object), PublishedValue(rows[i].kind, rows[i].name, int(i), round))
                    << rows[i].name << " reads another number than " << rows[i].number;
            // Written with the next round's values, so that a write that
            // misses its number leaves this round's value behind.
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i].write)
                    rows[i].write(object, PublishedValue(rows[i].kind, rows[i].name, int(i), round + 1));
        }
        TCMAccessBracket bracket(raw, TCMAccessBracket::Read);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int written = rows[i].write ? round + 1 : round;
            EXPECT_EQ(RawValue(raw, rows[i].kind, rows[i].number),
                      PublishedValue(rows[i].kind, rows[i].name, int(i), written))
                << rows[i].name << (rows[i].write ? " writes another number than " : " is read-only yet wrote ")
                << rows[i].number;
        }
    }
}

} // namespace modeltest
