// The MongoDB document editor: a modal window with a JSON editor in which
// a new document is written or the current one is changed, with Validate,
// Cancel and Save ("Add" or "Update"). Its text is prepared by the data
// viewer on a worker thread; until then the controls are disabled and the
// caption says "Preparing". Validation is libkor's, which tells what is
// wrong itself. Save runs the viewer's save action; while it runs the
// window refuses to close. Closing with changes asks first. Main thread.
#pragma once

#include "BaseForm.h"

#include <QByteArray>
#include <QList>

#include <functional>

class QPushButton;
class QWidget;
class TEEMemo;

enum TManipulateDocumentMode { mdmInsert, mdmEdit };

// A fill-in range of the sample document, in the editor's text positions.
struct STPlaceholder {
    qint64 Location = 0;
    qint64 Length = 0;
};

class TManipulateDocumentMONGODBForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TManipulateDocumentMONGODBForm(QWidget *AOwner);
    ~TManipulateDocumentMONGODBForm() override;

    // Where the window's placement is kept.
    static QString PlacementKey();

    void SetupForm(int ARowIndex, const QString &Title, TManipulateDocumentMode ManipulateMode,
                   const std::function<void()> &ActionProc);
    void SetupTextAndPlaceholders(const QByteArray &AText, const QList<STPlaceholder> &PlaceHolders);
    void DisableControls();
    void EnableControls();
    void RefreshCaption();
    void SetLocalization();
    // The editor's text as UTF-8.
    QByteArray DocumentText();

    void btValidateClick();
    void btSaveClick();
    void btCancelClick();

    bool FQuitConfirm = false;
    bool FSavingDocument = false;
    bool FPreparing = false;
    int FRowIndex = -1;
    QString FTitleCap;
    QString FStatusCap;
    TEEMemo *FEEMemo = nullptr;
    QWidget *PanelButton = nullptr, *PanelContent = nullptr, *PanelBottomRight = nullptr;
    QPushButton *btValidate = nullptr, *btCancel = nullptr, *btSave = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormClose(TCloseAction &Action) override;

private:
    bool ValidateDocument();
    std::function<void()> FActionProc;
};
