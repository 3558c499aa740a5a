// TCloudMessageForm: a small read-only text window about one cloud account,
// for two uses: the result of the cloud's last pending upload, as the core
// library keeps it, or the cloud's conflict details, which it first fetches
// on a worker thread (the caption reads "Processing" until they arrive). The
// window's size and place are kept in the settings store, separately for
// the two uses. It cannot be closed while the fetch runs; a result that
// comes back after the window was freed is dropped. Main thread only, apart
// from the fetch.
#pragma once

#include "BaseForm.h"

#include <functional>

class QPlainTextEdit;
class TCMCloud;

class TCloudMessageForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TCloudMessageForm(QWidget *AOwner = nullptr);

    // The fetch of a cloud's conflict details, on a worker thread; tests put
    // their own in place.
    using TFetchConflictDetails = std::function<QString(TCMCloud *cloud)>;
    void SetFetchConflictDetails(TFetchConflictDetails AFetch) { FFetchConflictDetails = std::move(AFetch); }

    void PrepareShowPendingResult(TCMCloud *ACMCloud);
    void PrepareShowConflictDetails(TCMCloud *ACMCloud);
    void SetupControls();

    bool ThreadActive() const { return FThreadActive; }
    int IconIndex() const { return FIconIndex; }
    static QString PendingResultPlacementKey();
    static QString ConflictDetailsPlacementKey();

    QPlainTextEdit *meGeneral = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormClose(TCloseAction &Action) override;

private:
    void RestorePlacement(const QString &AKey);

    bool FThreadActive = false;
    QString FCaptionStr;
    TCMCloud *FCMCloud = nullptr;
    bool FForPendingResult = false;
    int FIconIndex = 336;
    TFetchConflictDetails FFetchConflictDetails;
};
