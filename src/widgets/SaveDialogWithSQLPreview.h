// The modal dialog a designer shows before it saves its object while the
// option "ShowSQLPreviewOnSave" is on: the statement that saving will run,
// read-only, a name field when the object is saved as a new one, and a box
// that stops the preview from showing again. Every control is made in code.
//
// The preview is shown by a read-only text view behind ISQLPreviewView; the
// code editor can take its place through SetSQLPreviewViewFactory.
//
// Main thread only.
#pragma once

#include "BaseForm.h"
#include "DarkThemeControls.h"
#include "DesignDockableBaseForm.h"

#include <QPointer>

#include <functional>

// The read-only view of the statement.
class ISQLPreviewView
{
public:
    virtual ~ISQLPreviewView() = default;
    // The control, a child of the panel it was made on.
    virtual QWidget *Control() = 0;
    virtual void SetText(const QByteArray &AUtf8Text) = 0;
    virtual QString Text() const = 0;
};

// Makes the view on APanel for a connection type, with the dialog's
// background colour.
using TSQLPreviewViewFactory =
    std::function<ISQLPreviewView *(QWidget *APanel, libkorInterface::TCCConnType AConnType, TColor ABackground)>;
void SetSQLPreviewViewFactory(TSQLPreviewViewFactory AFactory);

class TSaveDialogWithSQLPreviewForm : public TBaseForm, public ISaveDialogWithSQLPreview
{
    Q_OBJECT

public:
    explicit TSaveDialogWithSQLPreviewForm(QWidget *AOwner = nullptr);
    ~TSaveDialogWithSQLPreviewForm() override;

    TLibkorBaseForm *ParentBaseForm() const { return FParentBaseForm; }
    void SetParentBaseForm(TLibkorBaseForm *AValue) override { FParentBaseForm = AValue; }
    QString AskNameTitle() const { return FAskNameTitle; }
    void SetAskNameTitle(const QString &AValue) override { FAskNameTitle = AValue; }
    QString AskNameMessage() const { return FAskNameMessage; }
    void SetAskNameMessage(const QString &AValue) override { FAskNameMessage = AValue; }
    QString EnteredObjectName() const override { return FEnteredObjectName; }
    void SetEnteredObjectName(const QString &AValue) { FEnteredObjectName = AValue; }
    bool AsNew() const { return FAsNew; }
    void SetAsNew(bool AValue) override { FAsNew = AValue; }

    // Captions, the preview view and the name row, after the properties
    // above have been set.
    virtual void SetupControls() override;
    void SetObjectNameText(const QString &AValue) override { edObjectName->setText(AValue); }
    void FocusObjectName() override { edObjectName->setFocus(); }
    int ShowModal() override { return TBaseForm::ShowModal(); }

    // Shows the statement for the current name and enables Save.
    void UpdateSQLPreview();
    void btOKClick();
    ISQLPreviewView *SQLPreview() const { return FEESQLPreview; }

    TButton *btCancel = nullptr;
    TButton *btOK = nullptr;
    TLabel *laObjectName = nullptr;
    TEdit *edObjectName = nullptr;
    TLabel *laSQLPreview = nullptr;
    TCheckBox *ckPreviewOption = nullptr;
    QWidget *plClient = nullptr;
    QWidget *plClientTop = nullptr;
    QWidget *plClientSQLPreView = nullptr;
    QWidget *plClientSQLPreViewTop = nullptr;
    QWidget *plClientSQLPreViewTopRight = nullptr;
    QWidget *plClientSQLPreViewClient = nullptr;
    QWidget *plClientBottom = nullptr;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    // The panels have their final widths only once the dialog shows.
    void DoShow() override;

private:
    void PlaceControls();

    QPointer<TLibkorBaseForm> FParentBaseForm;
    ISQLPreviewView *FEESQLPreview = nullptr;
    QString FAskNameTitle;
    QString FAskNameMessage;
    QString FEnteredObjectName;
    bool FAsNew = false;
    int FOriginalClientHeight = 0;
};

// Hands the save dialog down to the designer base.
void InstallSaveDialogWithSQLPreview();
