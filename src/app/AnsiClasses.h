// Lists of 8-bit byte strings for data that arrives as bytes and stays bytes:
// the core library's variable list of a script, the answers of a network
// scan, the lines of a large JSON view. TAnsiStrings holds the settings and
// the text services (name=value pairs, delimited text, text with line
// breaks, loading and saving); TAnsiStringList stores the items, each with
// an optional object, and can keep them sorted.
//
// A byte string is a QByteArray; like every QByteArray it is followed by a
// zero byte its size does not count. Rules that look at characters step
// over a multi-byte character of the ANSI code page as a whole, so a lead
// byte and its trail byte are never split.
//
// Failures (a bad index, a change not allowed on a sorted list, a duplicate
// refused) are thrown as EStringListError with the list's message. Not
// thread-safe: one thread at a time per list.
#pragma once

#include "CodePage.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>
#include <stdexcept>

class QIODevice;
class QObject;

class EStringListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class TAnsiDuplicates : quint8 { dupIgnore, dupAccept, dupError };

class TAnsiStrings
{
public:
    // Which settings were given a value; a setting read before it was
    // written reads its default.
    enum TDefinedSetting : quint8 {
        sdDelimiter = 1,
        sdQuoteChar = 2,
        sdNameValueSeparator = 4,
        sdLineBreak = 8,
        sdStrictDelimiter = 16,
    };

    TAnsiStrings() = default;
    virtual ~TAnsiStrings() = default;
    TAnsiStrings(const TAnsiStrings &) = delete;
    TAnsiStrings &operator=(const TAnsiStrings &) = delete;

    // Storage, given by the concrete list.
    virtual qsizetype Count() const = 0;
    virtual QByteArray Get(qsizetype Index) const = 0;
    virtual QObject *GetObject(qsizetype Index) const = 0;
    virtual void Put(qsizetype Index, const QByteArray &S);
    virtual void PutObject(qsizetype Index, QObject *AObject);
    virtual qsizetype Capacity() const { return Count(); }
    virtual void SetCapacity(qsizetype) {}
    virtual void Clear() = 0;
    virtual void Delete(qsizetype Index) = 0;
    virtual void InsertObject(qsizetype Index, const QByteArray &S, QObject *AObject) = 0;
    virtual void Exchange(qsizetype Index1, qsizetype Index2);

    virtual qsizetype Add(const QByteArray &S) { return AddObject(S, nullptr); }
    virtual qsizetype AddObject(const QByteArray &S, QObject *AObject);
    void Append(const QByteArray &S) { Add(S); }
    void Insert(qsizetype Index, const QByteArray &S) { InsertObject(Index, S, nullptr); }
    virtual void AddStrings(const TAnsiStrings &Strings);
    void AddStrings(const QList<QByteArray> &Strings);
    // Raises the argument error when the two lists differ in length.
    void AddStrings(const QList<QByteArray> &Strings, const QList<QObject *> &Objects);
    virtual void Assign(const TAnsiStrings &Source);
    bool Equals(const TAnsiStrings &Strings) const;
    virtual void Move(qsizetype CurIndex, qsizetype NewIndex);

    virtual qsizetype IndexOf(const QByteArray &S) const;
    virtual qsizetype IndexOfName(const QByteArray &Name) const;
    virtual qsizetype IndexOfObject(QObject *AObject) const;

    QList<QByteArray> ToStringArray() const;
    QList<QObject *> ToObjectArray() const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Name=value items.
    QByteArray GetName(qsizetype Index) const;
    QByteArray GetValue(const QByteArray &Name) const;
    void SetValue(const QByteArray &Name, const QByteArray &Value);
    QByteArray GetValueFromIndex(qsizetype Index) const;
    void SetValueFromIndex(qsizetype Index, const QByteArray &Value);

    QByteArray DelimitedText() const;
    void SetDelimitedText(const QByteArray &Value);
    QByteArray CommaText() const;
    void SetCommaText(const QByteArray &Value);

    // Every item followed by the line break, the last one included.
    virtual QByteArray GetText() const;
    QByteArray Text() const { return GetText(); }
    virtual void SetText(const QByteArray &Value);

    // Loads decode the bytes (by the given code page, else by a byte-order
    // mark, else by DefaultEncoding) and keep the text in the ANSI code page.
    // Saves write the items' bytes as they are, with no byte-order mark.
    // A file that cannot be opened throws EStringListError.
    void LoadFromFile(const QString &FileName);
    void LoadFromFile(const QString &FileName, qint32 Encoding);
    virtual void LoadFromStream(QIODevice &Stream);
    virtual void LoadFromStream(QIODevice &Stream, qint32 Encoding);
    void SaveToFile(const QString &FileName) const;
    void SaveToFile(const QString &FileName, qint32 Encoding) const;
    virtual void SaveToStream(QIODevice &Stream) const;
    virtual void SaveToStream(QIODevice &Stream, qint32 Encoding) const;

    char Delimiter() const;
    void SetDelimiter(char Value);
    char QuoteChar() const;
    void SetQuoteChar(char Value);
    char NameValueSeparator() const;
    void SetNameValueSeparator(char Value);
    QByteArray LineBreak() const;
    void SetLineBreak(const QByteArray &Value);
    bool StrictDelimiter() const;
    void SetStrictDelimiter(bool Value);
    quint8 Defined() const { return FDefined; }
    qint32 DefaultEncoding() const { return FDefaultEncoding; }
    void SetDefaultEncoding(qint32 Value) { FDefaultEncoding = Value; }
    // The encoding found by the last load; none before any load.
    std::optional<qint32> Encoding() const { return FEncoding; }
    bool WriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool Value) { FWriteBOM = Value; }

    // -1, 0 or 1 by the user's locale, ignoring letter case.
    virtual int CompareStrings(const QByteArray &S1, const QByteArray &S2) const;

protected:
    virtual void SetUpdateState(bool) {}
    [[noreturn]] static void Error(const char *Message, qsizetype Data);
    void CheckIndex(qsizetype Index, qsizetype Limit) const;

    int FUpdateCount = 0;

private:
    void DefineDefaults(quint8 Setting) const;

    mutable char FDelimiter = ',';
    mutable char FQuoteChar = '"';
    mutable char FNameValueSeparator = '=';
    mutable QByteArray FLineBreak = QByteArrayLiteral("\r\n");
    mutable bool FStrictDelimiter = false;
    mutable quint8 FDefined = 0;
    qint32 FDefaultEncoding = CodePageAnsi;
    std::optional<qint32> FEncoding;
    bool FWriteBOM = true;
};

class TAnsiStringList : public TAnsiStrings
{
public:
    using TCompare = std::function<int(const TAnsiStringList &List, qsizetype Index1, qsizetype Index2)>;
    using TNotify = std::function<void(TAnsiStringList &Sender)>;

    TAnsiStringList() = default;
    explicit TAnsiStringList(bool OwnsObjects) : FOwnsObject(OwnsObjects) {}
    ~TAnsiStringList() override;

    qsizetype Count() const override { return FList.size(); }
    QByteArray Get(qsizetype Index) const override;
    QObject *GetObject(qsizetype Index) const override;
    void Put(qsizetype Index, const QByteArray &S) override;
    void PutObject(qsizetype Index, QObject *AObject) override;
    qsizetype Capacity() const override { return FCapacity; }
    void SetCapacity(qsizetype NewCapacity) override;
    void Clear() override;
    void Delete(qsizetype Index) override;
    void InsertObject(qsizetype Index, const QByteArray &S, QObject *AObject) override;
    void Exchange(qsizetype Index1, qsizetype Index2) override;
    qsizetype AddObject(const QByteArray &S, QObject *AObject) override;
    qsizetype IndexOf(const QByteArray &S) const override;
    void Assign(const TAnsiStrings &Source) override;

    // Binary search; Index is where S is or would be inserted (the first of
    // equal items unless duplicates are accepted). Meaningful on a sorted
    // list only.
    virtual bool Find(const QByteArray &S, qsizetype &Index) const;
    virtual void Sort();
    virtual void CustomSort(const TCompare &Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TAnsiDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TAnsiDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    bool OwnsObjects() const { return FOwnsObject; }
    void SetOwnsObjects(bool Value) { FOwnsObject = Value; }

    TNotify OnChange;
    TNotify OnChanging;

    int CompareStrings(const QByteArray &S1, const QByteArray &S2) const override;

protected:
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(qsizetype Index, const QByteArray &S, QObject *AObject);

private:
    struct TItem {
        QByteArray FString;
        QObject *FObject = nullptr;
    };

    void Grow();
    void QuickSort(qsizetype L, qsizetype R, const TCompare &Compare);
    void ExchangeItems(qsizetype Index1, qsizetype Index2);

    QList<TItem> FList;
    qsizetype FCapacity = 0;
    bool FSorted = false;
    TAnsiDuplicates FDuplicates = TAnsiDuplicates::dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObject = false;
};
