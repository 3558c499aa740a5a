// The shared picture, text-measuring and window routines.
#include "CodePageList.h"
#include "DarkTheme.h"
#include "DarkThemeInputControls.h"
#include "ImageCollections.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Controls.h"
#include "ZelmoraRoutines_Images.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The picture is written through a buffer onto the local array. For a format Qt has no writer for,
// the save fails and the array stays empty, which GraphicFromStreamByItsFirstBytes takes as its
// sign to skip the format.
QByteArray Encoded(const QImage &AImage, const char *AFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AImage.save(&buffer, AFormat);
    return bytes;
}

// A new QImage holds uninitialised pixels, so the fill is needed before anything compares them.
// The default format carries no alpha; a test about transparency has to pass ARGB32 itself.
QImage Filled(int w, int h, QColor color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

// ---- Pictures ---------------------------------------------------------------------------

TEST(ImageRoutines, GraphicFromStreamByItsFirstBytes)
{
    const QImage picture = Filled(4, 3, Qt::red);
    for (const char *format : {"BMP", "PNG", "JPEG", "GIF"}) {
        QByteArray bytes = Encoded(picture, format);
        if (bytes.isEmpty())
            continue; // no writer for this format here
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        QLabel image;
        ASSERT_TRUE(LoadGraphicFromStream(&image, &stream)) << format;
        // A GIF is expected as a movie on the label, the other formats as a pixmap, so the size
        // check would not fit the GIF case.
        if (qstrcmp(format, "GIF") == 0)
            EXPECT_NE(image.movie(), nullptr);
        else
            EXPECT_EQ(image.pixmap().size(), QSize(4, 3)) << format;
    }
}

// Two failures with different effects: data of an unknown kind leaves the label's old picture in
// place, while data recognised by its first bytes but undecodable clears it. Both return false.
TEST(ImageRoutines, UnknownStreamLeavesThePicture)
{
    QLabel image;
    image.setPixmap(QPixmap::fromImage(Filled(2, 2, Qt::blue)));
    QByteArray pdf("%PDF-1.4\n");
    QBuffer stream(&pdf);
    stream.open(QIODevice::ReadOnly);
    EXPECT_FALSE(LoadGraphicFromStream(&image, &stream));
    EXPECT_EQ(image.pixmap().size(), QSize(2, 2));
    // The hex escape ends at P, which is no hex digit, so the array begins with byte 0x89 and the
    // letters PNG. That is enough to be taken for a PNG, and the decoding then fails.
    QByteArray broken("\x89PNG broken");
    QBuffer brokenStream(&broken);
    brokenStream.open(QIODevice::ReadOnly);
    EXPECT_FALSE(LoadGraphicFromStream(&image, &brokenStream));
    EXPECT_TRUE(image.pixmap().isNull());
    // A null label is refused with false instead of being dereferenced.
    EXPECT_FALSE(LoadGraphicFromStream(nullptr, &stream));
}

TEST(ImageRoutines, ResizeAcceptsOnlyColourPictures)
{
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Indexed8}) {
        QImage picture = Filled(4, 4, Qt::gray).convertToFormat(format);
        try {
            // The call must throw. If it returns, FAIL reports the format and leaves the test
            // function at once, so the second format is not tried after a failure on the first.
            ResizePngImage(picture, 2, 2);
            FAIL() << "format " << format << " was accepted";
        } catch (const std::runtime_error &error) {
            // The message is compared by content, so rewording it in the routine breaks this test.
            EXPECT_STREQ(error.what(), "Only COLOR_RGBALPHA and COLOR_RGB formats are supported");
        }
    }
}

TEST(ImageRoutines, ResizeKeepsEverySourceIndexInside)
{
    // Sizes where a neighbouring source pixel easily falls outside: one column, one row, a single
    // pixel enlarged to 5 by 5, a plain enlargement by three, and a reduction to one pixel.
    const struct {
        int w, h, newW, newH;
    } cases[] = {{1, 9, 4, 3}, {9, 1, 3, 4}, {1, 1, 5, 5}, {3, 3, 9, 9}, {10, 2, 1, 1}};
    for (const auto &c : cases) {
        // With one colour throughout, a weighted mean of pixels inside the picture gives that
        // colour again. A different result therefore points to a sample from outside or to weights
        // that do not add up.
        QImage picture = Filled(c.w, c.h, QColor(10, 200, 30, 128), QImage::Format_ARGB32);
        ResizePngImage(picture, c.newW, c.newH);
        ASSERT_EQ(picture.size(), QSize(c.newW, c.newH)) << c.w << "x" << c.h;
        EXPECT_TRUE(picture.hasAlphaChannel());
        // The last pixel maps to the highest source row and column, where an index would first run
        // over the end.
        const QColor corner = picture.pixelColor(c.newW - 1, c.newH - 1);
        EXPECT_EQ(corner.green(), 200) << c.w << "x" << c.h;
        EXPECT_EQ(corner.alpha(), 128) << c.w << "x" << c.h;
    }
}

// A checkerboard makes the average easy to predict: a 2 by 2 block holds two pixels of (200, 0, 0)
// and two of (0, 0, 100), giving (100, 0, 50). Picking a single source pixel instead of averaging
// would give one of the two original colours.
TEST(ImageRoutines, HalvingAveragesBlocks)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixelColor(x, y, (x + y) % 2 ? QColor(200, 0, 0) : QColor(0, 0, 100));
    ResizePngImage(picture, 4, 4);
    EXPECT_FALSE(picture.hasAlphaChannel());
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(100, 0, 50));
}

TEST(ImageRoutines, ScaledFileWithFallbackAndLocks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("avatar.png"));
    ASSERT_TRUE(Filled(400, 200, Qt::green).save(path));
    QLabel image;
    QLabel fallback;
    fallback.setPixmap(QPixmap::fromImage(Filled(7, 7, Qt::red)));
    // The last argument works as a height here: 400 by 200 is halved to 200 by 100, keeping the
    // proportions, and the width may exceed 100.
    ASSERT_TRUE(LoadImageFileScaled(path, &image, &fallback, 100));
    EXPECT_EQ(image.pixmap().size(), QSize(200, 100));
    // A missing file still counts as success when a fallback label is given. Its 7 by 7 picture is
    // taken over unscaled, although the limit is 100.
    ASSERT_TRUE(LoadImageFileScaled(folder.filePath(QStringLiteral("missing.png")), &image, &fallback, 100));
    EXPECT_EQ(image.pixmap().size(), QSize(7, 7));
    // Without a fallback there is nothing to show, so the same missing file now gives false.
    EXPECT_FALSE(LoadImageFileScaled(folder.filePath(QStringLiteral("missing.png")), &image, nullptr, 100));

    EXPECT_FALSE(IsFileLocked(path));
    // A flock lock belongs to the open file description, not to the process. This separate open
    // therefore conflicts with the one the routine makes, and a single process can play both
    // sides.
    const int holder = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(IsFileLocked(path));
    // A locked file is reported as a failure even though a fallback is supplied, unlike the
    // missing file above.
    EXPECT_FALSE(LoadImageFileScaled(path, &image, &fallback, 100));
    ::close(holder);
    // Closing the only descriptor of the holder releases its lock, so no explicit unlock is
    // needed.
    EXPECT_FALSE(IsFileLocked(path));
    EXPECT_FALSE(IsFileLocked(folder.filePath(QStringLiteral("missing.png"))));
}

TEST(ImageRoutines, DarkCheckBoxFollowsTheDpi)
{
    // The theme is a global option. The first half runs dark and the second switches it to the
    // Windows theme, which also stays set for the tests that follow.
    ZelmoraOptions.ZelmoraTheme = themeDark;
    for (const int ppi : {96, 144, 192}) {
        const int size = CheckBoxImageSize(ppi);
        // The side grows in proportion to the resolution: 16 at 96, 24 at 144 and 32 at 192 pixels
        // per inch.
        EXPECT_EQ(size, 16 * ppi / 96);
        // Magenta serves as a marker colour, so an untouched pixel can be told from a painted one.
        QImage canvas = Filled(60, 60, Qt::magenta);
        QPainter painter(&canvas);
        DrawCheckBoxImage(painter, QRect(0, 0, 60, 60), true, true, false, ppi);
        painter.end();
        // The box is expected centred in the 60 by 60 rectangle. At 144 ppi it is 24 wide and
        // starts at 18, so the centre probe is (30, 30) and the probe outside is (16, 16).
        const int left = (60 - size) / 2;
        EXPECT_NE(canvas.pixelColor(left + size / 2, left + size / 2), QColor(Qt::magenta)) << ppi;
        EXPECT_EQ(canvas.pixelColor(left - 2, left - 2), QColor(Qt::magenta)) << ppi;
    }
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    QImage checked = Filled(40, 40, Qt::white);
    // The copy shares its pixels with the first image until a painter writes to one of them, so
    // both drawings start from the same white.
    QImage unchecked = checked;
    QPainter one(&checked);
    DrawCheckBoxImage(one, QRect(0, 0, 40, 40), true, true, false, 96);
    one.end();
    QPainter two(&unchecked);
    DrawCheckBoxImage(two, QRect(0, 0, 40, 40), false, true, false, 96);
    two.end();
    EXPECT_NE(checked, unchecked);
}

TEST(ImageRoutines, CursorsAreRegisteredOnce)
{
    RegisterCustomCursors();
    // The count is read after the first call, and the second call must not raise it. The total of
    // 1 also holds for the whole process, so an earlier registration by another test does no harm.
    const int loads = CustomCursorLoadCount();
    RegisterCustomCursors();
    EXPECT_EQ(CustomCursorLoadCount(), loads);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(CustomCursor(3).shape(), Qt::OpenHandCursor);
    // An index without a registered cursor falls back to the arrow.
    EXPECT_EQ(CustomCursor(99).shape(), Qt::ArrowCursor);
}

TEST(ImageRoutines, TextMeasuresIgnoreCarriageReturns)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    // The rectangle starts empty, so the result comes from the text alone. The two-line result is
    // also the yardstick for the wrapped text further down.
    const QRect unix = CalcTextRect(QRect(0, 0, 0, 0), font, QStringLiteral("one\ntwo"), false, false, teNone);
    const QRect windows = CalcTextRect(QRect(0, 0, 0, 0), font, QStringLiteral("one\r\ntwo"), false, false, teNone);
    EXPECT_EQ(windows, unix);
    EXPECT_GT(unix.height(), MeasureTextHeight(font, QStringLiteral("one")));
    // The width is the advance of the text, not the bounding box of its ink, so the two
    // font-metrics calls must not be exchanged.
    EXPECT_EQ(MeasureTextWidth(font, QStringLiteral("one")), QFontMetrics(font).horizontalAdvance(QStringLiteral("one")));
    // The second flag turns on wrapping at the width of the given rectangle, here 40. Being taller
    // than the two-line text shows that the words ended up on more than two lines.
    const QRect wrapped = CalcTextRect(QRect(0, 0, 40, 0), font, QStringLiteral("many words to wrap here"), false, true, teNone);
    EXPECT_LE(wrapped.width(), 40);
    EXPECT_GT(wrapped.height(), unix.height());
}

// ---- Window and control routines -----------------------------------------------------------

TEST(ControlRoutines, CodePageNames)
{
    // Apart from Default for 0, a name takes one of three shapes: number with description, number
    // with empty parentheses as for 20949, and the bare number as for 1200.
    const struct {
        qint32 codePage;
        const char *name;
    } cases[] = {{0, "Default"}, {1252, "1252 (ANSI - Latin I)"}, {65001, "65001 (UTF-8)"},
                 {20949, "20949 ()"}, {1200, "1200"}, {37, "37 (IBM EBCDIC - U.S./Canada)"}};
    for (const auto &c : cases)
        EXPECT_EQ(ObtainCodePageName(c.codePage), QString::fromLatin1(c.name)) << c.codePage;
}

TEST(ControlRoutines, CodePageListIsSortedAndKept)
{
    QComboBox box;
    FillCodePageList(&box, true);
    // The counter is read after the first fill. The second fill must leave it alone, which shows
    // that the list of pages is kept and not enumerated again.
    const int enumerations = CodePageEnumerationCount();
    ASSERT_GT(box.count(), 3);
    EXPECT_GE(box.findData(65001), 0);
    EXPECT_EQ(box.itemText(box.findData(65001)), QStringLiteral("65001 (UTF-8)"));
    EXPECT_EQ(box.itemData(box.count() - 2).toInt(), 65535);
    EXPECT_EQ(box.itemText(box.count() - 2), QStringLiteral("Unicode"));
    EXPECT_EQ(box.itemData(box.count() - 1).toInt(), 65534);
    EXPECT_EQ(box.itemText(box.count() - 1), QStringLiteral("Unicode big endian"));
    // The loop stops before the two Unicode entries, because 65534 stands after 65535 and would
    // break the rising order. The strict comparison also rules out duplicates.
    for (int i = 1; i < box.count() - 2; ++i)
        EXPECT_LT(box.itemData(i - 1).toInt(), box.itemData(i).toInt()) << i;
    // Filling the same box again must drop the old entries: if they stayed, 65535 would still be
    // found. A value that is absent gives index -1.
    FillCodePageList(&box, false);
    EXPECT_EQ(CodePageEnumerationCount(), enumerations);
    EXPECT_LT(box.findData(65535), 0);
}

TEST(ControlRoutines, BrowseForFolderStartsAtTheDefaultAndKeepsOnCancel)
{
    QString startedAt;
    QString label;
    // The replacement takes the place of the folder dialog and records what it was asked for. It
    // holds references to local variables, so it has to be removed before the test returns.
    FolderPickerReplacement() = [&](const QString &start, const QString &ok) {
        startedAt = start;
        label = ok;
        // An empty string is how the picker reports a cancel. The routine then returns false and
        // leaves the caller's folder as it was.
        return QString();
    };
    QString folder;
    EXPECT_FALSE(BrowseForFolderInto(QStringLiteral("Choose"), QStringLiteral("/defaults"), folder, nullptr));
    EXPECT_EQ(startedAt, QStringLiteral("/defaults"));
    EXPECT_EQ(label, QStringLiteral("Choose"));
    EXPECT_TRUE(folder.isEmpty());
    // A folder already set takes precedence over the default as the starting place, and the chosen
    // path then replaces it.
    folder = QStringLiteral("/mine");
    FolderPickerReplacement() = [&](const QString &start, const QString &) {
        startedAt = start;
        return QStringLiteral("/chosen");
    };
    EXPECT_TRUE(BrowseForFolderInto(QStringLiteral("Choose"), QStringLiteral("/defaults"), folder, nullptr));
    EXPECT_EQ(startedAt, QStringLiteral("/mine"));
    EXPECT_EQ(folder, QStringLiteral("/chosen"));
    // Without this the global hook would keep a function whose captured variables are gone.
    FolderPickerReplacement() = nullptr;
}

TEST(ControlRoutines, PointInControlAtTheEdges)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto *control = new QWidget(&window);
    control->setGeometry(10, 20, 50, 30);
    window.show();
    // Offsets are added to the control's own global origin, so the table does not depend on where
    // the window system puts the window.
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));
    // The control is 50 by 30, so offsets 0 to 49 and 0 to 29 are inside. The right and bottom
    // limits are exclusive: (49, 29) is in, while (50, 29) and (49, 30) are out.
    const struct {
        QPoint offset;
        bool inside;
    } cases[] = {{{0, 0}, true},   {{49, 29}, true},  {{50, 29}, false}, {{49, 30}, false},
                 {{-1, 0}, false}, {{0, -1}, false},  {{25, 15}, true}};
    for (const auto &c : cases)
        EXPECT_EQ(IsPointInControl(control, origin + c.offset), c.inside) << c.offset.x() << "," << c.offset.y();
    EXPECT_FALSE(IsPointInControl(nullptr, origin));
}

TEST(ControlRoutines, ControlShowingNeedsEveryParent)
{
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *control = new QWidget(panel);
    EXPECT_FALSE(IsControlShowing(control)); // the window is not shown yet
    window.show();
    EXPECT_TRUE(IsControlShowing(control));
    // Hiding the panel leaves the control's own setting alone, yet the control is no longer on
    // screen, and that is what the routine must report.
    panel->hide();
    EXPECT_FALSE(IsControlShowing(control));
    // The panel returns first, so that the next failure to show can come from the control itself.
    panel->show();
    control->hide();
    EXPECT_FALSE(IsControlShowing(control));
    EXPECT_FALSE(IsControlShowing(nullptr));
}

TEST(ControlRoutines, SortArrowOfAColumn)
{
    QTreeView view;
    QStandardItemModel model(0, 3);
    view.setModel(&model);
    QHeaderView *header = view.header();
    header->setSortIndicatorShown(false);
    SetListViewSortArrow(header, 1, sortOrderAscending);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    SetListViewSortArrow(header, 1, sortOrderDescending);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Clearing the arrow acts on the column that carries it. The arrow is on 1, so a request for 2
    // must not remove it, while the later one for 1 does.
    SetListViewSortArrow(header, 2, sortOrderNone); // another column: untouched
    EXPECT_TRUE(header->isSortIndicatorShown());
    SetListViewSortArrow(header, 1, sortOrderNone);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST(ControlRoutines, ShiftStateOfModifiers)
{
    // Shift, Alt and Ctrl map to their own bits and combine freely. Meta and Keypad have no
    // counterpart and are dropped, giving 0.
    const struct {
        Qt::KeyboardModifiers modifiers;
        TShiftState state;
    } cases[] = {{Qt::NoModifier, 0},
                 {Qt::ShiftModifier, ssShift},
                 {Qt::AltModifier, ssAlt},
                 {Qt::ControlModifier, ssCtrl},
                 {Qt::ShiftModifier | Qt::ControlModifier, ssShift | ssCtrl},
                 {Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, ssShift | ssAlt | ssCtrl},
                 {Qt::MetaModifier | Qt::KeypadModifier, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ShiftStateOfModifiers(c.modifiers), c.state) << int(c.modifiers);
    // The keys held during a test run are unknown, so the check is limited to what must hold
    // anyway: no bit outside these three is set.
    EXPECT_EQ(KeyboardShiftState() & ~TShiftState(ssShift | ssAlt | ssCtrl), 0u);
}

TEST(ControlRoutines, ActionControlAndToolScrollButton)
{
    QToolBar bar;
    QAction *first = bar.addAction(QStringLiteral("First"));
    // The bar is this action's parent, but the action was not added to it, so the bar has no
    // widget for it.
    QAction *other = new QAction(QStringLiteral("Other"), &bar);
    EXPECT_EQ(FindActionControl(&bar, first), bar.widgetForAction(first));
    EXPECT_EQ(FindActionControl(&bar, other), nullptr);

    QWidget panel;
    auto *a = new QToolButton(&panel);
    auto *b = new QToolButton(&panel);
    a->setDefaultAction(other);
    b->setDefaultAction(other);
    // In a plain widget the search goes by the default action of its tool buttons. Both match
    // here, and the one created later is returned.
    EXPECT_EQ(FindActionControl(&panel, other), b);
    // A QToolBar has its extension button even when everything fits. The panel holds tool buttons
    // too, but they must not be mistaken for one.
    EXPECT_NE(FindToolScrollButton(&bar), nullptr);
    EXPECT_EQ(FindToolScrollButton(&panel), nullptr);
}

TEST(ControlRoutines, PasswordRevealsOnlyWhileAskedAndNeverCopies)
{
    TButtonedEdit edit;
    // A null image list is allowed: the reveal button is still created and works without pictures.
    SetupPasswordRevealEdit(&edit, nullptr);
    edit.setText(QStringLiteral("s3cret"));
    edit.show();
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(edit.property("FForPassword").toBool());
    EXPECT_EQ(edit.property("FRevealPasswordOffImageIndex").toInt(), 679);
    EXPECT_EQ(edit.property("FRevealPasswordOnImageIndex").toInt(), 677);
    // The edit may own more than one tool button, so the right one is found by the object name of
    // its default action.
    QToolButton *reveal = nullptr;
    for (QToolButton *button : edit.findChildren<QToolButton *>())
        if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String("acRevealPassword"))
            reveal = button;
    ASSERT_NE(reveal, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), reveal->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The event is delivered before sendEvent returns, so the state can be checked without running
    // the event loop.
    QApplication::sendEvent(reveal, &press);
    EXPECT_TRUE(IsPasswordRevealed(&edit));
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);

    // A known text on the clipboard makes an unwanted copy visible.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    edit.selectAll();
    // While revealed, the echo mode is Normal, in which a plain QLineEdit lets the selection be
    // copied. The edit itself has to block it.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&edit, &copy);
    QKeyEvent cut(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(&edit, &cut);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    // A blocked cut must not delete the text either.
    EXPECT_EQ(edit.text(), QStringLiteral("s3cret"));

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), reveal->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(reveal, &release);
    EXPECT_FALSE(IsPasswordRevealed(&edit));
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
}

// A window's image list is made before its controls and so goes first when
// the window goes; a password edit that still has the focus then hears of
// its focus-out from its own destructor and must not reach for the list.
TEST(ControlRoutines, AWindowClosedWithTheFocusInAPasswordEditGoesQuietly)
{
    auto *window = new QWidget;
    auto *images = new TVirtualImageList(window, ImageCollection16x16(), 16, 96);
    auto *edit = new TButtonedEdit(window);
    SetupPasswordRevealEdit(edit, images);
    window->show();
    // Keyboard focus is real only in an active window, so activation is requested and waited for
    // before hasFocus is relied on.
    QApplication::setActiveWindow(window);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(edit->hasFocus());
    QAction *reveal = edit->findChild<QAction *>(QStringLiteral("acRevealPassword"));
    ASSERT_NE(reveal, nullptr);
    // An icon's cache key changes when the icon is altered or replaced. The same key afterwards
    // shows that losing the focus did not redraw the picture.
    const qint64 shown = reveal->icon().cacheKey();
    // Deleting the list by hand brings about the order described above while the edit is still
    // alive to be examined. The list also leaves its parent, so deleting the window does not
    // delete it twice.
    delete images;
    edit->clearFocus();
    EXPECT_EQ(reveal->icon().cacheKey(), shown) << "the list that drew the picture is gone";
    delete window;
}

} // namespace
