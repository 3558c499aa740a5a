#include "TovelField.h"

#include "CCDataset.h"
#include "CodePage.h"
#include "Localization.h"

#include <QLocale>

#include <cstring>

namespace {

double parseLocalFloat(const QString &text)
{
    bool ok = false;
    double value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

const QString DateSeparators = QStringLiteral("-/\\.:+ ");

// A token as a number, -1 when it is none, held as an unsigned 16-bit value.
quint16 tokenNumber(const QString &text, int n)
{
    bool ok = false;
    const int value = GetDelimitedToken(text, n, DateSeparators).toInt(&ok);
    return quint16(ok ? value : -1);
}

} // namespace

QString GetDelimitedToken(const QString &text, int n, const QString &separators)
{
    int count = 0;
    QString token;
    bool inToken = false;
    for (const QChar c : text) {
        if (separators.contains(c)) {
            if (inToken && count == n)
                return token;
            inToken = false;
            continue;
        }
        if (!inToken) {
            inToken = true;
            ++count;
            token.clear();
        }
        token += c;
    }
    return inToken && count == n ? token : QString();
}

bool TryStrToDateText(const QString &text, TDateTime &value)
{
    const quint16 year = tokenNumber(text, 1), month = tokenNumber(text, 2), day = tokenNumber(text, 3);
    if (year == 0 && month == 0 && day == 0) {
        value = ZeroDateTime;
        return true;
    }
    return TryEncodeDate(year, month, day, value);
}

bool TryStrToTimeText(const QString &text, TDateTime &value)
{
    const quint16 hour = tokenNumber(text, 1), minute = tokenNumber(text, 2), second = tokenNumber(text, 3);
    if (hour >= 24 || minute >= 60 || second >= 60)
        return false;
    return TryEncodeTime(hour, minute, second, 0, value);
}

TCCDataset *TResultSetOfField::lookUp(TDataSet *dataSet)
{
    m_from = dataSet;
    m_to = dynamic_cast<TCCDataset *>(dataSet);
    return m_to;
}

// --- Wide string ------------------------------------------------------------------

QString TTovelWideStringField::GetAsString()
{
    TCCDataset *dataset = FResultSet.of(DataSet());
    if (!dataset)
        return TWideStringField::GetAsString();
    // Read straight from the store: the record buffer would hold the same
    // text, cut to the field's size.
    dataset->GetFieldText(this, FText, Size);
    return FText;
}

void TTovelWideStringField::SetAsStringValue(const QString &value)
{
    if (!dynamic_cast<TCCDataset *>(DataSet())) {
        TWideStringField::SetAsStringValue(value);
        return;
    }
    const int n = std::min<qsizetype>(value.size() * 2 + 2, DataSize());
    QByteArray buffer(reinterpret_cast<const char *>(value.utf16()), value.size() * 2);
    buffer.resize(n, '\0');
    if (n >= 2) {
        buffer[n - 1] = '\0';
        buffer[n - 2] = '\0';
    }
    SetData(&buffer, false);
}

double TTovelWideStringField::GetAsFloat() { return parseLocalFloat(GetAsString()); }

qint32 TTovelWideStringField::GetAsInteger()
{
    bool ok = false;
    const qint32 value = GetAsString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

qint64 TTovelWideStringField::GetAsLargeInt()
{
    bool ok = false;
    const qint64 value = GetAsString().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// --- Wide memo --------------------------------------------------------------------

QString TTovelWideMemoField::GetAsString() { return DecodeFromCodePage(AsBytes(), Codepage); }

void TTovelWideMemoField::SetAsStringValue(const QString &value)
{
    if (value.isEmpty()) {
        TWideMemoField::SetAsStringValue(value);
        return;
    }
    SetAsBytes(EncodeToCodePage(value, Codepage));
}

qint64 TTovelWideMemoField::GetAsLargeInt()
{
    bool ok = false;
    const qint64 value = GetAsString().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QString TTovelWideMemoField::GetText(bool displayText)
{
    if (!displayText)
        return GetAsString();
    // Whether the cell holds anything comes from the store's byte count,
    // without opening a stream on the cell for every row a grid draws.
    TCCDataset *dataset = FResultSet.of(DataSet());
    const TRecordBuffer buffer = dataset ? dataset->ActiveBuffer() : nullptr;
    if (!buffer)
        return TBlobField::GetText(true);
    return labelText(dataset->GetRecordInfoDataSize(buffer, FieldNo - 1) == 0);
}

void TTovelWideMemoField::SetVarValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        SetAsStringValue(QString());
    else if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty())
        SetAsStringValue(QString());
    else
        TWideMemoField::SetVarValue(value);
}

// --- Date and time ------------------------------------------------------------------

bool TTovelCustomDateTimeField::ReadDateTime(TDateTime &value, QString &text, bool &isValid)
{
    isValid = false;
    if (!DataSet())
        throw EDatabaseError(Localization::rsFieldHasNoDataset.arg(DisplayLabel()));
    try {
        QByteArray buffer(65536, '\0');
        if (!GetData(buffer, true))
            return false;
        const auto *units = reinterpret_cast<const char16_t *>(buffer.constData());
        qsizetype length = 0;
        while (length < buffer.size() / 2 && units[length])
            ++length;
        text = QString::fromUtf16(units, length);
        if (text.isEmpty())
            return false;
        TDateTime date = 0, time = 0;
        bool dateOk = true, timeOk = true;
        if (DataType() == ftDate) {
            dateOk = TryStrToDateText(text, date);
        } else if (DataType() == ftTime) {
            timeOk = TryStrToTimeText(text, time);
        } else if (IsTimeStamp) {
            dateOk = TryStrToDateText(text.mid(0, 4) + '-' + text.mid(4, 2) + '-' + text.mid(6, 2), date);
            timeOk = TryStrToTimeText(text.mid(8, 2) + ':' + text.mid(10, 2) + ':' + text.mid(12, 2), time);
        } else {
            dateOk = TryStrToDateText(GetDelimitedToken(text, 1, QStringLiteral(" ")), date);
            timeOk = TryStrToTimeText(GetDelimitedToken(text, 2, QStringLiteral(" ")), time);
        }
        isValid = dateOk && timeOk;
        value = (dateOk ? date : 0) + (timeOk ? time : 0);
        return true;
    } catch (...) {
        return false;
    }
}

TDateTime TTovelCustomDateTimeField::GetAsDateTime()
{
    TDateTime value = 0;
    QString text;
    bool valid = false;
    return ReadDateTime(value, text, valid) && valid ? value : ZeroDateTime;
}

QVariant TTovelCustomDateTimeField::GetAsVariant()
{
    TDateTime value = 0;
    QString text;
    bool valid = false;
    return ReadDateTime(value, text, valid) && valid ? QVariant(value) : QVariant();
}

QString TTovelCustomDateTimeField::GetText(bool displayText)
{
    TDateTime value = 0;
    QString text;
    bool valid = false;
    if (!ReadDateTime(value, text, valid))
        return {};
    if (displayText && valid && !DisplayFormat.isEmpty())
        return FormatDateTime(DisplayFormat, value);
    return text;
}

void TTovelCustomDateTimeField::SetAsDateTimeValue(TDateTime value)
{
    QString format;
    if (DataType() == ftDate)
        format = QStringLiteral("yyyy-mm-dd");
    else if (DataType() == ftTime)
        format = QStringLiteral("hh:nn:ss");
    else if (IsTimeStamp)
        format = QStringLiteral("yyyymmddhhnnss");
    else
        format = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    SetAsStringValue(FormatDateTime(format, value));
}

void TTovelCustomDateTimeField::SetAsStringValue(const QString &value)
{
    QByteArray buffer(reinterpret_cast<const char *>(value.utf16()), value.size() * 2);
    buffer.append(2, '\0');
    SetData(&buffer, true);
}

void TTovelCustomDateTimeField::SetVarValue(const QVariant &value) { SetAsStringValue(value.toString()); }

// --- Blob -------------------------------------------------------------------------

qint64 TTovelBlobField::GetAsLargeInt()
{
    const QByteArray bytes = AsBytes();
    switch (bytes.size()) {
    case 1: return qint8(bytes[0]);
    case 2: { qint16 v; std::memcpy(&v, bytes.constData(), 2); return v; }
    case 4: { qint32 v; std::memcpy(&v, bytes.constData(), 4); return v; }
    case 8: { qint64 v; std::memcpy(&v, bytes.constData(), 8); return v; }
    default: return 0;
    }
}

// --- Display formats ------------------------------------------------------------------

namespace {

QString *formatStringOf(TField *field)
{
    if (auto *f = dynamic_cast<TTovelWordField *>(field)) return &f->FormatString;
    if (auto *f = dynamic_cast<TTovelSmallintField *>(field)) return &f->FormatString;
    if (auto *f = dynamic_cast<TTovelIntegerField *>(field)) return &f->FormatString;
    if (auto *f = dynamic_cast<TTovelLargeIntField *>(field)) return &f->FormatString;
    if (auto *f = dynamic_cast<TTovelFloatField *>(field)) return &f->FormatString;
    if (auto *f = dynamic_cast<TTovelCustomDateTimeField *>(field)) return &f->FormatString;
    return nullptr;
}

} // namespace

QString GetFieldDisplayFormat(TField *field)
{
    const QString *format = formatStringOf(field);
    return format ? *format : QString();
}

void SetFieldDisplayFormat(TField *field, const QString &text)
{
    if (QString *format = formatStringOf(field))
        *format = text;
}
