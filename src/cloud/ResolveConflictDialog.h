// TResolveConflictDialogForm: settles a conflict between the local copy of a
// cloud object (a workspace or other file, a connection or a connection
// profile) and the copy the cloud holds. For one object the user keeps
// their version, the server's, or both (theirs under a new name); when the
// cloud no longer has the object, the dialog offers to upload it again. For
// several objects it offers only mine or the server's, for all of them.
//
// Before the choices show, the objects' sync facts are refreshed on a
// worker thread; the choice itself is one core-library call on a worker
// thread. Both come back to the main thread with a blocking synchronize and
// are dropped when the dialog is gone. The core library reports failures
// itself: a failed call leaves the dialog open, so the user can try again
// or resolve later; only a successful call closes it with OK.
#pragma once

#include "BaseForm.h"

#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCMBase;

enum TSolveConflictMethod { scmKeepServer, scmKeepLocal, scmKeepBoth };

// The core-library call that settles the conflict.
enum class TResolveConflictCall { KeepServer, KeepServerMultiple, KeepLocal, KeepLocalMultiple, KeepBoth, ReUpload };
TResolveConflictCall ChooseResolveConflictCall(bool existInCloud, TSolveConflictMethod method, qsizetype handleCount);

// What the dialog asks of the core library and the object model; tests put
// their own in place.
struct TResolveConflictCore {
    // Refreshes an object's sync facts from the cloud and its model caches;
    // on a worker thread.
    std::function<void(void *handle)> FetchObjectInfo;
    // Runs call on a worker thread; keep-both gives the new object's handle.
    std::function<bool(TResolveConflictCall call, void *handle, const QList<void *> &handles,
                       const QString &newName, void *&newHandle)>
        Resolve;
    // The registered model object of a handle, or nil.
    std::function<TCMBase *(void *handle)> ObjectOf;
    // The signed-in user's name and avatar path for an object's cloud, and
    // the cached avatar of another user of that cloud.
    std::function<void(TCMBase *object, QString &userName, QString &avatarPath)> CloudUserOf;
    std::function<QString(TCMBase *object, const QString &userUUID)> AvatarPathOf;

    static TResolveConflictCore Default();
};

class TResolveConflictDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TResolveConflictDialogForm(QWidget *AOwner = nullptr);
    ~TResolveConflictDialogForm() override;

    void SetCore(TResolveConflictCore ACore) { FCore = std::move(ACore); }
    void PrepareShow(void *AFileHandle);
    // A list of one handle is prepared as that one object.
    void PrepareShow(const QList<void *> &AFileHandleList);
    void *NewObjectHandle() const { return FNewObjectHandle; }
    bool ExistInCloud() const { return FExistInCloud; }

    QLabel *laDescription = nullptr;
    QRadioButton *rbKeepLocal = nullptr;
    QLabel *laKeepLocal = nullptr, *imKeepLocal = nullptr, *laKeepLocalInfo = nullptr;
    QRadioButton *rbKeepServer = nullptr;
    QLabel *laKeepServer = nullptr, *imKeepServer = nullptr, *laKeepServerInfo = nullptr;
    QRadioButton *rbKeepBoth = nullptr;
    QLabel *laKeepBoth = nullptr;
    QLineEdit *edNewName = nullptr;
    QLabel *laPreparing = nullptr;
    QPushButton *btResolveNow = nullptr, *btResolveLater = nullptr;

    void rbKeepLocalClick();
    void rbKeepServerClick();
    void rbKeepBothClick();
    void edNewNameChange();
    void btResolveNowClick();

protected:
    void FormCreate() override;
    void ApplyTheme() override;

private:
    void SetLocalization();
    void ShowDetailControls(bool AShow);
    void StartPreparing(const QList<void *> &AHandles);
    void FillConflictDetails();
    void FillOneObject(TCMBase *AObject);
    void FillSeveralObjects();
    void TurnIntoUploadQuestion();
    void LoadAvatarImage(QLabel *AImage, const QString &APath);
    void CentreAvatars();

    TResolveConflictCore FCore;
    void *FFileHandle = nullptr;
    void *FNewObjectHandle = nullptr;
    bool FExistInCloud = true;
    QList<void *> FFileHandleList;
    QString FLocalAvatarPath;
    QString FServerAvatarPath;
};
