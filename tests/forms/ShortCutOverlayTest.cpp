// The keyboard-shortcut sheet: its two-column layout, its card size, and how
// a window opens and closes it.
#include "ShortCutOverlay.h"

#include "ImageCollections.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds a test sheet with one section per entry of rowsPerSection, each holding that many
// shortcuts: {2, 3, 1} gives three sections with 2, 3 and 1 rows. An empty list gives a title and
// no sections at all.
TShortCutSheet sheetOf(const QList<int> &rowsPerSection, const QString &title = QStringLiteral("Shortcuts"))
{
    TShortCutSheet sheet{title, {}};
    for (int s = 0; s < rowsPerSection.size(); ++s) {
        TShortCutSection section{QStringLiteral("Section %1").arg(s), {}};
        // The action text is repeated s + 1 times, so section 2 has captions three times as long
        // as section 0. Keys that still line up then owe it to the layout and not to equal texts.
        for (int k = 0; k < rowsPerSection.at(s); ++k)
            section.Shortcuts.append({QStringLiteral("Action number %1 of %2").arg(k).arg(s).repeated(s + 1),
                                      QStringLiteral("Ctrl+%1").arg(k)});
        sheet.Sections.append(section);
    }
    return sheet;
}

// Looks the section up by its object name in the content of the scroll box. The result is null
// when the sheet has no such section, so callers check it before they use it.
QWidget *section(const TShortCutOverlay &overlay, int s)
{
    return overlay.ScrollBox()->widget()->findChild<QWidget *>(QStringLiteral("ShortCutSection%1").arg(s));
}

// Picks the labels by their ShortCutRole property. A label without that property yields an empty
// text and is passed over; with no match the list is empty, so first() may be called only where a
// match is certain.
QList<QLabel *> labelsOf(QWidget *panel, const char *role)
{
    QList<QLabel *> found;
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->property("ShortCutRole").toString() == QLatin1String(role))
            found.append(label);
    return found;
}

// QLabel derives from QFrame, so the search also finds the labels of the panel. Comparing the role
// keeps them out of the count.
int separatorsOf(QWidget *panel)
{
    int count = 0;
    for (QFrame *frame : panel->findChildren<QFrame *>())
        count += frame->property("ShortCutRole").toString() == QLatin1String("Separator");
    return count;
}

// Delivers a key press straight to the target, without a release and whether or not it has the
// focus. The handlers have run when this returns, so callers can check the outcome on the next
// line.
void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

// A window that opens its sheet on Ctrl+Shift+/ when it has one.
class SheetForm : public QWidget
{
public:
    // When false, the key is left to QWidget, as in a window that has no sheet.
    bool Opens = true;
    // Counts the calls of Sheet(), which tells a sheet that was built again from one that was
    // reused.
    int Built = 0;
    // Hands over a function and not a finished sheet, so a sheet is built only when one is needed.
    // The function captures this and may be called only while the form lives.
    void Show() { ShowFormShortCutOverlay(this, [this] { return Sheet(); }, false, nullptr); }

protected:
    void keyPressEvent(QKeyEvent *AEvent) override
    {
        if (Opens && IsShortCutOverlayKey(AEvent))
            Show();
        else
            QWidget::keyPressEvent(AEvent);
    }

private:
    TShortCutSheet Sheet()
    {
        ++Built;
        TShortCutSheet sheet = sheetOf({1, 2, 3});
        // A title that differs from the default of sheetOf shows that the text on the overlay came
        // from here.
        sheet.Title = QStringLiteral("Designer");
        return sheet;
    }
};

} // namespace

// Even sections stack in the left column and odd ones in the right: 0 and 2 share an x, and 2
// begins exactly where 0 ends.
TEST(ShortCutOverlay, SectionsAlternateBetweenTwoColumnsWithAlignedKeys)
{
    QWidget host;
    host.resize(1200, 900);
    // The overlay is a child of host but lives on the stack. Declared after host it is destroyed
    // first and leaves its parent, so host doesn't delete it as well; keep this order.
    TShortCutOverlay overlay(&host, sheetOf({2, 3, 1}), false, nullptr);
    QWidget *s0 = section(overlay, 0), *s1 = section(overlay, 1), *s2 = section(overlay, 2);
    ASSERT_TRUE(s0 && s1 && s2);
    EXPECT_EQ(s2->x(), s0->x());
    EXPECT_EQ(s2->y(), s0->y() + s0->height());
    EXPECT_EQ(s1->y(), 0);
    EXPECT_EQ(s1->x(), s0->x() + s0->width() + 60);
    // x() counts from the label's own parent, so equal values mean the same offset within each
    // section, also for section 1 in the other column.
    const int keyLeft = labelsOf(s0, "Key").first()->x();
    for (QWidget *panel : {s0, s1, s2})
        for (QLabel *key : labelsOf(panel, "Key"))
            EXPECT_EQ(key->x(), keyLeft);
    // Sections with n shortcuts have n - 1 lines between them.
    EXPECT_EQ(separatorsOf(s0), 1);
    EXPECT_EQ(separatorsOf(s1), 2);
    EXPECT_EQ(separatorsOf(s2), 0);
    // The tallest column gives the content its height.
    EXPECT_EQ(overlay.ScrollBox()->widget()->height(), qMax(s0->height() + s2->height(), s1->height()));
}

TEST(ShortCutOverlay, CardFollowsTheSectionsAndTheWindow)
{
    QWidget host;
    host.resize(1000, 700);
    host.show();
    {
        // The inner block destroys this overlay before the next one is put on the same host.
        TShortCutOverlay one(&host, sheetOf({2}), false, nullptr);
        EXPECT_TRUE(section(one, 0));
        EXPECT_FALSE(section(one, 1));
    }
    {
        // No sections: only the header, as wide as the title asks.
        TShortCutOverlay none(&host, sheetOf({}, QStringLiteral("A title")), false, nullptr);
        EXPECT_EQ(none.Card()->height(), none.ContentHeight());
        EXPECT_EQ(none.ContentHeight(), none.findChild<QFrame *>(QStringLiteral("ShortCutHeader"))->height());
        // The margin left of the title is repeated on its right and 60 is added: a title 50 wide
        // at x 20 would give 60 + 50 + 40 = 150.
        EXPECT_EQ(none.Card()->width(), 60 + none.TitleLabel()->width() + 2 * none.TitleLabel()->x());
    }
    // Taller than the window: the card keeps 24 free above and below, centred.
    TShortCutOverlay tall(&host, sheetOf({40, 40, 40}), true, nullptr);
    // Makes sure that the content really exceeds the window; otherwise the height limit below
    // would not be put to the test.
    EXPECT_GT(tall.ContentHeight(), 700);
    EXPECT_EQ(tall.Card()->height(), 700 - 2 * 24);
    EXPECT_EQ(tall.Card()->y(), 24);
    EXPECT_EQ(tall.Card()->x(), (1000 - tall.Card()->width()) / 2);
    // The resize comes after the overlay was built, and no event loop runs before the checks. The
    // overlay has to follow within the resize itself: it covers the host again and the card
    // shrinks to 500 - 48 = 452.
    host.resize(1000, 500);
    EXPECT_EQ(tall.Card()->height(), 500 - 2 * 24);
    EXPECT_EQ(tall.geometry(), host.rect());
}

// Sections appear in the order in which their first action is met, here Files, Edit, General. Save
// comes after Undo in the list and still joins Open under Files.
TEST(ShortCutOverlay, SheetOfActionsGroupsShortcutsByCategory)
{
    // The ampersand and the three dots must be gone from the sheet, which lists this action as
    // "Open".
    QAction open(QStringLiteral("&Open..."));
    open.setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    QAction save(QStringLiteral("Save"));
    save.setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    // Has no shortcut and must be left out. It stands before Help and has no category either, so
    // if it were kept, the first entry of General would not be F1.
    QAction about(QStringLiteral("About"));
    QAction undo(QStringLiteral("Undo"));
    undo.setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    QAction help(QStringLiteral("Help"));
    help.setShortcut(QKeySequence(Qt::Key_F1));
    // About and Help are missing here, so value() returns an empty category for them, and Help
    // ends up under the fallback title General.
    const QHash<QAction *, QString> categories{{&open, "Files"}, {&save, "Files"}, {&undo, "Edit"}};
    const TShortCutSheet sheet = ShortCutSheetOfActions(
        {&open, &about, &undo, &save, &help}, [&categories](QAction *a) { return categories.value(a); },
        QStringLiteral("General"));
    ASSERT_EQ(sheet.Sections.size(), 3);
    EXPECT_EQ(sheet.Sections[0].Title, "Files");
    EXPECT_EQ(sheet.Sections[0].Shortcuts,
              (QList<QPair<QString, QString>>{{"Open", "Ctrl+O"}, {"Save", "Ctrl+S"}}));
    EXPECT_EQ(sheet.Sections[1].Title, "Edit");
    EXPECT_EQ(sheet.Sections[2].Title, "General");
    EXPECT_EQ(sheet.Sections[2].Shortcuts.first().second, "F1");
}

TEST(ShortCutOverlay, WindowOpensItWithCtrlShiftSlashAndClosesItWithEnterEscapeOrAClick)
{
    QWidget top;
    top.resize(900, 600);
    // The layout makes form a child of top, which then owns it. The test deletes it by hand near
    // the end, and top forgets it at that moment.
    auto *form = new SheetForm;
    auto *layout = new QVBoxLayout(&top);
    layout->addWidget(form); // docked: the sheet lies over the whole window
    auto *edit = new QLineEdit(form);
    top.show();
    // A widget has the focus only in the active window, so without this the hasFocus() checks
    // after closing could not succeed.
    QApplication::setActiveWindow(&top);
    edit->setFocus();
    QApplication::processEvents();

    // With Opens off the key goes on to QWidget. No overlay comes into being, and asking for one
    // gives null.
    form->Opens = false;
    sendKey(form, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FormShortCutOverlay(form), nullptr);

    form->Opens = true;
    // Each entry closes the sheet in its own way; the loop opens it afresh for every one of them.
    const struct {
        const char *how;
        std::function<void(TShortCutOverlay *)> close;
    } closers[] = {
        {"Escape", [](TShortCutOverlay *o) { sendKey(o, Qt::Key_Escape); }},
        {"Enter", [](TShortCutOverlay *o) { sendKey(o, Qt::Key_Return); }},
        {"click on the dimmed area",
         [](TShortCutOverlay *o) {
             // The point (3, 3) lies above the card, which keeps 24 free at the top. In the
             // release below, the left button is the one let go, so no button is given as still
             // held.
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), o->mapToGlobal(QPointF(3, 3)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(o, &press);
             QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), o->mapToGlobal(QPointF(3, 3)),
                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(o, &release);
         }},
        {"close button", [](TShortCutOverlay *o) { o->CloseButton()->click(); }},
    };
    for (const auto &closer : closers) {
        // Gives the focus a known place before each opening, since closing the sheet has to bring
        // it back exactly there.
        edit->setFocus();
        sendKey(form, Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier);
        TShortCutOverlay *overlay = FormShortCutOverlay(form);
        ASSERT_NE(overlay, nullptr) << closer.how;
        // Stays 1 through all four rounds: closing only hides the overlay, and the next key press
        // shows the same one.
        EXPECT_EQ(form->Built, 1) << "built once, then reused";
        EXPECT_TRUE(overlay->isVisible()) << closer.how;
        // The form asks for the sheet, but the parent is the window around it, so the sheet covers
        // all of top.
        EXPECT_EQ(overlay->parentWidget(), &top);
        EXPECT_EQ(overlay->geometry(), top.rect());
        EXPECT_EQ(overlay->TitleLabel()->text(), "Designer");
        sendKey(overlay, Qt::Key_Tab);
        EXPECT_TRUE(overlay->isVisible()) << "Tab keeps the sheet";
        closer.close(overlay);
        EXPECT_FALSE(overlay->isVisible()) << closer.how;
        EXPECT_TRUE(edit->hasFocus()) << closer.how;
    }
    // A click on the card itself does not close the sheet.
    form->Show();
    TShortCutOverlay *overlay = FormShortCutOverlay(form);
    // A mouse event the label doesn't accept travels up its parents and can reach the overlay,
    // which must not take it for a click on the dimmed area.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(overlay->TitleLabel(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(overlay->TitleLabel(), &release);
    EXPECT_TRUE(overlay->isVisible());
    // The sheet goes with its window.
    QPointer<TShortCutOverlay> watched = overlay;
    // The overlay is a child of top and not of form, so Qt's ownership alone would leave it alive
    // here.
    delete form;
    // Carries out pending deleteLater() calls at once, which processEvents() would not reliably do
    // outside a running event loop. The QPointer then reads null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(FormShortCutOverlay(form), nullptr);
}

// The sheet as it is painted in each theme: its lines, its title and
// section titles, and the close picture of the theme.
TEST(ShortCutOverlay, EachThemePaintsItsOwnLinesTitlesAndClosePicture)
{
    const struct {
        bool dark;
        // An invalid sectionTitle stands for the highlight colour of the label's own palette,
        // which is not a fixed value and is read in the loop.
        QColor line, title, sectionTitle;
        const char *closePicture;
    } cases[] = {
        {true, QColor(0x50, 0x50, 0x50), QColor(0xB0, 0xB0, 0xB0), QColor(0x3A, 0xAD, 0xDA), "TB_Search_Close_DM"},
        {false, QColor(0xEB, 0xEB, 0xEB), QColor(0x40, 0x40, 0x40), QColor(), "TB_Search_Close"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        QWidget host;
        host.resize(1000, 700);
        TShortCutOverlay overlay(&host, sheetOf({3}), c.dark, nullptr);
        host.show();
        QApplication::processEvents();
        // Taken after the events are processed, so the layout is settled. The pixel lookups below
        // need one image pixel per widget pixel.
        const QImage card = overlay.Card()->grab().toImage();
        QWidget *panel = section(overlay, 0);
        ASSERT_NE(panel, nullptr);
        int lines = 0;
        for (QFrame *frame : panel->findChildren<QFrame *>()) {
            if (frame->property("ShortCutRole").toString() != QLatin1String("Separator"))
                continue;
            // The picture shows the card, so the point is converted from the line's coordinates to
            // the card's.
            const QPoint middle = frame->mapTo(overlay.Card(), QPoint(frame->width() / 2, 0));
            EXPECT_EQ(card.pixelColor(middle), c.line) << "line " << lines;
            ++lines;
        }
        // Three shortcuts have two lines between them. The count also fails when no line was found
        // and the loop compared nothing.
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(overlay.TitleLabel()->palette().color(overlay.TitleLabel()->foregroundRole()), c.title);
        // value(0) gives null for an empty list where first() would break off, so the next line
        // can report the missing title.
        QLabel *sectionTitle = labelsOf(panel, "SectionTitle").value(0);
        ASSERT_NE(sectionTitle, nullptr);
        const QColor accent = c.sectionTitle.isValid() ? c.sectionTitle : sectionTitle->palette().color(QPalette::Highlight);
        EXPECT_EQ(sectionTitle->palette().color(sectionTitle->foregroundRole()), accent);
        const TImageCollection *images = ImageCollection16x16();
        const QImage expected =
            CollectionIcon(images, images->IndexOf(QString::fromLatin1(c.closePicture))).pixmap(16, 16).toImage();
        EXPECT_EQ(overlay.CloseButton()->icon().pixmap(16, 16).toImage(), expected);
    }
}

// A sheet taller than the window scrolls up and down; its columns fit the
// card beside the vertical scroll bar, so it never scrolls sideways.
TEST(ShortCutOverlay, ATallSheetScrollsOnlyUpAndDown)
{
    QWidget host;
    host.resize(1600, 400);
    TShortCutOverlay overlay(&host, sheetOf({20, 20, 20}), false, nullptr);
    host.show();
    overlay.show();
    QApplication::processEvents();
    // isVisible() is true only if all parents are shown too, hence the two show() calls and the
    // event pass before it.
    EXPECT_TRUE(overlay.ScrollBox()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(overlay.ScrollBox()->horizontalScrollBar()->isVisible());
    // A hidden bar could still have a range to scroll through; a maximum of 0 rules out any
    // sideways movement.
    EXPECT_EQ(overlay.ScrollBox()->horizontalScrollBar()->maximum(), 0);
}
