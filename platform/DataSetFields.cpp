/*
 * Converts field values between their native bytes and integers, reals, Booleans, dates and text.
 * Fixed-size fields move a byte buffer through GetData and SetData, and a false result from
 * GetData becomes a zero, false or null string. Setters that take text parse it first and then
 * call the typed setter of the same class, so bad text throws before anything is stored. Dates are
 * day counts from 1899-12-30 with the time of day as the fraction, a scale the encode, decode and
 * format helpers share. Blob fields use streams created by the dataset instead, and
 * DefaultFieldClass picks the class for a field type.
 */
#include "DataSetFields.h"

#include <QDateTime>
#include <QLocale>
#include <QMutex>
#include <QSet>

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// Date and time
// ---------------------------------------------------------------------------

namespace {

constexpr qint64 MsPerDay = 86400000;
// Days from 0001-01-01 (Julian day 1721426) to 1899-12-30.
constexpr qint64 JulianOf18991230 = 2415019;

// Copies with memcpy rather than through a cast pointer, so the buffer needs no particular
// alignment. A buffer shorter than T yields the zero value instead of reading past its end.
template <class T> T readValue(const QByteArray &buffer)
{
    T value{};
    if (buffer.size() >= qsizetype(sizeof(T)))
        std::memcpy(&value, buffer.constData(), sizeof(T));
    return value;
}

// Counterpart of readValue: the bytes are in the machine's own order, so a value written by one is
// read back by the other on the same platform.
template <class T> QByteArray bytesOf(T value)
{
    QByteArray buffer(qsizetype(sizeof(T)), '\0');
    std::memcpy(buffer.data(), &value, sizeof(T));
    return buffer;
}

// Being noreturn lets a function that must return a value, such as TStringField::GetAsBoolean, end
// with this call.
[[noreturn]] void conversionError(const QString &text, const char *what)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

QString formatNumber(double value, const QString &format)
{
    // A display format of the form "0.00" or "#,##0.00": decimals after the
    // point, grouping when a comma appears before it.
    const qsizetype point = format.indexOf('.');
    // Counts the characters after the point: "0.00" has length 4 and its point at index 1, giving
    // 4 - 1 - 1 = 2 decimals. Without a point the number is rounded to a whole one.
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    QLocale locale = QLocale::c();
    if (!format.left(point < 0 ? format.size() : point).contains(','))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Returns 0 for a month outside 1 to 12, which also keeps the table index in range.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Leaves value untouched when it returns false, so a caller can preset a fallback. The month is
// checked before DaysInMonth supplies the limit for the day.
bool TryEncodeDate(int year, int month, int day, TDateTime &value)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // Rebases Qt's Julian day to the field scale: 1900-01-01 is 2415021, and 2415021 - 2415019
    // gives day 2.
    value = double(QDate(year, month, day).toJulianDay() - JulianOf18991230);
    return true;
}

// Gives the fraction of a day and, like TryEncodeDate, leaves value alone on failure. A leap
// second (60) is refused.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime &value)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return false;
    // 06:00 is 21600000 ms, divided by 86400000 gives 0.25. The largest sum, 86399999, still fits
    // in an int.
    value = double(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / MsPerDay;
    return true;
}

namespace {

// Whole days and milliseconds of the day, rounded to the millisecond.
void splitDateTime(TDateTime value, qint64 &days, qint64 &ms)
{
    // Rounding comes before the split because most times have no exact binary fraction; a value a
    // hair below midnight thus moves to the next day with time 0, and date and time agree.
    // Division truncates toward zero: -1.25 gives -108000000 ms, so days is -1 and ms is
    // -21600000, turned into 06:00 below.
    const qint64 total = qint64(std::llround(value * MsPerDay));
    days = total / MsPerDay;
    ms = total % MsPerDay;
    if (ms < 0) { // before 1899-12-30 the fraction still counts forward
        ms = -ms;
    }
}

} // namespace

// Values at or before ZeroDateTime have no calendar date here and come back as year, month and day
// 0, which callers must not pass on as a real date.
void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    qint64 days, ms;
    splitDateTime(value, days, ms);
    if (days <= qint64(ZeroDateTime)) {
        year = month = day = 0;
        return;
    }
    const QDate date = QDate::fromJulianDay(days + JulianOf18991230);
    year = date.year();
    month = date.month();
    day = date.day();
}

// Splits the milliseconds of the day by division and remainder: 45296789 gives 12 hours, 34
// minutes, 56 seconds and 789 ms. The day number plays no part in the result.
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond)
{
    qint64 days, ms;
    splitDateTime(value, days, ms);
    hour = int(ms / 3600000);
    minute = int(ms / 60000 % 60);
    second = int(ms / 1000 % 60);
    millisecond = int(ms % 1000);
}

// Takes date and time as the value states them in its own time zone, without converting.
// 1900-01-01 06:00 becomes 2 + 0.25 = 2.25. A part that fails to encode, such as an invalid QDate,
// keeps its preset 0.
TDateTime DateTimeFromQDateTime(const QDateTime &value)
{
    TDateTime date = 0, time = 0;
    TryEncodeDate(value.date().year(), value.date().month(), value.date().day(), date);
    const QTime t = value.time();
    TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time);
    return date + time;
}

// Walks the format in runs of the same letter, ignoring case, and the length of a run selects
// padded or plain digits. Month is always m and minute always n, so the meaning of a letter does
// not depend on its neighbours.
QString FormatDateTime(const QString &format, TDateTime value)
{
    int year, month, day, hour, minute, second, ms;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, ms);
    QString out;
    const auto pad = [](int number, int width) { return QString::number(number).rightJustified(width, '0'); };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        // Quoted text is handled before the letters so that a d or m inside it is copied as is.
        // The run length is ignored here, and only the same kind of quote closes the text. Without
        // a closing quote the rest of the format is copied.
        if (c == '"' || c == '\'') {
            const qsizetype end = format.indexOf(format[i], i + 1);
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        switch (c.unicode()) {
        // Four or more letters give one four-digit year; shorter runs give the last two digits, so
        // 2024 under yy is 24.
        case 'y': out += run >= 4 ? pad(year, 4) : pad(year % 100, 2); break;
        case 'm': out += run >= 2 ? pad(month, 2) : QString::number(month); break;
        case 'd': out += run >= 2 ? pad(day, 2) : QString::number(day); break;
        case 'h': out += run >= 2 ? pad(hour, 2) : QString::number(hour); break;
        case 'n': out += run >= 2 ? pad(minute, 2) : QString::number(minute); break;
        case 's': out += run >= 2 ? pad(second, 2) : QString::number(second); break;
        case 'z': out += run >= 3 ? pad(ms, 3) : QString::number(ms); break;
        // Copies from the format itself and not from c, which was lowered, so the original case of
        // other letters survives.
        default: out += format.mid(i, run); break;
        }
        i += run;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Text fields
// ---------------------------------------------------------------------------

QString TStringField::GetAsString()
{
    // The buffer starts zeroed and has room for Size bytes plus the closing zero that ends the
    // conversion below.
    QByteArray buffer(DataSize(), '\0');
    if (!GetData(buffer))
        return {};
    return QString::fromLocal8Bit(buffer.constData()); // up to the zero
}

void TStringField::SetAsStringValue(const QString &value)
{
    // The limit applies after the conversion, so Size counts bytes and not characters. With Size
    // 20, a 25-byte text keeps 20 bytes and, with its zero, fills the 21 bytes of DataSize.
    QByteArray buffer = value.toLocal8Bit().left(Size);
    buffer.append('\0');
    SetData(&buffer);
}

// Blank text is not a number, so a field whose GetAsString is empty throws here instead of giving
// 0.
qint32 TStringField::GetAsInteger()
{
    bool ok = false;
    const QString text = GetAsString().trimmed();
    const qint32 value = text.toInt(&ok);
    if (!ok)
        conversionError(text, "integer value");
    return value;
}

// Parses in 64 bits on its own rather than through GetAsInteger: "3000000000" is accepted here and
// throws there.
qint64 TStringField::GetAsLargeInt()
{
    bool ok = false;
    const QString text = GetAsString().trimmed();
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        conversionError(text, "integer value");
    return value;
}

double TStringField::GetAsFloat()
{
    bool ok = false;
    const QString text = GetAsString().trimmed();
    const double value = text.toDouble(&ok);
    if (!ok)
        conversionError(text, "floating point value");
    return value;
}

// Unlike the numeric readers, this one accepts empty text, as false. Other unknown words throw.
bool TStringField::GetAsBoolean()
{
    const QString text = GetAsString().trimmed();
    if (text.compare("true", Qt::CaseInsensitive) == 0 || text == "1")
        return true;
    if (text.compare("false", Qt::CaseInsensitive) == 0 || text == "0" || text.isEmpty())
        return false;
    conversionError(text, "boolean value");
}

// Replacing the text getter and setter is enough for this class: the inherited number and Boolean
// conversions call these virtual methods.
QString TWideStringField::GetAsString()
{
    QByteArray buffer(DataSize(), '\0');
    if (!GetData(buffer))
        return {};
    const auto *units = reinterpret_cast<const char16_t *>(buffer.constData());
    qsizetype length = 0;
    // The bound ends the scan when no zero unit is found. With Size 20 the buffer is 42 bytes, so
    // at most 21 units are examined.
    while (length < buffer.size() / 2 && units[length])
        ++length;
    return QString::fromUtf16(units, length);
}

void TWideStringField::SetAsStringValue(const QString &value)
{
    // Size counts UTF-16 units here, not bytes; a Size of 0 or less means no cut.
    const QString cut = value.left(Size > 0 ? Size : value.size());
    // The bytes are copied out of cut, which must stay alive until then. "abc" takes 6 bytes, and
    // the two zero bytes appended next make 8.
    QByteArray buffer(reinterpret_cast<const char *>(cut.utf16()), cut.size() * 2);
    buffer.append(2, '\0');
    SetData(&buffer);
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

qint32 TIntegerField::GetAsInteger()
{
    QByteArray buffer(4, '\0');
    // A null field reads as 0, the same as a stored 0, so callers that must tell them apart ask
    // IsNull first, as the text and variant getters do.
    return GetData(buffer) ? readValue<qint32>(buffer) : 0;
}

void TIntegerField::SetAsIntegerValue(qint32 value)
{
    // The subclasses differ in these limits, set in their constructors: 40000 passes for
    // TWordField (0 to 65535) and throws for TSmallintField (up to 32767). Text and reals assigned
    // to the field also arrive here, so new setters should too.
    if (value < m_min || value > m_max)
        throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                 .arg(value)
                                 .arg(DisplayLabel())
                                 .arg(m_min)
                                 .arg(m_max));
    const QByteArray buffer = bytesOf(value);
    SetData(&buffer);
}

QString TIntegerField::GetAsString() { return IsNull() ? QString() : QString::number(GetAsInteger()); }

void TIntegerField::SetAsStringValue(const QString &value)
{
    // Blank text means null, not zero; the numeric, Boolean and date fields share this rule.
    if (value.trimmed().isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    const qint32 number = value.trimmed().toInt(&ok);
    if (!ok)
        conversionError(value, "integer value");
    SetAsIntegerValue(number);
}

QVariant TIntegerField::GetAsVariant() { return IsNull() ? QVariant() : QVariant(GetAsInteger()); }

// DisplayFormat serves text for show and EditFormat text for editing; an empty one gives plain
// digits. Every 32-bit integer is exact as a double, so formatting loses nothing.
QString TIntegerField::GetText(bool displayText)
{
    if (IsNull())
        return {};
    const QString &format = displayText ? DisplayFormat : EditFormat;
    return format.isEmpty() ? QString::number(GetAsInteger()) : formatNumber(GetAsInteger(), format);
}

qint64 TLargeintField::GetAsLargeInt()
{
    QByteArray buffer(8, '\0');
    return GetData(buffer) ? readValue<qint64>(buffer) : 0;
}

// Stores the full 64-bit range with no limits to check, unlike TIntegerField.
void TLargeintField::SetAsLargeIntValue(qint64 value)
{
    const QByteArray buffer = bytesOf(value);
    SetData(&buffer);
}

QString TLargeintField::GetAsString() { return IsNull() ? QString() : QString::number(GetAsLargeInt()); }

void TLargeintField::SetAsStringValue(const QString &value)
{
    if (value.trimmed().isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    const qint64 number = value.trimmed().toLongLong(&ok);
    if (!ok)
        conversionError(value, "integer value");
    SetAsLargeIntValue(number);
}

QVariant TLargeintField::GetAsVariant() { return IsNull() ? QVariant() : QVariant(GetAsLargeInt()); }

QString TLargeintField::GetText(bool displayText)
{
    if (IsNull())
        return {};
    const QString &format = displayText ? DisplayFormat : EditFormat;
    // Without a format the digits come straight from the 64-bit integer; with one the value passes
    // through double.
    return format.isEmpty() ? QString::number(GetAsLargeInt()) : formatNumber(double(GetAsLargeInt()), format);
}

double TFloatField::GetAsFloat()
{
    QByteArray buffer(8, '\0');
    return GetData(buffer) ? readValue<double>(buffer) : 0;
}

void TFloatField::SetAsFloatValue(double value)
{
    const QByteArray buffer = bytesOf(value);
    SetData(&buffer);
}

QString TFloatField::GetAsString()
{
    // The shortest text that reads back as the value, as every grid and
    // preview shows a real: 3 x 0.99 is 2.9699999999999998, not 2.97.
    if (IsNull())
        return QString();
    // Precision counts significant digits, not decimals: 3 turns 2.9699999999999998 into 2.97.
    // Zero has to be mapped to the shortest form, since as a precision it would be taken
    // literally.
    return QString::number(GetAsFloat(), 'g', Precision > 0 ? Precision : int(QLocale::FloatingPointShortest));
}

void TFloatField::SetAsStringValue(const QString &value)
{
    if (value.trimmed().isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        conversionError(value, "floating point value");
    SetAsFloatValue(number);
}

QVariant TFloatField::GetAsVariant() { return IsNull() ? QVariant() : QVariant(GetAsFloat()); }

// Without a format the text comes from GetAsString, so Precision applies; with a format the
// decimals in it decide and Precision is ignored.
QString TFloatField::GetText(bool displayText)
{
    if (IsNull())
        return {};
    const QString &format = displayText ? DisplayFormat : EditFormat;
    return format.isEmpty() ? GetAsString() : formatNumber(GetAsFloat(), format);
}

bool TBooleanField::GetAsBoolean()
{
    QByteArray buffer(1, '\0');
    // Any non-zero byte counts as true, though the setter writes just 1 or 0. A null field reads
    // as false.
    return GetData(buffer) && buffer[0] != 0;
}

void TBooleanField::SetAsBooleanValue(bool value)
{
    const QByteArray buffer(1, value ? '\1' : '\0');
    SetData(&buffer);
}

QString TBooleanField::GetAsString()
{
    return IsNull() ? QString() : (GetAsBoolean() ? QStringLiteral("True") : QStringLiteral("False"));
}

// Accepts more spellings than GetAsString produces: t, f, 1, 0 and -1 besides the full words, in
// either case. Other text throws and leaves the field as it was.
void TBooleanField::SetAsStringValue(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        Clear();
    else if (text.compare("true", Qt::CaseInsensitive) == 0 || text.compare("t", Qt::CaseInsensitive) == 0 ||
             text == "1" || text == "-1")
        SetAsBooleanValue(true);
    else if (text.compare("false", Qt::CaseInsensitive) == 0 || text.compare("f", Qt::CaseInsensitive) == 0 ||
             text == "0")
        SetAsBooleanValue(false);
    else
        conversionError(value, "boolean value");
}

QVariant TBooleanField::GetAsVariant() { return IsNull() ? QVariant() : QVariant(GetAsBoolean()); }

// ---------------------------------------------------------------------------
// Date and time fields
// ---------------------------------------------------------------------------

TDateTime TDateTimeField::GetAsDateTime()
{
    QByteArray buffer(8, '\0');
    // For a null field the 0 equals midnight of 1899-12-30, a real date, so GetText and
    // GetAsVariant test IsNull first.
    return GetData(buffer) ? readValue<double>(buffer) : 0;
}

void TDateTimeField::SetAsDateTimeValue(TDateTime value)
{
    const QByteArray buffer = bytesOf(value);
    SetData(&buffer);
}

// Tries date with time, then a date alone, then a time alone, and stores the first valid reading.
// The order matters little to the caller but the error must wait until the last attempt has
// failed.
void TDateTimeField::SetAsStringValue(const QString &value)
{
    if (value.trimmed().isEmpty()) {
        Clear();
        return;
    }
    const QDateTime parsed = QDateTime::fromString(value.trimmed(), Qt::ISODate);
    if (parsed.isValid()) {
        SetAsDateTimeValue(DateTimeFromQDateTime(parsed));
        return;
    }
    const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
    if (date.isValid()) {
        SetAsDateTimeValue(DateTimeFromQDateTime(QDateTime(date, QTime(0, 0))));
        return;
    }
    const QTime time = QTime::fromString(value.trimmed(), Qt::ISODate);
    if (!time.isValid())
        conversionError(value, "date and time");
    // A time alone is stored on day 0, so "06:00:00" becomes 0.25.
    TDateTime part = 0;
    TryEncodeTime(time.hour(), time.minute(), time.second(), time.msec(), part);
    SetAsDateTimeValue(part);
}

// The variant holds the day number, not a QDateTime.
QVariant TDateTimeField::GetAsVariant() { return IsNull() ? QVariant() : QVariant(GetAsDateTime()); }

QString TDateTimeField::GetText(bool displayText)
{
    if (IsNull())
        return {};
    // Text for editing ignores DisplayFormat, because SetAsStringValue reads ISO forms and not
    // arbitrary display patterns. TDateField and TTimeField change just defaultFormat to show
    // their part.
    const QString format = displayText && !DisplayFormat.isEmpty() ? DisplayFormat : defaultFormat();
    return FormatDateTime(format, GetAsDateTime());
}

// ---------------------------------------------------------------------------
// Blobs
// ---------------------------------------------------------------------------

QByteArray TBlobField::AsBytes()
{
    if (!DataSet())
        return {};
    // The caller owns the stream, and the unique_ptr releases it on return. A missing dataset or
    // stream gives empty bytes, the same as an empty blob.
    std::unique_ptr<TStream> stream = DataSet()->CreateBlobStream(this, bmRead);
    return stream ? stream->ReadAll() : QByteArray();
}

void TBlobField::SetAsBytes(const QByteArray &bytes)
{
    if (!DataSet())
        return;
    std::unique_ptr<TStream> stream = DataSet()->CreateBlobStream(this, bmWrite);
    // Empty bytes still open the stream in write mode; only the Write is skipped. The stream is
    // destroyed on return, so whatever its destructor does is finished before the caller goes on.
    if (stream && !bytes.isEmpty())
        stream->Write(bytes.constData(), bytes.size());
}

void TBlobField::LoadFromStream(TStream &stream)
{
    // Rewinds first, so the whole stream is loaded wherever the caller left its position.
    stream.SetPosition(0);
    SetAsBytes(stream.ReadAll());
}

void TBlobField::SaveToStream(TStream &stream) { stream.WriteBytes(AsBytes()); }

QString TBlobField::GetAsString() { return QString::fromLocal8Bit(AsBytes()); }

void TBlobField::SetAsStringValue(const QString &value) { SetAsBytes(value.toLocal8Bit()); }

QVariant TBlobField::GetAsVariant() { return IsNull() ? QVariant() : QVariant(AsBytes()); }

// A byte array is stored unchanged, while other types go through the virtual SetAsStringValue, so
// a wide memo stores them as UTF-16.
void TBlobField::SetVarValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        Clear();
    else if (value.typeId() == QMetaType::QByteArray)
        SetAsBytes(value.toByteArray());
    else
        SetAsStringValue(value.toString());
}

QString TBlobField::GetText(bool)
{
    // Shows a label instead of the content, so the bytes are not read through AsBytes for each
    // cell.
    return labelText(IsNull());
}

namespace {

// A label kept for the life of the process, handed out as a string over its
// characters: copying such a string touches no reference count, which a
// grid would otherwise do for every memo and binary cell it draws.
QString lastingLabel(const QString &label)
{
    static QMutex lock;
    // The set is never deleted, and entries must never be removed: the strings handed out point
    // into its characters without owning them. Inserting an equal label again finds the kept one,
    // so the same characters are shared.
    static QSet<QString> *const kept = new QSet<QString>;
    // The lock covers the insert and the use of the reference, since another insert may move the
    // entries of the set. The characters themselves stay where they are.
    QMutexLocker locker(&lock);
    const QString &held = *kept->insert(label);
    return QString::fromRawData(held.constData(), held.size());
}

} // namespace

QString TBlobField::labelText(bool empty) const
{
    QString &made = m_labels[empty ? 1 : 0];
    // A null string marks a label not made yet; a finished one has at least its parentheses.
    // Making it on first use, not in the constructor, lets the virtual blobLabel give the name of
    // the derived class, such as "(MEMO)" or "(memo)".
    if (made.isNull()) {
        const QString label = blobLabel();
        made = lastingLabel(QLatin1Char('(') + (empty ? label.toLower() : label) + QLatin1Char(')'));
    }
    return made;
}

QString TMemoField::GetAsString() { return QString::fromLocal8Bit(AsBytes()); }

void TMemoField::SetAsStringValue(const QString &value) { SetAsBytes(value.toLocal8Bit()); }

// Display gets the label, while editing gets the real text and so reads the blob.
QString TMemoField::GetText(bool displayText) { return displayText ? TBlobField::GetText(true) : GetAsString(); }

QString TWideMemoField::GetAsString()
{
    const QByteArray bytes = AsBytes();
    // The length comes from the blob, as there is no closing zero: 6 bytes give 3 units, and an
    // odd last byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}

void TWideMemoField::SetAsStringValue(const QString &value)
{
    // Writes two bytes per unit and no closing zero, matching GetAsString, which would return a
    // stored zero as part of the text.
    SetAsBytes(QByteArray(reinterpret_cast<const char *>(value.utf16()), value.size() * 2));
}

QString TWideMemoField::GetText(bool displayText) { return displayText ? TBlobField::GetText(true) : GetAsString(); }

// ---------------------------------------------------------------------------
// Classes by type
// ---------------------------------------------------------------------------

TFieldClass DefaultFieldClass(TFieldType fieldType)
{
    // Returns the address of a NewField instance and creates no field itself. Types that share a
    // class also share its constructor, which sets one data type: TBlobField sets ftBlob, though
    // it is chosen for ftGraphic too.
    switch (fieldType) {
    case ftString:
    case ftFixedChar: return &NewField<TStringField>;
    case ftWideString:
    case ftFixedWideChar: return &NewField<TWideStringField>;
    case ftSmallint: return &NewField<TSmallintField>;
    case ftInteger: return &NewField<TIntegerField>;
    case ftWord: return &NewField<TWordField>;
    case ftAutoInc: return &NewField<TAutoIncField>;
    case ftLargeint: return &NewField<TLargeintField>;
    case ftFloat: return &NewField<TFloatField>;
    case ftBoolean: return &NewField<TBooleanField>;
    case ftDate: return &NewField<TDateField>;
    case ftTime: return &NewField<TTimeField>;
    case ftDateTime: return &NewField<TDateTimeField>;
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob: return &NewField<TBlobField>;
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return &NewField<TMemoField>;
    case ftWideMemo: return &NewField<TWideMemoField>;
    default: return nullptr;
    }
}
