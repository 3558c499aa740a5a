// The rows of the name-value grid: lines "key=value", each with optional
// item properties (edit style, pick list, edit mask, maximum length,
// read-only flag, key description, default value) that move with the line
// when lines are inserted, deleted, exchanged or sorted.
//
// Failures raise EValueListError with a text fit for the user: a key with
// "=", a duplicate key where keys must be unique, item properties asked for
// a key that is not there. Main thread only.
#pragma once

#include "InplaceEditButton.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

class TZelmoraValueListEditor;

class EValueListError : public std::runtime_error
{
public:
    explicit EValueListError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

class TItemProp
{
public:
    explicit TItemProp(TZelmoraValueListEditor *AEditor = nullptr) : FEditor(AEditor) {}

    QString EditMask() const { return FEditMask; }
    void SetEditMask(const QString &AValue);
    TEditStyle EditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditStyle AValue);
    // The pick list; setting it switches a simple row to a pick list and an
    // emptied pick-list row back to simple.
    const QStringList &PickList() const { return FPickList; }
    void SetPickList(const QStringList &AValue);
    bool HasPickList() const { return !FPickList.isEmpty(); }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    QString KeyDesc() const { return FKeyDesc; }
    void SetKeyDesc(const QString &AValue) { FKeyDesc = AValue; }
    int DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(int AValue) { FDefaultValue = AValue; }

    // Copies everything but the default value.
    void Assign(const TItemProp &ASource);

private:
    void RefreshEditor();

    TZelmoraValueListEditor *FEditor;
    QString FEditMask;
    TEditStyle FEditStyle = esSimple;
    QStringList FPickList;
    int FMaxLength = 0;
    bool FReadOnly = false;
    QString FKeyDesc;
    int FDefaultValue = 0;
};

class TValueListStrings
{
public:
    explicit TValueListStrings(TZelmoraValueListEditor *AEditor = nullptr) : FEditor(AEditor) {}

    int Count() const { return int(FLines.size()); }
    QString Line(int AIndex) const { return FLines.at(AIndex); }
    // The key: the text before the first "=", empty without one.
    QString Name(int AIndex) const;
    // The text after the first "=", the whole line without one.
    QString ValueFromIndex(int AIndex) const;
    int IndexOfName(const QString &AName) const;
    QStringList Lines() const { return FLines; }

    void Add(const QString &ALine) { Insert(Count(), ALine); }
    void Insert(int AIndex, const QString &ALine);
    // Replaces a line; its key may not be another line's where keys are unique.
    void Put(int AIndex, const QString &ALine);
    void Delete(int AIndex);
    void Exchange(int AIndex1, int AIndex2);
    void Sort();
    void Clear();
    // Copies the lines and their item properties.
    void Assign(const TValueListStrings &ASource);

    // Always raises for a key with "="; a duplicate raises only with
    // ARaiseError and keyUnique.
    bool KeyIsValid(const QString &AKey, bool ARaiseError = true) const;

    // The item properties of a line, made when missing; a key that is not
    // there raises.
    TItemProp *GetItemProp(int AIndex);
    TItemProp *GetItemProp(const QString &AKey);
    void PutItemProp(const QString &AKey, const TItemProp &AValue);
    // Without making them; null when the line has none.
    TItemProp *FindItemProp(int AIndex) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    std::function<void()> OnChanging;
    std::function<void()> OnChange;

private:
    void Changing();
    void Changed();

    TZelmoraValueListEditor *FEditor;
    QStringList FLines;
    QList<std::shared_ptr<TItemProp>> FItemProps;
    int FUpdateCount = 0;
};
