/*
 * Lets the user settle a sync conflict for one object or for several at once. PrepareShow stores
 * the handles, refreshes the cloud facts on a worker thread and then fills the details on the main
 * thread. An object that no longer exists in the cloud turns the dialog into a plain upload
 * question. The resolve button maps the choice to one core call, runs it on a worker thread and
 * closes the dialog only on success. The number of stored handles decides between the single and
 * the multiple path: the list stays empty for one object, which is held in FFileHandle instead.
 */
#include "ResolveConflictDialog.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMFile.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "CloudAvatar.h"
#include "Localization.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Texts.h"
#include "ZelmoraThreadCenter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>

namespace {

constexpr int AvatarSide = 36;
const QString DateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Each value replaces the first "%s" still in the text, so the order of the values matters.
// Surplus values are dropped and surplus placeholders stay: "%s of %s" with the single value 3
// gives "3 of %s".
QString Filled(QString text, const QStringList &values)
{
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

QString Caption(const QString &text) { return text + QStringLiteral(": "); }
QString ServerTime(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString(DateFormat); }

// The running minimum and maximum of a value, unset at first.
template <class T> struct TRange {
    // Both stay unset until the first value, which then becomes low and high at once. Adding 5, 3
    // and 9 ends with low 3 and high 9.
    std::optional<T> low, high;
    void add(const T &value)
    {
        if (!low || value < *low)
            low = value;
        if (!high || *high < value)
            high = value;
    }
};

// A range that received no value prints as the bare separator, since each end is left empty on its
// own.
QString DateRange(const TRange<QDateTime> &range)
{
    return (range.low ? range.low->toString(DateFormat) : QString()) + QStringLiteral(" - ") +
           (range.high ? range.high->toString(DateFormat) : QString());
}

QString SizeRange(const TRange<qint64> &range)
{
    return (range.low ? FormatByteSizeWithBytes(*range.low) : QString()) + QStringLiteral(" - ") +
           (range.high ? FormatByteSizeWithBytes(*range.high) : QString());
}

// The cloud facts of the three kinds of objects that can be in conflict.
struct TConflictFacts {
    // Stays false for a null object or one of another kind; the callers then leave out the dates
    // and sizes. When it is true with isFile and isConnection both false, the object is a
    // connection's profile.
    bool known = false;
    bool isFile = false, isConnection = false;
    QDateTime localTime;
    qint64 localSize = 0;
    QString serverUser, serverUserUUID;
    qint64 serverTime = 0, serverSize = 0;
    bool existInServer = true;
};

// Gathers the facts from the wrapper objects without asking the cloud, so they are as recent as
// the last refetch. The braced lists fill TConflictFacts by position: a field added or moved there
// must be matched in all three branches. A null object fails every cast and returns the defaults.
TConflictFacts FactsOf(TCMBase *object)
{
    TConflictFacts facts;
    if (auto *file = dynamic_cast<TCMFile *>(object)) {
        facts = {true, true, false, file->FModifyTime_Cache, file->FFileSize_Cache, file->FCloudModifiedUser_Cache,
                 file->FCloudModifiedUserUUID_Cache, file->FCloudModifiedUnixTimestamp_Cache,
                 file->FCloudFileSizeInByte_Cache, file->FCloudExistInServer_Cache};
    } else if (auto *server = dynamic_cast<TCMServer *>(object)) {
        facts = {true, false, true, server->FModifyTime_Cache, 0, server->FCloudModifiedUser_Cache,
                 server->FCloudModifiedUserUUID_Cache, server->FCloudModifiedUnixTimestamp_Cache,
                 server->FCloudFileSizeInByte_Cache, server->FCloudExistInServer_Cache};
    } else if (auto *profile = dynamic_cast<TCMServerSettings *>(object)) {
        // A profile's local time is its connection's.
        auto *holder = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(profile->CCServer(), false));
        // Without a holder the local time is an invalid QDateTime, which prints as empty text.
        facts = {true, false, false, holder ? holder->FModifyTime_Cache : QDateTime(), 0,
                 profile->CloudModifiedUser_Cache(), profile->CloudModifiedUserUUID_Cache(),
                 profile->CloudModifiedUnixTimestamp_Cache(), profile->CloudFileSizeInByte_Cache(),
                 profile->CloudExistInServer_Cache()};
    }
    return facts;
}

} // namespace

// Absence from the cloud overrides the method and the count, since only an upload remains. One
// object arrives with a count of 0, because its handle is not kept in the list, so 0 and 1 both
// select the single calls. Keeping both has no variant for several objects.
TResolveConflictCall ChooseResolveConflictCall(bool existInCloud, TSolveConflictMethod method, qsizetype handleCount)
{
    using C = TResolveConflictCall;
    if (!existInCloud)
        return C::ReUpload;
    const bool several = handleCount >= 2;
    switch (method) {
    case scmKeepServer: return several ? C::KeepServerMultiple : C::KeepServer;
    case scmKeepLocal: return several ? C::KeepLocalMultiple : C::KeepLocal;
    case scmKeepBoth: break;
    }
    return C::KeepBoth;
}

// Binds the dialog's outside work to the core library and the object cache. The dialog tests each
// of these functions for being set before calling it, so a replacement may leave some out.
// FetchObjectInfo and Resolve run on a worker thread when there is a thread centre; the others run
// on the main thread.
TResolveConflictCore TResolveConflictCore::Default()
{
    TResolveConflictCore core;
    core.FetchObjectInfo = [](void *handle) {
        if (!CoreFacade)
            return;
        // The answer is not checked: the details show what the caches hold.
        CoreFacade->zelmoraSyncFetchObjectInfo(handle, nullptr);
        // The refetch brings the wrapper's cached fields up to date, and FactsOf reads those when
        // the details are filled afterwards.
        if (auto *object = dynamic_cast<TCMObject *>(ObtainCMBaseByHandle(handle, false)))
            RefetchObjectProperties(object);
    };
    // The two Multiple calls take the list and the others the single handle. Only KeepBoth uses
    // newName and passes newHandle on to the core library. Without a core library the result is
    // false, which keeps the dialog open.
    core.Resolve = [](TResolveConflictCall call, void *handle, const QList<void *> &handles, const QString &newName,
                      void *&newHandle) {
        if (!CoreFacade)
            return false;
        using C = TResolveConflictCall;
        switch (call) {
        case C::KeepServer: return CoreFacade->zelmoraSyncConflictKeepServer(handle, nullptr);
        case C::KeepServerMultiple: return CoreFacade->zelmoraSyncConflictKeepServerMultiple(handles, nullptr);
        case C::KeepLocal: return CoreFacade->zelmoraSyncConflictKeepLocal(handle, nullptr);
        case C::KeepLocalMultiple: return CoreFacade->zelmoraSyncConflictKeepLocalMultiple(handles, nullptr);
        case C::KeepBoth: return CoreFacade->zelmoraSyncConflictKeepBoth(handle, newName, newHandle, nullptr);
        case C::ReUpload: return CoreFacade->zelmoraSyncConflictReUpload(handle, nullptr);
        }
        return false;
    };
    core.ObjectOf = [](void *handle) { return ObtainCMBaseByHandle(handle, false); };
    // Leaves both outputs untouched when the object's cloud is not found, so the callers must pass
    // in values that are fit to show.
    core.CloudUserOf = [](TCMBase *object, QString &userName, QString &avatarPath) {
        if (auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(object->CCCloud(), false))) {
            userName = cloud->FUserFullName_Cache;
            avatarPath = cloud->FUserAvatarPath_Cache;
        }
    };
    core.AvatarPathOf = [](TCMBase *object, const QString &userUUID) {
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(object->CCCloud(), false));
        return cloud ? CachedAvatarPath(cloud->FCloudInstanceUUID_Cache, userUUID) : QString();
    };
    return core;
}

// Places the controls on a 520 by 520 grid, each coordinate going through ScaleValue. The smaller
// layouts for uploads and for several objects are cut from this one later by hiding rows and
// lowering the height.
TResolveConflictDialogForm::TResolveConflictDialogForm(QWidget *AOwner) : TBaseForm(AOwner), FCore(TResolveConflictCore::Default())
{
    setFixedSize(ScaleValue(520), ScaleValue(520));
    const auto place = [this](QWidget *control, int x, int y, int w, int h) {
        control->setGeometry(ScaleValue(x), ScaleValue(y), ScaleValue(w), ScaleValue(h));
    };
    laDescription = new QLabel(this);
    laDescription->setWordWrap(true);
    laDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(laDescription, 32, 24, 456, 48);
    rbKeepLocal = new QRadioButton(this);
    place(rbKeepLocal, 32, 96, 300, 24);
    laKeepLocal = new QLabel(this);
    place(laKeepLocal, 48, 124, 440, 18);
    imKeepLocal = new QLabel(this);
    place(imKeepLocal, 48, 144, AvatarSide, AvatarSide);
    laKeepLocalInfo = new QLabel(this);
    place(laKeepLocalInfo, 92, 144, 396, 60);
    rbKeepServer = new QRadioButton(this);
    place(rbKeepServer, 32, 220, 300, 24);
    laKeepServer = new QLabel(this);
    place(laKeepServer, 48, 248, 440, 18);
    imKeepServer = new QLabel(this);
    place(imKeepServer, 48, 268, AvatarSide, AvatarSide);
    laKeepServerInfo = new QLabel(this);
    place(laKeepServerInfo, 92, 268, 396, 60);
    rbKeepBoth = new QRadioButton(this);
    place(rbKeepBoth, 32, 344, 300, 24);
    laKeepBoth = new QLabel(this);
    // Only the position is set here. The label's width, and with it the place of the name field,
    // depends on the localised text and is worked out in SetLocalization.
    laKeepBoth->move(ScaleValue(48), ScaleValue(372));
    edNewName = new QLineEdit(this);
    edNewName->setEnabled(false);
    laPreparing = new QLabel(this);
    laPreparing->setAlignment(Qt::AlignCenter);
    place(laPreparing, 8, 220, 504, 30);
    laPreparing->hide();
    btResolveNow = new QPushButton(this);
    place(btResolveNow, 304, 487, 100, 25);
    btResolveNow->setDefault(true);
    // No option is selected at first, so the button stays disabled until the user picks one or the
    // dialog becomes an upload question.
    btResolveNow->setEnabled(false);
    btResolveLater = new QPushButton(this);
    place(btResolveLater, 412, 487, 100, 25);
    SetCancelButton(btResolveLater);
    for (QLabel *info : {laKeepLocalInfo, laKeepServerInfo})
        info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel *avatar : {imKeepLocal, imKeepServer})
        avatar->setAlignment(Qt::AlignCenter);
    setTabOrder(rbKeepLocal, rbKeepServer);
    setTabOrder(rbKeepServer, rbKeepBoth);
    setTabOrder(rbKeepBoth, edNewName);
    setTabOrder(edNewName, btResolveNow);
    setTabOrder(btResolveNow, btResolveLater);

    connect(rbKeepLocal, &QRadioButton::clicked, this, &TResolveConflictDialogForm::rbKeepLocalClick);
    connect(rbKeepServer, &QRadioButton::clicked, this, &TResolveConflictDialogForm::rbKeepServerClick);
    connect(rbKeepBoth, &QRadioButton::clicked, this, &TResolveConflictDialogForm::rbKeepBothClick);
    connect(edNewName, &QLineEdit::textChanged, this, &TResolveConflictDialogForm::edNewNameChange);
    connect(btResolveNow, &QPushButton::clicked, this, &TResolveConflictDialogForm::btResolveNowClick);
    connect(btResolveLater, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

TResolveConflictDialogForm::~TResolveConflictDialogForm() = default;

void TResolveConflictDialogForm::FormCreate()
{
    FFileHandle = nullptr;
    FNewObjectHandle = nullptr;
    // Assumed until the facts of a single object say otherwise; for several objects it stays true,
    // so ChooseResolveConflictCall follows the chosen option.
    FExistInCloud = true;
    FFileHandleList.clear();
    FLocalAvatarPath.clear();
    FServerAvatarPath.clear();
    SetLocalization();
    QFont big = rbKeepLocal->font();
    big.setPointSize(12);
    for (QRadioButton *radio : {rbKeepLocal, rbKeepServer, rbKeepBoth})
        radio->setFont(big);
    LoadAvatarImage(imKeepLocal, QString());
    LoadAvatarImage(imKeepServer, QString());
}

void TResolveConflictDialogForm::SetLocalization()
{
    setWindowTitle(Localization::rsRCResolveConflict);
    laPreparing->setText(Localization::rsPreparing + QStringLiteral("..."));
    rbKeepLocal->setText(Localization::rsRCKeepLocal);
    laKeepLocal->setText(Localization::rsRCKeepLocalFile);
    rbKeepServer->setText(Localization::rsRCKeepServer);
    laKeepServer->setText(Localization::rsRCKeepServerInfo);
    rbKeepBoth->setText(Localization::rsRCKeepBoth);
    laKeepBoth->setText(Localization::rsRCRenameMyVersionTo + QLatin1Char(':'));
    laKeepBoth->adjustSize();
    // QRect::right() is the last pixel inside the label, hence the + 1. At scale 1 a label at 48
    // with width 150 has right() 197, so the field starts at 206.
    edNewName->setGeometry(laKeepBoth->geometry().right() + 1 + ScaleValue(8), ScaleValue(369), ScaleValue(200),
                           edNewName->sizeHint().height());
    btResolveNow->setText(Localization::rsRCResolveNow);
    btResolveLater->setText(Localization::rsRCResolveLater);
}

void TResolveConflictDialogForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    const bool dark = IsDarkThemeActive();
    if (dark) {
        QPalette form = palette();
        form.setColor(QPalette::Window, QColor(48, 48, 48));
        setPalette(form);
        setAutoFillBackground(true);
    }
    QPalette grey = laKeepLocalInfo->palette();
    grey.setColor(QPalette::WindowText, dark ? QColor(128, 128, 128) : palette().color(QPalette::PlaceholderText));
    laKeepLocalInfo->setPalette(grey);
    laKeepServerInfo->setPalette(grey);
}

// Walks the direct children instead of a fixed list, so a control added to the form later is
// covered too. The two buttons and the focus trap keep their state, and the preparing text shows
// exactly when the details do not.
void TResolveConflictDialogForm::ShowDetailControls(bool AShow)
{
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control == btResolveNow || control == btResolveLater || control == laPreparing || control == FocusTrap())
            continue;
        control->setVisible(AShow);
    }
    laPreparing->setVisible(!AShow);
}

void TResolveConflictDialogForm::PrepareShow(void *AFileHandle)
{
    FFileHandle = AFileHandle;
    // The empty list is what marks the single path for FillConflictDetails and for the choice of
    // the core call.
    FFileHandleList.clear();
    setWindowTitle(Localization::rsPreparing + QStringLiteral(" - ") + Localization::rsRCResolveConflict);
    StartPreparing({AFileHandle});
}

void TResolveConflictDialogForm::PrepareShow(const QList<void *> &AFileHandleList)
{
    // A list of one is treated as a single object, which gives it the full details and the option
    // to keep both.
    if (AFileHandleList.size() == 1) {
        PrepareShow(AFileHandleList.first());
        return;
    }
    FFileHandle = nullptr;
    FFileHandleList = AFileHandleList;
    setWindowTitle(Localization::rsPreparing + QStringLiteral(" - ") + Localization::rsRCResolveConflict);
    // The counts show at once, from what the caches hold.
    FillConflictDetails();
    StartPreparing(AFileHandleList);
}

// Shows the preparing state, fetches the objects one after another and then runs finish on the
// main thread. The worker gets its own copies of the handles and of the fetch function, so it
// reads no field of the dialog while it fetches.
void TResolveConflictDialogForm::StartPreparing(const QList<void *> &AHandles)
{
    DisableUI();
    ShowDetailControls(false);
    const quint32 formID = FormID();
    const auto finish = [this, formID] {
        // The dialog may have been closed during the fetch, so the copied form ID is checked
        // before anything on it is changed.
        if (!IsFormAlive(formID))
            return;
        // With several objects the title already carries their count and is left alone.
        if (FFileHandleList.size() < 2)
            setWindowTitle(Localization::rsRCResolveConflict);
        // This makes every detail row visible, so the filling must come after it: that step hides
        // the rows which do not apply, such as keeping both for several objects. In the opposite
        // order they would reappear.
        ShowDetailControls(true);
        EnableUI();
        FillConflictDetails();
    };
    const std::function<void(void *)> fetch = FCore.FetchObjectInfo;
    // Without a thread centre the same steps run in place, and the call returns only once the
    // details are filled.
    if (!ThreadCenter) {
        for (void *handle : AHandles)
            if (handle && fetch)
                fetch(handle);
        finish();
        return;
    }
    ThreadCenter->StartThread([AHandles, fetch, finish] {
        for (void *handle : AHandles)
            if (handle && fetch)
                fetch(handle);
        ThreadCenter->Synchronize(finish);
    });
}

void TResolveConflictDialogForm::FillConflictDetails()
{
    if (FFileHandleList.size() >= 2) {
        FillSeveralObjects();
        return;
    }
    TCMBase *object = FFileHandle && FCore.ObjectOf ? FCore.ObjectOf(FFileHandle) : nullptr;
    // With no object to describe, the title shows the handle's number, 0 for a null handle, and
    // the other controls are left as they are.
    if (!object) {
        setWindowTitle(Localization::rsRCResolveConflict + QStringLiteral(" - (") +
                       QString::number(quintptr(FFileHandle)) + QLatin1Char(')'));
        return;
    }
    FillOneObject(object);
}

// Fills both sides for one object and records whether it still exists in the cloud, which
// btResolveNowClick needs later. For an unknown kind of object only the user line appears on the
// local side, the server side stays empty and the existence flag keeps its default of true.
void TResolveConflictDialogForm::FillOneObject(TCMBase *AObject)
{
    const QString name = AObject->FName_Cache;
    setWindowTitle(Localization::rsRCResolveConflict + QStringLiteral(": ") + name);
    // This triggers edNewNameChange, which changes nothing unless the option to keep both is
    // already selected.
    edNewName->setText(name);
    QString userName;
    if (FCore.CloudUserOf)
        FCore.CloudUserOf(AObject, userName, FLocalAvatarPath);
    const TConflictFacts facts = FactsOf(AObject);
    FExistInCloud = facts.existInServer;
    QString local = Caption(Localization::rsRCModifiedUser) + userName;
    QString server;
    const QString lineBreak = QStringLiteral("\r\n");
    if (facts.known) {
        local += lineBreak + Caption(Localization::rsRCModifiedDate) + facts.localTime.toString(DateFormat);
        if (facts.isFile)
            local += lineBreak + Caption(Localization::rsRCSize) + FormatByteSizeWithBytes(facts.localSize);
        // An object gone from the cloud has no server details worth showing; the server text stays
        // empty and its label is hidden further down.
        if (FExistInCloud) {
            server = Caption(Localization::rsRCModifiedUser) + facts.serverUser + lineBreak +
                     Caption(Localization::rsRCModifiedDate) + ServerTime(facts.serverTime);
            if (facts.isFile)
                server += lineBreak + Caption(Localization::rsRCSize) + FormatByteSizeWithBytes(facts.serverSize);
            if (FCore.AvatarPathOf)
                FServerAvatarPath = FCore.AvatarPathOf(AObject, facts.serverUserUUID);
        }
        // The kind of object picks the family of texts and the existence flag picks the one within
        // it: a connection deleted from the cloud gets rsRCConnectionGone.
        const QString &text = facts.isFile ? (FExistInCloud ? Localization::rsRCFileConflict : Localization::rsRCFileGone)
                              : facts.isConnection
                                  ? (FExistInCloud ? Localization::rsRCConnectionConflict : Localization::rsRCConnectionGone)
                                  : (FExistInCloud ? Localization::rsRCProfileConflict : Localization::rsRCProfileGone);
        laDescription->setText(Filled(text, {name}));
        if (!facts.isFile)
            laKeepLocal->setText(Localization::rsRCKeepLocalConnection);
    }
    laKeepLocalInfo->setText(local);
    laKeepServerInfo->setText(server);
    LoadAvatarImage(imKeepLocal, FLocalAvatarPath);
    LoadAvatarImage(imKeepServer, FServerAvatarPath);
    // Has to follow the setText calls, because the labels are resized to their text before the
    // avatars are centred on them.
    CentreAvatars();
    if (!FExistInCloud)
        TurnIntoUploadQuestion();
}

// Reduces the dialog to the local details and the two buttons. Nothing here brings the hidden rows
// or the old height back, so the change is meant for the rest of this showing.
void TResolveConflictDialogForm::TurnIntoUploadQuestion()
{
    rbKeepLocal->hide();
    laKeepLocal->hide();
    // 76 is the avatar's new left edge 32 plus its side 36 plus a gap of 8. The label moves up as
    // well; the avatar's own height on the form is corrected by CentreAvatars right after.
    laKeepLocalInfo->move(ScaleValue(76), ScaleValue(80));
    imKeepLocal->move(ScaleValue(32), imKeepLocal->y());
    CentreAvatars();
    for (QWidget *control : std::initializer_list<QWidget *>{rbKeepServer, laKeepServer, imKeepServer, laKeepServerInfo,
                                                            rbKeepBoth, laKeepBoth, edNewName})
        control->hide();
    btResolveNow->setText(Localization::rsRCUploadNow);
    // No option is left to select, so nothing else would enable the button.
    btResolveNow->setEnabled(true);
    // The buttons go to 220 - 33 = 187, which with their height of 25 leaves 8 below them, the
    // same margin as in the full layout.
    setFixedHeight(ScaleValue(220));
    // The buttons keep their place at the bottom right.
    btResolveNow->move(btResolveNow->x(), height() - ScaleValue(33));
    btResolveLater->move(btResolveLater->x(), height() - ScaleValue(33));
}

// Sums up all objects as ranges of dates and sizes and a short list of users. Handles without an
// object are skipped in the ranges, yet the count in the texts covers every handle. Profiles add
// nothing to the ranges either.
void TResolveConflictDialogForm::FillSeveralObjects()
{
    const QString count = QString::number(FFileHandleList.size());
    setWindowTitle(Localization::rsRCResolveConflict + QStringLiteral(": ") + Filled(Localization::rsRCSelectedItems, {count}));
    laDescription->setText(Filled(Localization::rsRCSeveralFiles, {count}));
    TRange<QDateTime> localTimes, serverTimes;
    TRange<qint64> localSizes, serverSizes;
    QStringList users; // sorted, without duplicates
    TCMBase *first = nullptr;
    for (void *handle : std::as_const(FFileHandleList)) {
        TCMBase *object = FCore.ObjectOf ? FCore.ObjectOf(handle) : nullptr;
        if (!object)
            continue;
        if (!first)
            first = object;
        const TConflictFacts facts = FactsOf(object);
        if (!facts.known || (!facts.isFile && !facts.isConnection))
            continue;
        localTimes.add(facts.localTime);
        serverTimes.add(QDateTime::fromSecsSinceEpoch(facts.serverTime).toLocalTime());
        serverSizes.add(facts.serverSize);
        if (facts.isFile)
            localSizes.add(facts.localSize);
        // lower_bound finds the sorted position, and the name is inserted only if it is not
        // already there. The users b, a, b therefore end as a, b.
        const auto at = std::lower_bound(users.begin(), users.end(), facts.serverUser);
        if (at == users.end() || *at != facts.serverUser) {
            users.insert(at, facts.serverUser);
            // True only when the first distinct user is inserted. The path is used below only if
            // that user remains the only one; with more, the default picture is shown.
            if (users.size() == 1 && FCore.AvatarPathOf)
                FServerAvatarPath = FCore.AvatarPathOf(object, facts.serverUserUUID);
        }
    }
    QString userName;
    if (first && FCore.CloudUserOf)
        FCore.CloudUserOf(first, userName, FLocalAvatarPath);
    // The first object found decides whether sizes are shown. If there is none, the cast of null
    // gives null and the sizes are left out.
    const bool files = dynamic_cast<TCMFile *>(first) != nullptr;
    const QString lineBreak = QStringLiteral("\r\n");
    QString local = Caption(Localization::rsRCModifiedUser) + userName + lineBreak +
                    Caption(Localization::rsRCModifiedDate) + DateRange(localTimes);
    if (files)
        local += lineBreak + Caption(Localization::rsRCSize) + SizeRange(localSizes);
    // Up to two names are joined with a comma. For a, b, c and d the text receives a, b and the
    // number 2 for the remaining users.
    const QString names = users.size() <= 2 ? users.join(QStringLiteral(", "))
                                            : Filled(Localization::rsRCSeveralUsers,
                                                     {users.at(0), users.at(1), QString::number(users.size() - 2)});
    QString server = Caption(Localization::rsRCModifiedUser) + names + lineBreak +
                     Caption(Localization::rsRCModifiedDate) + DateRange(serverTimes);
    if (files)
        server += lineBreak + Caption(Localization::rsRCSize) + SizeRange(serverSizes);
    laKeepLocalInfo->setText(local);
    laKeepServerInfo->setText(server);
    laKeepLocal->setText(Filled(Localization::rsRCKeepLocalSeveral, {count}));
    laKeepServer->setText(Localization::rsRCKeepServerSeveral);
    LoadAvatarImage(imKeepLocal, FLocalAvatarPath);
    LoadAvatarImage(imKeepServer, users.size() == 1 ? FServerAvatarPath : QString());
    CentreAvatars();
    // Keeping both needs one new name for one object, so it is not offered here.
    for (QWidget *control : std::initializer_list<QWidget *>{rbKeepBoth, laKeepBoth, edNewName})
        control->hide();
    // The server details end at 268 + 60 = 328, so the hidden rows below can be cut off; the
    // buttons move to 400 - 33 = 367.
    setFixedHeight(ScaleValue(400));
    btResolveNow->move(btResolveNow->x(), height() - ScaleValue(33));
    btResolveLater->move(btResolveLater->x(), height() - ScaleValue(33));
}

void TResolveConflictDialogForm::LoadAvatarImage(QLabel *AImage, const QString &APath)
{
    if (!AImage)
        return;
    const int side = ScaleValue(AvatarSide);
    QImage picture;
    if (!APath.isEmpty() && QFileInfo(APath).isFile())
        picture.load(APath);
    // A missing or unreadable file keeps the default picture.
    AImage->setPixmap(RoundAvatar(picture, side));
}

// Fits each label to its text and centres the avatar beside it. For a label at 144 with height 60
// and an avatar of 36, the avatar goes to 144 + 12 = 156. With a label shorter than the avatar the
// offset is negative and the avatar starts above the label.
void TResolveConflictDialogForm::CentreAvatars()
{
    for (auto [image, label] : {std::pair{imKeepLocal, laKeepLocalInfo}, std::pair{imKeepServer, laKeepServerInfo}}) {
        label->adjustSize();
        image->move(image->x(), label->y() + (label->height() - image->height()) / 2);
    }
}

void TResolveConflictDialogForm::rbKeepLocalClick()
{
    edNewName->setEnabled(false);
    btResolveNow->setEnabled(true);
}

void TResolveConflictDialogForm::rbKeepServerClick()
{
    edNewName->setEnabled(false);
    btResolveNow->setEnabled(true);
}

void TResolveConflictDialogForm::rbKeepBothClick()
{
    edNewName->setEnabled(true);
    // While the field is hidden it cannot usefully take the focus, so it is left where it is.
    if (edNewName->isVisible())
        edNewName->setFocus();
    // The name is not trimmed: a name of blanks is the user's choice.
    btResolveNow->setEnabled(!edNewName->text().isEmpty());
}

void TResolveConflictDialogForm::edNewNameChange()
{
    // The name matters only for keeping both; with another option selected, a change of the text
    // must not disable the button.
    if (rbKeepBoth->isChecked())
        btResolveNow->setEnabled(!edNewName->text().isEmpty());
}

// Disables the dialog, so that the choice cannot be changed or sent twice while the call runs, and
// copies everything the worker needs. The result comes back to finish on the main thread, which
// enables the dialog again on success and on failure alike.
void TResolveConflictDialogForm::btResolveNowClick()
{
    DisableUI();
    // With no option selected the method falls through to scmKeepBoth. That happens in the upload
    // question, where it has no effect on the call, since ReUpload is chosen before the method is
    // looked at.
    const TSolveConflictMethod method = rbKeepServer->isChecked() ? scmKeepServer
                                        : rbKeepLocal->isChecked() ? scmKeepLocal
                                                                   : scmKeepBoth;
    const TResolveConflictCall call = ChooseResolveConflictCall(FExistInCloud, method, FFileHandleList.size());
    void *handle = FFileHandle;
    const QList<void *> handles = FFileHandleList;
    const QString newName = edNewName->text();
    const quint32 formID = FormID();
    const auto resolve = FCore.Resolve;
    const auto finish = [this, formID, method](bool done, void *newHandle) {
        if (!IsFormAlive(formID))
            return;
        EnableUI();
        // Several objects close only when the call settled them all, so that
        // a failure is never taken for a resolution.
        if (done) {
            // Stored before the dialog closes, so that the caller can read it afterwards. It stays
            // null unless keeping both supplied a handle.
            FNewObjectHandle = newHandle;
            // After a failure the dialog stays open and the user can try again or choose another
            // option. For a failed attempt to keep both, the name field gets the focus; the
            // visibility test excludes the upload question, which carries the same method value.
            SetModalResult(mrOk);
        } else if (method == scmKeepBoth && edNewName->isVisible()) {
            edNewName->setFocus();
        }
    };
    const auto work = [call, handle, handles, newName, resolve, finish] {
        void *newHandle = nullptr;
        const bool done = resolve && resolve(call, handle, handles, newName, newHandle);
        // The callback refers to locals of this worker, so it depends on Synchronize returning
        // only after finish has run.
        if (ThreadCenter)
            ThreadCenter->Synchronize([&] { finish(done, newHandle); });
        else
            finish(done, newHandle);
    };
    if (ThreadCenter)
        ThreadCenter->StartThread(work);
    else
        work();
}
