/*
 * Builds a titled list of activity rows and the strip that asks for older ones. LoadJson turns the
 * items of a page into entries, gives them panels and adds these at the top or the bottom
 * according to the activity time. A click on an action link goes from the label to the panel's
 * OnAction and from there to the frame's OnAction. DoLoadMore raises the loading state before it
 * calls the owner, and LoadMoreDone or Clear ends that state. Two timers belong to the frame: one
 * rewrites the relative times, the other moves the dots of the loading text.
 */
#include "ZelmoraSyncActivityLogActivityFrame.h"

#include "DarkTheme.h"
#include "ZelmoraSyncActivityLogColours.h"
#include "Localization.h"
#include "MDLabel.h"
#include "ZelmoraRoutines_Texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace libkorInterface;

namespace {

// Colours of the label markup are blue-green-red values.
constexpr TColor bgr(int red, int green, int blue) { return TColor(red | (green << 8) | (blue << 16)); }

constexpr int ElapsedRefreshMs = 15000;
// The panel's margins, the avatar's side and the gap beside it.
constexpr int ActivityPanelMargin = 8;
constexpr int PanelAvatarSide = 28;
// Where the sentence starts: 8 + 28 + 8 = 44 pixels from the left. The resize handler subtracts
// this, so it has to match the margin, avatar size and spacing given to the panel's layout.
constexpr int ActivitySentenceLeft = ActivityPanelMargin + PanelAvatarSide + ActivityPanelMargin;
// The loading text has four states, so its dots repeat after 1.6 seconds.
constexpr int LoadingTickMs = 400;

} // namespace

TZelmoraSyncActivityLogActivityPanel::TZelmoraSyncActivityLogActivityPanel(QWidget *parent) : QWidget(parent)
{
    // Needed for the Window colour of ApplyTheme to be painted behind the row.
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(ActivityPanelMargin, 6, ActivityPanelMargin, 8);
    layout->setSpacing(ActivityPanelMargin);
    FAvatar = new QLabel(this);
    FAvatar->setFixedSize(PanelAvatarSide, PanelAvatarSide);
    layout->addWidget(FAvatar, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    FActivity = new TMDLabel(this);
    FActivity->SetAutoSizeHeight(true);
    FActivity->SetWordWrap(true);
    // The sentence keeps the height of its lines in the panel's layout.
    FActivity->OnHeightChanged = [this](QObject *) { FActivity->setMinimumHeight(FActivity->TextHeight()); };
    // The helper packs red into the lowest byte, so this colour becomes 0xCF7D17. Both link states
    // use the same one, and hovering brings no change of colour.
    FActivity->SetLinkFontNormal(font(), bgr(0x17, 0x7D, 0xCF));
    FActivity->SetLinkFontHover(font(), bgr(0x17, 0x7D, 0xCF));
    FActivity->OnLinkClicked = [this](QObject *, int linkIndex, const QString &) {
        // Links count from 1 and the action list from 0: link 3 reads entry 2. A position outside
        // the list, or one with an empty action, ends the click here.
        const int entry = linkIndex - 1;
        if (entry < 0 || entry >= FEntry.actionJsons.size() || FEntry.actionJsons.at(entry).isEmpty())
            return; // a user link
        if (OnAction)
            OnAction(FEntry.actionJsons.at(entry));
    };
    FActivity->OnGetHint = [this](QObject *, int linkIndex, QString &hint) {
        // value() gives an empty hint for a link beyond the end of the list, where at() would not
        // allow the index.
        hint = FEntry.actionHints.value(linkIndex - 1);
    };
    column->addWidget(FActivity);
    FElapsedTime = new QLabel(this);
    QFont small = font();
    small.setPointSize(7);
    FElapsedTime->setFont(small);
    column->addWidget(FElapsedTime);
    layout->addLayout(column, 1);
    ApplyTheme();
}

void TZelmoraSyncActivityLogActivityPanel::SetEntry(const TActivityEntry &entry, const QPixmap &avatar)
{
    // Stored before the rest, because RefreshElapsedTime reads the time from FEntry and the link
    // callbacks look up their actions and hints there.
    FEntry = entry;
    FActivity->SetCaption(entry.sentence);
    SetAvatar(avatar);
    FAvatar->setToolTip(entry.avatarHint);
    RefreshElapsedTime();
}

void TZelmoraSyncActivityLogActivityPanel::SetAvatar(const QPixmap &avatar) { FAvatar->setPixmap(avatar); }

QString TZelmoraSyncActivityLogActivityPanel::Sentence() const { return FActivity->Caption(); }

// The sentence wraps at the panel's right edge, less the margin.
void TZelmoraSyncActivityLogActivityPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A panel 300 pixels wide leaves 300 - 44 - 8 = 248 for the words. The lower bound of 1 keeps
    // the limit positive while the panel is narrower than its margins.
    const int limit = std::max(1, width() - ActivitySentenceLeft - ActivityPanelMargin);
    FActivity->SetMaxWidth(limit);
    if (FActivity->width() > limit)
        FActivity->resize(limit, FActivity->height());
}

// The part of the panel the sentence's words take.
QRect TZelmoraSyncActivityLogActivityPanel::SentenceGeometry() const
{
    // The height comes from the text and not from the label, so spare height given by the layout
    // does not count.
    return QRect(FActivity->pos(), QSize(FActivity->width(), FActivity->TextHeight()));
}

// Half a day after the start of 1970, 43200 seconds, gives 0.5 + 25569 = 25569.5. The result is
// still UTC and has to become local time before it is formatted.
void TZelmoraSyncActivityLogActivityPanel::RefreshElapsedTime()
{
    // Whole seconds since 1970 as a day count since 1899-12-30, the epoch of
    // the program's date values.
    const TDateTime moment = double(FEntry.unixSeconds) / 86400.0 + 25569.0;
    FElapsedTime->setText(FormatRelativeTime(UTCToLocalTime(moment)));
}

void TZelmoraSyncActivityLogActivityPanel::ApplyTheme()
{
    const bool dark = AppDarkMode();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ActivityLogBackColour());
    colours.setColor(QPalette::WindowText, dark ? QColor(0x68, 0x68, 0x68) : QColor(0x99, 0x99, 0x99));
    setPalette(colours);
    FElapsedTime->setPalette(colours);
    // The dark value repeats the grey of ActivityLogBackColour. The two must change together, or
    // the sentence stands out as a box of another shade.
    FActivity->SetColor(dark ? bgr(0x28, 0x28, 0x28) : clNone);
    FActivity->SetFontColor(dark ? bgr(0xF0, 0xF0, 0xF0) : bgr(0x44, 0x44, 0x44));
}

TZelmoraSyncActivityLogActivityFrame::TZelmoraSyncActivityLogActivityFrame(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    laTitle = new QLabel(Localization::rsActivityActivities, this);
    QFont bold = laTitle->font();
    bold.setBold(true);
    laTitle->setFont(bold);
    laTitle->setContentsMargins(8, 8, 8, 6);
    layout->addWidget(laTitle);
    // The panels get a container and layout of their own, so index 0 of FContentLayout is the
    // topmost activity and not the title.
    plContent = new QWidget(this);
    FContentLayout = new QVBoxLayout(plContent);
    FContentLayout->setContentsMargins(0, 0, 0, 0);
    FContentLayout->setSpacing(0);
    layout->addWidget(plContent);
    plLoadMore = new QWidget(this);
    auto *strip = new QHBoxLayout(plLoadMore);
    plLoadMoreButton = new QPushButton(Localization::rsActivityLoadMore, plLoadMore);
    plLoadMoreButton->setFlat(true);
    plLoadMoreButton->setCursor(Qt::PointingHandCursor);
    connect(plLoadMoreButton, &QPushButton::clicked, this, [this] { DoLoadMore(); });
    plLoadMoreLoading = new QLabel(Localization::rsDSDLoading, plLoadMore);
    strip->addStretch(1);
    strip->addWidget(plLoadMoreButton);
    strip->addWidget(plLoadMoreLoading);
    strip->addStretch(1);
    layout->addWidget(plLoadMore);
    // Takes up the spare height below the strip, so a short list stays at the top.
    layout->addStretch(1);
    FElapsedTimer.setInterval(ElapsedRefreshMs);
    // The timer walks FActivityPanels, so code that deletes a panel must also take it out of the
    // vector before control returns to the event loop.
    connect(&FElapsedTimer, &QTimer::timeout, this, [this] {
        for (TZelmoraSyncActivityLogActivityPanel *panel : FActivityPanels)
            panel->RefreshElapsedTime();
    });
    FLoadingTimer.setInterval(LoadingTickMs);
    connect(&FLoadingTimer, &QTimer::timeout, this, [this] { LoadingTick(); });
    ApplyTheme();
    RefreshLoadMoreStrip();
}

// Clear still finds the strip's widgets here, since Qt deletes child widgets later, in the base
// class destructor.
TZelmoraSyncActivityLogActivityFrame::~TZelmoraSyncActivityLogActivityFrame() { Clear(); }

void TZelmoraSyncActivityLogActivityFrame::SetTitle(const QString &title) { laTitle->setText(title); }

QString TZelmoraSyncActivityLogActivityFrame::Title() const { return laTitle->text(); }

void TZelmoraSyncActivityLogActivityFrame::LoadJson(const QString &json, const QList<STCloudActivityTemplate> *templates,
                                                   TActivityTime activityTime)
{
    if (json.isEmpty() || !templates || templates->isEmpty())
        return;
    QList<QJsonObject> items;
    // Parsed before anything is deleted: a page that cannot be read leaves the present list on
    // show.
    if (!ParseActivityPage(json, items))
        return;
    if (activityTime == TActivityTime::atCurrent) {
        // Deleting a widget also takes it out of its layout, so only the vector is left to empty.
        for (TZelmoraSyncActivityLogActivityPanel *panel : FActivityPanels)
            delete panel;
        FActivityPanels.clear();
    }
    for (const QJsonObject &item : items) {
        // Set before the item can be skipped, so unreadable items also move the mark for the next
        // older page. Items with 500, 400 and 300 leave it at 300. Newer pages don't touch it,
        // since they add nothing at the old end.
        if (activityTime != TActivityTime::atNew)
            FLastTimeStamp = ActivityOldestTimestamp(item);
        const QString templateContent = ChooseActivityTemplate(item, *templates);
        if (templateContent.isEmpty())
            continue;
        TActivityEntry entry;
        QString error;
        if (!FillActivityEntry(item, templateContent, entry, error))
            continue; // one unreadable item costs only its own row
        auto *panel = new TZelmoraSyncActivityLogActivityPanel(plContent);
        // The frame's OnAction is read at the click, so the owner may assign or replace it after
        // the page was loaded.
        panel->OnAction = [this](const QString &actionJson) {
            if (OnAction)
                OnAction(actionJson);
        };
        panel->SetEntry(entry, OnObtainAvatar ? OnObtainAvatar(entry.avatarUserUUID) : QPixmap());
        // Vector and layout take the panel at the same end, which keeps FActivityPanels in top to
        // bottom order. With A and B on show, a newer page of C and D ends as D, C, A, B.
        if (activityTime == TActivityTime::atNew) {
            // Each newer item goes on top, so the page's last item ends first.
            FActivityPanels.insert(FActivityPanels.begin(), panel);
            FContentLayout->insertWidget(0, panel);
        } else {
            FActivityPanels.push_back(panel);
            FContentLayout->addWidget(panel);
        }
    }
    // Starting a running timer restarts its interval. The early returns above leave it as it was.
    FElapsedTimer.start();
}

// Returns the list to its first state but keeps the title. A timestamp of -1 means that no page
// has set one yet.
void TZelmoraSyncActivityLogActivityFrame::Clear()
{
    FLastTimeStamp = -1;
    FElapsedTimer.stop();
    FLoadingTimer.stop();
    for (TZelmoraSyncActivityLogActivityPanel *panel : FActivityPanels)
        delete panel;
    FActivityPanels.clear();
    FLoadMoreEnabled = true;
    FLoadMoreLoading = false;
    RefreshLoadMoreStrip();
}

void TZelmoraSyncActivityLogActivityFrame::EnableLoadMore()
{
    FLoadMoreEnabled = true;
    RefreshLoadMoreStrip();
}

void TZelmoraSyncActivityLogActivityFrame::DisableLoadMore()
{
    FLoadMoreEnabled = false;
    RefreshLoadMoreStrip();
}

void TZelmoraSyncActivityLogActivityFrame::DoLoadMore()
{
    if (FLoadMoreLoading || !FLoadMoreEnabled)
        return;
    // The state is raised before the owner is called, so an answer given inside the callback can
    // end it. Raised afterwards, it would stay on.
    FLoadMoreLoading = true;
    FLoadingIndex = 0;
    // Shows the text without dots at once; the timer's first tick comes 400 ms later.
    LoadingTick();
    FLoadingTimer.start();
    RefreshLoadMoreStrip();
    if (OnLoadMoreActivities)
        OnLoadMoreActivities();
}

void TZelmoraSyncActivityLogActivityFrame::LoadMoreDone(const QString &json,
                                                       const QList<STCloudActivityTemplate> *templates,
                                                       bool noMoreActivity)
{
    // After a failed fetch this returns without a change, and the lines below still end the
    // loading state.
    LoadJson(json, templates, TActivityTime::atOld);
    FLoadingTimer.stop();
    FLoadMoreEnabled = !noMoreActivity;
    FLoadMoreLoading = false;
    RefreshLoadMoreStrip();
}

void TZelmoraSyncActivityLogActivityFrame::ReloadAvatars()
{
    if (!OnObtainAvatar)
        return;
    for (TZelmoraSyncActivityLogActivityPanel *panel : FActivityPanels)
        panel->SetAvatar(OnObtainAvatar(panel->Entry().avatarUserUUID));
}

void TZelmoraSyncActivityLogActivityFrame::ApplyTheme()
{
    const bool dark = AppDarkMode();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ActivityLogBackColour());
    colours.setColor(QPalette::WindowText, dark ? QColor(0x78, 0x78, 0x78) : QColor(0xAA, 0xAA, 0xAA));
    colours.setColor(QPalette::ButtonText, QColor(0xAA, 0xAA, 0xAA));
    setAutoFillBackground(true);
    setPalette(colours);
    // The panels hold palettes and label colours of their own, so the frame's palette alone would
    // not recolour them.
    for (TZelmoraSyncActivityLogActivityPanel *panel : FActivityPanels)
        panel->ApplyTheme();
}

// Must follow a change of either flag. While loading, the text replaces the button; with loading
// off and no older activity, both are hidden.
void TZelmoraSyncActivityLogActivityFrame::RefreshLoadMoreStrip()
{
    plLoadMore->setEnabled(FLoadMoreEnabled);
    plLoadMoreButton->setVisible(FLoadMoreEnabled && !FLoadMoreLoading);
    plLoadMoreLoading->setVisible(FLoadMoreLoading);
}

void TZelmoraSyncActivityLogActivityFrame::LoadingTick()
{
    plLoadMoreLoading->setText(Localization::rsDSDLoading + QString(FLoadingIndex, QLatin1Char('.')));
    // The index runs 0, 1, 2, 3 and back to 0, which is also the number of dots.
    FLoadingIndex = (FLoadingIndex + 1) % 4;
}
