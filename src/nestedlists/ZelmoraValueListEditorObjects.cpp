// The object half of the name-value grid: binding objects, merging their
// properties into rows, reading the shared values and writing edits back
// into every bound object.
#include "ZelmoraValueListEditor.h"

#include "Localization.h"
#include "ZelmoraColorPicker.h"

#include <QLocale>
#include <QMetaProperty>

namespace {

const QString NameKey = QStringLiteral("Name");

// Lists the properties a row can stand for, leaving out those that can't be both read and written.
// Without sorting, they come in meta-object order, base class first.
QList<QMetaProperty> Published(const QMetaObject *meta, bool sorted)
{
    QList<QMetaProperty> properties;
    // Indices run from the base class down, so starting at QObject's own count skips objectName.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable() && property.isWritable())
            properties << property;
    }
    if (sorted)
        std::sort(properties.begin(), properties.end(), [](const QMetaProperty &a, const QMetaProperty &b) {
            // Ignoring case puts "alpha" before "Beta"; a plain comparison would put capitals
            // first.
            return QString::fromLatin1(a.name()).compare(QString::fromLatin1(b.name()), Qt::CaseInsensitive) < 0;
        });
    return properties;
}

// Looks a property up by name on the object's actual class. An unknown name (index -1) and
// QObject's own objectName both give an invalid QMetaProperty, so callers test isValid() before
// reading or writing.
QMetaProperty PropertyOf(const QObject *obj, const QString &name)
{
    const QMetaObject *meta = obj->metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    return index >= QObject::staticMetaObject.propertyCount() ? meta->property(index) : QMetaProperty();
}

QString ClassNameOf(const QObject *obj) { return QString::fromLatin1(obj->metaObject()->className()); }

// Ends the kind switches of GetAttributeValueText and StoreAttributeValue by throwing, so neither
// goes on with a value it couldn't convert.
[[noreturn]] void Unsupported(const QString &typeName)
{
    throw EValueListError(QStringLiteral("TZelmoraValueListEditor") + Localization::rsValueListNotSupported + typeName +
                          Localization::rsValueListYet);
}

} // namespace

// A row outside the list gives a default TRowType instead of failing.
TRowType TZelmoraValueListEditor::GetRowType(int ARow) const
{
    return ARow >= 0 && ARow < FTypeList.size() ? FTypeList.at(ARow) : TRowType();
}

// Binds an object once; adding it again only refreshes the values. The object has to be in
// FObjectList before LoadObjectProperties runs, because that method works from the list's size.
void TZelmoraValueListEditor::AddObject(QObject *AObj, bool ASorted)
{
    if (!AObj)
        return;
    if (!FObjectList.contains(AObj)) {
        FObjectList << AObj;
        // During an update the first object still builds its rows at once. Later ones only join
        // the list, and EndUpdate merges them in.
        if (FUpdateCounter > 0 && FObjectList.size() > 1)
            return;
        LoadObjectProperties(AObj, ASorted);
    }
    RefreshPropertiesValues();
}

void TZelmoraValueListEditor::RemoveObject(QObject *AObj)
{
    if (!AObj || !FObjectList.removeOne(AObj))
        return;
    if (FUpdateCounter > 0)
        return;
    // Merging only ever deletes rows, so a row the removed object had ruled out can come back only
    // by rebuilding from the objects that remain.
    RefreshProperties();
    RefreshPropertiesValues();
}

void TZelmoraValueListEditor::EndUpdate()
{
    // Only the outermost call rebuilds: going from 2 to 1 does nothing, going from 1 to 0
    // refreshes. A call too many is clamped to 0 and just refreshes again.
    if (--FUpdateCounter <= 0) {
        FUpdateCounter = 0;
        RefreshProperties();
        RefreshPropertiesValues();
    }
}

void TZelmoraValueListEditor::Clear()
{
    FStrings.Clear();
    FTypeList.clear();
    FObjectList.clear();
    FClassTypes.clear();
}

// Replays the binding of each object from scratch, in the order they were added. Rows come out
// sorted here, whatever ASorted was given to AddObject.
void TZelmoraValueListEditor::RefreshProperties()
{
    // The copy has to be taken first, since Clear also empties FObjectList.
    const QList<QObject *> objects = FObjectList;
    Clear();
    const int depth = FUpdateCounter;
    FUpdateCounter = 0;
    for (QObject *obj : objects) {
        // Objects go back one at a time because LoadObjectProperties branches on the count: the
        // first builds the rows, the following ones narrow them.
        FObjectList << obj;
        LoadObjectProperties(obj, true);
    }
    FUpdateCounter = depth;
}

// Expects AObj to be in FObjectList already. The first object creates a row per property; each
// later one only removes rows it doesn't share. If the first has Color, Name and Width and the
// second has Color, Height and Name, the Name row goes because there are two objects, Width goes
// because it isn't shared, and Color stays.
void TZelmoraValueListEditor::LoadObjectProperties(QObject *AObj, bool ASorted)
{
    ++FPropertyBuildCount;
    const int n = int(FObjectList.size());
    if (n == 0) {
        Clear();
        return;
    }
    const QMetaObject *meta = AObj->metaObject();
    const QString className = ClassNameOf(AObj);
    if (n == 1) {
        // Only the rows are emptied; Clear would also drop AObj from FObjectList, and the value
        // read below goes through that list.
        FStrings.Clear();
        FTypeList.clear();
        FStrings.BeginUpdate();
        for (const QMetaProperty &property : Published(meta, ASorted)) {
            const QString name = QString::fromLatin1(property.name());
            bool show = true;
            if (OnAllowShowKeyEvent)
                OnAllowShowKeyEvent(name, show);
            // A hidden property is skipped before either list grows, so FStrings and FTypeList
            // stay in step.
            if (!show)
                continue;
            const TRowType type = RowTypeOf(meta, property);
            const QString value = GetAttributeValueText(type, name);
            FStrings.Add(name + QLatin1Char('=') + value);
            TItemProp *prop = FStrings.GetItemProp(FStrings.Count() - 1);
            QString desc = name;
            // Only the caption can be localized. The key stays the property name, which later
            // lookups on the objects depend on.
            if (OnKeyLocalizationEvent)
                OnKeyLocalizationEvent(desc);
            prop->SetKeyDesc(desc);
            if (type.Name == QLatin1String("TColor") || type.Name == QLatin1String("TColorAlpha"))
                prop->SetEditStyle(esEllipsis);
            else if (type.Kind == tkEnumeration)
                prop->SetEditStyle(esPickList);
            int defaultValue = 0;
            if (OnGetAttributeDefaultEvent)
                OnGetAttributeDefaultEvent(AObj, name, defaultValue);
            prop->SetDefaultValue(defaultValue);
            // Entry i of FTypeList describes row i of FStrings, so whatever adds or deletes a row
            // has to change both.
            FTypeList << type;
        }
        FStrings.EndUpdate();
        FClassTypes << className;
        return;
    }
    int row = -1;
    // This has to precede the class check below, which returns early for two objects of one class.
    // From the third object on the row is already gone.
    if (n == 2 && FindRow(NameKey, row)) {
        FStrings.Delete(row);
        FTypeList.removeAt(row);
    }
    // A class that was merged before has already removed the rows it lacks, so a second object of
    // it changes nothing.
    if (FClassTypes.contains(className))
        return;
    QStringList names;
    for (const QMetaProperty &property : Published(meta, false))
        names << QString::fromLatin1(property.name());
    // Going backwards keeps the indices still to be visited valid after a deletion.
    for (int i = FStrings.Count() - 1; i >= 0; --i) {
        const QString key = FStrings.Name(i);
        if (!key.isEmpty() && !names.contains(key)) {
            FStrings.Delete(i);
            FTypeList.removeAt(i);
        }
    }
    FClassTypes << className;
}

// Gives the text the bound objects share, or an empty string as soon as one differs. The
// comparison is made on the formatted text: 3, 3 and 3 give "3", while 3, 3 and 5 give "". An
// object without the property ends the loop with the text found so far.
QString TZelmoraValueListEditor::GetAttributeValueText(const TRowType &AType, const QString &APropName) const
{
    QString result;
    bool first = true;
    for (QObject *obj : FObjectList) {
        const QMetaProperty property = PropertyOf(obj, APropName);
        if (!property.isValid())
            break;
        const QVariant value = property.read(obj);
        QString text;
        switch (AType.Kind) {
        case tkInteger:
            if (AType.Name == QLatin1String("TColor"))
                text = ColorToHexText(value.toUInt());
            else if (AType.Name == QLatin1String("TColorAlpha"))
                text = AlphaColorToHexText(value.toUInt());
            else
                text = value.toString();
            break;
        case tkWChar:
            text = value.toChar();
            break;
        case tkEnumeration:
            if (AType.Name == QLatin1String("Boolean"))
                text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            else
                text = QString::fromLatin1(AType.Enum.valueToKey(value.toInt()));
            // The display hook runs before the comparison, so objects are compared by the text the
            // user sees.
            if (OnEnumToDisplayEvent)
                OnEnumToDisplayEvent(AType.Name, text);
            break;
        case tkFloat:
            // Uses the default locale, the same one StoreAttributeValue parses with, so shown text
            // can be read back.
            text = QLocale().toString(value.toDouble());
            break;
        case tkLString:
            text = QString::fromUtf8(value.toByteArray());
            break;
        case tkUString:
            text = value.toString();
            break;
        default:
            Unsupported(AType.Name);
        }
        if (first) {
            result = text;
            first = false;
        } else if (text != result) {
            return QString();
        }
    }
    return result;
}

// Writes the edited text into each bound object that has the property, then shows what the objects
// really hold. Without a pending edit (FModified) it does nothing. Text that doesn't convert, or a
// write that is refused, is reported per object and the loop goes on.
void TZelmoraValueListEditor::StoreAttributeValue(int ARow, const QString &AValue)
{
    if (!FModified)
        return;
    const TRowType type = GetRowType(ARow);
    const QString key = GetCell(0, ARow);
    const int count = int(FObjectList.size());
    // While the counter is raised, a refresh set off by a setter or an event handler returns early
    // and leaves the rows alone.
    ++FUpdateCounter;
    if (OnBeforeSetAttribute)
        OnBeforeSetAttribute(key, count);
    // Runs on success and on an exception alike. The counter has to drop before the refresh, which
    // would otherwise return early.
    auto finish = [&] {
        if (OnAfterSetAttribute)
            OnAfterSetAttribute(key, count);
        --FUpdateCounter;
        RefreshPropertiesValues();
    };
    auto report = [&] {
        if (OnSetAttributeError)
            OnSetAttributeError(key, AValue);
    };
    try {
        for (int i = count - 1; i >= 0; --i) {
            QObject *obj = FObjectList.at(i);
            const QMetaProperty property = PropertyOf(obj, key);
            if (!property.isValid())
                continue;
            QVariant value;
            bool ok = true;
            switch (type.Kind) {
            case tkInteger:
                if (type.Name == QLatin1String("TColor"))
                    value = QVariant::fromValue(HexTextToColor(AValue));
                else if (type.Name == QLatin1String("TColorAlpha"))
                    value = QVariant::fromValue(HexTextToAlphaColor(AValue, false));
                else
                    value = AValue.trimmed().toLongLong(&ok);
                break;
            case tkWChar:
                // Only the first character is stored; empty text counts as an error.
                ok = !AValue.isEmpty();
                value = ok ? QVariant(AValue.at(0)) : QVariant();
                break;
            case tkEnumeration: {
                QString name = AValue;
                // Turns the display text back into the enumeration's key, which the lookups below
                // need.
                if (OnDisplayToEnumEvent)
                    OnDisplayToEnumEvent(type.Name, name);
                if (type.Name == QLatin1String("Boolean")) {
                    // Only the exact words True and False pass; "true" is reported as an error.
                    ok = name == QLatin1String("True") || name == QLatin1String("False");
                    value = name == QLatin1String("True");
                } else {
                    const int number = type.Enum.keyToValue(name.toLatin1().constData(), &ok);
                    value = number;
                }
                break;
            }
            case tkFloat:
                value = QLocale().toDouble(AValue, &ok);
                break;
            case tkLString:
                value = AValue.toUtf8();
                break;
            case tkUString:
                value = AValue;
                break;
            default:
                Unsupported(type.Name);
            }
            // The object keeps its value when the text does not fit it.
            if (!ok || !property.write(obj, value))
                report();
        }
    } catch (...) {
        // Without this the counter would stay raised and block later refreshes.
        finish();
        throw;
    }
    // Reads the value back from the objects, so rejected text doesn't stay in the row: "4x" typed
    // over 7 shows 7 again. Inside an outer update the refresh in finish is skipped, and this line
    // alone corrects the row.
    if (!FObjectList.isEmpty() && PropertyOf(FObjectList.first(), key).isValid())
        SetValue(key, GetAttributeValueText(type, key));
    FModified = false;
    finish();
}

// Rereads the values without changing which rows exist, and drops any edit not yet stored. Does
// nothing during an update, since EndUpdate calls it again.
void TZelmoraValueListEditor::RefreshPropertiesValues()
{
    if (FUpdateCounter > 0)
        return;
    FStrings.BeginUpdate();
    for (int row = 0; row < FTypeList.size() && row < FStrings.Count(); ++row) {
        const QString key = FStrings.Name(row);
        FStrings.Put(row, key + QLatin1Char('=') + GetAttributeValueText(FTypeList.at(row), key));
    }
    FStrings.EndUpdate();
    HideEditors();
    FModified = false;
    FMouseDownRow = -1;
}

void TZelmoraValueListEditor::OpenColorStrip(int ARow)
{
    const TRowType type = GetRowType(ARow);
    const bool alpha = type.Name == QLatin1String("TColorAlpha");
    const QString text = GetCell(1, ARow);
    auto *strip = TBaseForm::Create<TZelmoraColorPicker>(this);
    // Captures the row and alpha flag by value, so the callbacks stay usable after this method has
    // returned.
    auto write = [this, ARow, alpha](quint32 color) {
        // A colour without alpha loses its top byte: 0xFF112233 is written as 0x112233.
        const QString hex = alpha ? AlphaColorToHexText(color) : ColorToHexText(color & 0x00FFFFFF);
        SetCell(1, ARow, hex);
        StoreAttributeValue(ARow, hex);
    };
    strip->SetColorPickerCallback(write);
    const int defaultValue = FStrings.FindItemProp(ARow) ? FStrings.FindItemProp(ARow)->DefaultValue() : 0;
    strip->SetColorPickerResetColor([write, defaultValue] { write(quint32(defaultValue)); });
    strip->SetDefaultColor(type.Name == QLatin1String("TColor") ? HexTextToColor(text)
                           : alpha                              ? HexTextToAlphaColor(text, true)
                                                                : 0);
    strip->PrepareShow();
    const QRect cell = visualRect(model()->index(ARow, 1));
    // bottomRight is the last pixel inside the cell, hence the + 1 below. With that pixel at x =
    // 499 and a strip 200 wide, the strip starts at 300 and ends flush with the cell, one pixel
    // beneath it.
    const QPoint bottomRight = viewport()->mapToGlobal(cell.bottomRight());
    strip->Popup(bottomRight.x() + 1 - strip->width(), bottomRight.y() + 1);
}
