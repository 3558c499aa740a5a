// TSQLPreviewTabSheet: the designer page that shows, read-only, what the
// form service derives from the object being designed. Two views:
// "Changes", the statement that saving would run ("No Changes" when there is
// none), and "DDL", the object's definition; for an existing object whose
// definition changed, the definitions before and after stand side by side
// with the differences marked, and the two editors scroll together. A
// designer that wants one statement only (IsSingleSQLPreview) gets no view
// switch. MongoDB designers call the page "Script Preview".
//
// The texts always come from the owning form (ObtainSQLForPreviewType: 0
// the statement, 1 the definition before the edit, 2 after it), asked every
// time the page shows, the view changes or RefreshControls runs while the
// page is visible. Colours follow the theme of the moment SetupControls runs.
//
// Main thread only.
#pragma once

#include "SQLPreviewPage.h"

#include <QPointer>

class QLabel;
class QMenu;
class TEEPairMemo;
class TLibkorBaseForm;
class TUnderlineTabControl;

class TSQLPreviewTabSheet : public TSQLPreviewPage
{
    Q_OBJECT

public:
    // AOwner is the form the texts come from when it is a core-library form.
    explicit TSQLPreviewTabSheet(QWidget *AOwner = nullptr);

    void SetupControls() override;
    void RefreshControls() override;
    // The page's show handler and the view switch's change handler.
    void RefreshPreview();
    // The left half takes half the main panel while the right half shows.
    void AdjustLeftPanelWidth();
    // The selection of the editor, or its whole text without one, onto the
    // clipboard.
    void CopyFromEditor(TEEPairMemo *AMemo);

    QString Caption() const { return windowTitle(); }
    TEEPairMemo *LeftMemo() const { return FEELeftMemo; }
    TEEPairMemo *RightMemo() const { return FEERightMemo; }
    TUnderlineTabControl *UnderlineTabControl() const { return FUnderlineTabControl; }
    QWidget *LeftPanel() const { return FEELeftPanel; }
    QWidget *RightPanel() const { return FEERightPanel; }
    QWidget *LeftNoChangePanel() const { return FLeftNoChangePanel; }
    QWidget *LeftTitlePanel() const { return FLeftTitlePanel; }
    QWidget *LeftMemoPanel() const { return FLeftMemoPanel; }
    bool IsComparingText() const { return FIsComparingText; }

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QWidget *MakePanel(QWidget *AParent);
    TEEPairMemo *MakeEditor(QWidget *AParent);
    QWidget *MakeTitlePanel(QWidget *AParent, const QString &ATitle);
    QByteArray PreviewText(quint8 APreviewType) const;
    void ShowSingleStatement(const QByteArray &AText, bool ALineNumbers);
    void StartComparison();
    void StopComparison();
    void SetCaption(const QString &ACaption);
    int S(int AValue) const;

    QPointer<TLibkorBaseForm> FParentBaseForm;
    QWidget *FEEMainPanel = nullptr;
    QWidget *FEELeftPanel = nullptr;
    QWidget *FEERightPanel = nullptr;
    // The editors' own panels below the titles, inset as the editors are.
    QWidget *FLeftMemoPanel = nullptr;
    QWidget *FRightMemoPanel = nullptr;
    TEEPairMemo *FEELeftMemo = nullptr;
    TEEPairMemo *FEERightMemo = nullptr;
    TUnderlineTabControl *FUnderlineTabControl = nullptr;
    QWidget *FLeftNoChangePanel = nullptr;
    QWidget *FLeftTitlePanel = nullptr;
    QWidget *FRightTitlePanel = nullptr;
    bool FIsComparingText = false;
};

// Registers the page with the base form; once at start-up.
void InstallSQLPreviewTabSheet();
