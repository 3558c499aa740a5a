// Quick filters and quick sorts of a chart field: the operator codes the
// core library takes, which value editor a field gets, and the small popup
// editor in which the user types or picks the value.
#pragma once

#include "KorInterface.h"
#include "PopupForm.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;

enum TFilterPopupEditType : quint8 { fetText, fetNumber, fetDate, fetTime, fetDateTime };
enum TFilterPopupEditValueContent : quint8 { fvcEmpty, fvcSingle, fvcList, fvcCustomized };

// Operator codes of a quick filter.
inline constexpr qint32 QuickFilterEqual = 1;
inline constexpr qint32 QuickFilterNotEqual = 2;
inline constexpr qint32 QuickFilterLessOrEqual = 4;
inline constexpr qint32 QuickFilterGreaterOrEqual = 6;
inline constexpr qint32 QuickFilterLike = 7;
inline constexpr qint32 QuickFilterUnlike = 9;
inline constexpr qint32 QuickFilterInList = 24;
inline constexpr qint32 QuickFilterNotInList = 25;

// The editor a field of fieldType with aggregateType gets: an aggregated
// value is a number whatever the field holds.
TFilterPopupEditType QuickFilterEditType(quint32 fieldType, quint32 aggregateType);
// Several values may be picked for equality and containment only.
bool QuickFilterAllowsMultipleValues(qint32 criteria);
// The code sent for the user's operator: a list of values turns equality
// and containment into their list forms.
qint32 QuickFilterCriteriaToSend(qint32 criteria, TFilterPopupEditValueContent content);

// One quick-sort action: its name, caption, direction and sort category.
struct TQuickSortEntry {
    const char *ActionName;
    bool Ascending;
    quint32 Category;
    QString Caption() const;
};
const QList<TQuickSortEntry> &QuickSortEntries();

// The popup in which the value of a quick filter is typed, or picked from
// the field's sample values. Confirming reports the value through
// ValueEditEvent: one value as it stands (fvcSingle), several as one
// comma-separated text with values that hold a comma or a quote in double
// quotes (fvcList), nothing as fvcEmpty.
class TFilterValuePopupEditForm : public TPopupForm
{
public:
    using TValueEditEvent = std::function<bool(const QString &value, TFilterPopupEditValueContent content)>;
    using TObtainSampleValueListEvent = std::function<QStringList(const QString &fieldName)>;

    explicit TFilterValuePopupEditForm(QWidget *AOwner);

    quint32 ConnType = 0;
    TFilterPopupEditType EditType = fetText;
    bool AllowMultipleSelection = false;
    TValueEditEvent ValueEditEvent;
    TObtainSampleValueListEvent ObtainSampleValueListEvent;

    void PrepareShow(const QString &FieldName, const QString &Value, bool IsListValue,
                     const QList<libkorInterface::TCMFilterValueType> &ValueTypes,
                     libkorInterface::TCMFilterValueType ValueType);
    QString FieldName() const { return FFieldName; }
    // Reports the value as it stands and closes with OK.
    void Confirm();

    // Tests stand in for the modal popup: the hook receives the editor,
    // prepared, in place of showing it, and answers the modal result.
    using THook = std::function<int(TFilterValuePopupEditForm &editor)>;
    static void SetPopupHook(THook hook);
    int PopupModal(int PosLeft, int PosTop) override;

    QLineEdit *ValueEdit() const { return FEdit; }
    QListWidget *SampleList() const { return FSamples; }

private:
    QString FFieldName;
    QLineEdit *FEdit = nullptr;
    QListWidget *FSamples = nullptr;
};

// The text of several values as a list criterion reads it.
QString JoinFilterListValues(const QStringList &values);
