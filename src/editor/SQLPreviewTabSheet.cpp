/*
 * Builds a read-only preview page from two editors and refills them from the owning form.
 * SetupControls creates the panels, the editors and, for forms with more than one view, a tab
 * strip; until it has run, a refresh does nothing. Afterwards the show event, the tab strip and
 * RefreshControls lead to RefreshPreview, which fetches the texts and chooses between a one-editor
 * layout and a side-by-side comparison. Both layouts use the same left editor, so StartComparison
 * and StopComparison switch panels, line numbers and pairing, and FIsComparingText records which
 * state the editors are in.
 */
#include "SQLPreviewTabSheet.h"

#include "ApplyEditorOptions.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "EEPairMemo.h"
#include "ImageLoadFunctions.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraControls.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool dark()
{
    return CurrentTheme() == themeDark;
}

TColor themed(TColor ADark, TColor ALight)
{
    return dark() ? ADark : ALight;
}

// The layout installs itself on AParent, which then owns it. Right and bottom margins stay 0, so
// an inset applies at the left and the top only.
QVBoxLayout *column(QWidget *AParent, int ALeft = 0, int ATop = 0)
{
    auto *layout = new QVBoxLayout(AParent);
    layout->setContentsMargins(ALeft, ATop, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

TSQLPreviewTabSheet::TSQLPreviewTabSheet(QWidget *AOwner) : TSQLPreviewPage(AOwner)
{
    // Another kind of owner gives null here, and PreviewText then returns empty text. The member
    // is a QPointer, so it also turns null if the form is destroyed before the page.
    FParentBaseForm = qobject_cast<TLibkorBaseForm *>(AOwner);
    setWindowTitle(Localization::rsSQLPreview);
}

// Scales a length meant for 96 pixels per inch to this control's density. Multiplying first leaves
// the rounding down to the final division: 37 at 120 per inch is 4440 / 96 = 46.
int TSQLPreviewTabSheet::S(int AValue) const
{
    return AValue * ControlPixelsPerInch(this) / 96;
}

QWidget *TSQLPreviewTabSheet::MakePanel(QWidget *AParent)
{
    auto *panel = new QWidget(AParent);
    SetControlColor(panel, themed(0x303030, 0xF9F9F9));
    return panel;
}

TEEPairMemo *TSQLPreviewTabSheet::MakeEditor(QWidget *AParent)
{
    auto *memo = new TEEPairMemo;
    memo->InitEditor(AParent);
    memo->SetColor(themed(0x303030, 0xF9F9F9));
    memo->SetShowLineNumber(true);
    memo->SetUseFolding(false);
    memo->SetReadOnly(true);
    memo->SetWordWrap(false);
    memo->SetCopyFeatureEnabled(true);
    ApplyEditorOptionsToMemo(memo, FParentBaseForm ? FParentBaseForm->CCConnType() : libkorInterface::TCCConnType(0));
    // The editor's own menu gives way to one with the single item "Copy".
    auto *menu = new QMenu(this);
    menu->addAction(Localization::rsPreviewCopy, this, [this, memo] { CopyFromEditor(memo); });
    // A right click can land on the memo or on its inner editing window, so both get the policy
    // and the handler. The position arrives relative to the widget clicked, which is why each
    // lambda maps it through its own target.
    for (QWidget *target : {static_cast<QWidget *>(memo), memo->EditingWindow()}) {
        if (!target)
            continue;
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, menu,
                [menu, target](const QPoint &at) { menu->popup(target->mapToGlobal(at)); });
    }
    return memo;
}

QWidget *TSQLPreviewTabSheet::MakeTitlePanel(QWidget *AParent, const QString &ATitle)
{
    QWidget *panel = MakePanel(AParent);
    panel->setFixedHeight(S(28));
    auto *label = new TLabel(ATitle + QStringLiteral(":"), panel);
    SetControlFontColor(label, themed(0xF0F0F0, clWindowText));
    label->adjustSize();
    // Needs adjustSize first: the width and height read here are the ones it fitted to the text.
    label->setGeometry(S(16), S(8), label->width() + S(36), label->height());
    return panel;
}

// Meant to run once per page, since Qt refuses a second layout on a widget that already has one.
void TSQLPreviewTabSheet::SetupControls()
{
    auto *page = column(this);

    FEEMainPanel = MakePanel(this);
    // The two halves have no layout in the main panel and are placed by hand; this filter is what
    // places them again when the panel is resized.
    FEEMainPanel->installEventFilter(this);
    FEELeftPanel = MakePanel(FEEMainPanel);
    FEERightPanel = MakePanel(FEEMainPanel);

    FLeftTitlePanel = MakeTitlePanel(FEELeftPanel, Localization::rsPreviewBefore);
    FRightTitlePanel = MakeTitlePanel(FEERightPanel, Localization::rsPreviewAfter);

    // Each editor sits below its title, inset by 4 at the left and the top.
    const auto editorPanel = [&](QWidget *AHalf) {
        QWidget *frame = MakePanel(AHalf);
        auto *inset = column(frame, S(4), S(4));
        QWidget *host = MakePanel(frame);
        inset->addWidget(host);
        // The frame is the unit that is shown or hidden below the title; the host inside it
        // becomes the parent of the editor.
        return std::pair(frame, host);
    };
    auto [leftFrame, leftHost] = editorPanel(FEELeftPanel);
    auto [rightFrame, rightHost] = editorPanel(FEERightPanel);
    FLeftMemoPanel = leftFrame;
    FRightMemoPanel = rightFrame;
    FEELeftMemo = MakeEditor(leftHost);
    FEERightMemo = MakeEditor(rightHost);

    FLeftNoChangePanel = new QWidget(FEELeftPanel);
    SetControlColor(FLeftNoChangePanel, themed(0x282828, clWindow));
    auto *noChange = new TLabel(Localization::rsNoChanges, FLeftNoChangePanel);
    noChange->setAlignment(Qt::AlignCenter);
    QFont font = noChange->font();
    if (!ZelmoraOptions.InterfaceFont.family().isEmpty())
        font.setFamily(ZelmoraOptions.InterfaceFont.family());
    font.setPointSize(10);
    noChange->setFont(font);
    SetControlFontColor(noChange, 0xACACAC);
    column(FLeftNoChangePanel)->addWidget(noChange);
    // This panel and FLeftMemoPanel share the space below the title with equal stretch, so one of
    // them has to be hidden at a time.
    FLeftNoChangePanel->hide();

    auto *left = column(FEELeftPanel);
    left->addWidget(FLeftTitlePanel);
    left->addWidget(FLeftMemoPanel, 1);
    left->addWidget(FLeftNoChangePanel, 1);
    auto *right = column(FEERightPanel);
    right->addWidget(FRightTitlePanel);
    right->addWidget(FRightMemoPanel, 1);

    // A single-statement page never gets a tab strip: FUnderlineTabControl stays null, and
    // RefreshPreview has to allow for that.
    if (FParentBaseForm && FParentBaseForm->IsSingleSQLPreview()) {
        FLeftTitlePanel->hide();
        FEERightPanel->hide();
    } else {
        QWidget *switchPanel = MakePanel(this);
        switchPanel->setFixedHeight(S(37));
        FUnderlineTabControl = new TUnderlineTabControl(switchPanel);
        FUnderlineTabControl->Color = themed(0x303030, 0xF9F9F9);
        FUnderlineTabControl->FontColor = themed(0xF0F0F0, clWindowText);
        FUnderlineTabControl->HoverColor = themed(0x383838, 0xF4F4F4);
        FUnderlineTabControl->SeparatorColor = themed(0x686868, 0xD4D4D4);
        FUnderlineTabControl->AddTab(Localization::rsPreviewChanges);
        FUnderlineTabControl->AddTab(Localization::rsPreviewDDL);
        // Assigned once both editors exist, so a change reported by SetTabIndex below would
        // already find them ready to fill.
        FUnderlineTabControl->OnChange = [this](QObject *) { RefreshPreview(); };
        FUnderlineTabControl->SetTabIndex(0);
        auto *row = new QHBoxLayout(switchPanel);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(FUnderlineTabControl);
        row->addStretch(1);
        page->addWidget(switchPanel);
    }
    page->addWidget(FEEMainPanel, 1);
    AdjustLeftPanelWidth();

    if (FParentBaseForm && FParentBaseForm->CCConnType() == libkorInterface::ccMONGODB)
        SetCaption(Localization::rsScriptPreview);
}

void TSQLPreviewTabSheet::SetCaption(const QString &ACaption)
{
    setWindowTitle(ACaption);
    // QTabWidget keeps its pages in an inner stacked widget and so is not their direct parent,
    // hence the walk upwards. It ends at the nearest tab widget, even if this page is not one of
    // its tabs and indexOf gives -1.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(up)) {
            const int index = pages->indexOf(this);
            if (index >= 0)
                pages->setTabText(index, ACaption);
            break;
        }
}

void TSQLPreviewTabSheet::AdjustLeftPanelWidth()
{
    if (!FEEMainPanel)
        return;
    const int width = FEEMainPanel->width();
    const int height = FEEMainPanel->height();
    // isHidden reads the panel's own state, so the split is right before the page is on screen,
    // when isVisible would be false. The right half takes the remainder: 801 pixels become 400 and
    // 401.
    const int leftWidth = FEERightPanel->isHidden() ? width : width / 2;
    FEELeftPanel->setGeometry(0, 0, leftWidth, height);
    FEERightPanel->setGeometry(leftWidth, 0, width - leftWidth, height);
}

bool TSQLPreviewTabSheet::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FEEMainPanel && AEvent->type() == QEvent::Resize)
        AdjustLeftPanelWidth();
    return TSQLPreviewPage::eventFilter(AWatched, AEvent);
}

void TSQLPreviewTabSheet::showEvent(QShowEvent *AEvent)
{
    TSQLPreviewPage::showEvent(AEvent);
    RefreshPreview();
}

void TSQLPreviewTabSheet::RefreshControls()
{
    // A hidden page can skip the work because showEvent refreshes it when it appears.
    if (isVisible())
        RefreshPreview();
}

QByteArray TSQLPreviewTabSheet::PreviewText(quint8 APreviewType) const
{
    return FParentBaseForm ? FParentBaseForm->ObtainSQLForPreviewType(APreviewType) : QByteArray();
}

void TSQLPreviewTabSheet::RefreshPreview()
{
    if (!FEELeftMemo)
        return;
    if (FParentBaseForm && FParentBaseForm->IsSingleSQLPreview()) {
        ShowSingleStatement(PreviewText(0), true);
        return;
    }
    // Reached without a tab strip when a page set up for a single statement has since lost its
    // form; it then keeps the text it last showed.
    if (!FUnderlineTabControl)
        return;
    if (FUnderlineTabControl->TabIndex() == 0) {
        ShowSingleStatement(PreviewText(0), false);
        return;
    }
    FLeftMemoPanel->show();
    FLeftNoChangePanel->hide();
    const bool isNew = !FParentBaseForm || FParentBaseForm->IsNewDesignForm();
    const QByteArray after = PreviewText(2);
    const QByteArray before = isNew ? QByteArray() : PreviewText(1);
    // Two editors are used only for an existing object whose definitions differ. Otherwise the
    // later definition stands alone, and if it is empty the editor is blank instead of giving way
    // to the no-changes panel.
    if (!isNew && before != after) {
        FEELeftMemo->SetText(before);
        FEERightMemo->SetText(after);
        StartComparison();
    } else {
        FEELeftMemo->SetText(after);
        StopComparison();
    }
}

void TSQLPreviewTabSheet::ShowSingleStatement(const QByteArray &AText, bool ALineNumbers)
{
    FEELeftMemo->SetText(AText);
    FLeftMemoPanel->setVisible(!AText.isEmpty());
    FLeftNoChangePanel->setVisible(AText.isEmpty());
    // StopComparison switches line numbers off, so it has to come before they are switched on
    // again below.
    StopComparison();
    if (ALineNumbers)
        FEELeftMemo->SetShowLineNumber(true);
}

// Expects both editors to hold their texts already. The right panel must be shown before
// AdjustLeftPanelWidth runs, or the left half would still get the full width.
void TSQLPreviewTabSheet::StartComparison()
{
    FLeftTitlePanel->show();
    FEERightPanel->show();
    FEELeftMemo->SetWordWrap(false);
    FEERightMemo->SetWordWrap(false);
    AdjustLeftPanelWidth();
    FEELeftMemo->CompareText(FEERightMemo);
    FIsComparingText = true;
    FEELeftMemo->SetPairMemo(FEERightMemo);
    FEELeftMemo->SetShowLineNumber(true);
    FEELeftMemo->SetUseFolding(false);
    FEERightMemo->SetUseFolding(false);
}

void TSQLPreviewTabSheet::StopComparison()
{
    FLeftTitlePanel->hide();
    FEERightPanel->hide();
    // Refreshes also arrive here with no comparison running; the flag ensures that only one that
    // was started is undone.
    if (FIsComparingText) {
        FEELeftMemo->DisableCompareText(FEERightMemo);
        FIsComparingText = false;
        FEELeftMemo->SetPairMemo(nullptr);
    }
    FEELeftMemo->SetShowLineNumber(false);
    FEELeftMemo->SetUseFolding(false);
    AdjustLeftPanelWidth();
}

void TSQLPreviewTabSheet::CopyFromEditor(TEEPairMemo *AMemo)
{
    if (!AMemo)
        return;
    // The selected bytes are decoded as UTF-8 below.
    const QByteArray selected = AMemo->GetSelectionLength(0) > 0 ? AMemo->GetSelectedText(0) : QByteArray();
    QApplication::clipboard()->setText(selected.isEmpty() ? AMemo->EEMemoText() : QString::fromUtf8(selected));
}

void InstallSQLPreviewTabSheet()
{
    // The factory only constructs the page. SetupControls is left to the caller and must run
    // before the page can show text.
    SetSQLPreviewPageFactory([](TLibkorBaseForm *AOwner) -> TSQLPreviewPage * {
        return new TSQLPreviewTabSheet(AOwner);
    });
}
