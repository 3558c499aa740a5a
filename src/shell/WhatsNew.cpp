#include "WhatsNew.h"

#include "ChartsWorkspaceDesignForm.h"
#include "DarkTheme.h"
#include "DarkThemeInputControls.h"
#include "DialogServices.h"
#include "Localization.h"
#include "MakerWebAddress.h"
#include "PlotforgeMainForm.h"
#include "ProductInfo.h"
#include "SettingsStore.h"
#include "StartScreenFrame.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "UsageDataTermsForm.h"
#include "ZelmoraOptions.h"
#include "libpell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

constexpr int ClientWidth = 882;
constexpr int ClientHeight = 682;
constexpr int StepContentHeight = 195;

QColor rgbColor(int r, int g, int b) { return QColor(r, g, b); }

void paintBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void paintLabel(QLabel *label, const QColor &background, const QColor &text)
{
    label->setAutoFillBackground(background.isValid());
    QPalette palette = label->palette();
    if (background.isValid())
        palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, text);
    label->setPalette(palette);
}

QFont pixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// A picture standing in for a missing resource: a small window drawn in the
// theme it previews, or a plain emblem.
QImage drawnPreview(const QSize &size, bool dark)
{
    QImage picture(size, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), dark ? rgbColor(40, 40, 40) : Qt::white);
    painter.setPen(dark ? rgbColor(80, 80, 80) : rgbColor(204, 204, 204));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(1, 1, size.width() - 2, size.height() / 9), dark ? rgbColor(56, 56, 56) : rgbColor(235, 235, 235));
    painter.fillRect(QRect(1, size.height() / 9 + 1, size.width() / 4, size.height()),
                     dark ? rgbColor(48, 48, 48) : rgbColor(245, 245, 245));
    const QColor bar = rgbColor(58, 173, 218);
    for (int i = 0; i < 6; ++i) {
        const int h = size.height() * (15 + (i * 29) % 40) / 100;
        painter.fillRect(QRect(size.width() * (30 + i * 11) / 100, size.height() * 85 / 100 - h, size.width() / 14, h),
                         bar.lighter(100 + i * 8));
    }
    return picture;
}

QImage drawnEmblem(const QSize &size, const QString &text, bool dark)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgbColor(58, 173, 218));
    const int side = qMin(size.width(), size.height()) * 3 / 4;
    painter.drawEllipse(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side));
    painter.setPen(dark ? rgbColor(40, 40, 40) : Qt::white);
    painter.setFont(pixelFont(QStringLiteral("Segoe UI"), side / 3));
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

void loadPicture(QLabel *image, const QString &resource, const QImage &drawn)
{
    image->clear();
    LoadPngResourceIntoImage(image, resource, true);
    if (image->pixmap().isNull())
        image->setPixmap(QPixmap::fromImage(drawn));
    image->setScaledContents(true);
}

int calcLabelTextHeight(const QLabel *label)
{
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->width(), 0), Qt::TextWordWrap | Qt::AlignHCenter, label->text())
        .height();
}

void writeProgramValue(const QString &name, quint32 value)
{
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true))
        key.writeDWord(name, value);
}

} // namespace

TWhatsNew::TWhatsNew(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WhatsNew"));
    setWindowTitle(ProductTitle);
    setFixedSize(ClientWidth, ClientHeight);

    plTitle = new QWidget(this);
    plTitle->setGeometry(1, 1, ClientWidth - 2, 40);
    laTitle = new QLabel(plTitle);
    laTitle->setGeometry(20, 0, 600, 40);
    laTitle->setFont(pixelFont(QStringLiteral("Segoe UI"), 21));

    plStep = new QWidget(this);
    plStep->setGeometry(1, 41, ClientWidth - 2, ClientHeight - 42);
    const QRect page(0, 0, plStep->width(), plStep->height() - StepContentHeight);
    for (QWidget **panel : {&plDarkTheme, &plCloud, &plUsageData, &plFinish}) {
        *panel = new QWidget(plStep);
        (*panel)->setGeometry(page);
    }
    plDarkTheme->setObjectName(QStringLiteral("plDarkTheme"));
    plCloud->setObjectName(QStringLiteral("plCloud"));
    plUsageData->setObjectName(QStringLiteral("plUsageData"));
    plFinish->setObjectName(QStringLiteral("plFinish"));

    plWindowsThemeContainer = new QWidget(plDarkTheme);
    plWindowsThemeContainer->setGeometry(40, 74, 390, 305);
    plDarkThemeContainer = new QWidget(plDarkTheme);
    plDarkThemeContainer->setGeometry(450, 74, 390, 305);
    imgWindowsTheme = new QLabel(plWindowsThemeContainer);
    imgWindowsTheme->setGeometry(20, 20, 350, 230);
    imgDarkTheme = new QLabel(plDarkThemeContainer);
    imgDarkTheme->setGeometry(20, 20, 350, 230);
    rbWindowsTheme = new TRadioButton(plWindowsThemeContainer);
    rbWindowsTheme->setObjectName(QStringLiteral("rbWindowsTheme"));
    rbWindowsTheme->setGeometry(20, 265, 100, 24);
    rbWindowsTheme->setChecked(true);
    rbDarkTheme = new TRadioButton(plDarkThemeContainer);
    rbDarkTheme->setObjectName(QStringLiteral("rbDarkTheme"));
    rbDarkTheme->setGeometry(20, 265, 100, 24);
    // The two buttons sit in different panels: they exclude each other here.
    rbWindowsTheme->setAutoExclusive(false);
    rbDarkTheme->setAutoExclusive(false);

    imgCloud = new QLabel(plCloud);
    imgCloud->setGeometry(192, 47, 469, 274);
    plManageCloudButtonContainer =
        AddButton(plCloud, "ManageCloud", laManageCloudButton, QRect(330, 375, 220, 33));
    imgUsage = new QLabel(plUsageData);
    imgUsage->setGeometry(278, 93, 308, 249);
    imgFinish = new QLabel(plFinish);
    imgFinish->setGeometry(0, 0, page.width(), page.height());
    imgFinish->setAlignment(Qt::AlignCenter);

    plStepContent = new QWidget(plStep);
    plStepContent->setGeometry(0, plStep->height() - StepContentHeight, plStep->width(), StepContentHeight);
    plLine = new QWidget(plStepContent);
    plLine->setGeometry(0, 0, plStepContent->width(), 2);
    laSubtitle = new QLabel(plStepContent);
    laSubtitle->setObjectName(QStringLiteral("laSubtitle"));
    laSubtitle->setFont(pixelFont(QStringLiteral("Segoe UI"), 27));
    laSubtitle->setAlignment(Qt::AlignCenter);
    laDescription = new QLabel(plStepContent);
    laDescription->setObjectName(QStringLiteral("laDescription"));
    laDescription->setFont(pixelFont(QStringLiteral("Segoe UI"), 17));
    laDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    laDescription->setWordWrap(true);
    laLearnMore = new QLabel(plStepContent);
    laLearnMore->setObjectName(QStringLiteral("laLearnMore"));
    laLearnMore->setCursor(Qt::PointingHandCursor);
    laLearnMore->installEventFilter(this);

    // The buttons stand in plStep's coordinates of the window's bottom row.
    const int buttonTop = 634 - 41;
    plPrevButtonContainer = AddButton(plStep, "Prev", laPrevButton, QRect(36, buttonTop, 85, 30));
    plDontShareButtonContainer = AddButton(plStep, "DontShare", laDontShareButton, QRect(616, buttonTop, 122, 30));
    plGetStartedButtonContainer =
        AddButton(plStep, "GetStarted", laGetStartedButton, QRect(703, buttonTop, 141, 30));
    plNextButtonContainer = AddButton(plStep, "Next", laNextButton, QRect(759, buttonTop, 85, 30));
    plShareButtonContainer = AddButton(plStep, "Share", laShareButton, QRect(759, buttonTop, 85, 30));

    tmUsageData = new QTimer(this);
    tmUsageData->setInterval(1000);
    connect(tmUsageData, &QTimer::timeout, this, [this] { tmUsageDataTimer(); });
    connect(rbWindowsTheme, &QRadioButton::clicked, this, [this] { SelectTheme(false); });
    connect(rbDarkTheme, &QRadioButton::clicked, this, [this] { SelectTheme(true); });
    imgWindowsTheme->installEventFilter(this);
    imgDarkTheme->installEventFilter(this);
    rbWindowsTheme->installEventFilter(this);
    rbDarkTheme->installEventFilter(this);
}

QWidget *TWhatsNew::AddButton(QWidget *AParent, const char *AName, QLabel *&ALabel, const QRect &AGeometry)
{
    auto *container = new QWidget(AParent);
    container->setObjectName(QStringLiteral("pl%1ButtonContainer").arg(QLatin1String(AName)));
    container->setGeometry(AGeometry);
    container->setFocusPolicy(Qt::StrongFocus);
    container->installEventFilter(this);
    ALabel = new QLabel(container);
    ALabel->setObjectName(QStringLiteral("la%1Button").arg(QLatin1String(AName)));
    ALabel->setGeometry(1, 1, AGeometry.width() - 2, AGeometry.height() - 2);
    ALabel->setAlignment(Qt::AlignCenter);
    ALabel->setFont(pixelFont(QStringLiteral("Segoe UI"), 15));
    ALabel->installEventFilter(this);
    return container;
}

void TWhatsNew::FormCreate()
{
    plStepContent->hide();
    loadPicture(imgWindowsTheme, QStringLiteral("WELCOME_THEMEPREVIEW_WINDOWS"),
                drawnPreview(imgWindowsTheme->size(), false));
    loadPicture(imgDarkTheme, QStringLiteral("WELCOME_THEMEPREVIEW_DARK"), drawnPreview(imgDarkTheme->size(), true));
    loadPicture(imgCloud, QStringLiteral("WELCOME_CLOUD"), drawnEmblem(imgCloud->size(), QStringLiteral("\u2601"), false));
    loadPicture(imgUsage, QStringLiteral("WELCOME_USAGEDATA"),
                drawnEmblem(imgUsage->size(), QStringLiteral("\u2661"), false));

    rbWindowsTheme->setText(Localization::rsWelcomeThemeWindows);
    rbDarkTheme->setText(Localization::rsWelcomeThemeDark);
    laLearnMore->setText(Localization::rsWelcomeLearnMore + QStringLiteral("..."));
    laNextButton->setText(Localization::rsWelcomeNext);
    laPrevButton->setText(Localization::rsWelcomeBack);
    laShareButton->setText(Localization::rsWelcomeShare);
    laDontShareButton->setText(Localization::rsWelcomeDontShare);
    laGetStartedButton->setText(Localization::rsWelcomeGetStarted);
    laManageCloudButton->setText(Localization::rsWelcomeManageCloud);
    laSubtitle->clear();
    laDescription->clear();
    // Each radio button as wide as its text, centred under its picture.
    for (TRadioButton *radio : {rbWindowsTheme, rbDarkTheme}) {
        const int width = QFontMetrics(radio->font()).horizontalAdvance(radio->text()) + 20 + 20;
        radio->setGeometry((radio->parentWidget()->width() - width) / 2, radio->y(), width, radio->height());
    }
}

bool TWhatsNew::Dark() const { return ZelmoraOptions.ZelmoraTheme == themeDark; }

void TWhatsNew::PrepareShow()
{
    FUsageDataAlreadyShared = ZelmoraOptions.ShareUsageData;
    rbWindowsTheme->setChecked(!Dark());
    rbDarkTheme->setChecked(Dark());
    FCurrentStep = wsDarkTheme;
    UpdateTitle();
    UpdateStepContent();
    UpdateButtons();
    ApplyTheme();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        QPoint at = desktop.center() - rect().center();
        if (desktop.width() < width())
            at.setX(desktop.right() + 1 - width());
        if (desktop.height() < height())
            at.setY(desktop.bottom() + 1 - height());
        move(at);
    }
}

void TWhatsNew::UpdateTitle()
{
    const bool titled = FCurrentStep != wsFinish;
    plTitle->setVisible(titled);
    // Without its title strip the step takes the strip's place, as the
    // pages are laid out under it; the strip's place never shows bare.
    const int top = titled ? plTitle->geometry().bottom() + 1 : plTitle->y();
    if (const int shift = plStep->y() - top) {
        plStep->setGeometry(plStep->x(), top, plStep->width(), ClientHeight - 1 - top);
        const QList<QWidget *> pages{plDarkTheme, plCloud, plUsageData, plFinish};
        for (QWidget *child : plStep->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (pages.contains(child))
                child->resize(plStep->width(), plStep->height() - StepContentHeight);
            else
                child->move(child->x(), child->y() + shift);
        }
        imgFinish->resize(plFinish->size());
    }
    switch (FCurrentStep) {
    case wsDarkTheme: laTitle->setText(Localization::rsWelcomeUITheme); break;
    case wsCloud: laTitle->setText(Localization::rsWelcomeCollaboration); break;
    case wsUsageData: laTitle->setText(Localization::rsWelcomeImprove); break;
    case wsFinish: break;
    }
}

void TWhatsNew::UpdateStepContent()
{
    plDarkTheme->setVisible(FCurrentStep == wsDarkTheme);
    plCloud->setVisible(FCurrentStep == wsCloud);
    plUsageData->setVisible(FCurrentStep == wsUsageData);
    plFinish->setVisible(FCurrentStep == wsFinish);
    plStepContent->show();
    const QString blank = QStringLiteral(" ");
    switch (FCurrentStep) {
    case wsDarkTheme:
        laSubtitle->setText(Localization::rsWelcomeUITheme);
        laDescription->setText(Localization::rsWelcomeThemeText1 + blank + Localization::rsWelcomeThemeText2);
        break;
    case wsCloud:
        laSubtitle->setText(Localization::rsWelcomeCollaboration);
        laDescription->setText(Localization::rsWelcomeCloudText1 + blank + Localization::rsWelcomeCloudText2);
        break;
    case wsUsageData:
        laSubtitle->setText(Localization::rsWelcomeImproveSubtitle);
        laDescription->setText(Localization::rsWelcomeUsageText1 + blank + Localization::rsWelcomeUsageText2);
        break;
    case wsFinish:
        laSubtitle->setText(Localization::rsWelcomeFinish);
        laDescription->clear();
        loadPicture(imgFinish, ObtainThemedResourceName(QStringLiteral("WELCOME_FINISH"), Dark()),
                    drawnEmblem(QSize(300, 300), QStringLiteral("\u2713"), Dark()));
        imgFinish->setScaledContents(false);
        break;
    }
    const int subtitleHeight = QFontMetrics(laSubtitle->font()).height() + 8;
    laSubtitle->setGeometry(0, 24, plStepContent->width(), subtitleHeight);
    laDescription->resize(680, 0);
    laDescription->setGeometry((plStepContent->width() - 680) / 2, laSubtitle->geometry().bottom() + 1 + 10, 680,
                               calcLabelTextHeight(laDescription));
    laLearnMore->setVisible(FCurrentStep == wsUsageData);
    // The terms live on the maker's site: without its address the link is
    // off and says why.
    const TMakerWebAddress terms = MakerWebPage(TMakerPage::UsageDataTerms);
    laLearnMore->setEnabled(terms.Page.isValid());
    laLearnMore->setCursor(terms.Page.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    laLearnMore->setToolTip(terms.Problem);
    laLearnMore->adjustSize();
    laLearnMore->move((plStepContent->width() - laLearnMore->width()) / 2, laDescription->geometry().bottom() + 1 + 4);
}

void TWhatsNew::UpdateButtons()
{
    const TWhatsNewStep s = FCurrentStep;
    plNextButtonContainer->setVisible(s == wsDarkTheme || s == wsCloud);
    plPrevButtonContainer->setVisible(s == wsCloud || s == wsUsageData);
    plDontShareButtonContainer->setVisible(s == wsUsageData);
    plShareButtonContainer->setVisible(s == wsUsageData);
    plGetStartedButtonContainer->setVisible(s == wsFinish);
    if (s == wsUsageData) {
        const bool ready = FUsageDataStepCountdown == 0;
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
        for (QWidget *button : {plPrevButtonContainer, plShareButtonContainer, plDontShareButtonContainer})
            button->setEnabled(ready);
        const QString count = ready ? QString() : QStringLiteral(" (%1)").arg(FUsageDataStepCountdown);
        laShareButton->setText(Localization::rsWelcomeShare + count);
        laDontShareButton->setText(Localization::rsWelcomeDontShare + count);
    } else {
        plPrevButtonContainer->setEnabled(true);
        if (s == wsFinish)
            plGetStartedButtonContainer->setFocus();
    }
    // A disabled button keeps its label's colours, not the greyed ones.
    for (QLabel *label : {laPrevButton, laShareButton, laDontShareButton})
        label->setEnabled(true);
    UpdateButtonLooks();
}

bool TWhatsNew::IsBlue(const QWidget *AContainer) const
{
    return AContainer != plPrevButtonContainer && AContainer != plDontShareButtonContainer;
}

void TWhatsNew::UpdateButtonLooks()
{
    const bool dark = Dark();
    const std::pair<QWidget *, QLabel *> buttons[] = {
        {plPrevButtonContainer, laPrevButton},   {plNextButtonContainer, laNextButton},
        {plShareButtonContainer, laShareButton}, {plDontShareButtonContainer, laDontShareButton},
        {plGetStartedButtonContainer, laGetStartedButton},
        {plManageCloudButtonContainer, laManageCloudButton}};
    for (const auto &[container, label] : buttons) {
        const bool blue = IsBlue(container);
        const bool enabled = container->isEnabled();
        const bool pressed = FPressed == container;
        const bool focused = container->hasFocus() || container->underMouse();
        QColor face, text;
        if (!enabled) {
            face = dark ? rgbColor(40, 40, 40) : QColor(Qt::white);
            text = dark ? rgbColor(96, 96, 96) : rgbColor(189, 189, 189);
        } else if (blue) {
            face = pressed ? rgbColor(42, 157, 202) : rgbColor(58, 173, 218);
            text = Qt::white;
        } else {
            face = pressed ? (dark ? rgbColor(32, 32, 32) : rgbColor(238, 238, 238)) : (dark ? rgbColor(40, 40, 40) : QColor(Qt::white));
            text = rgbColor(125, 125, 125);
        }
        paintLabel(label, face, text);
        QColor frame = blue ? rgbColor(58, 173, 218) : rgbColor(125, 125, 125);
        int padding = 1;
        if (!enabled) {
            frame = dark ? rgbColor(80, 80, 80) : rgbColor(173, 173, 173);
        } else if (focused) {
            frame = dark ? rgbColor(21, 94, 203) : rgbColor(10, 82, 188);
            padding = 2;
        }
        paintBackground(container, frame);
        label->setGeometry(padding, padding, container->width() - 2 * padding, container->height() - 2 * padding);
    }
}

void TWhatsNew::GoNextStep()
{
    switch (FCurrentStep) {
    case wsDarkTheme: FCurrentStep = wsCloud; break;
    case wsCloud: FCurrentStep = FUsageDataAlreadyShared ? wsFinish : wsUsageData; break;
    case wsUsageData: FCurrentStep = wsFinish; break;
    case wsFinish: break;
    }
    UpdateTitle();
    UpdateStepContent();
    UpdateButtons();
    if (FCurrentStep == wsUsageData && FUsageDataStepCountdown > 0)
        tmUsageData->start();
}

void TWhatsNew::GoPrevStep()
{
    if (FCurrentStep == wsCloud)
        FCurrentStep = wsDarkTheme;
    else if (FCurrentStep == wsUsageData)
        FCurrentStep = wsCloud;
    UpdateTitle();
    UpdateStepContent();
    UpdateButtons();
}

void TWhatsNew::tmUsageDataTimer()
{
    if (FUsageDataStepCountdown > 0)
        --FUsageDataStepCountdown;
    UpdateButtons();
    if (FUsageDataStepCountdown == 0)
        tmUsageData->stop();
}

void TWhatsNew::SelectTheme(bool ADark)
{
    rbWindowsTheme->setChecked(!ADark);
    rbDarkTheme->setChecked(ADark);
    (ADark ? rbDarkTheme : rbWindowsTheme)->setFocus();
    ZelmoraOptions.ZelmoraTheme = ADark ? themeDark : themeWindows;
    ApplyTheme();
    if (FThemeChangedCallback)
        FThemeChangedCallback();
}

void TWhatsNew::ApplyTheme()
{
    const bool dark = Dark();
    paintBackground(this, dark ? rgbColor(80, 80, 80) : rgbColor(204, 204, 204));
    const QColor surface = dark ? rgbColor(40, 40, 40) : QColor(Qt::white);
    for (QWidget *panel : {plTitle, plStep, plStepContent, plDarkTheme, plCloud, plUsageData, plFinish})
        paintBackground(panel, surface);
    paintBackground(plLine, dark ? rgbColor(61, 61, 61) : rgbColor(235, 235, 235));
    paintLabel(laTitle, QColor(), dark ? rgbColor(240, 240, 240) : rgbColor(85, 85, 85));
    paintLabel(laSubtitle, QColor(), dark ? rgbColor(240, 240, 240) : QColor(Qt::black));
    paintLabel(laDescription, QColor(), dark ? rgbColor(157, 158, 161) : rgbColor(112, 112, 112));
    paintLabel(laLearnMore, QColor(), rgbColor(58, 173, 218));
    // A link that is off looks like the text around it.
    QPalette link = laLearnMore->palette();
    link.setColor(QPalette::Disabled, QPalette::WindowText, dark ? rgbColor(157, 158, 161) : rgbColor(112, 112, 112));
    laLearnMore->setPalette(link);
    for (TRadioButton *radio : {rbWindowsTheme, rbDarkTheme}) {
        radio->setProperty("DarkTheme", dark);
        radio->setProperty("ColorText", QVariant::fromValue(QColorToColor(dark ? rgbColor(240, 240, 240) : rgbColor(99, 99, 99))));
        QPalette palette = radio->palette();
        palette.setColor(QPalette::WindowText, dark ? rgbColor(240, 240, 240) : rgbColor(99, 99, 99));
        radio->setPalette(palette);
        radio->update();
    }
    paintBackground(plWindowsThemeContainer, rbWindowsTheme->isChecked() ? rgbColor(153, 216, 234) : surface);
    paintBackground(plDarkThemeContainer,
                    rbDarkTheme->isChecked() ? QApplication::palette().color(QPalette::Highlight) : surface);
    if (FCurrentStep == wsFinish)
        UpdateStepContent();
    UpdateButtonLooks();
}

void TWhatsNew::SaveShareUsageData(bool AShare)
{
    ZelmoraOptions.ShareUsageData = AShare;
    writeProgramValue(ShareUsageDataValue, AShare ? 1 : 0);
}

void TWhatsNew::MarkWelcomeScreenShown()
{
    writeProgramValue(WelcomeShownValue, 1);
    writeProgramValue(WelcomeShownValue2, 1);
}

void TWhatsNew::laShareButtonClick()
{
    SaveShareUsageData(true);
    MarkWelcomeScreenShown();
    GoNextStep();
}

void TWhatsNew::laDontShareButtonClick()
{
    SaveShareUsageData(false);
    MarkWelcomeScreenShown();
    GoNextStep();
}

void TWhatsNew::laGetStartedButtonClick()
{
    MarkWelcomeScreenShown();
    FClosing = true;
    accept();
}

void TWhatsNew::laLearnMoreClick()
{
    if (FCurrentStep != wsUsageData || UsageDataTermsURL().isEmpty())
        return;
    TUsageDataTermsForm *terms = TBaseForm::Create<TUsageDataTermsForm>(nullptr);
    terms->ShowModal();
    terms->Free();
}

void TWhatsNew::RunButton(QWidget *AContainer)
{
    if (!AContainer->isVisible() || !AContainer->isEnabled())
        return;
    if (AContainer == plNextButtonContainer)
        GoNextStep();
    else if (AContainer == plPrevButtonContainer)
        GoPrevStep();
    else if (AContainer == plShareButtonContainer)
        laShareButtonClick();
    else if (AContainer == plDontShareButtonContainer)
        laDontShareButtonClick();
    else if (AContainer == plGetStartedButtonContainer)
        laGetStartedButtonClick();
    else if (AContainer == plManageCloudButtonContainer)
        laManageCloudButtonClick();
}

void TWhatsNew::laManageCloudButtonClick()
{
    if (!FCloudManagerOpener)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FCloudManagerOpener();
    QGuiApplication::restoreOverrideCursor();
}

bool TWhatsNew::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    auto *widget = qobject_cast<QWidget *>(AWatched);
    QWidget *container = widget && widget->parentWidget() && widget->parentWidget()->objectName().endsWith(
                                                                  QLatin1String("ButtonContainer"))
                             ? widget->parentWidget()
                             : widget;
    const bool isButton = container && container->objectName().endsWith(QLatin1String("ButtonContainer"));
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
        if (isButton && container->isEnabled() && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
            container->setFocus();
            FPressed = container;
            UpdateButtonLooks();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(AEvent)->button() != Qt::LeftButton)
            break;
        if (isButton) {
            const bool wasPressed = FPressed == container;
            FPressed = nullptr;
            UpdateButtonLooks();
            // A press released outside the button does nothing.
            if (wasPressed && container->rect().contains(container->mapFromGlobal(
                                  static_cast<QMouseEvent *>(AEvent)->globalPosition().toPoint())))
                RunButton(container);
            return true;
        }
        if (AWatched == imgWindowsTheme || AWatched == imgDarkTheme) {
            SelectTheme(AWatched == imgDarkTheme);
            return true;
        }
        if (AWatched == laLearnMore) {
            laLearnMoreClick();
            return true;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
        if (isButton)
            UpdateButtonLooks();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        // Arrow keys move between the two theme choices.
        if (AWatched == rbWindowsTheme && key == Qt::Key_Right) {
            SelectTheme(true);
            return true;
        }
        if (AWatched == rbDarkTheme && key == Qt::Key_Left) {
            SelectTheme(false);
            return true;
        }
        break;
    }
    default: break;
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TWhatsNew::keyPressEvent(QKeyEvent *AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        QWidget *focused = focusWidget();
        if (focused && focused->objectName().endsWith(QLatin1String("ButtonContainer")))
            RunButton(focused);
        return;
    }
    case Qt::Key_Escape:
        switch (FCurrentStep) {
        case wsDarkTheme:
        case wsCloud: GoNextStep(); break;
        case wsUsageData:
            if (!tmUsageData->isActive())
                laDontShareButtonClick();
            break;
        case wsFinish: laGetStartedButtonClick(); break;
        }
        return;
    default: TBaseForm::keyPressEvent(AEvent);
    }
}

void TWhatsNew::FormCloseQuery(bool &CanClose)
{
    // Only Get Started ends the wizard; Alt+F4 and the window manager do not.
    CanClose = FClosing;
}

bool IsWelcomeWizardDue()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath)))
        return true;
    return key.readDWord(WelcomeShownValue).value_or(0) == 0 || key.readDWord(WelcomeShownValue2).value_or(0) == 0;
}

void ApplyThemeToWelcomeWizardCaller(QWidget *AWindow)
{
    // The workspace window is not one of the program's forms: it themes its
    // own bars and list, and the start screen it embeds themes itself.
    if (auto *workspace = qobject_cast<TChartsWorkspaceDesignForm *>(AWindow)) {
        workspace->ApplyTheme();
        if (auto *startScreen = qobject_cast<TStartupScreenFrame *>(workspace->StartScreen()))
            startScreen->ApplyTheme();
    } else if (auto *form = qobject_cast<TBaseForm *>(AWindow)) {
        form->ApplyTheme();
    }
    if (AWindow)
        AWindow->update();
    // The side libraries' charts and profiling diagrams follow the hub.
    if (PlotforgeMainForm)
        PlotforgeMainForm->ApplyTheme();
}

namespace {

void RunWelcomeWizard(QWidget *AWindow)
{
    QPointer<QWidget> window = AWindow;
    TWhatsNew *wizard = TBaseForm::Create<TWhatsNew>(nullptr);
    wizard->PrepareShow();
    if (auto *workspaceWindow = qobject_cast<TChartsWorkspaceDesignForm *>(AWindow))
        wizard->SetCloudManagerOpener([workspaceWindow = QPointer<TChartsWorkspaceDesignForm>(workspaceWindow)] {
            if (workspaceWindow)
                workspaceWindow->ShowCloudManager();
        });
    wizard->SetThemeChangedCallback([window] {
        const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
        if (dark)
            EnableDarkVclStyle(true);
        else
            DisableDarkVclStyle(true);
        ApplyThemeToWelcomeWizardCaller(window.data());
        SettingsKey key;
        if (key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true))
            key.writeString(QStringLiteral("ZelmoraTheme"),
                            dark ? QStringLiteral("themeDark") : QStringLiteral("themeWindows"));
    });
    ExecModalDialog(*wizard);
    wizard->Free();
}

} // namespace

void ShowWhatsNew(QWidget *AWindow, bool ASkipRegistryChecking)
{
    if (ASkipRegistryChecking || IsWelcomeWizardDue())
        RunWelcomeWizard(AWindow);
    // Every run tells the usage library the user's choice, not only the run
    // that asked for it: the library starts each run without it.
    StatSetShareUsageData(ZelmoraOptions.ShareUsageData);
}
