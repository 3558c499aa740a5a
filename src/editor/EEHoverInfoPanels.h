// The content panels of the hover window (EEHoverInfoMainPanel.h), built in
// code from the hover records of the editor library: one per parse issue
// (its level's icon and colours, the message, where it stands, a copy link
// and "Fix with AI") and one per identifier (name, type, comment, the path
// of objects that hold it, and on request its DDL in a read-only editor).
// Clicks leave as editor events (EEHoverEvents.h) through the handler the
// window gives each panel. The tables behind the looks are plain functions,
// kept apart for tests. Main thread only.
#pragma once

#include "ColorTypes.h"
#include "EEHoverEvents.h"
#include "KorInterface.h"
#include "OlmAbi.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QTimer;
class TEEAutoCompleteMemo;
class TEEMemo;
class TImageLabel;

// How an issue of a level looks: levels other than 1 and 2 look like 0.
struct THoverLevelStyle {
    QString Icon;
    TColor Background;
    TColor Border;
};
THoverLevelStyle HoverLevelStyle(qint32 Level, bool Dark);

// The icon and localized caption of an identifier's type text for the
// editor's connection type; none for an unknown text.
struct THoverIdentifierType {
    QString Icon;
    QString Caption;
};
THoverIdentifierType HoverIdentifierType(const QByteArray &TypeText, libkorInterface::TCCConnType ConnType);

// The index in the shared 16x16 list of a panel icon's name; -1 when the
// list holds no picture for it.
int HoverImageIndex(const QString &Name);

// Whether the DDL link shows for an object: not for a schema of a system
// whose schemas have no DDL of their own.
bool HoverShowsDDLLink(libkorInterface::TCMObjectType ObjectType, libkorInterface::TCCConnType ConnType);

// Measuring routines that size the panels' labels and memos.
int MeasureWrappedLabelHeight(const QLabel *Label);
int MeasureMemoTextWidth(const QPlainTextEdit *Memo);
int MeasureWrappedMemoHeight(const QPlainTextEdit *Memo);
int MeasureMemoLinesHeight(const QPlainTextEdit *Memo, int Lines);

class TEEHoverInfoIssuePanel : public QFrame
{
    Q_OBJECT
public:
    TEEHoverInfoIssuePanel(QObject *AOwner, QWidget *AParent, TEEAutoCompleteMemo *AEEMemo);

    void SetupControls(const TEEIssue &Issue);

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool Value) { FDarkTheme = Value; }
    TEEEventsHandler EventHandler;

    // The link handlers.
    void OnCopyLabelClicked();
    void OnCopyTimer();
    void OnFixWithAI();

    QLabel *Image() const { return FImage; }
    QLabel *MessageLabel() const { return FMessageLabel; }
    QLabel *InfoLabel() const { return FInfoLabel; }
    TImageLabel *CopyLabel() const { return FCopyLabel; }
    TImageLabel *FixWithAILabel() const { return FFixWithAILabel; }
    QString IconName() const { return FIconName; }
    QTimer *CopyTimer() const { return FCopyTimer; }

private:
    TEEAutoCompleteMemo *FEEMemo;
    bool FDarkTheme = false;
    qint64 FStatementStart = 0;
    qint64 FStatementLength = 0;
    QTimer *FCopyTimer = nullptr;
    QLabel *FImage = nullptr;
    QLabel *FMessageLabel = nullptr;
    QLabel *FInfoLabel = nullptr;
    TImageLabel *FCopyLabel = nullptr;
    TImageLabel *FFixWithAILabel = nullptr;
    QString FIconName;
};

class TEEHoverInfoIdentifierPanel : public QFrame
{
    Q_OBJECT
public:
    TEEHoverInfoIdentifierPanel(QObject *AOwner, QWidget *AParent, TEEAutoCompleteMemo *AEEMemo);

    void SetupControls(const TEEIdentifier &Identifier, bool DDLExpanded);

    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool Value) { FDarkTheme = Value; }
    THoveredInfoPanelStyles PanelStyles() const { return FPanelStyles; }
    void SetPanelStyles(THoveredInfoPanelStyles Value) { FPanelStyles = Value; }
    TEEEventsHandler EventHandler;

    void OnPathLabelClicked(TImageLabel *Sender);
    void OnDDLLabelClicked(TImageLabel *Sender);

    QLabel *NameLabel() const { return FNameLabel; }
    QLabel *TypeLabel() const { return FTypeLabel; }
    QPlainTextEdit *CommentMemo() const { return FCommentMemo; }
    TImageLabel *DDLLabel() const { return FDDLLabel; }
    QFrame *DDLPanel() const { return FDDLPanel; }
    TEEMemo *DDLMemo() const { return FDDLMemo; }
    QList<TImageLabel *> PathLabels() const { return FPathLabels; }
    QString IconName() const { return FIconName; }
    int SuggestedWidth() const { return FSuggestedWidth; }

private:
    void UpdateSuggestedWidth(const QWidget *Control);
    int Scaled(int Value) const;
    int SetupTitle(const TEEIdentifier &Identifier, const THoverIdentifierType &type);
    int SetupComment(const QString &comment, int y);
    int SetupPath(const TEEIdentifier &Identifier, libkorInterface::TCCConnType connType, int y);
    int SetupDDL(const TEEIdentifier &Identifier, libkorInterface::TCCConnType connType, int y);

    TEEAutoCompleteMemo *FEEMemo;
    bool FDarkTheme = false;
    void *FObjectHandle = nullptr;
    qint64 FIdentStartPos = 0;
    QLabel *FImage = nullptr;
    QLabel *FNameLabel = nullptr;
    QLabel *FTypeLabel = nullptr;
    QPlainTextEdit *FCommentMemo = nullptr;
    TImageLabel *FDDLLabel = nullptr;
    QFrame *FDDLPanel = nullptr;
    QLabel *FDDLLoading = nullptr;
    TEEMemo *FDDLMemo = nullptr;
    int FSuggestedWidth = 460;
    THoveredInfoPanelStyles FPanelStyles = hipsPathLabelClickable;
    QList<TImageLabel *> FPathLabels;
    QString FIconName;
};
