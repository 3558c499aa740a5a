// The data editor's page and record controls, and saving and posting its
// edits.
#include "DataEditFrame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "SearchBar2HandlerForMemoAndTreeView.h"
#include "DataEditFramePanels.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMTable.h"
#include "CONotificationCenter.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "TovelField.h"
#include "ZelmoraRoutines_Strings.h"
#include "EEMemo.h"
#include "MessageDialogs.h"
#include "DataEditOptions.h"
#include "DataViewPictures.h"
#include "ZelmoraThreadCenter.h"
#include "UIRoutines.h"
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace libkorInterface;
using dataeditframe::barButton;
using dataeditframe::makePanel;

// --- Paging and record controls ---------------------------------------------------

QString TDataEditFrame::pageSettingHint() const
{
    return CCConnType() == ccMONGODB ? Localization::rsDELimitDocumentSetting : Localization::rsDELimitRecordSetting;
}

// Builds the view, page and record bars. Each block runs when its Create flag is set and its
// widget does not exist yet, so a second call adds nothing and connects no signal twice.
// UpdatePageRecordViewControls then decides what is shown.
void TDataEditFrame::DrawPageRecordViewControls()
{
    // The cast is unchecked: PanelBottom2 must already have a box layout when this runs.
    auto *bottom = static_cast<QBoxLayout *>(PanelBottom2->layout());
    if (CreateViewControls && !plViewer) {
        plViewer = makePanel(PanelBottom2, QBoxLayout::LeftToRight);
        btGridView = barButton(plViewer, QStringLiteral("▦"), Localization::rsDEGridView);
        btFormView = barButton(plViewer, QStringLiteral("▤"), Localization::rsDEFormView);
        btTreeView = barButton(plViewer, QStringLiteral("⊞"), Localization::rsDETreeView);
        btJsonView = barButton(plViewer, QStringLiteral("{}"), Localization::rsDEJsonView);
        showViewPictures();
        btGridView->setCheckable(true);
        // Only the grid button is checkable; its mark is put right from the view mode in
        // UpdatePageRecordViewControls, since a click flips it by itself.
        btGridView->setChecked(true);
        connect(btGridView, &QToolButton::clicked, this, [this] { SetViewMode(vmGrid); });
        connect(btFormView, &QToolButton::clicked, this, [this] { SetViewMode(vmForm); });
        connect(btTreeView, &QToolButton::clicked, this, [this] { SetViewMode(vmTree); });
        connect(btJsonView, &QToolButton::clicked, this, [this] { SetViewMode(vmJson); });
        bottom->addWidget(plViewer);
    }
    if (CreatePageControls && !PanelPage) {
        // Read from the right: the caption against the page buttons, the
        // rows edit just left of it, the limit box left of the edit.
        PanelNoOfRows = makePanel(PanelPageControls, QBoxLayout::RightToLeft);
        auto *rows = static_cast<QBoxLayout *>(PanelNoOfRows->layout());
        auto *caption = new QLabel(Localization::rsDERecordsPerPage + QStringLiteral("  "), PanelNoOfRows);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->addWidget(caption);
        edNoOfRows = new QLineEdit(PanelNoOfRows);
        edNoOfRows->setMaxLength(8);
        edNoOfRows->setFixedWidth(64);
        edNoOfRows->setAlignment(Qt::AlignCenter);
        // The filter on this frame is what limits the box to digits and turns Enter or loss of
        // focus into a new limit; without it the box would be plain text that nobody reads until
        // the check box is clicked.
        edNoOfRows->installEventFilter(this);
        rows->addWidget(edNoOfRows);
        if (CreatePageUseLimitControls) {
            cbNoOfRows = new QCheckBox(Localization::rsDELimitRecords, PanelNoOfRows);
            // A starting value from the options; a host with OnGetPagingUseLimit overrides it at
            // the next update.
            cbNoOfRows->setChecked(DataEditOptionLimitRecord());
            // clicked comes from the user and not from setChecked, so setting the box from the
            // host's value does not start a save.
            connect(cbNoOfRows, &QCheckBox::clicked, this, [this] { cbNoOfRowsClick(); });
            rows->addWidget(cbNoOfRows);
        }
        // The layout runs from right to left, so a stretch added last takes the free room at the
        // left and keeps the controls against the page buttons.
        rows->addStretch();
        // Stays hidden until PageSettingClick toggles it.
        PanelNoOfRows->hide();
        PanelPageControls->layout()->addWidget(PanelNoOfRows);
        PanelPage = makePanel(PanelPageControls, QBoxLayout::LeftToRight);
        btFirstPage = barButton(PanelPage, QStringLiteral("|◀"), Localization::rsDEFirstPage);
        btPreviousPage = barButton(PanelPage, QStringLiteral("◀"), Localization::rsDEPreviousPage);
        edNoOfPages = new QLineEdit(PanelPage);
        edNoOfPages->setMaxLength(10);
        edNoOfPages->setFixedWidth(36);
        edNoOfPages->setAlignment(Qt::AlignCenter);
        // Tab passes this box by; it takes the focus from a click. Leaving it enters the number,
        // so a stray visit by keyboard is avoided.
        edNoOfPages->setFocusPolicy(Qt::ClickFocus);
        edNoOfPages->installEventFilter(this);
        PanelPage->layout()->addWidget(edNoOfPages);
        btNextPage = barButton(PanelPage, QStringLiteral("▶"), Localization::rsDENextPage);
        btLastPage = barButton(PanelPage, QStringLiteral("▶|"), Localization::rsDELastPage);
        btPageSetting = barButton(PanelPageControls, QStringLiteral("⚙"), pageSettingHint());
        PanelPageControls->layout()->addWidget(PanelPage);
        PanelPageControls->layout()->addWidget(btPageSetting);
        connect(btFirstPage, &QToolButton::clicked, this, [this] { FirstPageClick(); });
        connect(btPreviousPage, &QToolButton::clicked, this, [this] { PreviousPageClick(); });
        connect(btNextPage, &QToolButton::clicked, this, [this] { NextPageClick(); });
        connect(btLastPage, &QToolButton::clicked, this, [this] { LastPageClick(); });
        connect(btPageSetting, &QToolButton::clicked, this, [this] { PageSettingClick(); });
    }
    if (CreateRecordControls && !btFirstRecord) {
        btFirstRecord = barButton(PanelRecordControls, QStringLiteral("|◀"), Localization::rsDEFirstRecord);
        btPreviousRecord = barButton(PanelRecordControls, QStringLiteral("◀"), Localization::rsDEPreviousRecord);
        btNextRecord = barButton(PanelRecordControls, QStringLiteral("▶"), Localization::rsDENextRecord);
        btLastRecord = barButton(PanelRecordControls, QStringLiteral("▶|"), Localization::rsDELastRecord);
        connect(btFirstRecord, &QToolButton::clicked, this, [this] { FirstRecordClick(); });
        connect(btPreviousRecord, &QToolButton::clicked, this, [this] { PreviousRecordClick(); });
        connect(btNextRecord, &QToolButton::clicked, this, [this] { NextRecordClick(); });
        connect(btLastRecord, &QToolButton::clicked, this, [this] { LastRecordClick(); });
    }
}

// Brings the bars in line with the view mode, the connection type and the host's paging values.
// Host values are read through optional callbacks: where one is not set, the number last held
// stays both in the field and in its box.
void TDataEditFrame::UpdatePageRecordViewControls()
{
    const TViewMode mode = ViewMode();
    if (plViewer) {
        // MongoDB gets tree and JSON views, other connections get the form view; the grid button
        // is there for both.
        const bool mongo = CCConnType() == ccMONGODB;
        btFormView->setVisible(!mongo);
        btTreeView->setVisible(mongo);
        btJsonView->setVisible(mongo);
        btGridView->setChecked(mode == vmGrid);
        plViewer->show();
    }
    if (PanelPage) {
        // The bar is made before the host knows what the dataset holds.
        btPageSetting->setToolTip(pageSettingHint());
        // Pages are turned in grid and JSON view; form and tree step through single records, so
        // the record bar takes over there.
        const bool show = mode == vmGrid || mode == vmJson;
        PanelPageControls->setVisible(show);
        PanelPage->setVisible(show);
        if (OnGetPagingLimit) {
            // Limit and Page are what pageEditEnter compares a typed number with. Box and field
            // are set together here, so leaving an untouched box starts no save.
            Limit = qint32(OnGetPagingLimit(this));
            edNoOfRows->setText(QString::number(Limit));
        }
        if (OnGetPagingPage) {
            Page = qint32(OnGetPagingPage(this));
            edNoOfPages->setText(QString::number(Page));
        }
        if (cbNoOfRows && OnGetPagingUseLimit) {
            UseLimit = OnGetPagingUseLimit(this);
            cbNoOfRows->setChecked(UseLimit);
        }
    } else {
        // With no page controls of our own the panel still stands in every mode but the tree, form
        // view included.
        PanelPageControls->setVisible(mode != vmTree);
    }
    PanelRecordControls->setVisible(mode == vmForm || mode == vmTree);
    UpdateZoomIconVisibility();
}

void TDataEditFrame::callDone(bool success, bool usedDataset) { NGrid->CUAfterDatasetDone(success, usedDataset); }

// Hands the grid what to do once the edits are saved, then saves. The event must be set first:
// SaveDataset can finish within the call, and a continuation set afterwards would miss that.
void TDataEditFrame::runSaveThenAct(const TCUAfterDatasetDoneEvent &done, bool needAsk)
{
    NGrid->CUAfterDatasetDoneEvent = done;
    SaveDataset(false, needAsk);
}

namespace {
// Wraps a host callback by address. The callback is looked up when the save is over and not when
// the button is clicked, so one set or cleared in between is honoured. The pointer must outlive
// the continuation, which is why members of the frame are passed and not locals.
TCUAfterDatasetDoneEvent forward(const TCUAfterDatasetDoneEvent *hostCallback)
{
    return [hostCallback](bool success, bool usedDataset) {
        if (*hostCallback)
            (*hostCallback)(success, usedDataset);
    };
}
} // namespace

// A page click saves or discards pending edits first, asking the user, then tells the host the
// outcome. The page number is read back from the host afterwards, as the host decides which page
// was reached, for instance after a jump to the last one.
#define PAGE_CLICK(name, callback)                                                                                 \
    void TDataEditFrame::name()                                                                                    \
    {                                                                                                              \
        runSaveThenAct(                                                                                            \
            [this](bool success, bool usedDataset) {                                                               \
                if (callback)                                                                                      \
                    callback(success, usedDataset);                                                                \
                if (OnGetPagingPage && edNoOfPages)                                                                \
                    edNoOfPages->setText(QString::number(OnGetPagingPage(this)));                                  \
            },                                                                                                     \
            true);                                                                                                 \
    }
PAGE_CLICK(FirstPageClick, OnFirstPageClickDone)
PAGE_CLICK(PreviousPageClick, OnPreviousPageClickDone)
PAGE_CLICK(NextPageClick, OnNextPageClickDone)
PAGE_CLICK(LastPageClick, OnLastPageClickDone)
#undef PAGE_CLICK

#define RECORD_CLICK(name, callback)                                                                               \
    void TDataEditFrame::name()                                                                                    \
    {                                                                                                              \
        const TViewMode mode = ViewMode();                                                                         \
        const bool ask =                                                                                           \
            !((mode == vmForm || mode == vmTree) && ObtainNeedCommitRollback && ObtainNeedCommitRollback());       \
        runSaveThenAct(forward(&callback), ask);                                                                   \
    }
RECORD_CLICK(FirstRecordClick, OnFirstRecordClickDone)
RECORD_CLICK(PreviousRecordClick, OnPreviousRecordClickDone)
RECORD_CLICK(NextRecordClick, OnNextRecordClickDone)
RECORD_CLICK(LastRecordClick, OnLastRecordClickDone)
#undef RECORD_CLICK

void TDataEditFrame::PageSettingClick()
{
    if (!PanelNoOfRows)
        return;
    // isHidden tells the panel's own state even when a parent is hidden, so the toggle works
    // regardless of the window. The focus below needs more, a box that is really on screen, hence
    // isVisible there.
    PanelNoOfRows->setVisible(PanelNoOfRows->isHidden());
    if (!PanelNoOfRows->isHidden() && edNoOfRows->isVisible())
        edNoOfRows->setFocus();
}

// Answers whether the key is to be swallowed. Digits and backspace give false and reach the box, a
// letter gives true and is lost. Enter acts on the number first and then goes on to the box as
// well.
bool TDataEditFrame::NumberEditKeyPress(QLineEdit *edit, QChar key)
{
    if (key == QChar('\r') || key == QChar('\n')) {
        if (edit == edNoOfRows)
            edNoOfRowsEnter();
        else if (edit == edNoOfPages)
            edNoOfPagesEnter();
        return false;
    }
    return !(key == QChar('\b') || (key >= QChar('0') && key <= QChar('9')));
}

// Takes the number typed into a page box into stored and saves with done as continuation. Text
// that is no int becomes 1: an empty box does, and so does 9999999999, which fits the ten
// characters of the page box but not an int.
void TDataEditFrame::pageEditEnter(QLineEdit *edit, qint32 &stored, const TCUAfterDatasetDoneEvent &done)
{
    bool ok = false;
    qint32 number = edit->text().toInt(&ok);
    if (!ok)
        number = 1;
    // The box shows the number in force; what was typed is no longer the
    // box's to take back (Ctrl+Z there is the window's again).
    edit->setText(QString::number(number));
    // Enter is followed by a FocusOut sooner or later, and both come here; the second finds the
    // number unchanged and stops.
    if (number == stored)
        return;
    // Stored before the save, because a question asked by the save can take the focus from the box
    // and bring us here again; by then the numbers must already agree.
    stored = number;
    runSaveThenAct(done, true);
}

void TDataEditFrame::edNoOfRowsEnter() { pageEditEnter(edNoOfRows, Limit, forward(&OnNoOfRowsEnterDone)); }

void TDataEditFrame::edNoOfPagesEnter() { pageEditEnter(edNoOfPages, Page, forward(&OnNoOfPagesEnterDone)); }

// Switches the row limit on or off. The limit is read from the box together with the check, so
// digits typed but not yet entered count too; unreadable text gives 1, as in pageEditEnter.
void TDataEditFrame::cbNoOfRowsClick()
{
    if (!cbNoOfRows)
        return;
    UseLimit = cbNoOfRows->isChecked();
    bool ok = false;
    Limit = edNoOfRows->text().toInt(&ok);
    if (!ok)
        Limit = 1;
    runSaveThenAct(
        [this](bool success, bool usedDataset) {
            // Read when the save is over and not captured at the click. Without a limit there are
            // no pages to turn, so the page buttons and the page box go and come with the check.
            const bool checked = cbNoOfRows->isChecked();
            for (QWidget *control : {static_cast<QWidget *>(btFirstPage), static_cast<QWidget *>(btPreviousPage),
                                     static_cast<QWidget *>(btNextPage), static_cast<QWidget *>(btLastPage),
                                     static_cast<QWidget *>(edNoOfPages)}) {
                control->setVisible(checked);
                control->setEnabled(checked);
            }
            if (OnNoOfRowsClickDone)
                OnNoOfRowsClickDone(success, usedDataset);
        },
        true);
}

// One filter for all watched widgets: form editors first, then the wheel, the editors' and lists'
// keys, the breadcrumb bar and last the two number boxes. Returning true ends the event; a handler
// that declines lets it fall through to the checks below and to QFrame.
bool TDataEditFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (const QVariant index = watched->property("formEditorIndex"); index.isValid()) {
        const int i = index.toInt();
        // The index kept on the widget is not enough, as the list may have changed since: the slot
        // must exist and still hold this very widget.
        if (i >= 0 && i < int(FFormEditors.size()) && FFormEditors[std::size_t(i)]->Widget() == watched) {
            if (event->type() == QEvent::KeyPress &&
                formEditorKeyDown(FFormEditors[std::size_t(i)], static_cast<QKeyEvent *>(event)))
                return true;
            // Only shown the event, not asked: whatever it does, the event goes on to the checks
            // below.
            formEditorEvent(FFormEditors[std::size_t(i)], event);
        }
    }
    // The wheel is taken over the form's own area and over the inner widgets of its memos, which
    // would otherwise scroll themselves.
    if (event->type() == QEvent::Wheel && PanelFormView && PanelFormView->isVisible() &&
        (watched == PanelFormView->viewport() || (watched->parent() && dynamic_cast<TDBMemo *>(watched->parent()))))
        return formViewWheel(static_cast<QWheelEvent *>(event));
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((FMeEditor && watched == FMeEditor->EditingWindow()) || (FJsonEditor && watched == FJsonEditor->EditingWindow()))
            return meEditorKeyDown(key);
        // F2 in a cell being edited opens the text pane; the first F2 only
        // starts the cell's own editor.
        if (watched == NGrid && key->key() == Qt::Key_F2 && FCCDatasetForDisplay &&
            (NGrid->EditorMode() || FCCDatasetForDisplay->ReadOnly())) {
            ShowTextEditorFromView();
            return true;
        }
        // Declined keys go on to the checks below and then to the widget itself.
        if ((watched == NGrid || watched == NavigationGrid) && NGridKeyDown(key))
            return true;
        if (watched == clColumns)
            return columnListKeyPress(key);
        if (watched == beFilter)
            return columnFilterKeyPress(key);
    }
    // A new width changes which breadcrumbs fit, so the arrows are judged again. The resize itself
    // still goes its normal way.
    if (watched == PanelBreadCrumbView && event->type() == QEvent::Resize && !FBreadCrumbButtonList.empty())
        showBreadCrumbArrows();
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (edit == edNoOfRows || edit == edNoOfPages)) {
        // Where Ctrl+Y is not the desktop's redo the box would not claim it,
        // and the window's Redo would take it from typing the box can give
        // back.
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
                    Qt::ControlModifier &&
                key->key() == Qt::Key_Y && edit->isRedoAvailable()) {
                // Accepting a ShortcutOverride makes Qt send the key as an ordinary KeyPress
                // instead of firing the shortcut; that KeyPress is handled further down with
                // redo().
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Ctrl+Z and Ctrl+Y take back the digits typed and not yet
            // entered; the box does it itself.
            const bool control = (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
                                 Qt::ControlModifier;
            // Must come before the digit check, which would swallow these keys; false lets the box
            // do its own undo or redo.
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
                return false;
            if (control && key->key() == Qt::Key_Y) {
                // Not every desktop binds Ctrl+Y to a box's redo.
                edit->redo();
                return true;
            }
            // Reduces the key to one character for NumberEditKeyPress. Both Enter keys become \r
            // and Backspace becomes \b whatever text the platform gives them; a key without text,
            // such as an arrow, becomes null and is left to the box.
            const QChar c = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? QChar('\r')
                            : key->key() == Qt::Key_Backspace                         ? QChar('\b')
                            : key->text().isEmpty()                                   ? QChar()
                                                                                      : key->text().at(0);
            if (c.isNull())
                return false; // navigation keys
            return NumberEditKeyPress(edit, c);
        }
        // Leaving the box enters its number just as Enter does. No return here: the box still
        // needs the event to drop its cursor.
        if (event->type() == QEvent::FocusOut) {
            if (edit == edNoOfRows)
                edNoOfRowsEnter();
            else
                edNoOfPagesEnter();
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Asks for a record number until one in range is given or the dialog is left. With 50 records, 70
// brings the question back with 70 still in the box, while text that is no number counts as 1.
void TDataEditFrame::GoToRecord()
{
    TDataSet *dataset = NGrid->DataSet();
    if (!dataset)
        return;
    QString title = Localization::rsDEGoToRecord, prompt = Localization::rsDERecordRange;
    if (CCConnType() == ccMONGODB) {
        // One dataset means the rows are whole documents; with more, the user has gone into a
        // nested one and its rows are elements.
        if (FCCDatasets.size() < 2) {
            title = Localization::rsDEGoToDocument;
            prompt = Localization::rsDEDocumentRange;
        } else {
            title = Localization::rsDEGoToElement;
            prompt = Localization::rsDEElementRange;
        }
    }
    const int count = dataset->RecordCount();
    prompt = FormatUIText(prompt, {QStringLiteral("1"), QString::number(count)});
    QString value = QString::number(dataset->RecNo());
    for (;;) {
        if (InputText(title, prompt, value) != 1)
            return;
        bool ok = false;
        int number = value.toInt(&ok);
        if (!ok)
            number = 1;
        if (number >= 1 && number <= count) {
            GoToRecord(number);
            return;
        }
    }
}

// Moves to a record counted from 1. Grid and JSON view move the dataset directly; form and tree
// save first and leave the move to the host. No range check is made here.
void TDataEditFrame::GoToRecord(int index)
{
    TDataSet *dataset = NGrid->DataSet();
    if (!dataset)
        return;
    switch (ViewMode()) {
    // MoveBy takes a distance: from record 10 to 25 it is 15, and back to 4 it is -6.
    case vmGrid: dataset->MoveBy(index - dataset->RecNo()); break;
    case vmForm:
    case vmTree:
        if (!OnGoToRecordEventDone)
            return;
        // The target is kept in a field because the continuation carries no number, and it must be
        // set before SaveDataset, which can finish at once.
        FCurrentGoToRecord = index;
        NGrid->CUAfterDatasetDoneEvent = OnGoToRecordEventDone;
        SaveDataset(false, true);
        break;
    case vmJson:
        // The JSON text does not follow the dataset by itself here, so it is refreshed after the
        // move.
        dataset->MoveBy(index - dataset->RecNo());
        RefreshJsonView(true);
        break;
    }
}

// --- Saving and posting --------------------------------------------------------------

bool TDataEditFrame::IsWaitingForApplyCancel() const
{
    const bool commitMode = ObtainNeedCommitRollback && ObtainNeedCommitRollback();
    // A bar on screen counts as waiting when the host commits, or when posting is held until the
    // user confirms. isHidden is used so that a hidden window does not make pending work look
    // settled.
    return !PanelPostAll->isHidden() && (commitMode || (PostAllNeedConfirm && !FCanPostAll));
}

bool TDataEditFrame::autoAppliesSingleChanges() const
{
    return AutoApplySingleChanges && DataEditOptionAutoApplyChanges();
}

// Tells whether anything would be lost by leaving, from the open cell editor down to changes held
// by the apply bar.
bool TDataEditFrame::HasPendingChanges() const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return false;
    // A cell typed into reaches the page's cached changes at once; what
    // waits in an open cell editor, or a new record, has not yet.
    const TInplaceEdit *editor = NGrid->EditorMode() ? NGrid->InplaceEditorW() : nullptr;
    return (editor && editor->isModified()) || dataset->State() == dsInsert ||
           dataset->GetCachedUpdateContentChanged() || IsWaitingForApplyCancel();
}

// The text of the apply bar: the total, then the kinds that occur. With 2 updated, 0 inserted and
// 1 deleted it speaks of 3 records and lists update 2 and delete 1, leaving inserts out. Nothing
// pending gives an empty string.
QString TDataEditFrame::PostAllMessage(int updated, int inserted, int deleted)
{
    const int n = updated + inserted + deleted;
    if (n <= 0)
        return QString();
    QString text = n == 1 ? Localization::rsDEOnePendingRecord
                          : WithCount(Localization::rsDENPendingRecords, n);
    QStringList parts;
    if (updated > 0)
        parts << Localization::rsDEPendingUpdate + QString::number(updated);
    if (inserted > 0)
        parts << Localization::rsDEPendingInsert + QString::number(inserted);
    if (deleted > 0)
        parts << Localization::rsDEPendingDelete + QString::number(deleted);
    return text + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void TDataEditFrame::setPostAllPanelVisible(bool visible)
{
    // A bar that goes while one of its buttons has the focus would hand the
    // focus on to the next button of the window: the keys typed next belong
    // to the view.
    const bool heldFocus = !visible && PanelPostAll->isAncestorOf(QApplication::focusWidget());
    // The focus was looked up before this line, since hiding the bar already moves it.
    PanelPostAll->setVisible(visible);
    if (heldFocus)
        TryFocusOnMain();
}

// Counts the pending changes, shows or hides the apply bar and sets FCanPostAll, the gate
// OnDatasetPostAll checks. A bar on screen without commit mode keeps the gate shut. While a post
// runs or the grid is locked nothing is touched, so the bar must be judged again afterwards.
void TDataEditFrame::ShowHidePostAllPanel(bool forceToShow)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || NGrid->CUUIDisabled || FPostRunning)
        return;
    // JSON view and a closing grid have no bar; FCanPostAll keeps its value on this way out.
    if (NGrid->CUClosing || ViewMode() == vmJson) {
        setPostAllPanelVisible(false);
        return;
    }
    const bool commitMode = ObtainNeedCommitRollback && ObtainNeedCommitRollback();
    if (PostAllNeedConfirm) {
        // Starts from the present state, as some cases below decide nothing and leave the bar as
        // it is.
        bool visible = !PanelPostAll->isHidden();
        // A dataset that is not on the viewer's stack is not counted; its bar stays as it was,
        // without a text.
        const bool counted = stackIndexOf(dataset) >= 0;
        int inserted = 0, updated = 0, deleted = 0;
        if (counted) {
            void *handle = dataset->CCHandle();
            inserted = CoreFacade->obtainNumberOfPendingRecordsWithStatus(handle, drsInsert);
            updated = CoreFacade->obtainNumberOfPendingRecordsWithStatus(handle, drsUpdate);
            deleted = CoreFacade->obtainNumberOfPendingRecordsWithStatus(handle, drsDelete);
            // In form and tree an edit may still sit in the row or the editor and be unknown to
            // the core. It is counted as one record, so that the bar appears before the row is
            // posted.
            if (inserted + updated + deleted == 0 && ViewMode() != vmGrid) {
                if (dataset->State() == dsInsert)
                    inserted = 1;
                else if (dataset->State() == dsEdit || (ViewMode() == vmTree && FTreeViewFrame->Modified()))
                    updated = 1;
            }
            const int sum = inserted + updated + deleted;
            // SaveDataset words its question with this number.
            FPostAllUnsavedRecords = sum;
            // In commit mode every change shows the bar. Otherwise, with single changes applied
            // automatically, one change leaves a hidden bar hidden and may post at once, while two
            // bring it up and wait for the user, as do a forced call and a replace-all.
            if (commitMode)
                visible = sum > 0;
            else if (sum == 0)
                visible = false;
            else if (!autoAppliesSingleChanges() || forceToShow || sum > 1 ||
                     (SearchBar2Handler() && SearchBar2Handler()->ReplaceAllMode()))
                visible = true;
        }
        setPostAllPanelVisible(visible);
        if (visible) {
            // The bar takes the colour of the changed cells it speaks of.
            QPalette colours = PanelPostAll->palette();
            colours.setColor(QPalette::Window, ColorToQColor(BlendColors(NGrid->Color1, NGrid->EditColor, 0.4)));
            PanelPostAll->setPalette(colours);
            FPostAllMsgLabel->setText(counted ? PostAllMessage(updated, inserted, deleted) : QString());
            FPostAllApplyButton->setText(commitMode ? Localization::rsDECommit : Localization::rsDEApply);
            FPostAllCancelButton->setText(commitMode ? Localization::rsDERollback : Localization::rsDEDiscard);
        }
    }
    // False in one case: no commit mode, confirmation wanted and the bar up. In commit mode rows
    // may be posted freely, as the host's commit or rollback has the last word.
    FCanPostAll = !(!commitMode && PostAllNeedConfirm && !PanelPostAll->isHidden());
}

// The Apply or Commit of the bar. Tree edits go to the row first, then a replace-all, a commit by
// the host or a plain post takes over; the first that fits ends the call.
void TDataEditFrame::postAllApply()
{
    // A replace-all in the tree is accepted first; the tree's edits then
    // reach the row and are posted with the rest.
    if (ViewMode() == vmTree)
        commitTreeEdits();
    // The changes of a replace-all wait in the find bar's handler, which
    // lowers its hold on posting and saves them.
    if (FSearchBar2HandlerForGridViewAndFormView && FSearchBar2HandlerForGridViewAndFormView->ReplaceAllMode()) {
        FSearchBar2HandlerForGridViewAndFormView->Apply(false);
        return;
    }
    if (ObtainNeedCommitRollback && ObtainNeedCommitRollback()) {
        if (OnCommitAction)
            OnCommitAction();
        return;
    }
    // The post locks the viewer, which takes the focus off the button
    // pressed; the view has it back when the post is over.
    FFocusViewAfterPost = PanelPostAll->isAncestorOf(QApplication::focusWidget());
    // No question: pressing the button was the answer.
    SaveDataset(false, false);
    // With no post running, datasetPostAllDone will not come to clear the flag, and a later post
    // would pull the focus to the view for no reason.
    if (!FPostRunning)
        FFocusViewAfterPost = false;
}

// The Discard or Rollback of the bar. Held replacements are dropped first, then either the host
// rolls back or the cached changes are cancelled and the views rebuilt from what is left.
void TDataEditFrame::postAllCancel()
{
    if (FSearchBar2HandlerForTreeView->ReplaceAllMode())
        FSearchBar2HandlerForTreeView->Cancel(true);
    if (FSearchBar2HandlerForGridViewAndFormView && FSearchBar2HandlerForGridViewAndFormView->ReplaceAllMode())
        FSearchBar2HandlerForGridViewAndFormView->Cancel(true);
    if (ObtainNeedCommitRollback && ObtainNeedCommitRollback()) {
        if (OnRollbackAction)
            OnRollbackAction();
        return;
    }
    // The views below read the dataset, so the changes must be gone before they are refreshed.
    if (FCCDatasetForDisplay)
        FCCDatasetForDisplay->CancelAll();
    // The tree forgets its own edits too: rebuilt, it hands nothing to the row.
    if (ViewMode() == vmTree)
        FTreeViewFrame->List()->LoadListData();
    RefreshDocumentViewsAfterChanges();
    ShowHidePostAllPanel(false);
    reloadFormEdits();
}

// The one way to save: settles open edits, asks if wanted, opens the gate for posting and lets the
// grid start the post. The continuation set in the grid beforehand is told the outcome, by the
// grid, by callDone here or at the end of the post.
void TDataEditFrame::SaveDataset(bool closeAfterFinish, bool needAsk)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    // Runs before the count, so that what it settles is part of the number the user is asked
    // about.
    if (dataset && dataset->Active())
        dataset->BeforePostAll();
    // Brings FPostAllUnsavedRecords and the bar up to date; the question below relies on both.
    ShowHidePostAllPanel(false);
    if (needAsk && dataset && (dataset->GetCachedUpdateContentChanged() || IsWaitingForApplyCancel())) {
        const int n = FPostAllUnsavedRecords;
        const QString caption = n > 1 ? Localization::rsDEPendingRecords : Localization::rsDEPendingRecord;
        if (ObtainNeedCommitRollback && ObtainNeedCommitRollback()) {
            const int answer = ShowQuestionDialog(
                caption,
                n > 1 ? WithCount(Localization::rsDECommitMany, n)
                      : Localization::rsDECommitOne,
                n > 1 ? WithCount(Localization::rsDECommitManyButton, n) : Localization::rsDECommitOneButton,
                Localization::rsDERollback, true, true, true);
            if (answer == 6) {
                postAllApply();
                return;
            }
            if (answer == 7) {
                postAllCancel();
                return;
            }
            // The user backed out: the continuation is told of a failure, so that a page or record
            // move does not take it for a finished save, and the edits stay pending.
            if (answer == 2) {
                callDone(false, false);
                return;
            }
        } else {
            const int answer = ShowQuestionDialog(
                caption,
                n > 1 ? WithCount(Localization::rsDEApplyMany, n)
                      : Localization::rsDEApplyOne,
                n > 1 ? WithCount(Localization::rsDEApplyManyButton, n)
                      : Localization::rsDEApplyOneButton,
                Localization::rsDEDiscard, true, true, true);
            if (answer == 2) {
                callDone(false, false);
                return;
            }
            // Discarding does not stop the caller's action. The call goes on with nothing left to
            // post, so the continuation still runs. Applying needs no branch and falls through to
            // the save.
            if (answer == 7) {
                dataset->CancelAll();
                RefreshDocumentViewsAfterChanges();
                ShowHidePostAllPanel(false);
                reloadFormEdits();
            }
        }
    }
    // The decision is made, so the gate in OnDatasetPostAll opens. This must stay after the
    // ShowHidePostAllPanel calls above, which shut it again whenever the bar is up.
    FCanPostAll = true;
    RestoreToRootDatasetIfNeeded();
    // Replacements of a replace-all are held back by the find bar's handler:
    // it lets them go and leaves its replace-all mode, then saves through here.
    if (FSearchBar2HandlerForGridViewAndFormView && FSearchBar2HandlerForGridViewAndFormView->ReplaceAllMode()) {
        FSearchBar2HandlerForGridViewAndFormView->Apply(closeAfterFinish);
        return;
    }
    // Going back to the root may have changed the displayed dataset, so it is read again.
    dataset = FCCDatasetForDisplay;
    // The grid's save: a post of all changes when there are any, else done at once.
    FCloseAfterPost = closeAfterFinish;
    // The grid fires the continuation itself when there is nothing to save.
    const bool started = NGrid->CUSaveDataset(closeAfterFinish);
    // Makes sure someone reports the end. A save that started but left no post running has nobody
    // to do it, so it is done here; a running post reports later. If none started, the grid
    // reports itself, except when its dataset is not a TCCDataset.
    if (started ? !FPostRunning : !dynamic_cast<TCCDataset *>(NGrid->DataSet()))
        callDone(true, false);
}

// Puts the viewer into its posting state, undone by datasetPostAllDone. Subscribing comes before
// the thread starts, so that the first statements are reported too, and the error flag is cleared
// so that an earlier failure does not count against this post.
void TDataEditFrame::beginPost(TCCDataset *dataset)
{
    subscribePoster();
    FPostHaveError = false;
    NGrid->CUUIDisabled = true;
    dataset->PostAllThreadActive = true;
    FPostRunning = true;
}

// Posts the changes on a thread. The host's action writes them, its result is taken over on the
// way back, and datasetPostAllDone unlocks the viewer. Nothing happens while the gate is shut, a
// post is running or there is nothing changed.
void TDataEditFrame::OnDatasetPostAll()
{
    if (!FCanPostAll)
        return;
    RestoreToRootDatasetIfNeeded();
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || dataset->PostAllThreadActive || FPostRunning ||
        !CoreFacade->obtainDatasetIsChanged(dataset->CCHandle()))
        return;
    beginPost(dataset);
    // Hidden directly: ShowHidePostAllPanel does nothing once FPostRunning is set.
    PanelPostAll->hide();
    // A copy, so that the thread does not read a member the host might change meanwhile.
    const TDataEditPostAllEvent action = OnActionPostAll;
    const std::weak_ptr<bool> alive = FAliveToken;
    // The viewer may be gone when the thread comes back. The token is asked first, because
    // hostAlive may be called only on a frame that still exists.
    auto aliveNow = [this, alive] { return !alive.expired() && *alive.lock() && hostAlive(); };
    ThreadCenter->StartThread([this, action, aliveNow] {
        bool written = false;
        try {
            // Without an action nothing is written, which counts as a failure, as does an
            // exception; none may leave the thread.
            written = action ? action() : false;
        } catch (...) {
            written = false;
        }
        try {
            ThreadCenter->Synchronize([this, written, aliveNow] {
                if (!aliveNow())
                    return;
                // The flag is raised and not lowered: an error reported by OnCSDatasetPosterError
                // stands even if the action returned true.
                if (!written)
                    FPostHaveError = true;
                TCCDataset *shown = FCCDatasetForDisplay;
                if (shown)
                    shown->AfterPostAll(!FPostHaveError);
                // A row asked for during the post was put off by OnDatasetInsert and is added now.
                // After a failure the request is dropped along with the flag.
                if (FNeedToAddRow && !FPostHaveError && CMBase && shown)
                    CoreFacade->addRowToDatasetWithObject(shown->CCHandle(), CMBase->CCHolder(), CMBase);
                FNeedToAddRow = false;
            });
        } catch (...) {
        }
        // A step of its own, outside the try above: even if taking over the result throws, the
        // viewer is still unlocked.
        ThreadCenter->Synchronize([this, aliveNow] {
            if (!aliveNow())
                return;
            datasetPostAllDone(!FPostHaveError);
        });
    });
}

void TDataEditFrame::datasetPostAllDone(bool success)
{
    // Both running flags fall before the bar is judged, as ShowHidePostAllPanel returns at once
    // while FPostRunning is set.
    if (FCCDatasetForDisplay)
        FCCDatasetForDisplay->PostAllThreadActive = false;
    FPostRunning = false;
    // The grid unlocks first: the apply bar and the navigator are judged on
    // an unlocked grid, so that changes a failed post left behind show
    // pending, with their Apply and post button there to try again.
    NGrid->DatasetPostAllDoneHandler(success);
    // The grid is not on screen in these modes, so it is marked for an update when it is shown
    // again.
    const TViewMode mode = ViewMode();
    if (mode == vmTree || mode == vmJson)
        FNeedToUpdateGridView = true;
    RefreshDocumentViewsAfterChanges();
    NGrid->viewport()->update();
    reloadFormEdits();
    ShowHidePostAllPanel(false);
    // The wish is read and cleared in one go. If the bar is back because changes are left, the
    // view does not take the focus.
    if (std::exchange(FFocusViewAfterPost, false) && PanelPostAll->isHidden())
        TryFocusOnMain();
    if (TovelDBNavigator1)
        TovelDBNavigator1->UpdateButtons();
    unsubscribePoster();
}

// Adds the new row to the core at once, or notes it for later when a post is running or the
// dataset or CMBase is not there. The note is picked up at the end of a successful post.
void TDataEditFrame::OnDatasetInsert()
{
    if (FCCDatasetForDisplay && CMBase && !FPostRunning)
        CoreFacade->addRowToDatasetWithObject(FCCDatasetForDisplay->CCHandle(), CMBase->CCHolder(), CMBase);
    else
        FNeedToAddRow = true;
}

// Progress of a post. The text is converted before queuing, so the step owns its data and does not
// depend on the caller's query once this call has returned.
void TDataEditFrame::OnCSDatasetPosterExecuted(qint32 finishedNumber, qint32 totalNumber, const QByteArray &query)
{
    const QString statement = QString::fromUtf8(query);
    const std::weak_ptr<bool> alive = FAliveToken;
    auto step = [this, alive, finishedNumber, totalNumber, statement] {
        if (alive.expired() || !hostAlive())
            return;
        // Multiplied in 64 bits, since 30,000,000 times 100 does not fit an int. 50 of 200 gives
        // 25, and a total of 0 counts as done, 100, instead of dividing by zero.
        const int process = totalNumber > 0 ? int(qint64(finishedNumber) * 100 / totalNumber) : 100;
        if (OnActionUpdateCaption)
            OnActionUpdateCaption(FCCDatasetForDisplay, QString::number(process) + QStringLiteral("% -- "));
        if (OnActionUpdateStatusBar)
            OnActionUpdateStatusBar(FCCDatasetForDisplay, statement, false);
    };
    ThreadCenter->Queue(step);
}

// A statement that failed: marks the post as failed, moves to its row and shows the statement in
// the status bar as an error.
void TDataEditFrame::OnCSDatasetPosterError(qint32 rowNumber, const QByteArray &query)
{
    const QString statement = QString::fromUtf8(query);
    const std::weak_ptr<bool> alive = FAliveToken;
    ThreadCenter->Queue([this, alive, rowNumber, statement] {
        if (alive.expired() || !hostAlive())
            return;
        FPostHaveError = true;
        // rowNumber counts from 0 and RecNo from 1, hence the added one: row 4 with the cursor on
        // record 2 moves by 3, to record 5.
        if (TDataSet *dataset = NGrid->DataSet())
            dataset->MoveBy(rowNumber + 1 - dataset->RecNo());
        if (OnActionUpdateStatusBar)
            OnActionUpdateStatusBar(FCCDatasetForDisplay, statement, true);
    });
}
