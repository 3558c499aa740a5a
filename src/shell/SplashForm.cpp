/*
 * Decides from the command line whether a start-up picture is shown, and builds and animates that
 * window. The constructor creates the panel, labels and link pictures, then FormCreate takes the
 * frame colour from the loaded background and fills in the texts. A left click reaches
 * eventFilter, which starts the credits, speeds them up or opens a link's address. While the
 * credits run, Timer2Timer moves the link pictures and credit labels left by elapsed time, using
 * the positions and speed that imgCreditClick sets. One file-level pointer holds the start-up
 * window between ShowSplashAtStartUp and CloseSplash.
 */
#include "SplashForm.h"

#include "Localization.h"
#include "LinkFilter.h"
#include "MakerWebAddress.h"
#include "ProductInfo.h"
#include "SettingsStore.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

namespace {

// Entries are lower case and include the dot, because IsSplashFileParameter lowers the name and
// compares from its last dot onwards.
const QStringList SplashFileExtensions = {
    QStringLiteral(".db"),    QStringLiteral(".db3"), QStringLiteral(".sqlite"), QStringLiteral(".sqlite3"),
    QStringLiteral(".sql"),   QStringLiteral(".zbi"), QStringLiteral(".zcharts"),
    // The data-model files of the maker's modelling program.
    QStringLiteral(".zmd"),   QStringLiteral(".zmdx"), QStringLiteral(".zmm"),   QStringLiteral(".zmmx"),
};

const QString ProgramScheme = QStringLiteral("zelmora://");

// The layout coordinates in the constructor are measured against this size: with a one-pixel
// border the inner panel is 600 by 500.
constexpr int ClientWidth = 602;
constexpr int ClientHeight = 502;
// Both the timer's period in milliseconds and the time unit of FMoveInterval, so a speed of 2
// means two pixels per 40 ms.
constexpr int TimerInterval = 40;

// The people who helped make the program.
const char CreditNames[] =
    "\"Ada Brennick\",\"Tomas Ilves\",\"Mira Okafor\",\"Jun Takeda\",\"Priya Raman\",\"Lars Engstrom\","
    "\"Sofia Marquez\",\"Wen Li\",\"Oskar Nowak\",\"Hana Sato\",\"Elif Demir\",\"Marco Bellini\","
    "\"Nadia Haddad\",\"Pieter de Vries\",\"Aiko Mori\",\"Rafael Costa\",\"Ingrid Solberg\",\"Dmitri Volkov\","
    "\"Chen Yu\",\"Amara Nwosu\",\"Lena Fischer\",\"Samir Patel\",\"Yara Azoulay\",\"Finn O'Brien\","
    "\"Mei Lin\",\"Jakub Kral\",\"Zofia Wisniewska\",\"Kenji Watanabe\",\"Lucia Romano\",\"Arjun Mehta\","
    "\"Freya Lund\",\"Tariq Aziz\",\"Camille Laurent\",\"Hugo Almeida\",\"Noor Rahman\",\"Viktor Horvath\","
    "\"Sara Lindqvist\",\"Diego Torres\",\"Anya Petrova\",\"Kwame Mensah\",\"Ines Carvalho\"";
const QString FirstCreditHeads[] = {QStringLiteral("Brevandt Team"), QStringLiteral("Our Users")};

// Owned by this file: set in ShowSplashAtStartUp, cleared and deleted in CloseSplash.
TSplashForm *splash = nullptr;

// A missing key or value counts as the light theme, and the comparison is case-sensitive.
bool themeIsDark()
{
    zplatform::SettingsKey key;
    if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath)))
        return false;
    return key.readString(QStringLiteral("ZelmoraTheme")).value_or(QString()) == QLatin1String("themeDark");
}

// The program's picture, drawn at the window's size.
QImage programPicture(const QSize &size, bool dark)
{
    // A new QImage holds undefined pixels; the gradient below fills the whole rectangle, so no
    // separate clearing is needed.
    QImage picture(size, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, dark ? QColor(38, 44, 56) : QColor(44, 92, 150));
    gradient.setColorAt(1, dark ? QColor(22, 24, 30) : QColor(24, 52, 92));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::NoPen);
    const QColor bar = dark ? QColor(77, 131, 184) : QColor(120, 180, 235);
    const int base = size.height() * 46 / 100;
    for (int i = 0; i < 7; ++i) {
        // The remainder gives uneven but repeatable bar heights of 8, 22, 13, 27, 18, 9 and 23
        // percent. The tallest stays below the 46 percent base line, so no bar is cut off at the
        // top.
        const int height = size.height() * (8 + ((i * 37) % 23)) / 100;
        painter.setBrush(QColor(bar.red(), bar.green(), bar.blue(), 90 + i * 20));
        // Left edges run from 22 to 70 percent of the width in steps of 8; with bars 5 percent
        // wide, a gap of 3 percent stays between neighbours.
        painter.drawRoundedRect(QRectF(size.width() * (0.22 + i * 0.08), base - height, size.width() * 0.05,
                                       height),
                                3, 3);
    }
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(size.height() / 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(240, 240, 240));
    painter.drawText(QRect(0, base + size.height() / 40, size.width(), size.height() / 8), Qt::AlignCenter,
                     ProductTitle);
    return picture;
}

// A link picture: the service's initial on a round badge.
QImage linkPicture(const QString &letter, const QColor &colour)
{
    QImage picture(60, 60, QImage::Format_ARGB32);
    // Clears the undefined pixels of the new image, so that the corners outside the badge let the
    // background through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(picture.rect().adjusted(2, 2, -2, -2));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, letter);
    return picture;
}

// A resource picture, or the drawn one when the resource is not there.
void loadPicture(QLabel *image, const QString &resource, const QImage &drawn)
{
    // The label must already have its final size, since the fallback is scaled to it. Whether the
    // label holds a pixmap after this call is the only test of success.
    LoadPngResourceIntoImage(image, resource, true);
    if (!image->pixmap().isNull())
        return;
    image->setPixmap(QPixmap::fromImage(drawn.scaled(image->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    image->setScaledContents(true);
}

QLabel *transparentLabel(QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Changes the text colour only; a points value of 0 leaves the label's font as it is, which the
// credit labels use.
void colourLabel(QLabel *label, const QColor &colour, int points)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    if (points > 0) {
        QFont font = QApplication::font("QMessageBox");
        font.setPointSize(points);
        label->setFont(font);
    }
}

// The first x past the label: at x 10 with width 20 this is 30, whereas QRect::right() would give
// 29.
int rightOf(const QLabel *label) { return label->x() + label->width(); }

// The narrowest (or, with widest, the widest) label; the earlier on a tie.
QLabel *byWidth(const std::initializer_list<QLabel *> labels, bool widest)
{
    QLabel *chosen = nullptr;
    for (QLabel *label : labels)
        if (!chosen || (widest ? label->width() > chosen->width() : label->width() < chosen->width()))
            chosen = label;
    return chosen;
}

} // namespace

// Looks at the first parameter only and does not check that the file exists. The folder part is
// dropped first, so a dot in a folder name does not count: "data.db/readme" fails, while
// "Shop.Backup.DB3" is tested as ".db3" and passes.
bool IsSplashFileParameter(const QStringList &AParameters)
{
    if (AParameters.isEmpty())
        return false;
    const QString name = AParameters.first().toLower();
    const QString fileName = QFileInfo(name).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && SplashFileExtensions.contains(fileName.mid(dot));
}

bool IsSplashURIParameter(const QStringList &AParameters)
{
    if (AParameters.size() != 2 || AParameters.first().compare(QLatin1String("-uri"), Qt::CaseInsensitive) != 0)
        return false;
    const QString &link = AParameters.at(1);
    if (!link.startsWith(ProgramScheme, Qt::CaseInsensitive))
        return true;
    const QString rest = link.mid(ProgramScheme.size());
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    return (at < 0 ? rest : rest.left(at)).compare(QLatin1String("bi"), Qt::CaseInsensitive) == 0;
}

// Further parameters may follow the switch; they do not affect the answer.
bool IsSplashOpenTableParameter(const QStringList &AParameters)
{
    return !AParameters.isEmpty() && AParameters.first().toLower() == QLatin1String("-opentable");
}

bool ShouldShowSplash(const QStringList &AParameters)
{
    // The file test reads just the first parameter, so the size check is what keeps a data file
    // followed by other parameters from showing the splash.
    return AParameters.isEmpty() || (AParameters.size() == 1 && IsSplashFileParameter(AParameters)) ||
           IsSplashURIParameter(AParameters) || IsSplashOpenTableParameter(AParameters);
}

TSplashForm::TSplashForm(QWidget *AOwner)
    : QDialog(AOwner, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(Localization::rsAboutCaption);
    // The size is fixed before the move below, which centres the window by its own rectangle.
    setFixedSize(Scaled(ClientWidth), Scaled(ClientHeight));
    // An about box opened from a window on another monitor shows on that one.
    const QWidget *active = QApplication::activeWindow();
    QScreen *target = active && active->screen() ? active->screen() : QGuiApplication::primaryScreen();
    if (target)
        move(target->availableGeometry().center() - rect().center());
    // Must be known before the pictures are loaded, as it selects the background resource and the
    // drawn fallback.
    FDark = themeIsDark();

    // The panel is inset by this much on each side, and the window's own colour, set in
    // FormCreate, shows through as a thin frame.
    const int border = devicePixelRatioF() >= 2.0 ? 2 : 1;
    PanelBackground = new QWidget(this);
    PanelBackground->setObjectName(QStringLiteral("PanelBackground"));
    PanelBackground->setGeometry(border, border, width() - 2 * border, height() - 2 * border);
    PanelBackground->setAutoFillBackground(true);
    QPalette white = PanelBackground->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelBackground->setPalette(white);

    // Created before the other labels on the panel, so they are stacked above it. It stays hidden
    // until FormCreate shows it.
    imBackground = new QLabel(PanelBackground);
    imBackground->setObjectName(QStringLiteral("imBackground"));
    imBackground->setGeometry(0, 0, PanelBackground->width(), PanelBackground->height());
    imBackground->setScaledContents(true);
    imBackground->hide();
    loadPicture(imBackground,
                ObtainScaledResourceName(ObtainThemedResourceName(QStringLiteral("SPLASH"), FDark),
                                         qRound(96 * devicePixelRatioF())),
                programPicture(imBackground->size() * devicePixelRatioF(), FDark));

    laVersion = transparentLabel(PanelBackground, QRect(Scaled(50), Scaled(280), Scaled(500), Scaled(120)));
    laVersion->setObjectName(QStringLiteral("laVersion"));
    laVersion->setAlignment(Qt::AlignCenter);
    laVersion->setWordWrap(true);
    laCopyright = transparentLabel(PanelBackground, QRect(Scaled(10), Scaled(465), Scaled(580), Scaled(20)));
    laCopyright->setObjectName(QStringLiteral("laCopyright"));
    laCopyright->setAlignment(Qt::AlignCenter);

    // The credit labels start with no size; FillCredits sizes them to their text. The first two
    // share a line because laCredits0 is the heading that runs ahead of the three name lines.
    laCredits0 = transparentLabel(PanelBackground, QRect(Scaled(500), Scaled(410), 0, 0));
    laCredits1 = transparentLabel(PanelBackground, QRect(Scaled(500), Scaled(410), 0, 0));
    laCredits2 = transparentLabel(PanelBackground, QRect(Scaled(500), Scaled(425), 0, 0));
    laCredits3 = transparentLabel(PanelBackground, QRect(Scaled(500), Scaled(440), 0, 0));
    for (QLabel *credit : {laCredits0, laCredits1, laCredits2, laCredits3})
        credit->hide();
    // The heading is left out, so a click on it does not change the speed.
    for (QLabel *credit : {laCredits1, laCredits2, laCredits3})
        credit->installEventFilter(this);

    imgCredit = new QLabel(PanelBackground);
    imgCredit->setObjectName(QStringLiteral("imgCredit"));
    imgCredit->setGeometry(Scaled(495), Scaled(420), Scaled(30), Scaled(30));
    imgCredit->setCursor(Qt::PointingHandCursor);
    imgCredit->hide();
    imgCredit->installEventFilter(this);
    loadPicture(imgCredit, ObtainScaledResourceName(QStringLiteral("SPLASH_CREDIT"), 96),
                linkPicture(QStringLiteral("\u2605"), QColor(200, 150, 40)));

    // The maker's site and its accounts come from its address setting;
    // without one a picture is no link and says why.
    imgZelmora = AddMakerPicture("imgZelmora", QStringLiteral("SPLASH_WEBSITE"), TMakerPage::Website, 135);
    imgFacebook = AddMakerPicture("imgFacebook", QStringLiteral("SPLASH_FACEBOOK"), TMakerPage::Facebook, 195);
    imgTwitter = AddMakerPicture("imgTwitter", QStringLiteral("SPLASH_TWITTER"), TMakerPage::Twitter, 255);
    imgLinkedIn = AddMakerPicture("imgLinkedIn", QStringLiteral("SPLASH_LINKEDIN"), TMakerPage::LinkedIn, 375);
    imgYoutube = AddMakerPicture("imgYoutube", QStringLiteral("SPLASH_YOUTUBE"), TMakerPage::YouTube, 435);
    imgInstagram = AddMakerPicture("imgInstagram", QStringLiteral("SPLASH_INSTAGRAM"), TMakerPage::Instagram, 315);

    Timer2 = new QTimer(this);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    // Comes last because it reads the loaded background, the labels and the position of
    // imgZelmora.
    FormCreate();
}

// Returns the value unchanged; the layout and the scroll speed pass their measures through it.
int TSplashForm::Scaled(int AValue) const { return AValue; }

QLabel *TSplashForm::AddMakerPicture(const char *AName, const QString &AResource, TMakerPage APage, int ALeft)
{
    const TMakerWebAddress address = MakerWebPage(APage);
    QLabel *picture = AddLinkPicture(AName, AResource, address.Page.toString(), ALeft);
    // A picture without a valid page still goes into FButtonList, so it scrolls with the rest. It
    // only loses the hand cursor and gets the problem as its tooltip.
    if (!address.Page.isValid()) {
        picture->unsetCursor();
        picture->setToolTip(address.Problem);
    }
    return picture;
}

QLabel *TSplashForm::AddLinkPicture(const char *AName, const QString &AResource, const QString &AAddress,
                                    int ALeft)
{
    static const QColor colours[] = {QColor(44, 92, 150), QColor(59, 89, 152), QColor(29, 161, 242),
                                     QColor(0, 119, 181), QColor(205, 32, 31), QColor(193, 53, 132)};
    auto *picture = new QLabel(PanelBackground);
    picture->setObjectName(QString::fromLatin1(AName));
    picture->setGeometry(Scaled(ALeft), Scaled(420), Scaled(30), Scaled(30));
    picture->setCursor(Qt::PointingHandCursor);
    picture->hide();
    picture->installEventFilter(this);
    // Drops the three letters "img" from the name, so "imgFacebook" gives "Facebook" and the badge
    // letter F. A new name needs the same prefix length.
    const QString service = QString::fromLatin1(AName).mid(3);
    loadPicture(picture, ObtainScaledResourceName(AResource, qRound(96 * devicePixelRatioF())),
                linkPicture(service.left(1), colours[FButtonList.size() % std::size(colours)]));
    // Membership of this list makes a picture both scroll in Timer2Timer and answer clicks in
    // eventFilter. It is added after its colour is chosen, because the list's size is the colour
    // index.
    FButtonList.push_back({picture, AAddress});
    return picture;
}

void TSplashForm::FormCreate()
{
    QColor colour = FDark ? QColor(80, 80, 80) : QColor(204, 204, 204);
    // The frame takes the colour of a pixel near the bottom left corner of the background, so it
    // blends with whichever picture was loaded. The greys above serve when the picture is too
    // small to sample.
    const QImage background = imBackground->pixmap().toImage();
    if (background.width() > 2 && background.height() > 2)
        colour = background.pixelColor(2, background.height() - 2);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
    imBackground->show();

    // -1 means that no link picture has left on the left side yet; Timer2Timer replaces it at the
    // first one that does.
    FTailLeft = -1;
    FHomeLeft = imgZelmora->x();
    FLongestCreditLabel = laCredits1;
    FMoveInterval = Scaled(2);

    const QColor light(240, 240, 240);
    colourLabel(laVersion, light, 10);
    // Works on a copy, since replace changes the string it is called on.
    laVersion->setText(QString(Localization::rsVersionFmt).replace(QLatin1String("%s"), ProductVersionText()));
    for (QLabel *credit : {laCredits0, laCredits1, laCredits2, laCredits3})
        colourLabel(credit, light, 0);
    colourLabel(laCopyright, light, 10);
    laCopyright->setText(QStringLiteral("Copyright \u00A9 Brevandt Software. All rights reserved."));
}

bool TSplashForm::CreditsRunning() const { return Timer2->isActive(); }

// Deals the names in random order onto three lines of roughly equal length. It starts from fresh
// texts, so it can be called again without doubling names.
void TSplashForm::FillCredits()
{
    QStringList names;
    // The comma is the only separator, so a credit name must not contain one.
    for (QString name : QString::fromLatin1(CreditNames).split(QLatin1Char(','))) {
        name.remove(QLatin1Char('"'));
        names << name;
    }
    laCredits0->setText(Localization::rsCredits);
    laCredits1->setText(FirstCreditHeads[0]);
    laCredits2->setText(FirstCreditHeads[1]);
    laCredits3->clear();
    // The loop below compares widths, so the labels must be fitted to their new texts first.
    for (QLabel *label : {laCredits0, laCredits1, laCredits2, laCredits3})
        label->adjustSize();
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    while (!names.isEmpty()) {
        // takeAt removes the name it returns, so each entry is placed once and the loop ends when
        // the list is empty.
        const QString name = names.takeAt(random.bounded(int(names.size())));
        // The next name goes to the shortest line: with widths 300, 280 and 120 the third gets it.
        QLabel *label = byWidth({laCredits1, laCredits2, laCredits3}, false);
        // Only laCredits3 starts empty; the spaces take the place of the heads the other two lines
        // begin with.
        if (label->text().isEmpty())
            label->setText(QString(25, QLatin1Char(' ')) + name);
        else
            label->setText(label->text() + QString(6 + random.bounded(2), QLatin1Char(' ')) + name);
        // Without this the next round would compare the old width and keep choosing the same line.
        label->adjustSize();
    }
    // The widest line is the last to leave the window, so it decides where returning pictures go
    // and when the timer stops.
    FLongestCreditLabel = byWidth({laCredits1, laCredits2, laCredits3}, true);
}

void TSplashForm::imgCreditClick()
{
    imgCredit->hide();
    FHomeLeft = imgZelmora->x();
    // Must come before the moves, because the name lines are placed by the heading's new width.
    FillCredits();
    // Starts the strip just beyond the right edge, from where the timer draws it in.
    laCredits0->move(width(), laCredits0->y());
    for (QLabel *label : {laCredits1, laCredits2, laCredits3})
        label->move(rightOf(laCredits0) + Scaled(10), label->y());
    for (QLabel *label : {laCredits0, laCredits1, laCredits2, laCredits3})
        label->show();
    Timer2->start(TimerInterval);
    // Each run begins at the base speed, whatever clicks did to the one before.
    FMoveInterval = Scaled(2);
    // The first tick measures its distance from this moment; an old time would make the strip
    // jump.
    FLastMoveTime = QDateTime::currentMSecsSinceEpoch();
}

// Doubles the speed up to four times the base, 2 to 4 to 8, after which clicks have no effect.
void TSplashForm::laCreditsClick()
{
    if (FMoveInterval < 4 * Scaled(2))
        FMoveInterval *= 2;
}

void TSplashForm::Timer2Timer()
{
    // Holds back painting until all labels have moved, so a half-moved row is not drawn.
    setUpdatesEnabled(false);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Distance follows the real elapsed time, so a late tick catches up: at speed 2, 40 ms gives 2
    // pixels and 100 ms gives 5.
    const int distance = qRound(double(now - FLastMoveTime) * FMoveInterval / TimerInterval);
    FLastMoveTime = now;
    // The pictures move until the first has left on the left, then go on while imgZelmora is to
    // the right of its home position. After that they rest while the credits run out.
    if (FTailLeft <= 0 || imgZelmora->x() > FHomeLeft) {
        for (const TLinkPicture &link : FButtonList) {
            QLabel *picture = link.Picture;
            int left = picture->x() - distance;
            // A picture fully past the left edge reappears behind the longest credit line. The
            // tail position is computed once and reused, so pictures that leave one after another
            // come back with about the same spacing.
            if (left < -picture->width()) {
                if (FTailLeft == -1)
                    FTailLeft = rightOf(FLongestCreditLabel) + Scaled(150);
                left = FTailLeft;
            }
            picture->move(left, picture->y());
        }
    }
    for (QLabel *label : {laCredits0, laCredits1, laCredits2, laCredits3})
        label->move(label->x() - distance, label->y());
    // Uses the same 150 gap as the tail position, so the timer stops only after the longest line
    // and the gap behind it have passed the left edge.
    if (rightOf(FLongestCreditLabel) + Scaled(150) < 0) {
        Timer2->stop();
        imgCredit->hide();
    }
    setUpdatesEnabled(true);
    update();
}

void TSplashForm::OpenLink(const QString &AAddress)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The qualifier matters: the bare name would find this method instead of the platform
    // function.
    zplatform::OpenLink(AAddress, zplatform::LinkKinds::WebOnly);
    QApplication::restoreOverrideCursor();
}

// Acts on the release of the left button; other events go to the base class. Returning true ends
// the handling of a click, also for a link picture whose address is empty.
bool TSplashForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
        if (AWatched == imgCredit) {
            imgCreditClick();
            return true;
        }
        if (AWatched == laCredits1 || AWatched == laCredits2 || AWatched == laCredits3) {
            laCreditsClick();
            return true;
        }
        for (const TLinkPicture &link : FButtonList)
            if (AWatched == link.Picture) {
                if (!link.Address.isEmpty())
                    OpenLink(link.Address);
                return true;
            }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

TSplashForm *SplashForm() { return splash; }

void ShowSplashAtStartUp(const QStringList &AParameters)
{
    // A second call while the splash exists does nothing, so there is at most one.
    if (splash || !ShouldShowSplash(AParameters))
        return;
    splash = new TSplashForm(nullptr);
    splash->show();
    // Paints at once, since the event loop may not be running yet during start-up.
    splash->repaint();
    // User input stays queued, so clicks and keys are not handled while the program is still
    // starting.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CloseSplash()
{
    if (TSplashForm *form = splash) {
        // Cleared before closing, so code that runs during close() already gets null from
        // SplashForm, and a repeated CloseSplash finds nothing to do.
        splash = nullptr;
        form->close();
        delete form;
    }
}
