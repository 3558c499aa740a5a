// The program's combo box: case-sensitive items told apart by their
// objects, the delayed change with its veto, and the search list's rows.
#include "ZelmoraComboBox.h"

#include "ImageCollections.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Item objects are only compared, never used.
TCMBase *object(quintptr tag) { return reinterpret_cast<TCMBase *>(tag * 64); }

// Holds a box with four items: Alpha 0, alpha 1 and two called Same at 2 and 3, each with its own
// object. SetUp commits item 0, so every test starts from a known committed state; a test then
// changes the text or the index and calls PostPendingChanges, or lets the timer do it, to see what
// is reported.
class ZelmoraComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.setEditable(true);
        box.AddItem(QStringLiteral("Alpha"), object(1));
        box.AddItem(QStringLiteral("alpha"), object(2));
        box.AddItem(QStringLiteral("Same"), object(3));
        box.AddItem(QStringLiteral("Same"), object(4));
        box.setCurrentIndex(0);
        box.OnChange = [this](QObject *) { ++changes; };
        box.PostPendingChanges(); // the first item committed
        // The commit above may itself have been counted, so counting starts afresh here.
        changes = 0;
    }
    // Sets the edit's text in one go, without key events, which stands for a user having typed it.
    void type(const QString &text) { box.setEditText(text); }

    TZelmoraComboBox box;
    int changes = 0;
};

TEST_F(ZelmoraComboBoxTest, ItemsDifferingInCaseAreDifferentItems)
{
    EXPECT_EQ(box.IndexOf(QStringLiteral("alpha")), 1);
    EXPECT_EQ(box.IndexOf(QStringLiteral("Alpha")), 0);
    // The comparison is exact: a spelling that differs from both items in case finds neither.
    EXPECT_EQ(box.IndexOf(QStringLiteral("ALPHA")), -1);
    type(QStringLiteral("alpha"));
    box.PostPendingChanges();
    EXPECT_EQ(box.EditItem(), object(2));
    EXPECT_EQ(changes, 1);
    // InitText gives the committed text, so it moves on with the commit and not with the typing.
    EXPECT_EQ(box.InitText(), QStringLiteral("alpha"));
}

TEST_F(ZelmoraComboBoxTest, EqualTextsAreToldApartByTheirObjects)
{
    // The object singles out the second of the two equal texts; without one, the first match at 2
    // is returned.
    EXPECT_EQ(box.IndexOf(QStringLiteral("Same"), object(4)), 3);
    EXPECT_EQ(box.IndexOf(QStringLiteral("Same")), 2);
    box.setCurrentIndex(3);
    EXPECT_EQ(box.EditItem(), object(4));
    // The commit must keep the chosen item. Looking it up again by its text would end at item 2
    // and its object.
    box.PostPendingChanges();
    EXPECT_EQ(box.EditItem(), object(4)) << "the second item stays chosen";
    EXPECT_EQ(box.IndexOfEditItem(), 3);
    EXPECT_EQ(box.InitEditItem(), object(4));
}

TEST_F(ZelmoraComboBoxTest, AnUntouchedCanSelectHandlerRefusesAndTheCommittedItemComesBack)
{
    // The handler leaves its flag alone, and the expected refusal shows that the flag reaches it
    // as false: a handler has to allow a choice explicitly.
    box.OnCanSelect = [](QObject *, TCMBase *, bool &) {};
    box.setCurrentIndex(1);
    box.PostPendingChanges();
    EXPECT_EQ(changes, 0);
    // Index, text and object all go back to item 0, the one SetUp committed.
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(box.EditItem(), object(1));
}

TEST_F(ZelmoraComboBoxTest, ACommitFiresOnceAndAnUnchangedBoxFiresNothing)
{
    TCMBase *asked = nullptr;
    box.OnCanSelect = [&asked](QObject *, TCMBase *item, bool &can) {
        asked = item;
        can = true;
    };
    box.setCurrentIndex(2);
    box.PostPendingChanges();
    EXPECT_EQ(asked, object(3));
    EXPECT_EQ(changes, 1);
    // The committed state now equals the current one, so a second call finds nothing to report.
    box.PostPendingChanges();
    EXPECT_EQ(changes, 1) << "nothing changed since the commit";
}

TEST_F(ZelmoraComboBoxTest, CustomTextIsNotAskedAboutWhenAllowed)
{
    int asked = 0;
    // This handler would refuse any item, as it never sets its flag. The change still goes through
    // because the handler isn't called for free text.
    box.OnCanSelect = [&asked](QObject *, TCMBase *, bool &) { ++asked; };
    box.AllowCustomText = true;
    type(QStringLiteral("no such item"));
    box.PostPendingChanges();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(changes, 1);
    // Free text belongs to no item and so has no object.
    EXPECT_EQ(box.EditItem(), nullptr);
}

TEST_F(ZelmoraComboBoxTest, TheTimerFiresOnlyForAnItemsText)
{
    box.TimerEnabled = true;
    box.SetTimerInterval(5);
    // Runs the event loop for 60 ms, twelve times the timer's interval of 5 ms, so a timer that is
    // going to fire gets its chance before the count is checked.
    const auto settle = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    type(QStringLiteral("alp"));
    settle();
    EXPECT_EQ(changes, 0) << "no item is called alp";
    type(QStringLiteral("alpha"));
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.InitText(), QStringLiteral("alpha"));
}

TEST_F(ZelmoraComboBoxTest, DisablingTheBoxStopsAPendingDelayedChange)
{
    box.TimerEnabled = true;
    box.SetTimerInterval(5);
    type(QStringLiteral("alpha"));
    // The box is disabled before any event is processed, so the timer started by the typing can't
    // have fired yet.
    box.setEnabled(false);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(changes, 0) << "a disabled box reports no typing";
    // The committed text is still that of item 0, so the typing was not committed silently either.
    EXPECT_EQ(box.InitText(), QStringLiteral("Alpha"));
}

TEST_F(ZelmoraComboBoxTest, TypingFiltersTheListUntilItCloses)
{
    // Filtering hides rows of the view and leaves the items in the box, so the check needs the
    // list view and its row flags.
    auto *list = qobject_cast<QListView *>(box.view());
    ASSERT_NE(list, nullptr);
    box.show();
    type(QStringLiteral("alp"));
    // Rows 0 and 1 contain "alp" when case is ignored, while the two rows called Same do not.
    box.UpdateSearchList();
    EXPECT_TRUE(box.SearchListDropped());
    EXPECT_FALSE(list->isRowHidden(0));
    EXPECT_FALSE(list->isRowHidden(1));
    EXPECT_TRUE(list->isRowHidden(2));
    EXPECT_TRUE(list->isRowHidden(3));
    EXPECT_EQ(box.currentText(), QStringLiteral("alp")) << "the typed text stays";
    // Closing ends the filter, and a row hidden a moment ago must be back for the next opening.
    box.hidePopup();
    EXPECT_FALSE(box.SearchListDropped());
    EXPECT_FALSE(list->isRowHidden(3));
}

TEST(ComboSearchList, MatchesKeepTheirParentsAndChildren)
{
    // Europe
    //   France
    //     Paris
    //   Spain
    //     Madrid
    // Asia
    //   Japan
    const QStringList texts{"Europe", "France", "Paris", "Spain", "Madrid", "Asia", "Japan"};
    // Runs parallel to the texts. A row's parent is the nearest row above it with a lower level:
    // Madrid at level 2 belongs to Spain at level 1, and Spain to Europe at level 0.
    const QList<int> levels{0, 1, 2, 1, 2, 0, 1};
    struct Case {
        const char *typed;
        QList<int> rows;
    };
    // The typed text may stand anywhere in an item. An empty one keeps all rows. For "an", France
    // brings its parent Europe and its child Paris, while Spain and Madrid have no match and stay
    // away.
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6}},
        {"pa", {0, 1, 2, 3, 4, 5, 6}}, // Paris, Spain with Madrid, Japan with Asia
        {"PARIS", {0, 1, 2}},     // letters compared without case
        {"an", {0, 1, 2, 5, 6}}, // France with Europe and Paris; Japan with Asia
        {"e", {0, 1, 2}},         // Europe matches, but shows only on France's branch
        {"xyz", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QList<int> rows = ComboSearchListRows(texts, levels, QString::fromLatin1(c.typed));
        // The test is about which rows show, so the order in which the function returns them is
        // evened out first.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(ComboSearchList, InlineCompletionOnlyForTheOneItemMeant)
{
    const QStringList texts{"Alpha", "Beta", "Betamax", "Gamma"};
    // The start of the item is compared without regard to case, so "al" finds Alpha.
    EXPECT_EQ(ComboCompletionCandidate(texts, QStringLiteral("al")), 0);
    EXPECT_EQ(ComboCompletionCandidate(texts, QStringLiteral("bet")), -1) << "Beta and Betamax";
    // The fifth letter rules out Beta and leaves one item.
    EXPECT_EQ(ComboCompletionCandidate(texts, QStringLiteral("betam")), 2);
    EXPECT_EQ(ComboCompletionCandidate(texts, QStringLiteral("amm")), -1) << "contained, not started with";
    EXPECT_EQ(ComboCompletionCandidate(texts, QStringLiteral("ga")), 3);
    // An empty text names no particular item, so nothing is completed.
    EXPECT_EQ(ComboCompletionCandidate(texts, QString()), -1);
}

TEST_F(ZelmoraComboBoxTest, CompletionSelectsTheCompletedPart)
{
    // No other item starts with "ga", which completion needs in order to have one candidate.
    box.AddItem(QStringLiteral("Gamma"), object(5));
    box.lineEdit()->setText(QStringLiteral("ga"));
    box.CompleteSearchText();
    // The spelling comes from the item, so the typed "ga" also gets its capital letter.
    EXPECT_EQ(box.currentText(), QStringLiteral("Gamma"));
    // The added letters are selected, so the next key typed replaces them and the user can go on
    // with a different word.
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("mma"));
}

TEST(ComboSearchList, WithoutLevelsOnlyTheMatchesShow)
{
    const QStringList texts{"Alpha", "alpha", "Beta"};
    // With all levels at 0 no row has a parent or a child, so a match brings nothing else along.
    EXPECT_EQ(ComboSearchListRows(texts, {0, 0, 0}, QStringLiteral("ALP")), (QList<int>{0, 1}));
}

} // namespace

namespace {

// One layout to compute and its expected result. The picture's position is compared just for cases
// that have pictures.
struct GeometryCase {
    const char *name;
    QRect rect;
    int level;
    bool withImages;
    QPoint image;
    int textLeft;
};

TEST(ZelmoraComboBoxDrawing, PicturesAndTextsMoveRightWithTheLevel)
{
    // The text of a level 0 item without a picture would start at 4. With 16-pixel pictures each
    // level adds 20: level 2 puts the picture at 4 + 2 * 20 = 44 and the text another 20 on, at
    // 64. In a 20-pixel row the picture is centred by (20 - 16) / 2 = 2, hence 12 for a row
    // starting at 10. Without pictures a level is worth the line height: 2 * 15 + 4 = 34.
    const GeometryCase cases[] = {
        {"level 2 with 16-pixel pictures", QRect(0, 0, 200, 20), 2, true, QPoint(44, 2), 64},
        {"level 0 with pictures", QRect(0, 10, 200, 20), 0, true, QPoint(4, 12), 24},
        {"a negative level counts as 0", QRect(0, 0, 200, 20), -3, true, QPoint(4, 2), 24},
        {"levels without pictures indent by the line height", QRect(0, 0, 200, 20), 2, false, QPoint(), 2 * 15 + 4},
    };
    for (const GeometryCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TComboItemGeometry g = ComboItemGeometry(c.rect, c.level, QSize(16, 16), 15, c.withImages);
        if (c.withImages)
            EXPECT_EQ(g.ImageTopLeft, c.image);
        EXPECT_EQ(g.TextLeft, c.textLeft);
    }
}

TEST(ZelmoraComboBoxDrawing, HooksAreAskedOnlyForItemsWithAnObjectAndThePictureStartsAtThePosition)
{
    TZelmoraComboBox box;
    box.AddItem(QStringLiteral("plain"), nullptr);
    box.AddItem(QStringLiteral("owned"), reinterpret_cast<TCMBase *>(64));
    QStringList asked;
    QList<int> pictures;
    // Notes the index it is given and leaves it unchanged, which reveals the starting value for
    // each item.
    box.OnGetImageIndex = [&pictures](QObject *, TCMBase *, int &index) { pictures << index; };
    box.OnGetIndentLevel = [&asked](QObject *, TCMBase *, int &level) {
        asked << QStringLiteral("level");
        level = 1;
    };
    box.OnGetCustomText = [&asked](QObject *, TCMBase *, QString &text) {
        asked << QStringLiteral("secondary");
        text = QStringLiteral("(owner)");
    };
    // Two rows of 20 pixels, one for each item drawn below.
    QImage canvas(200, 40, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.initFrom(box.view());
    option.rect = QRect(0, 0, 200, 20);
    EXPECT_TRUE(box.DrawListItem(&painter, option, 0));
    EXPECT_TRUE(asked.isEmpty()) << "an item without object gets level 0 and no secondary text";
    option.rect = QRect(0, 20, 200, 20);
    EXPECT_TRUE(box.DrawListItem(&painter, option, 1));
    // The level is asked for before the secondary text, once each for the single item with an
    // object.
    EXPECT_EQ(asked, QStringList({"level", "secondary"}));
    EXPECT_EQ(pictures, QList<int>({0, 1})) << "each item's picture starts as its own position";

    TZelmoraComboBox bare;
    bare.AddItem(QStringLiteral("x"), nullptr);
    // False tells the caller that nothing was drawn here and the ordinary drawing has to do it.
    EXPECT_FALSE(bare.DrawListItem(&painter, option, 0)) << "without pictures or levels the list draws plainly";
}

} // namespace

namespace {

// An item area with the sizes of picture and text, and the four areas it has to be divided into.
struct EditRectsCase {
    const char *name;
    QRect itemArea;
    int imageWidth;
    int textHeight;
    QRect edit, above, below, image;
};

TEST(ZelmoraComboBoxEditArea, TheEditSitsRightOfThePictureCentredInTheItemArea)
{
    // The picture area starts at x = 3 and is 6 wider than the picture, so the edit begins at 3 +
    // 16 + 6 = 25, or at 3 + 24 + 6 = 33, and runs to the right end of the item area. The edit is
    // 2 higher than the text: 15 + 2 = 17 in a height of 26 leaves 9, split into 4 above and 5
    // below.
    const EditRectsCase cases[] = {
        {"a 16-pixel picture, the edit fills the height", QRect(3, 3, 170, 18), 16, 16, QRect(25, 3, 148, 18),
         QRect(25, 3, 148, 0), QRect(25, 21, 148, 0), QRect(3, 3, 22, 18)},
        {"a taller item area leaves strips above and below", QRect(2, 2, 100, 26), 24, 15, QRect(33, 6, 69, 17),
         QRect(33, 2, 69, 4), QRect(33, 23, 69, 5), QRect(3, 2, 30, 26)},
    };
    for (const EditRectsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TComboEditRects rects = ComboEditRects(c.itemArea, c.imageWidth, c.textHeight);
        EXPECT_EQ(rects.EditRect, c.edit);
        EXPECT_EQ(rects.AboveEditRect, c.above);
        EXPECT_EQ(rects.BelowEditRect, c.below);
        EXPECT_EQ(rects.ImageRect, c.image);
    }
}

// A combo box in the dark theme's colours, with the collection's pictures.
class DarkComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        window.move(700, 700); // away from the pointer
        combo = new TZelmoraComboBox(&window);
        combo->setEditable(true);
        combo->setGeometry(10, 10, 200, 26);
        combo->AddItem(QStringLiteral("sales"), object(1));
        combo->setCurrentIndex(0);
        // Property and colours are set on this one box, so the test doesn't have to switch the
        // theme of the whole program.
        combo->setProperty("DarkTheme", true);
        SetControlColor(combo, 0x282828);
        SetControlFontColor(combo, 0xF0F0F0);
    }
    // Shows the window, waits for it and returns a picture of the box. The wait is checked with
    // EXPECT because a fatal assertion can't be used in a function that returns a value.
    QImage shot()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        return combo->grab().toImage();
    }
    // Gives every item the same picture; -1 stands for no picture while the image list stays
    // connected.
    void usePictures(int index)
    {
        combo->Images = &images;
        combo->OnGetImageIndex = [index](QObject *, TCMBase *, int &image) { image = index; };
    }
    // The first fully opaque pixel of a picture.
    static QPoint opaquePixel(const QImage &picture)
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y).alpha() == 255)
                    return {x, y};
        return {-1, -1};
    }

    QWidget window;
    TZelmoraComboBox *combo = nullptr;
    TVirtualImageList images{nullptr, ImageCollection16x16(), 16, 96};
};

TEST_F(DarkComboBoxTest, PaintsItsBorderBackgroundAndChevronInItsColours)
{
    auto *other = new QLineEdit(&window);
    other->setGeometry(10, 50, 100, 24);
    combo->setFocus();
    QImage image = shot();
    // Whether the window really gets the focus is up to the platform, so the focused border is
    // checked here just when it did.
    if (combo->hasFocus())
        EXPECT_EQ(QColorToColor(image.pixelColor(0, 0)), TColor(0xF0C080)) << "focused in the active window";
    // Moving the focus to another widget brings the box to its normal state for the checks that
    // follow.
    other->setFocus();
    image = combo->grab().toImage();
    EXPECT_EQ(QColorToColor(image.pixelColor(0, 0)), TColor(0x707070)) << "normal border";
    EXPECT_EQ(QColorToColor(image.pixelColor(1, 1)), TColor(0x282828)) << "background inside the border";
    // The chevron starts S(4) * 2 + 5 from the right, vertically centred.
    const QPoint chevron(combo->width() - 2 * 4 - 5, (combo->height() - 4) / 2);
    EXPECT_EQ(QColorToColor(image.pixelColor(chevron)), TColor(0xF0F0F0));
    EXPECT_EQ(QColorToColor(image.pixelColor(chevron + QPoint(0, 1))), TColor(0xF0F0F0)) << "drawn twice";

    combo->setEnabled(false);
    const QImage disabled = combo->grab().toImage();
    EXPECT_EQ(QColorToColor(disabled.pixelColor(0, 0)), TColor(0x505050)) << "disabled border";
    EXPECT_EQ(QColorToColor(disabled.pixelColor(chevron)), TColor(0x606060)) << "disabled chevron";
}

// A box with an edit and a pick list alike show the focused border while
// they have the focus in the active window, and the normal one after.
TEST_F(DarkComboBoxTest, FocusedBoxesOfEitherStyleShowTheFocusedBorder)
{
    auto *other = new QLineEdit(&window);
    other->setGeometry(10, 50, 100, 24);
    // With this order Tab leads from the line edit into the box, and Shift+Tab leads back out.
    window.setTabOrder(other, combo);
    // Called to get the window on the screen; the picture itself is not needed.
    shot();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "with an edit" : "pick list");
        combo->setEditable(editable);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);
        ASSERT_TRUE(combo->hasFocus());
        EXPECT_EQ(QColorToColor(combo->grab().toImage().pixelColor(0, 0)), TColor(0xF0C080)) << "focused";
        // An open list could be mistaken for the cause of the focused look, so it is ruled out.
        EXPECT_FALSE(combo->view()->isVisible()) << "with its list closed";
        QTest::keyClick(combo, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QColorToColor(combo->grab().toImage().pixelColor(0, 0)), TColor(0x707070)) << "left";
    }
}

TEST_F(DarkComboBoxTest, TheCurrentItemsPictureStandsLeftOfTheEdit)
{
    usePictures(1);
    const QImage image = shot();
    const TComboEditRects rects = combo->EditRects();
    ASSERT_FALSE(rects.ImageRect.isEmpty());
    EXPECT_EQ(combo->lineEdit()->geometry(), rects.EditRect) << "the edit moved right of the picture";
    // The picture area starts at 3 and is the picture's width plus 6, which makes 9 in all: 25 for
    // a 16-pixel picture.
    EXPECT_EQ(rects.EditRect.left(), images.Width() + 9);

    const QImage picture = images.GetPixmap(1).toImage();
    // A fully opaque pixel is not mixed with the background, so its colour in the box can be
    // compared exactly.
    const QPoint opaque = opaquePixel(picture);
    ASSERT_GE(opaque.x(), 0);
    // The picture is expected at x = 5, two pixels inside its area, and centred vertically.
    const QPoint at(5, rects.ImageRect.top() + (rects.ImageRect.height() - images.Height()) / 2);
    EXPECT_EQ(image.pixelColor(at + opaque).rgb(), picture.pixelColor(opaque).rgb());
    // The corner of the area lies left of where the picture begins, so it shows the bare
    // background.
    EXPECT_EQ(QColorToColor(image.pixelColor(rects.ImageRect.left(), rects.ImageRect.top())), TColor(0x282828))
        << "the picture area in the box's colour";

    combo->setEnabled(false);
    const QImage disabled = combo->grab().toImage();
    EXPECT_EQ(QColorToColor(disabled.pixelColor(rects.ImageRect.left(), rects.ImageRect.top())),
              ColorToRGB(clWindow))
        << "a disabled box shows its picture area in the window colour";
    EXPECT_NE(disabled.pixelColor(at + opaque).rgb(), picture.pixelColor(opaque).rgb()) << "the picture greyed";
}

TEST_F(DarkComboBoxTest, NoPictureWithoutAnImageIndexAndTheSecondaryTextFollowsTheItemText)
{
    usePictures(-1);
    const QImage image = shot();
    const TComboEditRects rects = combo->EditRects();
    // One line across the middle of the area is enough to meet a picture, had one been drawn.
    for (int x = rects.ImageRect.left(); x <= rects.ImageRect.right(); ++x)
        ASSERT_EQ(QColorToColor(image.pixelColor(x, rects.ImageRect.center().y())), TColor(0x282828)) << x;
    // Grey text appears right of the item text inside the edit, and only
    // there. Without the focus no cursor blinks between the two pictures.
    combo->clearFocus();
    const QImage plain = combo->lineEdit()->grab().toImage();
    // Set between the two shots, so every pixel that differs comes from the secondary text.
    combo->OnGetEditCustomText = [](QObject *, TCMBase *, QString &text) { text = QStringLiteral("WWWW"); };
    const QImage withText = combo->lineEdit()->grab().toImage();
    // The end of the item text with one space after it, plus a margin of 2. Differences left of
    // this would mean that the grey text runs into the item text.
    const int after = 2 + combo->lineEdit()->fontMetrics().horizontalAdvance(QStringLiteral("sales "));
    int changedBefore = 0;
    int changedAfter = 0;
    for (int x = 0; x < plain.width(); ++x)
        for (int y = 0; y < plain.height(); ++y)
            if (plain.pixel(x, y) != withText.pixel(x, y))
                ++(x < after ? changedBefore : changedAfter);
    EXPECT_EQ(changedBefore, 0);
    EXPECT_GT(changedAfter, 0);
}

} // namespace

// A box that is not editable shows the chosen text whole right of its
// picture, in both themes: the picture area must not cover its first letters.
TEST(ZelmoraComboBoxLabel, AChosenTextStandsWholeRightOfThePicture)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QWidget window;
        window.resize(300, 100);
        window.move(700, 700);
        auto *combo = new TZelmoraComboBox(&window);
        combo->setGeometry(10, 10, 220, 26);
        combo->AddItem(QStringLiteral("Finance"), object(1));
        // An item without text gives a second shot that differs from the first in the letters
        // alone.
        combo->AddItem(QString(), object(2));
        TVirtualImageList images{nullptr, ImageCollection16x16(), 16, 96};
        combo->Images = &images;
        // No picture for the item: its area is only filled, so every pixel
        // the text changes is the text's own.
        combo->OnGetImageIndex = [](QObject *, TCMBase *, int &image) { image = -1; };
        if (dark) {
            combo->setProperty("DarkTheme", true);
            SetControlColor(combo, 0x282828);
            SetControlFontColor(combo, 0xF0F0F0);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        combo->setCurrentIndex(0);
        QApplication::processEvents();
        const QImage withText = combo->grab().toImage();
        combo->setCurrentIndex(1);
        QApplication::processEvents();
        const QImage withoutText = combo->grab().toImage();
        int first = -1;
        int last = -1;
        // Looks for the first and last columns in which the two shots differ. One differing pixel
        // settles a column, so the rest of it is skipped.
        for (int x = 0; x < withText.width(); ++x)
            for (int y = 0; y < withText.height(); ++y)
                if (withText.pixel(x, y) != withoutText.pixel(x, y)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        ASSERT_GE(first, 0) << "the text is drawn";
        EXPECT_GE(first, combo->EditRects().EditRect.left()) << "right of the picture";
        // The advance width includes a little blank space beside the outer letters, so the drawn
        // text may be up to 4 pixels narrower. A covered first letter would cost more than that.
        EXPECT_GE(last - first + 1, combo->fontMetrics().horizontalAdvance(QStringLiteral("Finance")) - 4)
            << "no letter covered";
    }
}
