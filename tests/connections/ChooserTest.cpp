// The new-connection chooser over the real libkor: the keywords of a pair,
// the search and the type filter, the recent choices kept in the registry,
// the editor kept or replaced when the kind changes, a new SQLite
// connection made through it, and a link that opens the editor filled in
// without saving anything.
#include "CCCallback.h"
#include "CCZelmora.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "DialogServices.h"
#include "Connection.h"
#include "ConnectionDialog.h"
#include "ConnectionPanels.h"
#include "ConnectionTiles.h"
#include "ConnectionTilesCatalog.h"
#include "KorAbi.h"
#include "MessageDialog.h"
#include "NewConnectionChooser.h"
#include "ResourcePictures.h"
#include "RuntimeLibrary.h"
#include "SettingsStore.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraOptions.h"
#include "WindowlessPictures.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ConnectionWindowFixture.h"

#include <gtest/gtest.h>

namespace connections_ChooserTest {

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

// ---- Keywords (no library needed) ---------------------------------------------------------

struct KeywordCase {
    TCCConnType type;
    // Read together with the type: 14 under ccMYSQL is TiDB, 2 under ccPGSQL is Amazon Redshift,
    // and 0 is the plain system.
    qint32 provider;
    // Compared element by element, so order and repeats count: plain MySQL has to give its word
    // three times, not once.
    QStringList expected;
};

// Each row's vendor comes from the pair through ObtainServiceVendor, so a wrong vendor lookup
// fails here just as a wrong keyword list does.
TEST(ChooserKeywords, FollowThePairItsVendorAndTheCompatibleProducts)
{
    const KeywordCase cases[] = {
        // Plain MySQL leaves out its vendor.
        {ccMYSQL, 0, {"MySQL", "MySQL", "MySQL"}},
        {ccORA, 0, {"Oracle", "Oracle", "Oracle", "Oracle", "Oracle", "Oracle Cloud Infrastructure", "OCI"}},
        // A compatible product has no type name.
        {ccMYSQL, 14, {"TiDB", "TiDB", "PingCAP", QString::fromUtf8("平凯星辰")}},
        {ccPGSQL, 0, {"PostgreSQL", "PostgreSQL", "PostgreSQL", "PGSQL"}},
        {ccPGSQL, 2, {"Amazon Redshift", "Amazon Redshift", "AWS", "AWS", "Amazon Web Services", "AWS"}},
        {ccMSSQL, 6,
         {"SQL Server", "Google Cloud SQL for SQL Server", "Google Cloud SQL for SQL Server", "Google Cloud",
          "Google Cloud", "Google Cloud Platform", "GCP", "MSSQL"}},
        {ccSQLITE, 0, {"SQLite", "SQLite", "SQLite"}},
    };
    for (const KeywordCase &c : cases) {
        // Names the product in any failure below, since the rows share one expectation.
        SCOPED_TRACE(ObtainServerTypeDisplayName(c.type, c.provider, QString()).toStdString());
        EXPECT_EQ(ObtainConnectionKeywords(c.type, c.provider, ObtainServiceVendor(c.type, c.provider)), c.expected);
    }
}

// The caller upper-cases the typed text once, and KeywordsMatch then has to find it inside
// keywords that are still in mixed case. "cloud plat" becomes "CLOUD PLAT" and is found in "Google
// Cloud Platform", across the space between two words. The é stays lower case because folding
// stops at ASCII.
TEST(ChooserKeywords, SearchKeyUpperCasesOnlyAsciiLetters)
{
    EXPECT_EQ(ConnectionSearchKey(QStringLiteral("gcp é 阿里云")), QString::fromUtf8("GCP é 阿里云"));
    EXPECT_TRUE(KeywordsMatch({QStringLiteral("Google Cloud Platform")}, ConnectionSearchKey("cloud plat")));
    EXPECT_FALSE(KeywordsMatch({QStringLiteral("TiDB")}, ConnectionSearchKey("MySQL")));
}

// ---- The window over libkor ---------------------------------------------------------------

class ChooserTest : public ProjectWindowTest {
protected:

    // Frees the window before the base fixture is torn down, because Open gave the window a
    // project to work on. A test that frees the chooser itself must set the pointer to null, or it
    // would be freed a second time here.
    void TearDown() override
    {
        if (chooser)
            chooser->Free();
        ProjectWindowTest::TearDown();
    }

    // Builds the chooser on the local project, shows it and keeps it in the member. Whatever the
    // window takes up on opening, such as the recent slots or the theme, must be in place before
    // the call. A test that opens more than one window frees the earlier one first, because the
    // member is simply overwritten.
    TConnectionDialogForm *Open()
    {
        chooser = TBaseForm::Create<TConnectionDialogForm>();
        chooser->SetCMProject(dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(localProject(), true)));
        chooser->PrepareShow();
        chooser->show();
        // The tiles are laid out again once the window has its size.
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        return chooser;
    }
    // Takes the codes as raw text, so a test can store a type that does not exist. It returns void
    // because ASSERT_TRUE needs that, and a failed assertion leaves just this helper.
    void WriteSlot(int slot, const QString &type, const QString &provider)
    {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser,
                             ConnectionChooserKeyPath() + QStringLiteral("\\Recents\\") + QString::number(slot), true));
        key.writeString(QStringLiteral("ConnectionType"), type);
        key.writeString(QStringLiteral("ServiceProvider"), provider);
    }
    // Turns the pair into the two codes that Slots turns back, so what is written here can be
    // compared with what is read there.
    void WritePair(int slot, TCCConnType type, qint32 provider)
    {
        WriteSlot(slot, ObtainConnTypeCode(type), ObtainServiceProviderCode(type, provider));
    }
    // The pairs of the registry slots, in slot order.
    QList<QPair<TCCConnType, qint32>> Slots()
    {
        QList<QPair<TCCConnType, qint32>> pairs;
        // Looks at eight slots although the list should keep five, so that a sixth entry left
        // behind would show up in a comparison. A missing slot is passed over and does not end the
        // search.
        for (int slot = 0; slot < 8; ++slot) {
            SettingsKey key;
            if (!key.openReadOnly(SettingsRoot::CurrentUser, ConnectionChooserKeyPath() + QStringLiteral("\\Recents\\") +
                                                                 QString::number(slot)))
                continue;
            // The type has to be decoded first, because the provider's code is looked up for that
            // type.
            const TCCConnType type = ObtainConnTypeFromCode(key.readString("ConnectionType").value_or(QString()));
            pairs.append({type, ObtainServiceProviderFromCode(type, key.readString("ServiceProvider").value_or(QString()))});
        }
        return pairs;
    }
    // Gives the pairs as the window shows them, in tile order, whereas Slots gives them as the
    // registry holds them. The tests check the two sides separately.
    QList<QPair<TCCConnType, qint32>> RecentTiles()
    {
        QList<QPair<TCCConnType, qint32>> pairs;
        for (const TConnectionButton *tile : chooser->ButtonListRecents())
            pairs.append({tile->ConnType(), tile->ServiceProvider()});
        return pairs;
    }
    // Collects captions from the basic tiles and then the vendor tiles that pass the current
    // filters. Recent tiles are left out, so they can't add a caption a second time.
    QStringList ShownCaptions()
    {
        QStringList shown;
        for (const auto *list : {&chooser->ButtonListBasic(), &chooser->ButtonListVendor()})
            for (const TConnectionButton *tile : *list)
                if (TConnectionDialogForm::IsButtonShown(tile))
                    shown << tile->Caption();
        return shown;
    }
    // Runs the timer's handler by hand instead of waiting for the timer, so the tiles can be
    // checked right after the call.
    void Search(const QString &text)
    {
        chooser->beSearch->setText(text);
        chooser->tiSearchTimer();
    }
    // Searches the basic and vendor lists whether or not the tile is shown at the moment. A recent
    // tile of the same pair is not returned, and the result is null when neither list has the
    // pair.
    TConnectionButton *Tile(TCCConnType type, qint32 provider)
    {
        for (const auto *list : {&chooser->ButtonListBasic(), &chooser->ButtonListVendor()})
            for (TConnectionButton *tile : *list)
                if (tile->ConnType() == type && tile->ServiceProvider() == provider)
                    return tile;
        return nullptr;
    }
    // Takes the editor as ready once its window title equals its TitleCap. ConnForm must already
    // be set, which is why the tests go through Next or wait for the editor before calling this.
    bool EditorReady()
    {
        TConnectionForm *editor = chooser->ConnForm();
        return WaitFor([editor] { return editor->windowTitle() == editor->TitleCap(); });
    }

    // Null until Open, and set back to null by the tests that free the window themselves; TearDown
    // relies on this.
    TConnectionDialogForm *chooser = nullptr;
};

// In the dark theme the tiles page is dark, and the filters' captions and
// boxes stand out from it: what the window paints, not the colours it sets.
TEST_F(ChooserTest, TheDarkThemeShowsTheFiltersLightOnDark)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    // The theme is a global option, so it is dark just while the window is built and is put back
    // at once. A failed assertion further down then can't leave later tests in the dark theme.
    ZelmoraOptions.ZelmoraTheme = themeDark;
    Open();
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    const QImage shot = chooser->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    // The darkest and the lightest grey inside a control as painted.
    const auto greys = [&](QWidget *control) {
        // Widget positions are in logical pixels but the picture is in device pixels. At a ratio
        // of 2, a control at x 10 with width 50 covers columns 20 to 119, and right() is that last
        // column, hence the inclusive loops.
        const QRect area(control->mapTo(chooser, QPoint(0, 0)) * ratio, control->size() * ratio);
        // Each value starts at the opposite extreme, so the first pixel read replaces both.
        int darkest = 255, lightest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const int grey = qGray(shot.pixel(x, y));
                darkest = std::min(darkest, grey);
                lightest = std::max(lightest, grey);
            }
        return std::pair{darkest, lightest};
    };
    // A point just inside the panel's corner, scaled to device pixels like the areas above.
    const QPoint corner = chooser->plConnLeft->mapTo(chooser, QPoint(4, 4)) * ratio;
    EXPECT_LT(qGray(shot.pixel(corner)), 90) << "the filter side is dark";
    QList<QWidget *> shown{chooser->laFilterConnType, chooser->laFilterVendor};
    // Guards the first() below, which must not be called on an empty list.
    ASSERT_FALSE(chooser->FilterListConnType().isEmpty());
    shown << chooser->FilterListConnType().first();
    for (QWidget *control : shown) {
        const auto [darkest, lightest] = greys(control);
        // The two limits work as a pair: a control painted evenly dark passes the first and fails
        // the second. Blended pixels at the letters' edges don't matter, because just the two
        // extremes are compared.
        EXPECT_LT(darkest, 90) << control->objectName().toStdString() << ": a dark ground";
        EXPECT_GT(lightest, 170) << control->objectName().toStdString() << ": light text on it";
    }
}

TEST_F(ChooserTest, OffersEveryKindWithDamengOnlyUnderItsVendor)
{
    Open();
    QList<TCCConnType> basic;
    for (const TConnectionButton *tile : chooser->ButtonListBasic())
        basic << tile->ConnType();
    // The order is checked as well as the set, since it is the order in which the basic tiles are
    // listed.
    EXPECT_EQ(basic, (QList<TCCConnType>{ccMYSQL, ccPGSQL, ccMSSQL, ccORA, ccSQLITE, ccMARIADB, ccMONGODB, ccREDIS,
                                         ccSNOWFLAKE, ccODBC}));
    // The basic list above has no ccDAMENG, so a tile found here can come from the vendor list
    // alone.
    EXPECT_NE(Tile(ccDAMENG, 0), nullptr);
    EXPECT_EQ(chooser->FilterListVendor().size(), 5); // AWS, Fujitsu, Google Cloud, Microsoft, Oracle
    // The first tile is chosen; no recents, so the basic tiles start the grid.
    ASSERT_NE(chooser->SelectedButton(), nullptr);
    EXPECT_EQ(chooser->SelectedButton()->ConnType(), ccMYSQL);
    // isVisibleTo asks whether the heading would show inside the scroll content, whatever the
    // state of the window around it. Both headings belong to a grid split into recents and the
    // rest, so without recents neither appears.
    EXPECT_FALSE(chooser->laConnRecents->isVisibleTo(chooser->plConnScrollContent));
    EXPECT_FALSE(chooser->laConnAll->isVisibleTo(chooser->plConnScrollContent));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("New Connection"));
}

// Every tile shows its product's own picture, in its open state, drawn from
// the picture the connection names: never the lettered stand-in, which is
// for a product without one.
TEST_F(ChooserTest, EveryTileShowsThePictureItsProductNames)
{
    Open();
    int tiles = 0;
    for (const auto *list : {&chooser->ButtonListBasic(), &chooser->ButtonListVendor()})
        for (const TConnectionButton *tile : *list) {
            ++tiles;
            const QString opened = ObtainServerIconResourceName(tile->ConnType(), tile->ServiceProvider(), true);
            const QString closed = ObtainServerIconResourceName(tile->ConnType(), tile->ServiceProvider(), false);
            SCOPED_TRACE(tile->Caption().toStdString() + " " + opened.toStdString());
            ASSERT_FALSE(opened.isEmpty());
            const QPixmap named = LoadScaledResourcePixmap(opened, 1.0);
            ASSERT_FALSE(named.isNull()) << "no picture of that name";
            // The tile shows the open picture, so the closed one is just checked to exist.
            EXPECT_FALSE(LoadScaledResourcePixmap(closed, 1.0).isNull()) << closed.toStdString();
            const QPixmap shown = tile->Image()->pixmap();
            ASSERT_FALSE(shown.isNull());
            // The named picture is loaded at scale 1.0 and brought to the size the tile shows.
            // Both sides are converted to one format because QImage treats images of different
            // formats as unequal.
            EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                      named.scaled(shown.size()).toImage().convertToFormat(QImage::Format_ARGB32))
                << "the tile does not show the named picture";
        }
    // Keeps the test from passing on empty or nearly empty lists, where the loop would check
    // little or nothing.
    EXPECT_GT(tiles, 20);
}

TEST_F(ChooserTest, TheSearchBoxAndViewButtonsKeepToTheRightEdgeAsTheWindowResizes)
{
    Open();
    // With two widths, a position that was right for one size and then stayed put is caught at the
    // other.
    for (int width : {900, 1200}) {
        chooser->resize(width, chooser->height());
        QApplication::processEvents();
        const int right = chooser->plConnRightTop->width();
        // QRect::right() is the last column inside the rectangle, so adding 1 gives the edge. If
        // the top panel were 700 wide, the search box would end at 684; with the box starting at
        // 500, the list button would end at 492 and the icon button exactly where the list button
        // starts.
        EXPECT_EQ(chooser->beSearch->geometry().right() + 1, right - 16) << width;
        EXPECT_EQ(chooser->btListView->geometry().right() + 1, chooser->beSearch->x() - 8) << width;
        EXPECT_EQ(chooser->btIconView->geometry().right() + 1, chooser->btListView->x()) << width;
        // Clear of the caption on the left.
        EXPECT_GT(chooser->btIconView->x(), chooser->laMsgSelectConnType->geometry().right()) << width;
    }
}

TEST_F(ChooserTest, SearchAndTypeFilterNarrowTheTiles)
{
    Open();
    // The lower-case text is folded to GCP, a keyword that comes with the vendor, so tiles are
    // found whose captions never mention it.
    Search(QStringLiteral("gcp"));
    const QStringList google = ShownCaptions();
    ASSERT_FALSE(google.isEmpty());
    for (const QString &caption : google)
        EXPECT_TRUE(caption.startsWith(QStringLiteral("Google"))) << caption.toStdString();

    Search(QString::fromUtf8("阿里云"));
    const QStringList alibaba = ShownCaptions();
    EXPECT_EQ(alibaba.size(), 10);
    for (const QString &caption : alibaba)
        EXPECT_TRUE(caption.startsWith(QStringLiteral("Alibaba Cloud"))) << caption.toStdString();

    Search(QStringLiteral("MySQL"));
    QStringList mysql = ShownCaptions();
    // This product has MySQL in its own name. TiDB is of type ccMYSQL too, but the word is not
    // among its keywords, so the search leaves it out.
    EXPECT_TRUE(mysql.contains(QStringLiteral("OceanBase Enterprise Edition (MySQL Mode)")));
    EXPECT_FALSE(mysql.contains(QStringLiteral("TiDB")));
    EXPECT_FALSE(mysql.contains(QStringLiteral("OceanBase Community Edition")));
    // Only the MySQL type box stays; checking it hides the compatible products.
    TImageCheckBox *mysqlBox = nullptr;
    for (TImageCheckBox *box : chooser->FilterListConnType()) {
        // Tag holds the box's connection type. isHidden reads the box's own flag, so the state of
        // its parents has no influence.
        EXPECT_EQ(!box->isHidden(), box->Tag == ccMYSQL) << box->text().toStdString();
        if (box->Tag == ccMYSQL)
            mysqlBox = box;
    }
    ASSERT_NE(mysqlBox, nullptr);
    // The type box works on top of the search text still in place. Hosted MySQL such as Amazon RDS
    // stays, while a compatible product goes even though its caption matches the search.
    mysqlBox->click();
    mysql = ShownCaptions();
    EXPECT_TRUE(mysql.contains(QStringLiteral("Amazon RDS for MySQL")));
    EXPECT_FALSE(mysql.contains(QStringLiteral("OceanBase Enterprise Edition (MySQL Mode)")));

    Search(QStringLiteral("no such product"));
    EXPECT_TRUE(ShownCaptions().isEmpty());
    EXPECT_FALSE(chooser->laNoItems->isHidden());
    // With no tile left there is nothing to go on with, so Next must be off.
    EXPECT_FALSE(chooser->btNext->isEnabled());
    // Typing a plus sign on a tile does nothing; a letter goes to the search.
    chooser->ResetFilters();
    // ResetFilters has to bring back a selected tile and also empty the search box, which the
    // check after the plus sign depends on.
    ASSERT_NE(chooser->SelectedButton(), nullptr);
    chooser->SelectedButton()->setFocus();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(chooser->SelectedButton(), &plus);
    EXPECT_EQ(chooser->beSearch->text(), QString());
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
    QApplication::sendEvent(chooser->SelectedButton(), &letter);
    EXPECT_EQ(chooser->beSearch->text(), QStringLiteral("r"));
}

TEST_F(ChooserTest, ArrowKeysWalkTheGrid)
{
    Open();
    // A list of rows, each a list of tiles; the sizes are asserted before the test indexes into
    // them.
    const auto &grid = chooser->ButtonGrid();
    ASSERT_GE(grid.size(), 2);
    ASSERT_GE(grid[0].size(), 2);
    grid[0][0]->setFocus();
    // Sends each key to whatever has the focus now, so the walk works just as long as the focus
    // moves along with the selection.
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    press(Qt::Key_Right);
    EXPECT_EQ(chooser->SelectedButton(), grid[0][1]);
    press(Qt::Key_Down);
    // Right and Down lead from row 0, column 0 through column 1 to row 1. Left and Up then have to
    // lead back to the starting tile.
    EXPECT_EQ(chooser->SelectedButton()->Row(), 1);
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    EXPECT_EQ(chooser->SelectedButton(), grid[0][0]);
    press(Qt::Key_Up); // nothing above row 0
    EXPECT_EQ(chooser->SelectedButton(), grid[0][0]);
}

TEST_F(ChooserTest, RecentsKeepFiveDistinctPairsNewestFirst)
{
    // An unknown code, a repeat and a pair without a tile are skipped.
    WritePair(0, ccPGSQL, 0);
    WriteSlot(1, QStringLiteral("ccNoSuchSystem"), QStringLiteral("spDefault"));
    WritePair(2, ccSQLITE, 0);
    WritePair(3, ccPGSQL, 0);
    WritePair(4, ccMYSQL, 14);
    Open();
    // Slots 0, 2 and 4 survive in that order: slot 1 holds an unknown type and slot 3 repeats slot
    // 0.
    EXPECT_EQ(RecentTiles(), (QList<QPair<TCCConnType, qint32>>{{ccPGSQL, 0}, {ccSQLITE, 0}, {ccMYSQL, 14}}));
    EXPECT_TRUE(chooser->laConnRecents->isVisibleTo(chooser->plConnScrollContent));
    EXPECT_TRUE(chooser->laConnAll->isVisibleTo(chooser->plConnScrollContent));

    // An existing pair moves to the front without a repeat.
    chooser->SaveRecent(ccSQLITE, 0);
    // SQLite moves from second to first, and the unknown and repeated entries are gone from the
    // registry too, not just from the tiles.
    EXPECT_EQ(Slots(), (QList<QPair<TCCConnType, qint32>>{{ccSQLITE, 0}, {ccPGSQL, 0}, {ccMYSQL, 14}}));

    // A sixth distinct pair drops the oldest.
    chooser->LoadRecents();
    for (const auto &[type, provider] :
         QList<QPair<TCCConnType, qint32>>{{ccMARIADB, 0}, {ccREDIS, 0}, {ccMONGODB, 1}}) {
        // Reloading after each save makes the next pair go in front of the list just stored.
        chooser->SaveRecent(type, provider);
        chooser->LoadRecents();
    }
    // Three pairs were stored before the loop. MariaDB makes four, Redis five and MongoDB would
    // make six, so the last one, MySQL with provider 14, drops out.
    EXPECT_EQ(Slots(), (QList<QPair<TCCConnType, qint32>>{
                           {ccMONGODB, 1}, {ccREDIS, 0}, {ccMARIADB, 0}, {ccSQLITE, 0}, {ccPGSQL, 0}}));

    chooser->acClearRecentsExecute();
    EXPECT_TRUE(chooser->ButtonListRecents().isEmpty());
    EXPECT_TRUE(Slots().isEmpty());
    EXPECT_NE(chooser->SelectedButton(), nullptr);
}

// With a recent tile chosen, Clear All Recents selects the first tile of
// the grid, and Next goes on with it at once.
TEST_F(ChooserTest, AfterClearingTheRecentsNextGoesOnWithTheFirstTile)
{
    WritePair(0, ccPGSQL, 0);
    Open();
    ASSERT_EQ(RecentTiles().size(), 1);
    QTest::mouseClick(chooser->ButtonListRecents().first(), Qt::LeftButton);
    ASSERT_TRUE(chooser->btNext->isEnabled());

    // Removes the tile that was selected a moment ago, so the selection is read anew afterwards
    // instead of being kept from before.
    chooser->acClearRecents->trigger();
    TConnectionButton *first = chooser->SelectedButton();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(chooser->btNext->isEnabled());
    QTest::mouseClick(chooser->btNext, Qt::LeftButton);
    ASSERT_NE(chooser->ConnForm(), nullptr) << "Next went nowhere";
    // Compared with the tile the window itself selected, so the test doesn't depend on which
    // product comes first.
    EXPECT_EQ(chooser->ConnForm()->ConnType(), first->ConnType());
}

TEST_F(ChooserTest, EditorIsKeptForTheSameKindAndReplacedForAnotherProduct)
{
    Open();
    // Calls the click handlers directly; the tile is looked up by its pair, so its place in the
    // grid doesn't matter.
    chooser->ConnectionButtonClick(Tile(ccMYSQL, 0));
    chooser->btNextClick();
    TConnectionForm *first = chooser->ConnForm();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(EditorReady());
    EXPECT_TRUE(chooser->plMain->isHidden());
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("New Connection (MySQL)"));

    chooser->btBackClick();
    EXPECT_FALSE(chooser->plMain->isHidden());
    // Going back hides the editor but keeps it, which is what lets the next step find the same
    // object again.
    EXPECT_TRUE(first->isHidden());
    chooser->ConnectionButtonClick(Tile(ccMYSQL, 1));
    chooser->btNextClick();
    // Amazon RDS for MySQL is still the same kind, so the editor stays and takes on the new
    // provider and title.
    EXPECT_EQ(chooser->ConnForm(), first);
    EXPECT_EQ(first->ServiceProvider(), 1);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("New Connection (Amazon RDS for MySQL)"));

    chooser->btBackClick();
    EXPECT_EQ(chooser->SelectedButton(), Tile(ccMYSQL, 1));
    chooser->ConnectionButtonClick(Tile(ccMYSQL, 14));
    chooser->btNextClick();
    // Provider 14 is another product although its type is also ccMYSQL, so a new editor is
    // expected. The old pointer is compared but no longer followed, since its editor has been
    // replaced.
    EXPECT_NE(chooser->ConnForm(), first);
    EXPECT_EQ(chooser->ConnForm()->ConnType(), ccMYSQL);
    EXPECT_EQ(chooser->ConnForm()->ServiceProvider(), 14);
    ASSERT_TRUE(EditorReady());
}

// Cancel in the editor ends the chooser, as its own Cancel does, instead of
// leaving an empty window behind; nothing is saved.
TEST_F(ChooserTest, CancelInTheEditorClosesTheChooser)
{
    for (const TCCConnType type : {ccREDIS, ccMYSQL}) {
        SCOPED_TRACE(int(type));
        Open();
        chooser->ConnectionButtonClick(Tile(type, 0));
        QTest::mouseClick(chooser->btNext, Qt::LeftButton);
        TConnectionForm *editor = chooser->ConnForm();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(EditorReady());
        QTest::mouseClick(editor->btCancel, Qt::LeftButton);
        // Waits instead of checking at once, because the chooser may get its result after the
        // click has returned.
        EXPECT_TRUE(WaitFor([&] { return chooser->ModalResult() == mrCancel; }));
        // Each round opens a window of its own, so this one is freed before Open overwrites the
        // pointer, and TearDown then finds null.
        chooser->Free();
        chooser = nullptr;
    }
}

// Once a kind is chosen, the chooser and its editor show that kind's open
// connection picture instead of the chooser's folder.
TEST_F(ChooserTest, TheEditorsWindowShowsItsConnectionsPicture)
{
    // QIcon has no comparison of its own, so icons are drawn at 16 by 16 and compared as images.
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    for (const TCCConnType type : {ccREDIS, ccMYSQL}) {
        SCOPED_TRACE(int(type));
        Open();
        // Taken before a kind is chosen, because the chooser's own icon changes afterwards.
        const QImage folder = picture(chooser->windowIcon());
        chooser->ConnectionButtonClick(Tile(type, 0));
        QTest::mouseClick(chooser->btNext, Qt::LeftButton);
        TConnectionForm *editor = chooser->ConnForm();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(EditorReady());
        QApplication::processEvents();
        EXPECT_FALSE(editor->windowIcon().isNull());
        // The three checks build on each other: the editor's icon is not the folder, the chooser
        // has the same icon as the editor, and that icon is the kind's open picture from the image
        // list.
        EXPECT_NE(picture(editor->windowIcon()), folder);
        EXPECT_EQ(picture(chooser->windowIcon()), picture(editor->windowIcon()));
        EXPECT_EQ(picture(editor->windowIcon()), picture(ImageListIcon16(editor, ObtainServerImageIndex(type, 0, true))));
        chooser->Free();
        chooser = nullptr;
    }
}

TEST_F(ChooserTest, NewSQLiteConnectionIsSavedRememberedAndHandedBack)
{
    Open();
    chooser->ConnectionButtonClick(Tile(ccSQLITE, 0));
    chooser->btNextClick();
    TConnectionForm *editor = chooser->ConnForm();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(EditorReady());
    editor->edConnectionName->setText(QStringLiteral("picked"));
    editor->rbSQLite3->click();
    editor->edDatabaseFile->setText(documents.filePath(QStringLiteral("picked.db")));
    editor->btOK->click();
    // The fixture's collected messages are printed on failure, so an error raised while saving
    // shows up in the test output.
    ASSERT_TRUE(WaitFor([&] { return chooser->ModalResult() == mrOk; })) << messages.join('\n').toStdString();
    void *made = chooser->NewServerHandle();
    ASSERT_NE(made, nullptr);
    TCMBase *server = ObtainCMBaseByHandle(made, true);
    // The name is read between beginReadAccess and endAccess; every begin needs its matching end.
    server->beginReadAccess();
    EXPECT_EQ(server->GetName(), QStringLiteral("picked"));
    server->endAccess();
    // Exactly one pair is expected, so this also relies on the recents being empty when the test
    // starts.
    EXPECT_EQ(Slots(), (QList<QPair<TCCConnType, qint32>>{{ccSQLITE, 0}}));
}

// A connection of a hosted service is remembered with its service, not as
// the plain system.
TEST_F(ChooserTest, ANewHostedConnectionIsRememberedWithItsServiceProvider)
{
    for (const TCCConnType type : {ccPGSQL, ccMYSQL}) {
        SCOPED_TRACE(int(type));
        // Clears what the previous round remembered, since each round expects to find its own pair
        // and no other.
        zplatform::SettingsStore::deleteKey(SettingsRoot::CurrentUser, ConnectionChooserKeyPath() + QStringLiteral("\\Recents"));
        Open();
        TConnectionButton *tile = Tile(type, ServiceProviders::spRDS);
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton);
        QTest::mouseClick(chooser->btNext, Qt::LeftButton);
        TConnectionForm *editor = chooser->ConnForm();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(EditorReady());
        // The type number keeps the names of the two rounds apart, as both connections go into the
        // same project.
        editor->edConnectionName->setText(QStringLiteral("hosted %1").arg(int(type)));
        editor->edHost->setText(QStringLiteral("db.example"));
        QTest::mouseClick(editor->btOK, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return chooser->ModalResult() == mrOk; })) << messages.join('\n').toStdString();
        EXPECT_EQ(Slots(), (QList<QPair<TCCConnType, qint32>>{{type, ServiceProviders::spRDS}}));
        chooser->Free();
        chooser = nullptr;
        // A fresh window has to rebuild the tile from the registry, which proves that the provider
        // survives being written and read back.
        Open();
        EXPECT_EQ(RecentTiles(), (QList<QPair<TCCConnType, qint32>>{{type, ServiceProviders::spRDS}}));
        chooser->Free();
        chooser = nullptr;
    }
}

TEST_F(ChooserTest, ConnectionLinkOpensTheEditorFilledInAndSavesNothing)
{
    Open();
    auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(localProject(), true));
    ASSERT_NE(project, nullptr);
    // Counts the project's children under read access and copies the number before the access
    // ends, so it can be compared later.
    const auto connectionsOfProject = [project] {
        project->beginReadAccess();
        const quint32 count = project->getChildrenCount();
        project->endAccess();
        return count;
    };
    const quint32 before = connectionsOfProject();
    chooser->btNewConnWithURIClick();
    // The main page is disabled while the link page is open.
    EXPECT_FALSE(chooser->plMain->isEnabled());
    ASSERT_TRUE(chooser->URIPanel()->isVisible());
    // %2F is an encoded slash, so the file is /tmp/linked.db. The editor is later expected to hand
    // the link back in its encoded form.
    const QString link = QStringLiteral("zelmora://connection?type=sqlite&name=linked&file=%2Ftmp%2Flinked.db");
    chooser->URIPanel()->meZelmoraURI->setPlainText(link);
    chooser->URIPanel()->btApply->click();
    ASSERT_TRUE(WaitFor([&] { return chooser->ConnForm() != nullptr; })) << messages.join('\n').toStdString();
    TConnectionForm *editor = chooser->ConnForm();
    EXPECT_EQ(editor->ConnType(), ccSQLITE);
    EXPECT_EQ(editor->URI(), link);
    EXPECT_TRUE(editor->URIIsZelmora());
    ASSERT_TRUE(EditorReady());
    EXPECT_FALSE(editor->isHidden());
    // Nothing is made until the user saves.
    EXPECT_EQ(connectionsOfProject(), before);
    // No result yet means that opening the editor from a link has not ended the chooser.
    EXPECT_EQ(chooser->ModalResult(), mrNone);

    // A link that describes no connection leaves the link page usable.
    chooser->btBackClick();
    chooser->btNewConnWithURIClick();
    chooser->URIPanel()->meZelmoraURI->setPlainText(QStringLiteral("https://example.invalid/"));
    chooser->URIPanel()->btApply->click();
    // Waits for the error first and then for the Apply button, so the button is not checked before
    // the link has been turned down.
    ASSERT_TRUE(WaitFor([&] { return !CoreErrors().isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return chooser->URIPanel()->btApply->isEnabled(); }));
    EXPECT_TRUE(chooser->URIPanel()->isVisible());
}

} // namespace connections_ChooserTest
