// The join-type popup: one large row per join type the database knows, with
// its picture, its name and a sentence on what it does, and a last row
// "Custom" whose edit takes a join keyword of the user's own. Clicking a
// join-type row confirms the popup; the custom row is confirmed with the
// popup's own keys, and only a join keyword the database knows is taken.
#pragma once

#include "NestedList.h"
#include "QBPopupFrame.h"
#include "WyseAbi.h"

class QLabel;
class QLineEdit;

class TQBNestedListJoinTypeDataNode : public TNestedListDataNode {
public:
    explicit TQBNestedListJoinTypeDataNode(quint8 AJoinType);
    quint8 JoinType() const { return FJoinType; }
    QString JoinTypeName() const { return FJoinTypeName; }
    QString JoinTypeDescription() const { return FJoinTypeDescription; }

private:
    quint8 FJoinType;
    QString FJoinTypeName;
    QString FJoinTypeDescription;
};

class TQBNestedListCustomJoinTypeDataNode : public TNestedListDataNode {
public:
    TQBNestedListCustomJoinTypeDataNode();
    quint8 JoinType() const { return JoinTypeUNDEF; }
    QString JoinTypeName() const { return FJoinTypeName; }
    QString CustomJoinString() const { return FCustomJoinString; }
    void SetCustomJoinString(const QString &AValue) { FCustomJoinString = AValue; }

private:
    QString FJoinTypeName;
    QString FCustomJoinString;
};

class TQBJoinTypeNestedList;

class TQBNestedListJoinTypeRow : public TNestedListRow {
public:
    explicit TQBNestedListJoinTypeRow(QWidget *AOwner);
    void UpdateUIControls() override;
    QLabel *TitleLabel() const { return FJoinTypeTitleLabel; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *FJoinTypeImage;
    QLabel *FJoinTypeTitleLabel;
    QLabel *FJoinTypeDescriptionLabel;
    QWidget *FDummyTopPanel;
};

class TQBNestedListCustomJoinTypeRow : public TNestedListRow {
public:
    explicit TQBNestedListCustomJoinTypeRow(QWidget *AOwner);
    void UpdateUIControls() override;
    QLineEdit *CustomJoinStringEdit() const { return FCustomJoinStringEdit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *FJoinTypeImage;
    QLabel *FJoinTypeLabel;
    QLineEdit *FCustomJoinStringEdit;
    QWidget *FDummyTopPanel;
};

class TQBJoinTypeNestedList : public TNestedList {
public:
    explicit TQBJoinTypeNestedList(QWidget *AOwner);

    qint32 DatabaseType() const { return FDatabaseType; }
    void SetDatabaseType(qint32 AValue) { FDatabaseType = AValue; }
    bool SupportJoinTypeComma() const { return FSupportJoinTypeComma; }
    void SetSupportJoinTypeComma(bool AValue) { FSupportJoinTypeComma = AValue; }
    int SelectionCount() const { return int(SelectedRowIndexes().size()); }
    std::function<void(QObject *)> OnClick;
    std::function<void(QObject *)> OnDblClick;

    // The join types this database offers, in the order of the rows; the
    // custom row last.
    QList<quint8> OfferedJoinTypes() const;
    void PrepareShow(quint8 JoinType, const QString &CustomJoinString);
    quint8 ObtainJoinType() const;
    QString ObtainCustomJoinString() const;

    TNestedListDataNode *CreateRootNode() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void DrawExtraRows() override {}

private:
    qint32 FDatabaseType = 0;
    bool FSupportJoinTypeComma = true;
};

class TQBJoinTypeListFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    explicit TQBJoinTypeListFrame(QWidget *AOwner);

    quint8 DefaultJoinType() const { return FDefaultJoinType; }
    void SetDefaultJoinType(quint8 AValue) { FDefaultJoinType = AValue; }
    QString DefaultCustomJoinString() const { return FDefaultCustomJoinString; }
    void SetDefaultCustomJoinString(const QString &AValue) { FDefaultCustomJoinString = AValue; }
    void SetDatabaseType(qint32 AValue) { FJoinTypeList->SetDatabaseType(AValue); }
    void SetSupportJoinTypeComma(bool AValue) { FJoinTypeList->SetSupportJoinTypeComma(AValue); }
    bool ListActive() const;
    bool JoinTypeSelected() const { return FJoinTypeList->SelectionCount() > 0; }
    TQBJoinTypeNestedList *JoinTypeList() const { return FJoinTypeList; }
    void SetOnListClick(std::function<void(QObject *)> AEvent) { FJoinTypeList->OnClick = std::move(AEvent); }

    quint8 ObtainJoinType() const { return FJoinTypeList->ObtainJoinType(); }
    QString ObtainCustomJoinString() const { return FJoinTypeList->ObtainCustomJoinString(); }

    void PrepareShow() override;
    void HandleShow(QObject *Sender) override;
    bool HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    bool CheckInput(QString &Error) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBJoinTypeNestedList *FJoinTypeList;
    quint8 FDefaultJoinType = JoinTypeUNDEF;
    QString FDefaultCustomJoinString;
};

// Whether a join keyword typed by the user is one the database knows; the
// error says why not, fit to show.
bool CheckCustomJoinKeyword(qint32 DatabaseType, const QString &Text, QString &Error);
