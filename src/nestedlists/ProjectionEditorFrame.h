// The projection editor that designers embed: a top strip with the choice
// between "Include" and "Exclude" and, for MongoDB, "Exclude _id"; the
// projection list; and the bottom strip with "Move Up", "Move Down" and an
// optional apply panel. It loads the list and the two projection-wide
// settings from a core projection list and writes them back.
#pragma once

#include "ProjectionList.h"

#include <QWidget>

class QPushButton;
class QRadioButton;
class QToolButton;

enum TProjectionMode { pmNormal, pmCharts };

class TProjectionNestedListFrame : public QWidget
{
public:
    explicit TProjectionNestedListFrame(QWidget *AOwner = nullptr);

    TProjectionMode ProjectionMode() const { return FProjectionMode; }
    void SetProjectionMode(TProjectionMode Value);
    quint32 ParentFormID() const { return FParentFormID; }
    void SetParentFormID(quint32 Value);
    bool Projected();
    libkorInterface::TCCConnType ConnType() const { return FProjectionNestedList->ConnType; }
    void SetConnType(libkorInterface::TCCConnType Value);
    bool ProjectionViewActive() const { return FProjectionNestedList->Active(); }
    bool AlwaysApply() const { return FAlwaysApply; }
    void SetAlwaysApply(bool Value);
    bool PendingChanges() const { return FPendingChanges; }
    void SetPendingChanges(bool Value);
    bool IsEmpty() const { return FProjectionNestedList->IsEmpty(); }
    TNotifyEvent OnProjectionFrameChanged;
    TNotifyEvent OnApply() const { return FOnApply; }
    void SetOnApply(TNotifyEvent Value);
    bool AllowCustomFieldName() const { return FProjectionNestedList->AllowCustomFieldName; }
    void SetAllowCustomFieldName(bool Value) { FProjectionNestedList->AllowCustomFieldName = Value; }

    TProjectionNestedList *ProjectionNestedList() const { return FProjectionNestedList; }
    QRadioButton *rbInclude() const { return FrbInclude; }
    QRadioButton *rbExclude() const { return FrbExclude; }
    TCheckBox *cbExcludeUnderScoreID() const { return FcbExcludeUnderScoreID; }
    QWidget *PanelApply() const { return FPanelApply; }
    QToolButton *btApply() const { return FbtApply; }
    QWidget *PanelCriteriaEdited() const { return FPanelCriteriaEdited; }

    void PrepareShow(void *ProjectionHandle);
    void SaveProjections(bool MarkFieldsProjected);
    void Apply();
    void ApplyTheme();
    void FocusProjectionFrame() { FProjectionNestedList->FocusNestedList(); }
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
    {
        FProjectionNestedList->HandleKeyDown(Sender, Key, Shift);
    }
    // Adds the host's field names; MongoDB's "_id" is left to the check box.
    void SetFieldList(const TFilterStringList &AStrings, bool ClearExisting);
    void UpdateFieldNames(const QList<QPair<QString, QString>> &ADict)
    {
        FProjectionNestedList->UpdateFieldNames(ADict);
    }
    void UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                             const QList<bool> &AWarningList)
    {
        FProjectionNestedList->UpdateFieldWarnings(AFieldList, AMessageList, AWarningList);
    }
    void SetEnabled(bool Value);
    // Disabled by SetEnabled and not yet enabled again.
    bool IsDisabledByCount() const { return FDisableCount > 0; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void ProjectionListChanged();
    void UpdateApplyPanel();
    void AttachChoiceHandlers(bool Attach);
    int S(int Value) const;

    QWidget *FPanelTop = nullptr;
    QRadioButton *FrbInclude = nullptr;
    TLabel *FlaSeparator = nullptr;
    QRadioButton *FrbExclude = nullptr;
    TCheckBox *FcbExcludeUnderScoreID = nullptr;
    QWidget *FPanelBottom = nullptr;
    QToolButton *FbtMoveUp = nullptr;
    QToolButton *FbtMoveDown = nullptr;
    QWidget *FPanelApply = nullptr;
    QToolButton *FbtApply = nullptr;
    QWidget *FPanelCriteriaEdited = nullptr;
    TLabel *FlaCriteriaEdited = nullptr;
    TProjectionMode FProjectionMode = pmNormal;
    quint32 FParentFormID = 0;
    TProjectionNestedList *FProjectionNestedList = nullptr;
    QPushButton *FApplyButton = nullptr;
    TNotifyEvent FOnApply;
    bool FAlwaysApply = false;
    bool FPendingChanges = false;
    int FDisableCount = 0;
    QList<QMetaObject::Connection> FChoiceConnections;
};
