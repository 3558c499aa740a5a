// The plain field classes of the dataset model, one per kind of value, and
// the date-time helpers they share.
//
// Each class reads and writes its native layout (DataSet.h) and converts to
// the other types the usual way: numbers to and from decimal text, dates as
// day numbers, Booleans as "True"/"False". Numeric and date-time fields
// show their value with DisplayFormat when one is set. Blob fields read and
// write through the dataset's blob streams.
#pragma once

#include "DataSet.h"

class QDateTime;

// --- Date and time --------------------------------------------------------------

// The day number of -693594: 0000-12-31, the day before 0001-01-01.
inline constexpr TDateTime ZeroDateTime = -693594.0;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// False for a date outside 0001-01-01 .. 9999-12-31 or a day the month lacks.
bool TryEncodeDate(int year, int month, int day, TDateTime &value);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime &value);
void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond);
TDateTime DateTimeFromQDateTime(const QDateTime &value);
// Formats with the patterns yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s, zzz,
// z (milliseconds without leading zeros); text in double or single quotes is
// copied, every other character too.
QString FormatDateTime(const QString &format, TDateTime value);

// --- Text and numbers ---------------------------------------------------------------

class TStringField : public TField {
public:
    TStringField() { SetDataType(ftString); Size = 20; }
    int DataSize() const override { return Size + 1; }
    int DefaultDisplayWidth() const override { return Size; }

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    qint32 GetAsInteger() override;
    qint64 GetAsLargeInt() override;
    double GetAsFloat() override;
    bool GetAsBoolean() override;
    void SetAsIntegerValue(qint32 value) override { SetAsStringValue(QString::number(value)); }
    void SetAsLargeIntValue(qint64 value) override { SetAsStringValue(QString::number(value)); }
    void SetAsFloatValue(double value) override { SetAsStringValue(QString::number(value, 'g', 15)); }
    void SetAsBooleanValue(bool value) override { SetAsStringValue(value ? "True" : "False"); }
};

// UTF-16 text: Size characters plus the closing zero.
class TWideStringField : public TStringField {
public:
    TWideStringField() { SetDataType(ftWideString); }
    int DataSize() const override { return (Size + 1) * 2; }

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
};

class TNumericField : public TField {
public:
    TNumericField() { Alignment = taRightJustify; }
    QString DisplayFormat;
    QString EditFormat;
};

// 32-bit integer values; the smallint and word fields hold less.
class TIntegerField : public TNumericField {
public:
    TIntegerField() { SetDataType(ftInteger); }
    int DataSize() const override { return 4; }
    int DefaultDisplayWidth() const override { return 11; }

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    qint32 GetAsInteger() override;
    void SetAsIntegerValue(qint32 value) override;
    double GetAsFloat() override { return GetAsInteger(); }
    void SetAsFloatValue(double value) override { SetAsIntegerValue(qint32(qRound64(value))); }
    QVariant GetAsVariant() override;
    QString GetText(bool displayText) override;
    qint32 m_min = INT32_MIN;
    qint32 m_max = INT32_MAX;
};

class TSmallintField : public TIntegerField {
public:
    TSmallintField() { SetDataType(ftSmallint); m_min = -32768; m_max = 32767; }
    int DefaultDisplayWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
public:
    TWordField() { SetDataType(ftWord); m_min = 0; m_max = 65535; }
    int DefaultDisplayWidth() const override { return 5; }
};

class TAutoIncField : public TIntegerField {
public:
    TAutoIncField() { SetDataType(ftAutoInc); }
};

class TLargeintField : public TNumericField {
public:
    TLargeintField() { SetDataType(ftLargeint); }
    int DataSize() const override { return 8; }
    int DefaultDisplayWidth() const override { return 15; }

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    qint32 GetAsInteger() override { return qint32(GetAsLargeInt()); }
    void SetAsIntegerValue(qint32 value) override { SetAsLargeIntValue(value); }
    qint64 GetAsLargeInt() override;
    void SetAsLargeIntValue(qint64 value) override;
    double GetAsFloat() override { return double(GetAsLargeInt()); }
    void SetAsFloatValue(double value) override { SetAsLargeIntValue(qRound64(value)); }
    QVariant GetAsVariant() override;
    QString GetText(bool displayText) override;
};

class TFloatField : public TNumericField {
public:
    TFloatField() { SetDataType(ftFloat); }
    int DataSize() const override { return 8; }
    int Precision = 0; // significant digits of the text; 0: the shortest that reads back

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    qint32 GetAsInteger() override { return qint32(qRound64(GetAsFloat())); }
    void SetAsIntegerValue(qint32 value) override { SetAsFloatValue(value); }
    qint64 GetAsLargeInt() override { return qRound64(GetAsFloat()); }
    double GetAsFloat() override;
    void SetAsFloatValue(double value) override;
    QVariant GetAsVariant() override;
    QString GetText(bool displayText) override;
};

class TBooleanField : public TField {
public:
    TBooleanField() { SetDataType(ftBoolean); }
    int DataSize() const override { return 1; }
    int DefaultDisplayWidth() const override { return 5; }

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    bool GetAsBoolean() override;
    void SetAsBooleanValue(bool value) override;
    qint32 GetAsInteger() override { return GetAsBoolean() ? 1 : 0; }
    QVariant GetAsVariant() override;
};

// --- Date and time fields ------------------------------------------------------------

// A day number; the date and time fields show only their part.
class TDateTimeField : public TField {
public:
    TDateTimeField() { SetDataType(ftDateTime); }
    int DataSize() const override { return 8; }
    int DefaultDisplayWidth() const override { return 18; }
    QString DisplayFormat;

protected:
    QString GetAsString() override { return GetText(false); }
    void SetAsStringValue(const QString &value) override;
    double GetAsFloat() override { return GetAsDateTime(); }
    void SetAsFloatValue(double value) override { SetAsDateTimeValue(value); }
    TDateTime GetAsDateTime() override;
    void SetAsDateTimeValue(TDateTime value) override;
    QVariant GetAsVariant() override;
    QString GetText(bool displayText) override;
    virtual QString defaultFormat() const { return QStringLiteral("yyyy-mm-dd hh:nn:ss"); }
};

class TDateField : public TDateTimeField {
public:
    TDateField() { SetDataType(ftDate); }
    int DefaultDisplayWidth() const override { return 10; }

protected:
    QString defaultFormat() const override { return QStringLiteral("yyyy-mm-dd"); }
};

class TTimeField : public TDateTimeField {
public:
    TTimeField() { SetDataType(ftTime); }
    int DefaultDisplayWidth() const override { return 8; }

protected:
    QString defaultFormat() const override { return QStringLiteral("hh:nn:ss"); }
};

// --- Blobs ---------------------------------------------------------------------------

// Bytes read and written whole through the dataset's blob stream.
class TBlobField : public TField {
public:
    TBlobField() { SetDataType(ftBlob); }
    QByteArray AsBytes();
    void SetAsBytes(const QByteArray &bytes);
    void LoadFromStream(TStream &stream);
    virtual void SaveToStream(TStream &stream);

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    QVariant GetAsVariant() override;
    void SetVarValue(const QVariant &value) override;
    // Shown as "(BLOB)", or in lower case when it holds nothing.
    QString GetText(bool displayText) override;
    virtual QString blobLabel() const { return QStringLiteral("BLOB"); }
    // What a grid shows for the cell: "(BLOB)", or "(blob)" when it is empty.
    QString labelText(bool empty) const;

private:
    // The two labels, made once: a grid asks for them for every cell.
    mutable QString m_labels[2];
};

// 8-bit text in the system's code page.
class TMemoField : public TBlobField {
public:
    TMemoField() { SetDataType(ftMemo); }

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    QString GetText(bool displayText) override;
    QString blobLabel() const override { return QStringLiteral("MEMO"); }
};

// UTF-16 text.
class TWideMemoField : public TBlobField {
public:
    TWideMemoField() { SetDataType(ftWideMemo); }

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    QString GetText(bool displayText) override;
    QString blobLabel() const override { return QStringLiteral("WIDEMEMO"); }
};

// The class of the plain fields of a type; nullptr for the types that have
// none here.
TFieldClass DefaultFieldClass(TFieldType fieldType);
