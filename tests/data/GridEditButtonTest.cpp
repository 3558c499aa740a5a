// The in-place editor's own button: an ellipsis column's cell keeps its
// button while it is edited and reports the click; the button shows the
// picture it is given; in the dark theme the editor paints its buttons in
// the grey of the theme, the pick list's drop-down included. The editor of
// a result-set cell takes the colour of edited cells as soon as it is typed
// into.
#include "GridTestSupport.h"

#include "UIRoutines.h"

#include <QAction>

using namespace libkorInterface;

namespace {

// The colour of the editor's pixel at point, as it shows on screen.
QRgb pixelAt(QWidget *editor, const QPoint &point) { return editor->grab().toImage().pixel(point); }

} // namespace

TEST_F(GridTest, AnEllipsisCellKeepsItsButtonWhileEditedAndShowsItsPicture)
{
    link(resultSet(ccMYSQL, {column("name", DatasetFieldTypeString, 20), column("born", DatasetFieldTypeString, 20)},
                   {"Ann", "1990-01-01", "Bob", "1980-02-02"}));
    grid->SetColumnButtonStyle(grid->Column(1), cbsEllipsis);
    int clicks = 0;
    grid->OnEditButtonClick = [&](QObject *) { ++clicks; };
    click(gridCol(QStringLiteral("born")), 1);
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->EditStyle(), esEllipsis);
    const QRect button = editor->ButtonRect();
    ASSERT_FALSE(button.isEmpty());
    EXPECT_EQ(button.right(), editor->rect().right());

    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(3, editor->height() / 2));
    EXPECT_EQ(clicks, 1) << "the text area is no button";

    // A picture replaces the dots, centred on the button.
    QImage picture(6, 6, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    editor->CustomEllipsisImage = picture;
    EXPECT_EQ(QColor(pixelAt(editor, button.center())), QColor(255, 0, 0));
    editor->CustomEllipsisImage = QImage();
    EXPECT_NE(QColor(pixelAt(editor, button.center())), QColor(255, 0, 0));
}

TEST_F(GridTest, TheDarkThemePaintsTheEditorsButtonsInItsGreys)
{
    struct Case {
        const char *name;
        bool pickList;
        TEditStyle style;
    } const cases[] = {
        {"an ellipsis", false, esEllipsis},
        {"a pick list's drop-down", true, esPickList},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(resultSet(ccMYSQL, {column("size", DatasetFieldTypeString, 20)}, {"small", "large"}));
        grid->SetColor(0x202020);
        ASSERT_TRUE(grid->DarkTheme());
        if (c.pickList)
            grid->Column(0)->PickList = {QStringLiteral("small"), QStringLiteral("large")};
        else
            grid->SetColumnButtonStyle(grid->Column(0), cbsEllipsis);
        click(gridCol(QStringLiteral("size")), 1);
        auto *editor = qobject_cast<TZelmoraInplaceEdit *>(grid->InplaceEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->EditStyle(), c.style);
        const QRect button = editor->ButtonRect();
        ASSERT_FALSE(button.isEmpty());
        EXPECT_EQ(QColor(pixelAt(editor, button.topLeft())), QColor(0x70, 0x70, 0x70)) << "the frame";
        EXPECT_EQ(QColor(pixelAt(editor, button.topLeft() + QPoint(2, 2))), QColor(0x48, 0x48, 0x48)) << "at rest";
        auto *drop = editor->findChild<QAction *>(QStringLiteral("acDropDown"));
        ASSERT_NE(drop, nullptr);
        EXPECT_FALSE(drop->isVisible()) << "the light drop-down gives way";
        if (c.pickList) {
            QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, button.center());
            EXPECT_TRUE(editor->ListVisible()) << "the painted button drops the list down";
            editor->CloseUp(false);
        }
        grid->SetColor(clWindow);
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, TypingIntoAResultSetCellShowsTheEditedColourAtOnce)
{
    link(resultSet(ccMYSQL, {column("name", DatasetFieldTypeString, 20)}, {"Ann", "Bob"}));
    grid->EditColor = 0x26A7FF;
    click(gridCol(QStringLiteral("name")), 1);
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    const QColor edited = grid->ToQColor(BlendColors(grid->Color1, grid->EditColor, 0.4));
    EXPECT_NE(editor->Color(), edited) << "an untouched cell keeps its own colour";
    QTest::keyClicks(editor, QStringLiteral("na"));
    EXPECT_EQ(editor->Color(), edited);
    EXPECT_EQ(dataset->Fields(0)->AsString(), QStringLiteral("Ann")) << "nothing is written before the cell is left";
}
