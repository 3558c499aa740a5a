// The new-connection chooser's recent choices, its hand-over to the
// connection editor and back, and the links it opens.
#include "NewConnectionChooser.h"

#include "CCZelmora.h"
#include "CMProject.h"
#include "CMServer.h"
#include "Connection.h"
#include "ConnectionPanels.h"
#include "ConnectionTiles.h"
#include "ConnectionTilesCatalog.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using zplatform::SettingsStore;

namespace {

// SaveRecent writes at most this many pairs, in slots 0 to 4, with 0 the newest.
constexpr int MaxRecentSlotsWritten = 5;
// An inclusive slot number, unlike the count above: LoadRecents tries slots 0 to 5.
constexpr int LastRecentSlotRead = 5;

// Each recent choice is a numbered subkey below this one, so deleting this key drops them all at
// once.
QString RecentsKeyPath() { return ConnectionChooserKeyPath() + QStringLiteral("\\Recents"); }

// Suspends a widget's painting for a block; repaints it whole at the end.
class TRedrawLock
{
public:
    // The widget must outlive the lock, because the destructor still calls it.
    explicit TRedrawLock(QWidget *widget)
        : FWidget(widget)
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~TRedrawLock()
    {
        FWidget->setUpdatesEnabled(true);
        FWidget->update();
    }

private:
    QWidget *FWidget;
};

} // namespace

// ---- Recents --------------------------------------------------------------------------

void TConnectionDialogForm::LoadRecents()
{
    // The basic and vendor tiles must exist before this runs: a stored pair without a tile in
    // either list is passed over. The old recent tiles are freed here, so the list can be read
    // again at any number of calls without doubling.
    qDeleteAll(FButtonListRecents);
    FButtonListRecents.clear();
    // A missing or unusable slot skips to the next one instead of ending the loop, so a gap in the
    // numbering does not hide later choices.
    for (int slot = 0; slot <= LastRecentSlotRead; ++slot) {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, RecentsKeyPath() + QLatin1Char('\\') + QString::number(slot)))
            continue;
        const QString typeCode = key.readString(QStringLiteral("ConnectionType")).value_or(QString());
        const QString providerCode = key.readString(QStringLiteral("ServiceProvider")).value_or(QString());
        if (typeCode.isEmpty() || providerCode.isEmpty())
            continue;
        // The type has to be resolved first, because the provider code is looked up within that
        // type.
        const TCCConnType type = ObtainConnTypeFromCode(typeCode);
        const qint32 provider = ObtainServiceProviderFromCode(type, providerCode);
        if (type == ccUnknown || provider < 0)
            continue;
        const auto samePair = [&](const TConnectionButton *button) {
            return button->ConnType() == type && button->ServiceProvider() == provider;
        };
        // When two slots hold the same pair, the lower slot wins, which keeps the newest position.
        if (std::any_of(FButtonListRecents.begin(), FButtonListRecents.end(), samePair))
            continue;
        // A pair that is no longer offered stays in the registry but shows no tile.
        if (std::none_of(FButtonListBasic.begin(), FButtonListBasic.end(), samePair) &&
            std::none_of(FButtonListVendor.begin(), FButtonListVendor.end(), samePair))
            continue;
        FButtonListRecents.append(CreateConnectionButton(type, provider, ObtainServiceVendor(type, provider)));
    }
}

// Rewrites the whole list: the new pair goes to slot 0 and the present recent tiles follow in
// their order. With tiles A B C D E, choosing C stores C A B D E, and choosing F stores F A B C D,
// so E falls out. Only pairs that have a tile are carried over, so a stored pair that LoadRecents
// skipped is lost here.
void TConnectionDialogForm::SaveRecent(TCCConnType AConnType, qint32 AServiceProvider)
{
    SettingsStore::deleteKey(SettingsRoot::CurrentUser, RecentsKeyPath());
    int written = 0;
    // The slot number grows only after a key was opened, so a failed open leaves no gap: the next
    // pair tries the same number.
    const auto write = [&written](TCCConnType type, qint32 provider) {
        SettingsKey key;
        if (!key.open(SettingsRoot::CurrentUser, RecentsKeyPath() + QLatin1Char('\\') + QString::number(written),
                      true))
            return;
        key.writeString(QStringLiteral("ConnectionType"), ObtainConnTypeCode(type));
        key.writeString(QStringLiteral("ServiceProvider"), ObtainServiceProviderCode(type, provider));
        ++written;
    };
    write(AConnType, AServiceProvider);
    for (const TConnectionButton *button : FButtonListRecents) {
        if (written >= MaxRecentSlotsWritten)
            break;
        // This pair already sits in slot 0; without the test it would take a second slot.
        if (button->ConnType() == AConnType && button->ServiceProvider() == AServiceProvider)
            continue;
        write(button->ConnType(), button->ServiceProvider());
    }
}

void TConnectionDialogForm::acClearRecentsExecute() { ClearRecents(); }

// Order matters here: the selection and the list view let go of the recent tiles before these are
// freed, and the list view is filled again only after the tiles have been arranged.
void TConnectionDialogForm::ClearRecents()
{
    if (FButtonListRecents.contains(FSelectedButton))
        FSelectedButton = nullptr;
    // The list view still points at the tiles; empty it before they go.
    FConnTree->clear();
    // Clearing the tree has deleted its items, so this pointer would otherwise dangle.
    FRecentsNode = nullptr;
    qDeleteAll(FButtonListRecents);
    FButtonListRecents.clear();
    SettingsStore::deleteKey(SettingsRoot::CurrentUser, RecentsKeyPath());
    ArrangeButtons();
    // Only a selection lost with the recents is replaced, by the tile in the grid's first cell if
    // there is one. A selected basic or vendor tile stays selected.
    if (!FSelectedButton && !FButtonGrid.isEmpty() && !FButtonGrid[0].isEmpty() && FButtonGrid[0][0]) {
        FSelectedButton = FButtonGrid[0][0];
        FSelectedButton->SetSelected(true);
        if (FSelectedButton->isVisible())
            FSelectedButton->setFocus();
    }
    FillConnTree();
    SelectConnTreeNode(FSelectedButton);
    // Emptying the list view dropped its current node, and Next with it.
    btNext->setEnabled(FSelectedButton != nullptr);
}

// ---- Pages and the editor ------------------------------------------------------------------

void TConnectionDialogForm::btNextClick() { GoNext(); }
void TConnectionDialogForm::btBackClick() { ShowConnectionTypes(); }
void TConnectionDialogForm::btCancelClick() { SetModalResult(mrCancel); }
void TConnectionDialogForm::btNewConnWithURIClick() { ShowURIPanel(); }

// The link panel is tested first because ShowURIPanel only disables plMain and does not hide it,
// so the tiles page can still count as visible beneath the panel. An empty link, or no selected
// tile, makes this do nothing.
void TConnectionDialogForm::GoNext()
{
    if (FURIPanel->isVisible()) {
        const QString link = FURIPanel->meZelmoraURI->toPlainText().trimmed();
        if (!link.isEmpty())
            HandleURI(link);
    } else if (plConn->isVisible() && FSelectedButton) {
        OpenConnectionForm(FSelectedButton->ConnType(), FSelectedButton->ServiceProvider(), QString(), true);
    }
}

// Reuses the present editor or builds a new one, then shows it in place of the tiles. The editor
// is kept only without a link, for the same connection type and with equal answers from all tests
// below. If, say, IsTiDB is false for the old pair and true for the new one, a new editor is built
// even though the type is the same. A link asks for a new editor too, since it is handed over only
// during the set-up of a fresh one.
void TConnectionDialogForm::OpenConnectionForm(TCCConnType AConnType, qint32 AServiceProvider, const QString &AURI,
                                               bool AURIIsZelmora)
{
    TConnectionForm *aside = nullptr;
    if (FConnForm) {
        const TCCConnType oldType = FConnForm->ConnType();
        const qint32 oldProvider = FConnForm->ServiceProvider();
        // The editor lays out other pages for these products, so it stays
        // only when each test answers alike for the old and the new pair.
        using Test = bool (*)(TCCConnType, qint32);
        const Test tests[] = {IsGarnet, IsGaussDB, IsKingbaseES, IsOceanBase, IsRedshift, IsTiDB};
        bool keep = AURI.isEmpty() && oldType == AConnType;
        for (const Test test : tests)
            keep = keep && test(oldType, oldProvider) == test(AConnType, AServiceProvider);
        if (keep) {
            if (oldProvider != AServiceProvider)
                FConnForm->UpdateServiceProvider(AServiceProvider);
        } else {
            aside = FConnForm;
            // The member is cleared before the close, so code that runs during it finds no current
            // editor. The old form itself is freed at the end of the method.
            FConnForm = nullptr;
            aside->close();
        }
    }
    {
        // The inner block ends the lock once the pages have been swapped, so the swap is painted
        // as one change.
        TRedrawLock lock(this);
        if (FConnForm) {
            FConnForm->show();
            if (FConnForm->edConnectionName->isVisible())
                FConnForm->edConnectionName->setFocus();
        } else {
            FConnForm = new TConnectionForm(this);
            // Qt::Widget makes the form an embedded child instead of a window of its own. Changing
            // the parent hides a widget, hence the explicit show further down.
            FConnForm->setParent(this, Qt::Widget);
            // The cast is unchecked: the chooser's layout must be a QGridLayout.
            static_cast<QGridLayout *>(layout())->addWidget(FConnForm, 0, 0);
            // The handlers, group and link are set before PrepareShowLibKor, so that they are in
            // place while the editor prepares itself.
            FConnForm->AfterOKEvent = [this](QObject *) { ConnFormAfterOK(); };
            FConnForm->SetBackEvent([this](QObject *) { ShowConnectionTypes(); });
            // The editor's Cancel is the chooser's: it ends the chooser
            // instead of leaving an empty window behind.
            connect(FConnForm->btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
            // The editor takes its connection's picture once prepared.
            connect(FConnForm, &QWidget::windowIconChanged, this, [this] { UpdateIcon(); });
            FConnForm->SetVirtualGroup(FCMVirtualGroup);
            FConnForm->SetURI(AURI);
            FConnForm->SetURIIsZelmora(AURIIsZelmora);
            FConnForm->PrepareShowLibKor(AConnType, AServiceProvider, nullptr,
                                         FCMProject ? FCMProject->FCCHandle : nullptr, false, false);
            FConnForm->show();
            FConnForm->raise();
        }
        plMain->hide();
        FURIPanel->hide();
    }
    if (aside)
        aside->Free();
    UpdateIcon();
    UpdateTitle();
}

// Remembers what was really created: type and provider are asked from the new connection, and the
// editor's values serve only where no wrapper, or no TCMServer, is available. The window closes
// last, after the recent list is written.
void TConnectionDialogForm::ConnFormAfterOK()
{
    TCCConnType type = FConnForm->ConnType();
    qint32 provider = FConnForm->ServiceProvider();
    if (TCMBase *server = CreateCMObjectForHandle(NewServerHandle())) {
        server->beginReadAccess();
        type = server->ConnType();
        // A fresh wrapper has read nothing yet: the provider comes from the
        // connection's settings.
        if (auto *connection = dynamic_cast<TCMServer *>(server)) {
            connection->FetchServiceProvider();
            provider = connection->FServiceProvider_Cache;
        }
        server->endAccess();
        // The wrapper belongs to this method and is deleted only after its read access has ended.
        delete server;
    }
    SaveRecent(type, provider);
    SetModalResult(mrOk);
}

// Hides the editor without freeing it, so OpenConnectionForm can show it again with the user's
// entries.
void TConnectionDialogForm::HideEditor()
{
    if (!FConnForm)
        return;
    TRedrawLock lock(this);
    FConnForm->hide();
}

// Returns to the tiles from the editor or from the link panel. If an editor exists, the selection
// follows its current type and provider, which may differ from the tile that opened it. If no tile
// matches that pair, nothing is selected and Next is disabled.
void TConnectionDialogForm::ShowConnectionTypes()
{
    if (FConnForm) {
        const TCCConnType type = FConnForm->ConnType();
        const qint32 provider = FConnForm->ServiceProvider();
        if (FSelectedButton && (FSelectedButton->ConnType() != type || FSelectedButton->ServiceProvider() != provider)) {
            FSelectedButton->SetSelected(false);
            FSelectedButton = nullptr;
        }
        if (!FSelectedButton)
            FSelectedButton = FindButton(type, provider);
    }
    if (FSelectedButton) {
        // isHidden tests the tile's own flag. isVisible would be false for each tile here while
        // plMain is still hidden behind the editor, and the filters would be reset without need.
        if (FSelectedButton->isHidden())
            ResetFilters();
        FSelectedButton->SetSelected(true);
    }
    HideEditor();
    // Undoes the disabling done by ShowURIPanel.
    plMain->setEnabled(true);
    plMain->show();
    plConn->show();
    FURIPanel->hide();
    btNewConnWithURI->show();
    btBack->hide();
    btNext->setEnabled(FSelectedButton != nullptr);
    UpdateIcon();
    UpdateTitle();
    // Asked only now that the pages are shown, because a widget inside a hidden parent counts as
    // invisible.
    if (FSelectedButton && FSelectedButton->isVisible())
        FSelectedButton->setFocus();
    else if (FConnTree->isVisible())
        FConnTree->setFocus();
    SelectConnTreeNode(FSelectedButton);
}

// Starts with an empty link each time. plMain stays in view but disabled, so the tiles take no
// input until ShowConnectionTypes enables it again.
void TConnectionDialogForm::ShowURIPanel()
{
    FURIPanel->meZelmoraURI->clear();
    FURIPanel->btApply->setEnabled(false);
    FURIPanel->SetupControls();
    FURIPanel->show();
    FURIPanel->raise();
    plMain->setEnabled(false);
    FURIPanel->meZelmoraURI->setFocus();
}

// ---- Links ----------------------------------------------------------------------------

void TConnectionDialogForm::HandleURI(const QString &AURI)
{
    // Hands the link to the core library on a worker thread. The answer comes back through
    // OnRequestOpenConnectionForm, which finds its window by the weak pointer stored as "subject".
    // Until the worker is done the window is disabled under a wait cursor.
    if (AURI.isEmpty() || !CoreFacade)
        return;
    void *userInfo = CoreFacade->variantMapCreate();
    CoreFacade->variantMapSet(userInfo, QStringLiteral("subject"), CoreFacade->variantCreateWeakPointer(this));
    const quint32 formID = FormID();
    QPointer<TConnectionDialogForm> self(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DisableUI();
    const auto work = [formID, self, AURI, userInfo] {
        CoreFacade->handleURIForFeatures(AURI, nullptr, userInfo);
        // The worker owns the map and deletes it once the call has returned.
        CoreFacade->variantMapDelete(userInfo);
        ThreadCenter->Queue([formID, self] {
            // The override cursor belongs to the whole application, so it is restored before the
            // check whether the window still exists.
            QApplication::restoreOverrideCursor();
            if (!IsFormAlive(formID) || !self)
                return;
            self->EnableUI();
        });
    };
    if (ThreadCenter)
        ThreadCenter->StartThread(work);
}

void TConnectionDialogForm::OnRequestOpenConnectionForm(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                        void *)
{
    // Each chooser reacts only to links it sent itself.
    if (subject != this || !CoreFacade)
        return;
    const auto type = TCCConnType(CoreFacade->variantMapGetInt(ccUserInfo, QStringLiteral("connType")));
    const qint32 provider = CoreFacade->variantMapGetInt(ccUserInfo, QStringLiteral("serviceProvider"));
    const QString link = CoreFacade->variantMapGetString(ccUserInfo, QStringLiteral("uri"));
    const bool isZelmora = CoreFacade->variantMapGetBool(ccUserInfo, QStringLiteral("isZelmoraURI"));
    const quint32 formID = FormID();
    QPointer<TConnectionDialogForm> self(this);
    // The map is read above, on the posting thread, because HandleURI's worker deletes it after
    // the call. Only copies travel to the queued step, where the window is touched.
    ThreadCenter->Queue([formID, self, type, provider, link, isZelmora] {
        if (!IsFormAlive(formID) || !self)
            return;
        if (type == ccODBC && self->IsCloudProject())
            ShowErrorMessage(Localization::rsConnDlgODBCNotInCloud);
        else
            self->OpenConnectionForm(type, provider, link, isZelmora);
    });
}
