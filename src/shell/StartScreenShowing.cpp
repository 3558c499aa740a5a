// The start screen's showing: the intro page, the theme's colours and the
// cached pictures.
#include "StartScreenFrame.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "Localization.h"
#include "StartScreenFrameHelpers.h"
#include "ZelmoraSyncActivityLog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

void setBackground(QWidget *w, const QColor &color)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, color);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void setTextColor(QWidget *w, const QColor &color)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, color);
    w->setPalette(palette);
}

} // namespace

// ---- Showing ---------------------------------------------------------------------

void TStartupScreenFrame::PrepareShow()
{
    setLocalization();
    prepareIntroInfo();

    FViewTargetItemList.clear();
    if (FSupportNewObject)
        FViewTargetItemList.append(FNewObjectItem);
    FViewTargetItemList.append({Localization::rsStartOpen + QStringLiteral("..."), QStringLiteral("OPEN_24"), [this] {
                                    if (FOpenObjectCallback)
                                        FOpenObjectCallback(nullptr);
                                }});
    FViewTargetItemList.append({QString(), QString(), {}});
    FViewTargetItemList.append({Localization::rsStartRecents, QStringLiteral("RECENT_24"), {}});
    FViewTargetTopItemIndex = int(FViewTargetItemList.size()) - 1;

    QFont font = lbViewTarget->font();
    font.setPointSize(11);
    lbViewTarget->setFont(font);
    lbViewTarget->clear();
    for (const TViewTargetItemInfo &info : FViewTargetItemList) {
        auto *item = new QListWidgetItem(info.caption, lbViewTarget);
        if (info.caption.isEmpty())
            item->setFlags(Qt::NoItemFlags);
    }
    lbViewTarget->setCurrentRow(FViewTargetTopItemIndex);
    fillPinnedViewTargets();

    FCurrentTabInfo = {imInformationGeneral, QStringLiteral("INFO_GENERAL"), QStringLiteral("INFO_GENERAL_SELECTED"),
                       plRightGeneral};
    imInformationGeneral->setPixmap(picture(QStringLiteral("INFO_GENERAL_SELECTED")));
    imInformationProject->setPixmap(picture(QStringLiteral("INFO_PROJECT")));
    plRightGeneral->show();
    plRightProject->hide();

    LoadStartupSettings();
    RefreshViewTarget();
    RefreshObjectList();
    ApplyTheme();
}

void TStartupScreenFrame::prepareIntroInfo()
{
    qDeleteAll(plIntro->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    delete plIntro->layout();
    FIntroLabelList.clear();
    FIntroButtonList.clear();
    auto *layout = new QGridLayout(plIntro);
    layout->setHorizontalSpacing(scaled(this, 40));
    layout->setVerticalSpacing(scaled(this, 10));
    FGetStartedLabel = new QLabel(Localization::rsStartGetStarted, plIntro);
    QFont headingFont(QStringLiteral("Tahoma"));
    headingFont.setPointSize(14);
    FGetStartedLabel->setFont(headingFont);
    FGetStartedLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(FGetStartedLabel, 0, 0, 1, std::max<int>(1, FIntroInfoList.size()));
    layout->setRowMinimumHeight(1, scaled(this, 20));
    for (int i = 0; i < FIntroInfoList.size(); ++i) {
        const TIntroInfo &info = FIntroInfoList.at(i);
        auto *image = new QLabel(plIntro);
        image->setObjectName(QStringLiteral("imgIntro%1").arg(i));
        image->setPixmap(picture(info.imgStr));
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image, 2, i, Qt::AlignHCenter);
        // A picture with an action of its own acts on a click (eventFilter)
        // and shows the hand while the pointer is over it.
        if (info.imgAction) {
            image->setProperty(IntroIndexProperty, i);
            image->setCursor(Qt::PointingHandCursor);
            image->installEventFilter(this);
        }
        auto *label = new QLabel(info.msg, plIntro);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFixedWidth(scaled(this, 150));
        layout->addWidget(label, 3, i, Qt::AlignHCenter | Qt::AlignTop);
        FIntroLabelList.append(label);
        if (info.action) {
            auto *button = new QPushButton(info.actionCaption, plIntro);
            connect(button, &QPushButton::clicked, this, [action = info.action] { action(); });
            layout->addWidget(button, 4, i, Qt::AlignHCenter);
            FIntroButtonList.append(button);
        }
    }
}

void TStartupScreenFrame::ApplyTheme()
{
    const bool dark = darkTheme();
    ApplyThemeToControl(this, dark);
    const QColor window = dark ? rgb(40, 40, 40) : QApplication::palette().color(QPalette::Base);
    for (QWidget *w : {static_cast<QWidget *>(this), plClient, plIntroView, plMainView, plLeft, plRight})
        setBackground(w, window);
    setBackground(lbViewTarget, window);
    setTextColor(laObjectEmpty, dark ? rgb(176, 176, 176) : rgb(172, 172, 172));
    setTextColor(laCloudProjectEmpty, dark ? rgb(176, 176, 176) : rgb(172, 172, 172));
    if (FGetStartedLabel)
        setTextColor(FGetStartedLabel, dark ? rgb(176, 176, 176) : rgb(112, 112, 112));
    for (QLabel *label : std::as_const(FIntroLabelList))
        setTextColor(label, dark ? rgb(208, 208, 208) : rgb(25, 25, 25));
    const QString blue = QStringLiteral("QPushButton { background: rgb(65,155,249); color: white; border: none;"
                                        " padding: 4px 14px; } QPushButton:pressed { background: rgb(61,165,221); }");
    FNewProjectBtn->setStyleSheet(blue);
    for (QPushButton *button : std::as_const(FIntroButtonList))
        button->setStyleSheet(blue);
    const QString suffix = dark ? QStringLiteral("_DARK") : QString();
    btListView->setIcon(picture(QStringLiteral("GLYPH_DETAILVIEW") + suffix));
    btGridView->setIcon(picture(QStringLiteral("GLYPH_ICONVIEW") + suffix));
    btShowViewTarget->setIcon(picture(QStringLiteral("GLYPH_LEFTPANEL") + suffix));
    btShowInfoPane->setIcon(picture(QStringLiteral("GLYPH_RIGHTPANEL") + suffix));
    // The style's own checked look is a light face, on which the dark
    // theme's white glyphs vanish: a checked button is a shade lighter than
    // the dark status bar instead.
    const QString statusButtons =
        dark ? QStringLiteral("QToolButton { border: none; background: transparent; }"
                              " QToolButton:checked { background: rgb(88,88,88); }"
                              " QToolButton:hover { background: rgb(104,104,104); }")
             : QString();
    for (QToolButton *button : {btListView, btGridView, btShowViewTarget, btShowInfoPane})
        button->setStyleSheet(statusButtons);
    FCloudImageDictionary.clear();
    for (TZelmoraSyncActivityLog *log : {FGeneralActivityLog, FProjectActivityLog})
        if (log)
            log->ApplyTheme();
    lbViewTarget->viewport()->update();
    RefreshPathBar();
}

QPixmap TStartupScreenFrame::picture(const QString &name) const
{
    if (name.isEmpty())
        return {};
    const QString key = name + (darkTheme() ? QStringLiteral("|dark") : QString());
    auto found = FCloudImageDictionary.constFind(key);
    if (found != FCloudImageDictionary.constEnd())
        return *found;
    // The frame may sit in a window that is not a base form, so it looks the
    // picture up itself, in the size variant of its scale.
    const QPixmap pixmap = LoadScaledResourcePixmap(name, ControlScaleFactor(this));
    FCloudImageDictionary.insert(key, pixmap);
    return pixmap;
}
