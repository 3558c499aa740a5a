// TZelmoraValueListEditor: the two-column name-value grid (key on the left,
// value on the right) over TValueListStrings, and, bound to objects, an
// inspector of their properties read through the Qt meta-object system:
// each readable and writable property declared below QObject becomes a row,
// with several objects only the properties all of them share remain (and
// "Name" goes), a value shows only where all objects agree, and an edit is
// written into every object. Booleans are check boxes, enumerations pick
// lists, colours (TColor, TColorAlpha) "#RRGGBB"/"#RRGGBBAA" texts with the
// compact colour strip.
//
// A property whose C++ type the meta-object system cannot tell apart (a
// typedef such as TColor over an unsigned integer) names its type in class
// information "PropertyType.<property>", for example
// Q_CLASSINFO("PropertyType.Color", "TColor").
//
// Failures: the grid operations that the caller drives raise
// EValueListError (see ValueListStrings.h, and "Grid index out of range",
// "goColMoving is not a supported option", and "<class> does not support
// <type> yet..." for property types it cannot convert). A write that an
// object refuses, a text that is not a number, or an enumeration name that
// does not exist keeps the object's value and is reported through
// OnSetAttributeError. Main thread only.
#pragma once

#include "ThemeColors.h"
#include "ValueListStrings.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QTableWidget>

#include <functional>

enum TKeyOption { keyEdit = 1, keyAdd = 2, keyDelete = 4, keyUnique = 8 };
using TKeyOptions = int;
enum TDisplayOption { doColumnTitles = 1, doAutoColResize = 2, doKeyColFixed = 4 };
using TDisplayOptions = int;
// The grid options that can be asked for; column moving cannot.
enum TGridOption { goColSizing = 1, goEditing = 2, goRowSelect = 4, goColMoving = 8 };
using TGridOptions = int;

// The kinds of property types the inspector tells apart.
enum TTypeKind { tkUnknown, tkInteger, tkWChar, tkEnumeration, tkFloat, tkLString, tkUString, tkInt64, tkClass };

struct TRowType {
    TTypeKind Kind = tkUnknown;
    QString Name;
    QMetaEnum Enum; // for enumerations other than Boolean
};

// The row type of a property of a class.
TRowType RowTypeOf(const QMetaObject *meta, const QMetaProperty &property);

class TZelmoraValueListEditor : public QTableWidget
{
    Q_OBJECT
    // The dark theme writes both by name; cells then draw their texts in
    // ColorText and Boolean rows the program's check-box pictures.
    Q_PROPERTY(bool DarkTheme READ DarkTheme WRITE SetDarkTheme)
    Q_PROPERTY(TColor ColorText READ ColorText WRITE SetColorText)

public:
    explicit TZelmoraValueListEditor(QWidget *AParent = nullptr);
    ~TZelmoraValueListEditor() override;

    TValueListStrings &Strings() { return FStrings; }
    TKeyOptions KeyOptions() const { return FKeyOptions; }
    // keyAdd brings keyEdit, and dropping keyEdit drops keyAdd.
    void SetKeyOptions(TKeyOptions AValue);
    TDisplayOptions DisplayOptions() const { return FDisplayOptions; }
    void SetDisplayOptions(TDisplayOptions AValue);
    TGridOptions GridOptions() const { return FGridOptions; }
    void SetGridOptions(TGridOptions AValue);

    // Rows and cells; row numbers are line indexes (no title row among them).
    QString GetCell(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const QString &AValue);
    QString GetValue(const QString &AKey) const;
    void SetValue(const QString &AKey, const QString &AValue);
    bool FindRow(const QString &AKeyName, int &ARow) const;
    int InsertRow(const QString &AKeyName, const QString &AValue, bool AAppend);
    void DeleteRow(int ARow);
    // Shows the strings again (unless an edit is being applied).
    void Refresh();
    void HideEditors();

    // ---- Objects
    const QList<QObject *> &EditingObjects() const { return FObjectList; }
    void AddObject(QObject *AObj, bool ASorted = true);
    void RemoveObject(QObject *AObj);
    void BeginUpdate() { ++FUpdateCounter; }
    void EndUpdate();
    void Clear();
    void RefreshProperties();
    void RefreshPropertiesValues();
    TRowType GetRowType(int ARow) const;
    // Writes a row's text into every bound object.
    void StoreAttributeValue(int ARow, const QString &AValue);
    // Toggles a Boolean row between "True" and "False" and writes it.
    void ToggleBooleanRow(int ARow);
    // Opens the colour strip under a colour row's value cell.
    void OpenColorStrip(int ARow);

    // Events
    std::function<void(const QString &AKey, bool &AAllowShow)> OnAllowShowKeyEvent;
    std::function<void(QString &AKey)> OnKeyLocalizationEvent;
    std::function<void(QObject *AObj, const QString &APropName, int &ADefaultValue)> OnGetAttributeDefaultEvent;
    std::function<void(const QString &ATypeName, QString &AEnumValue)> OnEnumToDisplayEvent;
    std::function<void(const QString &ATypeName, QString &AEnumValue)> OnDisplayToEnumEvent;
    std::function<void(const QString &AKey, bool &AAllowShow)> OnAllowShowPickListEvent;
    std::function<void(const QString &AKey, const QString &ATypeName, QStringList &AValues)> OnGetPickList;
    std::function<void(const QString &AKey, int ACount)> OnBeforeSetAttribute;
    std::function<void(const QString &AKey, int ACount)> OnAfterSetAttribute;
    std::function<void(const QString &AKey, const QString &AValue)> OnSetAttributeError;

    // The pick list of a row's value cell: its own list, then the host's
    // or the enumeration's names.
    QStringList PickListValues(int ARow) const;
    // The button of a cell's in-place editor: none for a key; for a value
    // the row's own style, else a pick list when the row has entries.
    TEditStyle EditStyleOf(int ACol, int ARow) const;
    // The ellipsis button of a value cell's editor; opens the colour strip
    // of the current row until the host sets its own.
    std::function<void()> OnEditButtonClick;
    // Visible lines of the editors' drop-down pick list.
    int DropDownRows = 8;

    static QString ColorToHexText(TColor AColor);
    static QString AlphaColorToHexText(quint32 AValue);
    static TColor HexTextToColor(const QString &AText);
    static quint32 HexTextToAlphaColor(const QString &AText, bool AWithoutAlpha);

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool AValue);
    TColor ColorText() const { return FColorText; }
    void SetColorText(TColor AValue);

    // How many times the rows were built from the objects (for tests of
    // deferred binding).
    int PropertyBuildCount() const { return FPropertyBuildCount; }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) override;

private:
    friend class TItemProp;
    friend class TValueListStrings;
    void RefreshEditor();
    void FitColumnWidths();
    void CellEdited(QTableWidgetItem *AItem);
    void LoadObjectProperties(QObject *AObj, bool ASorted);
    QString GetAttributeValueText(const TRowType &AType, const QString &APropName) const;
    bool IsEmptyRow(int ARow) const;
    bool IsCheckRow(int ARow) const;
    bool IsColorRow(int ARow) const;

    TValueListStrings FStrings;
    QList<TRowType> FTypeList;
    QStringList FClassTypes;
    QList<QObject *> FObjectList;
    TKeyOptions FKeyOptions = 0;
    TDisplayOptions FDisplayOptions = doAutoColResize | doKeyColFixed;
    TGridOptions FGridOptions = goColSizing | goEditing;
    QString FDupKeySave;
    bool FDeleting = false;
    bool FLeavingEmptyRow = false;
    bool FFilling = false;
    // Wheel turn not yet a whole notch (fine-grained wheels and pads).
    int FWheelRest = 0;
    bool FModified = false;
    int FUpdateCounter = 0;
    int FPropertyBuildCount = 0;
    bool FDarkTheme = false;
    TColor FColorText = 0;
    int FMouseDownRow = -1;
    QPoint FMouseDownPos;
};
