/*
 * Stores the grid's "key=value" lines together with optional properties per line. FLines and
 * FItemProps run in parallel: each change to the lines makes the same change to the properties,
 * with a null entry for a line that has none. Changes are wrapped in Changing() and Changed(),
 * which stay silent between BeginUpdate() and EndUpdate(). The setters of a property object
 * refresh the editor it was made for.
 */
#include "ValueListStrings.h"

#include "Localization.h"
#include "ZelmoraValueListEditor.h"

#include <algorithm>
#include <numeric>

void TItemProp::RefreshEditor()
{
    if (FEditor)
        FEditor->RefreshEditor();
}

void TItemProp::SetEditMask(const QString &AValue)
{
    FEditMask = AValue;
    RefreshEditor();
}

void TItemProp::SetEditStyle(TEditStyle AValue)
{
    FEditStyle = AValue;
    RefreshEditor();
}

void TItemProp::SetPickList(const QStringList &AValue)
{
    FPickList = AValue;
    // The edit style follows the list only between esSimple and esPickList; a row with another
    // style keeps it whatever the list holds.
    if (FEditStyle == esSimple && !FPickList.isEmpty())
        FEditStyle = esPickList;
    else if (FEditStyle == esPickList && FPickList.isEmpty())
        FEditStyle = esSimple;
    RefreshEditor();
}

void TItemProp::SetMaxLength(int AValue)
{
    FMaxLength = AValue;
    RefreshEditor();
}

void TItemProp::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    RefreshEditor();
}

void TItemProp::Assign(const TItemProp &ASource)
{
    // The fields are written directly, not through the setters: the editor is refreshed once, and
    // SetPickList() cannot alter the style just copied.
    FEditMask = ASource.FEditMask;
    FEditStyle = ASource.FEditStyle;
    FPickList = ASource.FPickList;
    FMaxLength = ASource.FMaxLength;
    FReadOnly = ASource.FReadOnly;
    FKeyDesc = ASource.FKeyDesc;
    RefreshEditor();
}

QString TValueListStrings::Name(int AIndex) const
{
    const QString &line = FLines.at(AIndex);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals);
}

QString TValueListStrings::ValueFromIndex(int AIndex) const
{
    const QString &line = FLines.at(AIndex);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.mid(equals + 1);
}

int TValueListStrings::IndexOfName(const QString &AName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Name(i) == AName)
            return i;
    return -1;
}

bool TValueListStrings::KeyIsValid(const QString &AKey, bool ARaiseError) const
{
    if (AKey.contains(QLatin1Char('=')))
        throw EValueListError(Localization::rsValueListKeyEquals);
    // Without an editor, without keyUnique or with an empty key, duplicates are not looked for at
    // all, so several lines may lack a key.
    if (!FEditor || !(FEditor->KeyOptions() & keyUnique) || AKey.isEmpty())
        return true;
    if (IndexOfName(AKey) < 0)
        return true;
    if (ARaiseError)
        throw EValueListError(QString(Localization::rsValueListDuplicateKey).replace(QLatin1String("%s"), AKey));
    return false;
}

static QString NameOf(const QString &ALine)
{
    const qsizetype equals = ALine.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : ALine.left(equals);
}

void TValueListStrings::Insert(int AIndex, const QString &ALine)
{
    // Checked before Changing(), so a refused line leaves the list untouched and raises no event.
    KeyIsValid(NameOf(ALine), true);
    Changing();
    FLines.insert(AIndex, ALine);
    FItemProps.insert(AIndex, nullptr);
    Changed();
}

void TValueListStrings::Put(int AIndex, const QString &ALine)
{
    const QString name = NameOf(ALine);
    if (name.contains(QLatin1Char('=')))
        KeyIsValid(name, true);
    const int other = IndexOfName(name);
    if (other >= 0 && other != AIndex)
        KeyIsValid(name, true);
    Changing();
    FLines[AIndex] = ALine;
    Changed();
}

void TValueListStrings::Delete(int AIndex)
{
    Changing();
    FLines.removeAt(AIndex);
    FItemProps.removeAt(AIndex);
    Changed();
}

void TValueListStrings::Exchange(int AIndex1, int AIndex2)
{
    Changing();
    FLines.swapItemsAt(AIndex1, AIndex2);
    FItemProps.swapItemsAt(AIndex1, AIndex2);
    Changed();
}

void TValueListStrings::Sort()
{
    Changing();
    // Positions are sorted instead of lines, so that the properties can follow: "b=1", "A=2" gives
    // the order 1, 0, and both lists are rebuilt from it. Lines that differ only in case keep
    // their order.
    QList<int> order(Count());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return FLines.at(a).compare(FLines.at(b), Qt::CaseInsensitive) < 0;
    });
    QStringList lines;
    QList<std::shared_ptr<TItemProp>> props;
    for (int i : order) {
        lines << FLines.at(i);
        props << FItemProps.at(i);
    }
    FLines = lines;
    FItemProps = props;
    Changed();
}

void TValueListStrings::Clear()
{
    Changing();
    FLines.clear();
    FItemProps.clear();
    Changed();
}

void TValueListStrings::Assign(const TValueListStrings &ASource)
{
    Changing();
    FLines = ASource.FLines;
    FItemProps.clear();
    for (const std::shared_ptr<TItemProp> &prop : ASource.FItemProps) {
        // Each property object is made anew for this list's editor; sharing the source's would let
        // a change in one list show in the other.
        std::shared_ptr<TItemProp> copy;
        if (prop) {
            copy = std::make_shared<TItemProp>(FEditor);
            copy->Assign(*prop);
        }
        FItemProps << copy;
    }
    Changed();
}

TItemProp *TValueListStrings::FindItemProp(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FItemProps.size())
        return nullptr;
    return FItemProps.at(AIndex).get();
}

TItemProp *TValueListStrings::GetItemProp(int AIndex)
{
    // The list owns the returned object. The pointer survives sorting and exchanging, but not the
    // deletion of its line, Clear() or Assign().
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    if (!FItemProps.at(AIndex))
        FItemProps[AIndex] = std::make_shared<TItemProp>(FEditor);
    return FItemProps.at(AIndex).get();
}

TItemProp *TValueListStrings::GetItemProp(const QString &AKey)
{
    // An empty list gives null where a filled one raises, so callers have to test the result, as
    // PutItemProp() does.
    if (Count() == 0)
        return nullptr;
    const int index = IndexOfName(AKey);
    if (index < 0)
        throw EValueListError(QString(Localization::rsValueListKeyNotFound).replace(QLatin1String("%s"), AKey));
    return GetItemProp(index);
}

void TValueListStrings::PutItemProp(const QString &AKey, const TItemProp &AValue)
{
    if (TItemProp *prop = GetItemProp(AKey))
        prop->Assign(AValue);
}

void TValueListStrings::EndUpdate()
{
    // Updates nest: only the outermost EndUpdate() raises OnChange, once for the whole batch. A
    // call without a matching BeginUpdate() does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TValueListStrings::Changing()
{
    if (!Updating() && OnChanging)
        OnChanging();
}

void TValueListStrings::Changed()
{
    if (!Updating() && OnChange)
        OnChange();
}
