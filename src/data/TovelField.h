// The program's field classes over result sets whose cells are texts: a
// wide-string field reads and writes the cell text, a date-time field parses
// the text instead of holding a day number, a wide-memo field converts the
// cell bytes from the result set's code page, and a blob field reads small
// integers out of raw bytes.
#pragma once

#include "DataSetFields.h"

#include <QStringList>

class TCCDataset;

enum TStringType { stNone, stNormal, stEnum, stSet, stBFile, stGUID, stRaw, stLongRaw };

// A field's dataset as a result-set dataset (nil for any other), worked out
// once per dataset instead of for every cell a grid draws.
class TResultSetOfField {
public:
    TCCDataset *of(TDataSet *dataSet) { return dataSet == m_from ? m_to : lookUp(dataSet); }

private:
    TCCDataset *lookUp(TDataSet *dataSet);
    TDataSet *m_from = nullptr;
    TCCDataset *m_to = nullptr;
};
enum TDateTimeType { dttNone, dttNormal, dttTimestamp, dttTimestampTZ };

class TTovelWideStringField : public TWideStringField {
public:
    QStringList PickList;
    TStringType StringType = stNormal;

protected:
    QString GetAsString() override;
    // The cell's text as it reads, in one call less for every cell a grid
    // draws than through the base.
    QString GetText(bool) override { return GetAsString(); }
    void SetAsStringValue(const QString &value) override;
    double GetAsFloat() override;
    double GetAsExtended() override { return GetAsFloat(); }
    float GetAsSingle() override { return float(GetAsFloat()); }
    qint32 GetAsInteger() override;
    qint64 GetAsLargeInt() override;

private:
    TResultSetOfField FResultSet;
    // The last text read. Once its reader has let go of it, the next cell's
    // text is written into its storage: a grid that draws each text and
    // drops it costs no allocation per cell.
    QString FText;
};

class TTovelWideMemoField : public TWideMemoField {
public:
    quint16 Codepage = 65001;
    TStringType StringType = stNone;

protected:
    QString GetAsString() override;
    void SetAsStringValue(const QString &value) override;
    qint32 GetAsInteger() override { return qint32(GetAsLargeInt()); }
    qint64 GetAsLargeInt() override;
    QString GetText(bool displayText) override;
    void SetVarValue(const QVariant &value) override;

private:
    TResultSetOfField FResultSet;
};

// A date-time whose cell is the text the core library delivers; an
// unreadable or zero date reads as ZeroDateTime and shows as delivered.
class TTovelCustomDateTimeField : public TDateTimeField {
public:
    bool IsTimeStamp = false;
    bool HasTimeZone = false;
    QString FormatString;
    TDateTimeType DateTimeType = dttNormal;
    qint32 FSPrecision = 0;

    int DataSize() const override { return 8; }
    int DefaultDisplayWidth() const override { return 18; }
    // The cell's value, its text and whether every part of it parsed;
    // false for a NULL or empty cell.
    bool ReadDateTime(TDateTime &value, QString &text, bool &isValid);

protected:
    TDateTime GetAsDateTime() override;
    double GetAsFloat() override { return GetAsDateTime(); }
    QString GetAsString() override { return GetText(false); }
    QVariant GetAsVariant() override;
    QString GetText(bool displayText) override;
    void SetAsDateTimeValue(TDateTime value) override;
    void SetAsFloatValue(double value) override { SetAsDateTimeValue(value); }
    void SetAsStringValue(const QString &value) override;
    void SetVarValue(const QVariant &value) override;
};

class TTovelDateTimeField : public TTovelCustomDateTimeField {
public:
    TTovelDateTimeField() { SetDataType(ftDateTime); }
};

class TTovelDateField : public TTovelCustomDateTimeField {
public:
    TTovelDateField() { SetDataType(ftDate); }
};

class TTovelTimeField : public TTovelCustomDateTimeField {
public:
    TTovelTimeField() { SetDataType(ftTime); }
};

class TTovelWordField : public TWordField {
public:
    QString FormatString;
};
class TTovelSmallintField : public TSmallintField {
public:
    QString FormatString;
};
class TTovelIntegerField : public TIntegerField {
public:
    QString FormatString;
};
class TTovelLargeIntField : public TLargeintField {
public:
    QString FormatString;
};
class TTovelFloatField : public TFloatField {
public:
    QString FormatString;
};

// A blob of 1, 2, 4 or 8 bytes reads as a signed little-endian integer.
class TTovelBlobField : public TBlobField {
protected:
    qint32 GetAsInteger() override { return qint32(GetAsLargeInt()); }
    qint64 GetAsLargeInt() override;
};

// The column display format of the numeric and date-time fields above;
// empty, and ignored, for any other field.
QString GetFieldDisplayFormat(TField *field);
void SetFieldDisplayFormat(TField *field, const QString &text);

// The date rule: year, month and day from the first three tokens (split at
// any of "-/\.:+ "); 0-0-0 is ZeroDateTime.
bool TryStrToDateText(const QString &text, TDateTime &value);
// The time rule: hour, minute and second (a fraction is ignored).
bool TryStrToTimeText(const QString &text, TDateTime &value);
// The n-th (1-based) token of text between separators; empty when absent.
QString GetDelimitedToken(const QString &text, int n, const QString &separators);
