/*
 * Runs one tour window: it picks the card to show, lays it out by hand, moves between cards on
 * clicks and keys, and records how far the user came. Cards are added first; then PrepareShow
 * chooses one and Popup places and shows the window. Each move with Next or Previous changes
 * FCurrentCard, remembers it, lays it out and calls Popup again. Two memories steer the choice:
 * the stored progress per tour type, and runCards, a map shared by the tours of this process.
 */
#include "FeatureTour.h"

#include "ImageCollections.h"

#include "MDLabel.h"

#include "DarkTheme.h"
#include "LinkFilter.h"
#include "Localization.h"
#include "SettingsStore.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include <map>

namespace {

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

constexpr int Margin = 24;
constexpr int PlainWidth = 400;

// The card each tour type showed last in this run; FeatureCardTypeUnknown
// once a tour of that type was closed.
std::map<TFeatureTourType, TFeatureCardType> &runCards()
{
    // Built on first use and kept until the program ends, so a new window finds the card an
    // earlier one showed. No lock guards it, so it belongs to the GUI thread.
    static std::map<TFeatureTourType, TFeatureCardType> cards;
    return cards;
}

bool darkTheme() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

// A primary button keeps its blue in both themes, so dark matters only for the plain style. The
// colours are fixed in the returned text, so LayoutCard sets the sheets again to follow a theme
// change.
QString buttonStyle(bool primary, bool dark)
{
    if (primary)
        return QStringLiteral("QPushButton{background:rgb(27,131,251);border:1px solid rgb(27,131,251);"
                              "border-radius:3px;color:%1;}QPushButton:pressed{background:rgb(19,123,243);}")
            .arg(QApplication::palette().color(QPalette::Base).name());
    return QStringLiteral("QPushButton{background:%1;border:1px solid rgb(128,128,128);border-radius:3px;"
                          "color:%2;}QPushButton:pressed{background:%3;}")
        .arg(dark ? QStringLiteral("rgb(48,48,48)") : QApplication::palette().color(QPalette::Window).name(),
             dark ? QStringLiteral("rgb(240,240,240)") : QApplication::palette().color(QPalette::WindowText).name(),
             dark ? QStringLiteral("rgb(64,64,64)") : QStringLiteral("rgb(238,238,238)"));
}

// The badge over the picture: a pill in its colour under the text.
class TFeatureCardHeader : public QLabel
{
public:
    using QLabel::QLabel;
    QColor BackgroundColor;

    // Adds 8 pixels on each side and 1 above and below the centred text, so a 44 by 18 label
    // becomes 60 by 20.
    QSize sizeHint() const override { return QLabel::sizeHint() + QSize(16, 2); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (BackgroundColor.isValid()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(BackgroundColor);
            painter.setBrush(BackgroundColor);
            const qreal radius = height() / 2.0;
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

QString ObtainFeatureTourRegistryKey() { return QLatin1String(OptionsKeyPath) + QStringLiteral("\\FeatureTour18"); }

// These names identify the stored values, so changing one loses the progress already saved under
// it. An empty result makes the read and write functions leave the settings alone.
QString ObtainFeatureTourValueName(TFeatureTourType ATourType)
{
    switch (ATourType) {
    case FeatureTourTypeZelmoraMain: return QStringLiteral("Main");
    case FeatureTourTypeTableView: return QStringLiteral("TableView");
    case FeatureTourTypeTableDesign: return QStringLiteral("TableDesign");
    case FeatureTourTypeQuery: return QStringLiteral("Query");
    case FeatureTourTypeAutomation: return QStringLiteral("Automation");
    case FeatureTourTypeModelDiagram: return QStringLiteral("ModelDiagram");
    case FeatureTourTypeModelModel: return QStringLiteral("ModelModel");
    case FeatureTourTypeModelNewModel: return QStringLiteral("ModelNewModel");
    case FeatureTourTypeBIDashboard: return QStringLiteral("BIDashboard");
    case FeatureTourTypeBIWorkspace: return QStringLiteral("BIWorkspace");
    default: return {};
    }
}

qint32 ReadFeatureTourProgress(TFeatureTourType ATourType)
{
    const QString name = ObtainFeatureTourValueName(ATourType);
    SettingsKey key;
    if (name.isEmpty() || !key.openReadOnly(SettingsRoot::CurrentUser, ObtainFeatureTourRegistryKey()))
        return -1;
    const std::optional<quint32> stored = key.readDWord(name);
    // The settings hold an unsigned 32-bit value, so -2 is written as 4294967294 and this cast
    // brings it back to -2.
    return stored ? qint32(*stored) : -1;
}

void WriteFeatureTourProgress(TFeatureTourType ATourType, qint32 AValue)
{
    const QString name = ObtainFeatureTourValueName(ATourType);
    SettingsKey key;
    if (!name.isEmpty() && key.open(SettingsRoot::CurrentUser, ObtainFeatureTourRegistryKey(), true))
        key.writeDWord(name, quint32(AValue));
}

void ResetFeatureTourRunMemory() { runCards().clear(); }

TFeatureTour::TFeatureTour(QWidget *AOwner, TFeatureTourType ATourType)
    : TFeatureTourWindow(AOwner ? AOwner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , FTourType(ATourType)
{
    setObjectName(QStringLiteral("FeatureTour"));
    setFocusPolicy(Qt::StrongFocus);
    // The member is a plain QLabel, but LayoutPicture casts it to TFeatureCardHeader without a
    // check, so it must be created as that type.
    laHeader = new TFeatureCardHeader(this);
    laHeader->setAlignment(Qt::AlignCenter);
    imgMain = new QLabel(this);
    plSeparator = new QWidget(this);
    imgTitle = new QLabel(this);
    laTitle = new QLabel(this);
    laTitle->setObjectName(QStringLiteral("laTitle"));
    laDescription = new TMDLabel(this);
    laDescription->setObjectName(QStringLiteral("laDescription"));
    laDescription->SetAutoSizeWidth(false);
    laDescription->SetAutoSizeHeight(true);
    laDescription->SetWordWrap(true);
    laPage = new QLabel(this);
    laPage->setObjectName(QStringLiteral("laPage"));
    btPrevious = new QPushButton(this);
    btPrevious->setObjectName(QStringLiteral("btPrevious"));
    btNext = new QPushButton(this);
    btNext->setObjectName(QStringLiteral("btNext"));
    btFinish = new QPushButton(this);
    btFinish->setObjectName(QStringLiteral("btFinish"));
    imgClose = new QPushButton(QStringLiteral("\u2715"), this);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgClose->setFlat(true);
    imgClose->setCursor(Qt::PointingHandCursor);
    imgClose->setFixedSize(20, 20);
    // The buttons take no focus by click or Tab, so the keys keep going to the tour's own
    // keyPressEvent.
    for (QPushButton *button : {btPrevious, btNext, btFinish, imgClose})
        button->setFocusPolicy(Qt::NoFocus);

    connect(btNext, &QPushButton::clicked, this, [this] { btNextClick(); });
    connect(btPrevious, &QPushButton::clicked, this, [this] { btPreviousClick(); });
    connect(btFinish, &QPushButton::clicked, this, [this] { btFinishClick(); });
    connect(imgClose, &QPushButton::clicked, this, [this] { imgCloseClick(); });
    // Whatever link the description holds, it is the card's "Learn More".
    laDescription->OnLinkClicked = [this](QObject *, int, const QString &) {
        if (FCurrentCard && !FCurrentCard->LearnMoreLink.isEmpty())
            zplatform::OpenLink(FCurrentCard->LearnMoreLink, zplatform::LinkKinds::WebOnly);
    };
}

TFeatureTour::~TFeatureTour() = default;

// The order of the calls is the order of the pages, and a card's position is the number stored as
// progress. Raw pointers to cards stay good when the vector grows, since only the unique_ptrs
// move. A card needs a type other than FeatureCardTypeUnknown, because remembering that one marks
// the tour as closed.
void TFeatureTour::AddCard(std::unique_ptr<TFeatureCard> ACard)
{
    if (ACard)
        FCardList.push_back(std::move(ACard));
}

void TFeatureTour::SetCardTarget(TFeatureCardType ACardType, QWidget *ATarget)
{
    if (TFeatureCard *card = GetFeatureCard(ACardType))
        card->Target = ATarget;
}

TFeatureCard *TFeatureTour::GetFeatureCard(TFeatureCardType ACardType) const
{
    for (const auto &card : FCardList)
        if (card->CardType == ACardType)
            return card.get();
    return nullptr;
}

int TFeatureTour::IndexOf(const TFeatureCard *ACard) const
{
    for (size_t i = 0; i < FCardList.size(); ++i)
        if (FCardList[i].get() == ACard)
            return int(i);
    return -1;
}

int TFeatureTour::VisibleIndexOf(const TFeatureCard *ACard) const
{
    return int(FCardVisibleList.indexOf(const_cast<TFeatureCard *>(ACard)));
}

// Also works from a hidden card, which has no place in FCardVisibleList: the full list is then
// searched forward from its position. With cards A, B and C and B hidden, both A and B lead to C,
// and C leads to null.
TFeatureCard *TFeatureTour::NextVisibleCard(TFeatureCard *ACard) const
{
    if (!ACard)
        return nullptr;
    const int visible = VisibleIndexOf(ACard);
    if (visible >= 0)
        return visible + 1 < FCardVisibleList.size() ? FCardVisibleList[visible + 1] : nullptr;
    const int index = IndexOf(ACard);
    if (index < 0)
        return nullptr;
    for (size_t i = size_t(index) + 1; i < FCardList.size(); ++i)
        if (VisibleIndexOf(FCardList[i].get()) >= 0)
            return FCardList[i].get();
    return nullptr;
}

TFeatureCard *TFeatureTour::PreviousVisibleCard(TFeatureCard *ACard) const
{
    if (!ACard)
        return nullptr;
    const int visible = VisibleIndexOf(ACard);
    if (visible >= 0)
        return visible > 0 ? FCardVisibleList[visible - 1] : nullptr;
    for (int i = IndexOf(ACard) - 1; i >= 0; --i)
        if (VisibleIndexOf(FCardList[size_t(i)].get()) >= 0)
            return FCardList[size_t(i)].get();
    return nullptr;
}

bool TFeatureTour::IsClosedInRun() const
{
    const auto found = runCards().find(FTourType);
    return found != runCards().end() && found->second == FeatureCardTypeUnknown;
}

void TFeatureTour::MarkClosedInRun() const { runCards()[FTourType] = FeatureCardTypeUnknown; }

// Null covers three cases: no card of this tour type was shown yet in this run, the tour was
// closed, or the remembered card is not part of this tour.
TFeatureCard *TFeatureTour::RunCard() const
{
    const auto found = runCards().find(FTourType);
    return found == runCards().end() ? nullptr : GetFeatureCard(found->second);
}

// Replaces a closed marker as well, so choosing a card in PrepareShow reopens the tour for this
// run.
void TFeatureTour::RememberRunCard(TFeatureCard *ACard) const
{
    if (ACard)
        runCards()[FTourType] = ACard->CardType;
}

// The stored number is an index into FCardList, hidden cards included. The values -1 and -2, and
// an index past the end, give null.
TFeatureCard *TFeatureTour::ProgressCard() const
{
    const qint32 n = ReadFeatureTourProgress(FTourType);
    return n >= 0 && size_t(n) < FCardList.size() ? FCardList[size_t(n)].get() : nullptr;
}

void TFeatureTour::SaveProgress(TFeatureCard *ACard) const
{
    const int index = IndexOf(ACard);
    if (index < 0)
        return;
    const qint32 stored = ReadFeatureTourProgress(FTourType);
    // With 2 stored, leaving card 1 writes nothing and leaving card 3 writes 3. An index is
    // greater than -2 too, so the finished marker needs its own test or the next move would
    // overwrite it.
    if (index > stored && stored != -2)
        WriteFeatureTourProgress(FTourType, index);
}

// Picks in stages: the card remembered for this run; with the registry check on, the card after
// the stored progress instead; the next visible card if the pick is hidden; and the first page if
// nothing is left or a restart is asked for. With progress 1 stored and five visible cards, the
// check gives the card at index 2. Without visible cards the current card stays as it was.
void TFeatureTour::PrepareShow(bool ASkipRegistryCheck, bool ARestart)
{
    FCardVisibleList.clear();
    for (const auto &card : FCardList)
        if (card->Visible)
            FCardVisibleList.append(card.get());
    if (FCardVisibleList.isEmpty())
        return;
    if (TFeatureCard *run = RunCard())
        FCurrentCard = run;
    if (!ASkipRegistryCheck) {
        FCurrentCard = nullptr;
        if (TFeatureCard *progress = ProgressCard())
            FCurrentCard = NextVisibleCard(progress);
    }
    if (FCurrentCard && VisibleIndexOf(FCurrentCard) < 0)
        FCurrentCard = NextVisibleCard(FCurrentCard);
    if (ARestart || !FCurrentCard)
        FCurrentCard = FCardVisibleList.first();
    RememberRunCard(FCurrentCard);
    LayoutCard();
}

// Another window may have moved or closed the same tour since this one was prepared. A closed
// marker closes this window too; a different remembered card is taken over and laid out before
// placing, because the position depends on the card's size.
void TFeatureTour::Popup()
{
    if (IsClosedInRun()) {
        close();
        return;
    }
    if (TFeatureCard *run = RunCard(); run && run != FCurrentCard) {
        FCurrentCard = run;
        LayoutCard();
    }
    PlaceOverTarget();
    show();
    raise();
    activateWindow();
    setFocus();
}

void TFeatureTour::PlaceOverTarget()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    QWidget *target = FCurrentCard ? FCurrentCard->Target.data() : nullptr;
    QPoint at;
    if (target && target->isVisible()) {
        // Below the target, centred on it.
        const QPoint bottom = target->mapToGlobal(QPoint(target->width() / 2, target->height()));
        // A target 100 wide and 30 high at (500, 300) has its bottom middle at (550, 330), so a
        // card 400 wide goes to (350, 338).
        at = QPoint(bottom.x() - width() / 2, bottom.y() + 8);
    } else {
        const QRect frame(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        at = frame.center() - QPoint(width() / 2, height() / 2);
    }
    // Keeps the card on the owner's screen: with the area's right edge at 1919, a card 400 wide
    // gets no x above 1519.
    if (const QScreen *screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), area.right() - width()));
        at.setY(qBound(area.top(), at.y(), area.bottom() - height()));
    }
    move(at);
}

// What the steps of a card's layout share.
struct TFeatureTour::CardLayout {
    TFeatureCard *card = nullptr;
    bool dark = false;
    bool picture = false;
    int width = PlainWidth;
    QColor text;
};

// The steps must keep their order: the picture sets the width, the title goes under the separator,
// the description under the title and the page row under the description. Colours are read anew
// each time, so a changed theme shows at the next layout.
void TFeatureTour::LayoutCard()
{
    TFeatureCard *card = FCurrentCard;
    if (!card)
        return;
    CardLayout layout;
    layout.card = card;
    layout.dark = darkTheme();
    FBackground = layout.dark ? QColor(48, 48, 48) : QApplication::palette().color(QPalette::Window);
    FBorder = layout.dark ? QColor(80, 80, 80) : QColor(200, 200, 200);
    update();
    LayoutPicture(layout);
    LayoutTitle(layout);
    LayoutDescription(layout);
    LayoutPageAndButtons(layout);
    imgClose->move(layout.width - 8 - imgClose->width(), 8);
    // LayoutPicture raises the badge above its siblings, so the close button is raised after it to
    // stay on top.
    imgClose->raise();
    setFixedSize(layout.width, btPrevious->geometry().bottom() + 1 + Margin);
}

// The picture, at its natural size, with its header and the line under it;
// without one the card is plain.
void TFeatureTour::LayoutPicture(CardLayout &layout)
{
    TFeatureCard *card = layout.card;
    // Drops the last card's picture first; a card without one would otherwise keep it, since the
    // pixmap and not the name decides the layout.
    imgMain->clear();
    if (!card->ResourceName.isEmpty())
        LoadPngResourceIntoImage(imgMain, card->ResourceName, false);
    const bool picture = !imgMain->pixmap().isNull();
    layout.picture = picture;
    imgMain->setVisible(picture);
    int width = PlainWidth;
    if (picture) {
        imgMain->resize(imgMain->pixmap().deviceIndependentSize().toSize());
        imgMain->move(0, 0);
        width = imgMain->width();
    }
    layout.width = width;

    auto *header = static_cast<TFeatureCardHeader *>(laHeader);
    header->setVisible(picture && card->HeaderVisible);
    header->setText(Localization::rsTourHeader);
    QFont headerFont = header->font();
    headerFont.setPointSize(10);
    header->setFont(headerFont);
    header->BackgroundColor = card->HeaderColor;
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::WindowText, card->HeaderFontColor);
    header->setPalette(headerPalette);
    header->resize(header->sizeHint());
    switch (card->HeaderPosition) {
    case fchpTopLeft: header->move(8, 8); break;
    case fchpBottomCenter: header->move((width - header->width()) / 2, imgMain->height() - 8 - header->height()); break;
    case fchpBottomRight:
        header->move(width - 8 - header->width(), imgMain->height() - 8 - header->height());
        break;
    }
    header->raise();

    plSeparator->setVisible(picture);
    plSeparator->setAutoFillBackground(true);
    QPalette separatorPalette = plSeparator->palette();
    separatorPalette.setColor(QPalette::Window, FBorder);
    plSeparator->setPalette(separatorPalette);
    plSeparator->setGeometry(0, imgMain->height(), width, 1);
}

// The title, after its icon where the card has one.
void TFeatureTour::LayoutTitle(CardLayout &layout)
{
    TFeatureCard *card = layout.card;
    const bool picture = layout.picture;
    const bool dark = layout.dark;
    // QRect's bottom() is the last row inside, hence the + 1 here and in the later steps. A
    // picture 200 high has its separator in row 200, so the content starts at 225; a plain card
    // starts at 24.
    const int contentTop = picture ? plSeparator->geometry().bottom() + 1 + Margin : Margin;
    imgTitle->clear();
    // The image index wins over the resource name. If neither gives a pixmap, the icon is hidden
    // and the title moves to the left margin.
    if (card->TitleImageIndex >= 0) {
        // The program's small images, at the card's pixels per inch.
        const TVirtualImageList images(nullptr, ImageCollection16x16(), 16, logicalDpiX());
        imgTitle->setPixmap(images.GetPixmap(card->TitleImageIndex));
    } else if (!card->TitleResourceName.isEmpty()) {
        LoadPngResourceIntoImage(imgTitle, card->TitleResourceName, false);
    }
    const bool titleIcon = !imgTitle->pixmap().isNull();
    imgTitle->setVisible(titleIcon);
    if (titleIcon) {
        imgTitle->resize(imgTitle->pixmap().deviceIndependentSize().toSize());
        imgTitle->move(Margin, contentTop);
    }

    const QColor text = dark ? QColor(240, 240, 240) : QApplication::palette().color(QPalette::WindowText);
    QFont titleFont = laTitle->font();
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    laTitle->setFont(titleFont);
    laTitle->setText(card->Title);
    QPalette textPalette = laTitle->palette();
    textPalette.setColor(QPalette::WindowText, text);
    laTitle->setPalette(textPalette);
    laTitle->adjustSize();
    laTitle->move(titleIcon ? imgTitle->geometry().right() + 1 + 8 : Margin, contentTop - 2);
    layout.text = text;
}

void TFeatureTour::LayoutDescription(const CardLayout &layout)
{
    TFeatureCard *card = layout.card;
    const int width = layout.width;
    const QColor &text = layout.text;
    // The markup label's own line breaks and link; the card texts carry no
    // markup of their own, so their angle brackets are written as entities.
    QString description = card->Description;
    // The ampersand goes first, or the ones in the new entities would be escaped again and show up
    // in the text. Line breaks and the link are added after the brackets are replaced, or their
    // own tags would become plain text.
    description.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    if (!card->LearnMoreLink.isEmpty())
        description += QStringLiteral(" <a>") + Localization::rsTourLearnMore + QStringLiteral("...</a>");
    // TColor holds red in the lowest byte and blue in the third, so the link colour (23, 125, 207)
    // becomes 0xCF7D17.
    const auto colour = [](const QColor &c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); };
    const QColor link(23, 125, 207);
    laDescription->SetLabelFont(font());
    laDescription->SetColor(colour(FBackground));
    laDescription->SetFontColor(colour(text));
    laDescription->SetLinkFontNormal(font(), colour(link));
    laDescription->SetLinkFontHover(font(), colour(link));
    laDescription->setFixedWidth(width - 2 * Margin);
    laDescription->SetCaption(description);
    laDescription->move(Margin, laTitle->geometry().bottom() + 1 + 12);
}

// The page number and the buttons under the description.
void TFeatureTour::LayoutPageAndButtons(const CardLayout &layout)
{
    TFeatureCard *card = layout.card;
    const int width = layout.width;
    const bool dark = layout.dark;
    const int visibleIndex = VisibleIndexOf(card);
    const int visibleCount = int(FCardVisibleList.size());
    // The localized text is the printf format and gets both numbers as C strings, so a translation
    // may hold no more than two placeholders, both %s. The index counts from 0 and the page from
    // 1.
    laPage->setText(QString::asprintf(Localization::rsTourPage.toUtf8().constData(),
                                      QByteArray::number(visibleIndex + 1).constData(),
                                      QByteArray::number(visibleCount).constData()));
    QPalette pagePalette = laPage->palette();
    pagePalette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    laPage->setPalette(pagePalette);
    laPage->adjustSize();
    laPage->move(Margin, laDescription->geometry().bottom() + 1 + 20);
    laPage->setVisible(visibleCount > 1);

    btPrevious->setText(Localization::rsTourPrevious);
    btNext->setText(Localization::rsTourNext);
    btFinish->setText(Localization::rsTourGotIt);
    btPrevious->setStyleSheet(buttonStyle(false, dark));
    btNext->setStyleSheet(buttonStyle(true, dark));
    btFinish->setStyleSheet(buttonStyle(true, dark));
    for (QPushButton *button : {btPrevious, btNext, btFinish})
        button->setFixedSize(75, 25);
    btNext->move(width - Margin - btNext->width(), laPage->y());
    btFinish->move(btNext->pos());
    btPrevious->move(btNext->x() - 8 - btPrevious->width(), laPage->y());
    btNext->setVisible(visibleIndex + 1 < visibleCount);
    // Next and Finish share one place and exactly one of them is on. isHidden() tells the button's
    // own state, while isVisible() would be false for both until the window is shown.
    btFinish->setVisible(btNext->isHidden());
    btPrevious->setVisible(visibleIndex > 0 && visibleCount > 1);
}

void TFeatureTour::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), FBackground);
    painter.setPen(FBorder);
    // With a one-pixel pen drawRect reaches one pixel past the rectangle's size, so without the
    // cut the right and bottom border would fall outside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Progress is saved for the card being left, so that comes before FCurrentCard changes. The new
// card must be remembered before Popup, which would otherwise find the old one in runCards and go
// back to it. Popup also places the window again, as the new card may have another size.
void TFeatureTour::btNextClick()
{
    TFeatureCard *next = NextVisibleCard(FCurrentCard);
    if (!next)
        return;
    SaveProgress(FCurrentCard);
    FCurrentCard = next;
    RememberRunCard(next);
    LayoutCard();
    Popup();
}

// Leaves the stored progress alone, as that marks the furthest card left and not the current one.
void TFeatureTour::btPreviousClick()
{
    TFeatureCard *previous = PreviousVisibleCard(FCurrentCard);
    if (!previous)
        return;
    FCurrentCard = previous;
    RememberRunCard(previous);
    LayoutCard();
    Popup();
}

// The stored -2 makes later runs count the tour as finished; the closed marker makes a prepared
// copy in another window close at its next Popup. A type without a value name gets only the
// marker.
void TFeatureTour::Finish()
{
    WriteFeatureTourProgress(FTourType, -2);
    MarkClosedInRun();
    close();
}

void TFeatureTour::btFinishClick() { Finish(); }
void TFeatureTour::imgCloseClick() { Finish(); }

// Goes by the buttons the last layout left on. False means nothing was done, which lets
// keyPressEvent pass the key on.
bool TFeatureTour::GoNextCard(bool ACanFinish)
{
    if (!btNext->isHidden()) {
        btNextClick();
        return true;
    }
    if (ACanFinish && !btFinish->isHidden()) {
        btFinishClick();
        return true;
    }
    return false;
}

bool TFeatureTour::GoPreviousCard()
{
    if (btPrevious->isHidden())
        return false;
    btPreviousClick();
    return true;
}

void TFeatureTour::keyPressEvent(QKeyEvent *AEvent)
{
    if (!(AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        switch (AEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Escape acts like Return: it moves on by one card and ends the tour only on the last
            // one.
            if (GoNextCard(true))
                return;
            break;
        case Qt::Key_Right:
            if (GoNextCard(false))
                return;
            break;
        case Qt::Key_Left:
            if (GoPreviousCard())
                return;
            break;
        default: break;
        }
    }
    QWidget::keyPressEvent(AEvent);
}
