// The window itself: its frame, the category tree and the switching of
// pages, the restart notice, "Restore Defaults", the notification bar and
// closing.
#include "OptionForm.h"

#include "CMOptions.h"
#include "ColorPanel.h"
#include "NotificationBar.h"
#include "ThemeColors.h"
#include "Localization.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The pages that show the restart notice and the "Restore Defaults" button.
struct PageTraits {
    const char *name;
    bool restartNotice;
    bool defaultButton;
    int code;
};

const PageTraits Pages[] = {
    {"plGeneral", true, true, 0},          {"plGeneralAppearance", true, true, 1},
    {"plCodeCompletion", false, true, 3},  {"plEditor", false, true, 4},
    {"plRecords", false, true, 5},         {"plRecordsDisplayFormat", true, true, 6},
    {"plAIAssistant", false, false, -1},   {"plAutoRecovery", false, true, 8},
    {"plFileLocations", true, true, 9},    {"plConnectivity", false, true, 10},
    {"plEnvironment", true, false, -1},    {"plLogging", true, true, 14},
    {"plAdvanced", true, true, 13},        {"plTabs", true, true, 2},
    {"plModel", true, true, 12},
};

const PageTraits *traitsOf(const QString &name)
{
    for (const PageTraits &page : Pages) {
        if (name == QLatin1String(page.name))
            return &page;
    }
    return nullptr;
}

} // namespace

TOptionForm::TOptionForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(Localization::rsAIActionOptions);
    // A dialog of fixed size in the middle of the screen: a page whose text
    // would need more room wraps it instead of widening the window.
    Position = poScreenCenter;
    resize(880, 600);
}

TOptionForm::~TOptionForm()
{
    FDestroying = true;
    qDeleteAll(FConfigs);
    FConfigs.clear();
}

bool TOptionForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // A click on a theme preview chooses its theme.
    if (AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
        if (AWatched == imgWindowsTheme)
            rbWindowsTheme->setChecked(true);
        else if (AWatched == imgDarkTheme)
            rbDarkTheme->setChecked(true);
    }
    // A format edit shows its example and output while it has the focus;
    // leaving any of the format edits empties both.
    if (AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(AWatched);
        const bool format = edit && (edit == edDateFormat || edit == edTimeFormat || edit == edDateTimeFormat);
        if (AEvent->type() == QEvent::FocusIn && format) {
            FormatPreview(edit);
        } else if (AEvent->type() == QEvent::FocusOut && (format || edit == edDateTimeTimeZoneOffset)) {
            laExample->clear();
            laOutput->clear();
        }
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

int TOptionForm::PageCode(const QString &APageName)
{
    const PageTraits *traits = traitsOf(APageName);
    return traits ? traits->code : -1;
}

void TOptionForm::FormCreate()
{
    SetHelpKeyword(QStringLiteral("268"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *topLine = new QFrame(this);
    topLine->setObjectName(QStringLiteral("Panel2"));
    topLine->setFixedHeight(1);
    topLine->setAutoFillBackground(true);
    outer->addWidget(topLine);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(1);
    splitter->setChildrenCollapsible(false);
    vtCategory = new QTreeWidget(splitter);
    vtCategory->setObjectName(QStringLiteral("vtCategory"));
    vtCategory->setHeaderHidden(true);
    vtCategory->setFrameShape(QFrame::NoFrame);
    vtCategory->setUniformRowHeights(true);
    // The category tree keeps at least its designed width; the splitter
    // would otherwise hand it only what the pages leave over.
    vtCategory->setMinimumWidth(169);
    auto *right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("PanelRightHost"));
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    PanelRight = new QStackedWidget(right);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    rightLayout->addWidget(PanelRight, 1);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->setContentsMargins(16, 0, 16, 15);
    laChangesAfterRestart = new QLabel(right);
    laChangesAfterRestart->setObjectName(QStringLiteral("laChangesAfterRestart"));
    laChangesAfterRestart->setText(QStringLiteral("* ") +
                                   Localization::rsOptChangesWillTakeEffectAfterNRestarts
                                       .arg(Localization::rsOptZelmoraBI));
    btDefault = new QPushButton(Localization::rsRestoreDefaults, right);
    btDefault->setObjectName(QStringLiteral("btDefault"));
    btDefault->setMinimumSize(157, 25);
    bottomRow->addWidget(laChangesAfterRestart);
    bottomRow->addStretch(1);
    bottomRow->addWidget(btDefault);
    rightLayout->addLayout(bottomRow);
    splitter->addWidget(vtCategory);
    splitter->addWidget(right);
    splitter->setSizes({169, 711});
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);

    auto *panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(panel1);
    buttons->setContentsMargins(16, 8, 16, 8);
    buttons->addStretch(1);
    btOK = new QPushButton(Localization::rsOK, panel1);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(Localization::rsCancel, panel1);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    // A one-pixel line of its own colour (see ApplyTheme), not a sunken
    // frame whose light half would stand out on the dark theme.
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("plLine"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    outer->addWidget(line);
    outer->addWidget(panel1);

    FNotificationBar = new TNotificationBar(this);
    FNotificationBar->setObjectName(QStringLiteral("FNotificationBar"));
    FNotificationBar->SetAlpha(230);
    FNotificationBar->SetWordWrap(true);
    FNotificationBar->SetOnDismiss([this] { FNotificationBar->hide(); });
    FNotificationBar->hide();

    tmDiagnose = new QTimer(this);
    tmDiagnose->setInterval(200);
    connect(tmDiagnose, &QTimer::timeout, this, &TOptionForm::tmDiagnoseTimer);

    BuildGeneralPages();
    BuildEditorPages();
    BuildAIPage();
    BuildOtherPages();
    BuildCategoryTree();

    connect(btOK, &QPushButton::clicked, this, &TOptionForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] {
        if (!FTestingConnectivity)
            SetModalResult(mrCancel);
    });
    connect(btDefault, &QPushButton::clicked, this, &TOptionForm::btDefaultClick);

    LoadAllPages();
    vtCategoryChange();
    setFixedSize(880, 600);
}

void TOptionForm::FormCloseQuery(bool &CanClose) { CanClose = !FTestingConnectivity; }

void TOptionForm::FormDestroy() { FDestroying = true; }

void TOptionForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    const bool dark = IsDarkThemeActive();
    if (dark) {
        // The strip under the pages (restart notice, "Restore Defaults")
        // belongs to the same panel as the pages and takes their colour.
        PanelRight->setStyleSheet(QStringLiteral("#PanelRight { background-color: #303030; }"));
        SetControlColor(PanelRight->parentWidget(), 0x303030);
        // Under a style sheet no control inherits its parent's palette; a
        // flat picture button fills its background and paints its face in
        // its parent's colour: the AI page's list buttons and help icon, and
        // what holds them, are told the page's colour themselves.
        for (QWidget *button : {static_cast<QWidget *>(btAIAssistantConfigAdd),
                                static_cast<QWidget *>(btAIAssistantConfigDelete),
                                findChild<QWidget *>(QStringLiteral("imgAIAssistantHelp"))})
            if (button)
                for (QWidget *control : {button, button->parentWidget()}) {
                    QPalette palette = control->palette();
                    palette.setColor(control->backgroundRole(), ColorToQColor(0x303030));
                    control->setPalette(palette);
                }
        // The same holds for the picture buttons inside the editors (the
        // reveal button of a password or key): they take the box's colour.
        for (QLineEdit *edit : findChildren<QLineEdit *>())
            for (QToolButton *button : edit->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
                QPalette palette = button->palette();
                for (const QPalette::ColorRole role : {button->backgroundRole(), QPalette::Button, QPalette::Window})
                    palette.setColor(role, edit->palette().color(QPalette::Base));
                button->setPalette(palette);
            }
        if (QWidget *panel1 = findChild<QWidget *>(QStringLiteral("Panel1")))
            panel1->setStyleSheet(QStringLiteral("#Panel1 { background-color: #404040; }"));
    }
    for (const char *name : {"Panel2", "plLine"})
        if (QWidget *line = findChild<QWidget *>(QLatin1String(name)))
            SetControlColor(line, dark ? TColor(0x505050) : clBtnShadow);
    // The read-only endpoint reads as a label: no box of its own, whatever
    // colour the editor behind it is drawn in.
    edAIAssistantAPIEndpoint->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    plAIAssistantConfigClientEmpty->setStyleSheet(dark ? QStringLiteral("color: #B0B0B0;")
                                                       : QStringLiteral("color: #707070;"));
}

void TOptionForm::BuildCategoryTree()
{
    const auto add = [this](QTreeWidgetItem *parent, QWidget *page) {
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtCategory);
        node->setText(0, page->toolTip());
        node->setSizeHint(0, QSize(0, 20));
        node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<QObject *>(page)));
        return node;
    };
    QTreeWidgetItem *general = add(nullptr, plGeneral);
    add(general, plGeneralAppearance);
    add(nullptr, plCodeCompletion);
    add(nullptr, plEditor);
    QTreeWidgetItem *records = add(nullptr, plRecords);
    add(records, plRecordsDisplayFormat);
    if (ZelmoraOptions.AIAssistantAllowed)
        add(nullptr, plAIAssistant);
    add(nullptr, plAutoRecovery);
    add(nullptr, plFileLocations);
    add(nullptr, plConnectivity);
    add(nullptr, plEnvironment);
    add(nullptr, plLogging);
    add(nullptr, plAdvanced);
    vtCategory->expandAll();
    vtCategory->setCurrentItem(general);
    connect(vtCategory, &QTreeWidget::currentItemChanged, this, [this] { vtCategoryChange(); });
}

QTreeWidgetItem *TOptionForm::FindNode(QWidget *APage) const
{
    for (QTreeWidgetItemIterator it(vtCategory); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).value<QObject *>() == APage)
            return *it;
    }
    return nullptr;
}

void TOptionForm::SetNode(QWidget *APage)
{
    if (QTreeWidgetItem *node = FindNode(APage)) {
        vtCategory->setCurrentItem(node);
        vtCategory->setFocus();
    }
}

QWidget *TOptionForm::CurrentPage() const { return PanelRight->currentWidget(); }

void TOptionForm::vtCategoryChange()
{
    QTreeWidgetItem *node = vtCategory->currentItem();
    if (!node)
        return;
    auto *page = qobject_cast<QWidget *>(node->data(0, Qt::UserRole).value<QObject *>());
    if (!page)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PanelRight->setCurrentWidget(page);
    const PageTraits *traits = traitsOf(page->objectName());
    laChangesAfterRestart->setVisible(traits && traits->restartNotice);
    btDefault->setVisible(traits && traits->defaultButton);
    FNotificationBar->hide();
    QApplication::restoreOverrideCursor();
}

void TOptionForm::btDefaultClick()
{
    QWidget *page = CurrentPage();
    if (!page || page == plAIAssistant || page == plEnvironment)
        return;
    const int code = PageCode(page->objectName());
    if (code >= 0)
        RestorePageDefaults(code);
}

void TOptionForm::tmDiagnoseTimer()
{
    ++FTestingCount;
    if (FTestingCount > 3)
        FTestingCount = 0;
    laTesting->setText(Localization::rsConnEdTesting + QString(FTestingCount, QLatin1Char('.')));
}

void TOptionForm::PlaceNotificationBar()
{
    QWidget *panel1 = findChild<QWidget *>(QStringLiteral("Panel1"));
    FNotificationBar->setFixedWidth(width());
    // A hidden bar gets its resize (and with it its height) only when it
    // shows: show it first and lay it out, so that the first bar too ends
    // right above the buttons. Nothing is painted before it moves.
    FNotificationBar->show();
    FNotificationBar->UpdateLayout();
    const int bottom = panel1 ? panel1->geometry().top() : height();
    FNotificationBar->move(0, bottom - FNotificationBar->height());
    FNotificationBar->raise();
}

void TOptionForm::ShowTestingNotification(const QString &ATitle)
{
    FNotificationBar->SetStyle(nbsLoading);
    FNotificationBar->SetTitle(ATitle);
    FNotificationBar->SetMessage(QString());
    FNotificationBar->SetShowCopyButton(false);
    FNotificationBar->SetShowDismissButton(false);
    FNotificationBar->SetAutoHideEnabled(false);
    FNotificationBar->SetButtonVisible(0, true);
    PlaceNotificationBar();
}

void TOptionForm::ShowErrorNotification(const QString &ATitle, const QString &AMessage)
{
    FNotificationBar->SetStyle(nbsError);
    FNotificationBar->SetTitle(ATitle);
    FNotificationBar->SetMessage(AMessage);
    FNotificationBar->SetShowCopyButton(true);
    FNotificationBar->SetShowDismissButton(true);
    FNotificationBar->SetAutoHideEnabled(false);
    FNotificationBar->SetButtonVisible(0, false);
    PlaceNotificationBar();
}

void TOptionForm::ShowTestConnectionResult(int AResult, const QString &AMessage)
{
    switch (AResult) {
    case libkorInterface::AIAssistantTestModelConnectionResultSuccess:
        FNotificationBar->SetStyle(nbsReady);
        FNotificationBar->SetTitle(Localization::rsConnEdConnectionSuccessful);
        FNotificationBar->SetMessage(AMessage);
        FNotificationBar->SetShowCopyButton(false);
        FNotificationBar->SetShowDismissButton(false);
        FNotificationBar->SetButtonVisible(0, false);
        FNotificationBar->SetAutoHideInterval(10000);
        FNotificationBar->SetAutoHideEnabled(true);
        PlaceNotificationBar();
        break;
    case libkorInterface::AIAssistantTestModelConnectionResultCancelled:
        FNotificationBar->hide();
        break;
    default:
        ShowErrorNotification(Localization::rsConnEdTestFailed, AMessage);
        break;
    }
}

int ShowOptionForm(QWidget *AOwner, const QString &APage)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *form = TBaseForm::Create<TOptionForm>(AOwner);
    if (!APage.isEmpty())
        form->SetNode(form->findChild<QWidget *>(APage));
    QApplication::restoreOverrideCursor();
    const int result = form->ShowModal();
    form->Free();
    return result;
}
