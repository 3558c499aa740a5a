// The connection editor's Advanced rows, the PostgreSQL host mode, the
// option lists of the character-set boxes and the status diagram, over the
// real libkor.
#include "Connection.h"
#include "ConnectionStatusDiagram.h"
#include "Languages.h"
#include "ZelmoraOptions.h"
#include "NotificationBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QLayout>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "ConnectionWindowFixture.h"
#include "MongoStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace connections_ConnectionAdvancedTest {

using namespace libkorInterface;

// Checks which rows, pages, choices and status pictures the connection editor shows for the
// different database systems, and that entered values survive a trip through the settings. Each
// test gets its editor from Prepared, which destroys the previous one, so a pointer from an
// earlier call is dead after the next. The round-trip tests fill controls, call
// SaveControlsToSettings, overwrite the controls, then call LoadControlsFromSettings; without the
// overwriting, a load that did nothing would pass. Many tests set a combo box and then call its
// change handler themselves, while the keyboard and mouse tests need the window shown with the
// right page in front.
class ConnectionAdvancedTest : public ConnectionWindowTest {
protected:
    // The editor is destroyed before the base fixture goes, so that it does not outlive what that
    // fixture set up for it. When a test made no editor the pointer is null, and deleting null
    // does nothing.
    void TearDown() override
    {
        delete form.data();
        ConnectionWindowTest::TearDown();
    }

    // Replaces the fixture's editor with a new one for the given system and provider, and returns
    // once its preparation has reported its end. The fixture keeps ownership, so callers must not
    // delete the result. A preparation that does not finish is recorded as a failure, but the
    // editor is still returned and the test goes on.
    TConnectionForm *Prepared(TCCConnType type, qint32 provider = 0)
    {
        delete form.data();
        form = new TConnectionForm;
        bool prepared = false;
        // The callback is set before the preparation starts, so that its end is not missed however
        // early it comes.
        form->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
        form->PrepareShowLibKor(type, provider, nullptr, localProject(), false);
        EXPECT_TRUE(WaitFor([&] { return prepared; }));
        // The callback refers to the local flag, which is gone once this method returns. Left in
        // place, a later preparation of the same editor would write through a dead reference.
        form->AfterPrepareEvent = nullptr;
        return form;
    }

    // A QPointer turns null when the editor is destroyed, which makes the repeated deletes
    // harmless. Tests also use it to reach the newest editor when a helper, rather than the test
    // itself, called Prepared.
    QPointer<TConnectionForm> form;
};

// Each row is looked up by object name and asked for its visibility in the form, so the window
// need not be shown. The hidden list matters as much as the shown one: it catches a row that leaks
// in from another system.
TEST_F(ConnectionAdvancedTest, EachSystemShowsItsOwnAdvancedRows)
{
    struct Case {
        TCCConnType type;
        const char *shown;
        const char *hidden;
    };
    // The names are parted by blanks. Where a list runs over two literals, the first must end in a
    // blank, or the last name of one and the first of the next would join into a name no widget
    // has.
    const Case cases[] = {
        {ccMYSQL,
         "cbClientDriverVersion cbClientCharacterSet edPingInterval edConnectionTimeout edReadTimeout edWriteTimeout "
         "ckCompression edSocket edSessionLimit btCompatibility",
         "cbClientDriverEncoding cbOracleCharsetID edExecutionTimeout ckRetryReads"},
        {ccPGSQL, "cbClientDriverEncoding edPingInterval edConnectionParameters",
         "cbClientCharacterSet edConnectionTimeout ckCompression edSocket btCompatibility"},
        {ccORA, "cbOracleCharsetID cbRole ckOSAuthentication edPingInterval", "edConnectionTimeout cbClientCharacterSet"},
        {ccMSSQL, "cbNativeClientDriver edConnectionTimeout edExecutionTimeout ckTrustServerCertificate ckUseEncryption",
         "edReadTimeout cbEncoding"},
        {ccSQLITE, "ckSQLiteEncrypted cbSQLiteCipherName edInitialQueries",
         "edSessionLimit edPingInterval edSQLiteCipherLegacyPageSize"},
        {ccMONGODB, "cbClientDriverVersion edServerSelectionTimeout edSocketTimeout ckRetryReads ckRetryWrites",
         "edReadTimeout btCompatibility"},
        {ccREDIS, "edPingInterval edConnectionTimeout btCompatibility", "edInitialQueries cbEncoding"},
        {ccSNOWFLAKE, "edSessionLimit edConnectionParameters edInitialQueries", "edPingInterval edConnectionTimeout"},
        {ccDAMENG, "edSessionLimit edConnectionParameters edInitialQueries", "edPingInterval cbClientDriverVersion"},
    };
    for (const Case &c : cases) {
        TConnectionForm *editor = Prepared(c.type);
        // A name that finds no widget is a failure of its own. The lambda then returns false,
        // which alone would satisfy the hidden list and let a misspelt name pass there.
        const auto rowShown = [editor](const QString &name) {
            QWidget *field = editor->findChild<QWidget *>(name);
            EXPECT_NE(field, nullptr) << name.toStdString();
            return field && editor->IsRowVisible(field);
        };
        for (const QString &name : QString::fromLatin1(c.shown).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(rowShown(name)) << c.type << " " << name.toStdString();
        for (const QString &name : QString::fromLatin1(c.hidden).split(' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(rowShown(name)) << c.type << " " << name.toStdString();
    }
}

// Only English is offered, but the page keeps the layouts for the longer
// Japanese and Russian captions: where the field column starts and how
// wide the long fields and the socket and session-limit boxes are.
TEST_F(ConnectionAdvancedTest, JapaneseAndRussianCaptionsGetTheirOwnColumns)
{
    // The language is a global option shared with other tests, so it is put back on the last line.
    // The checks here are EXPECTs, which go on after a failure; an ASSERT would return before the
    // restoration.
    const TLanguageID saved = ZelmoraOptions.UILanguage;
    // Positions are x coordinates within the Advanced page and widths are in pixels, so results
    // from different editors can be compared directly.
    struct Layout {
        int pingLeft, socketLeft, settingsWidth, socketBoxWidth, captionsRight;
    };
    // The language is set before the editor is prepared, so that the new editor is prepared under
    // it. Each call replaces the fixture's editor, which means that form afterwards is the one
    // measured last.
    const auto measure = [this](TLanguageID language, TCCConnType type) {
        ZelmoraOptions.UILanguage = language;
        TConnectionForm *editor = Prepared(type);
        // The window is not shown here, so the page is given a fixed size and its layout is
        // activated by hand. Otherwise the geometry read below would not yet be worked out.
        editor->tsAdvanced->resize(860, 640);
        editor->tsAdvanced->layout()->activate();
        // The fields may sit inside nested containers, so their own x would be relative to the
        // nearest parent. Mapping to the page gives them one common origin.
        const auto left = [editor](QWidget *field) { return field->mapTo(editor->tsAdvanced, QPoint()).x(); };
        // Where the widest shown caption ends: a caption wider than its
        // column takes the fields further right.
        int captionsRight = 0;
        auto *rows = static_cast<QFormLayout *>(editor->tsAdvanced->layout());
        // The test is for isHidden and not for isVisible, because in a window that was not shown
        // isVisible is false for every label. Captions of hidden rows are left out, as they claim
        // no width.
        for (int row = 0; row < rows->rowCount(); ++row)
            if (QLayoutItem *item = rows->itemAt(row, QFormLayout::LabelRole); item && item->widget() &&
                                                                               !item->widget()->isHidden())
                captionsRight = std::max(captionsRight, left(item->widget()) + item->widget()->sizeHint().width());
        // The right edge of the captions serves the English check below. If ScaleValue left its
        // numbers unchanged, captions ending at 150 would keep the fields at 180, since 158 is
        // less, while captions ending at 190 would push them to 198.
        return Layout{left(editor->edPingInterval), left(editor->edSocket), editor->edSettingSavePath->width(),
                      editor->ckSocket->width(), captionsRight};
    };
    const Layout english = measure(langEnglish, ccMYSQL);
    const Layout japanese = measure(langJapanese, ccMYSQL);
    // Here form is the Japanese editor just measured, so ScaleValue scales the design widths as
    // that very window does.
    EXPECT_EQ(japanese.pingLeft, form->ScaleValue(200));
    EXPECT_EQ(japanese.socketLeft, form->ScaleValue(200));
    EXPECT_EQ(japanese.settingsWidth, form->ScaleValue(308));
    EXPECT_EQ(japanese.socketBoxWidth, form->ScaleValue(183));
    // English keeps the page's own column at 180, unless a caption needs more.
    EXPECT_EQ(english.pingLeft, std::max(form->ScaleValue(180), english.captionsRight + form->ScaleValue(8)));
    EXPECT_NE(english.settingsWidth, japanese.settingsWidth);
    // The Japanese layout is MySQL's and MariaDB's only.
    EXPECT_EQ(measure(langJapanese, ccPGSQL).pingLeft, measure(langEnglish, ccPGSQL).pingLeft);

    // Russian widens the boxes in front of the socket and the session limit as well: with boxes
    // 253 wide, both of their fields start at 270, which the next lines check on each row
    // separately.
    const Layout russian = measure(langRussian, ccMYSQL);
    EXPECT_EQ(russian.socketBoxWidth, form->ScaleValue(253));
    EXPECT_EQ(russian.socketLeft, form->ScaleValue(270));
    // The session-limit row is not part of Layout, so it is read straight from form, which is
    // still the Russian editor.
    EXPECT_EQ(form->ckSessionLimit->width(), form->ScaleValue(253));
    EXPECT_EQ(form->edSessionLimit->mapTo(form->tsAdvanced, QPoint()).x(), form->ScaleValue(270));

    // Back in English the page has its own columns again.
    const Layout again = measure(langEnglish, ccMYSQL);
    // A fresh English editor made after the others must match the first one. This would fail if a
    // wider column of another language were kept somewhere outside the editor.
    EXPECT_EQ(again.pingLeft, english.pingLeft);
    EXPECT_EQ(again.socketBoxWidth, english.socketBoxWidth);
    ZelmoraOptions.UILanguage = saved;
}

// SQLite names the cipher library's file format, the library's own first;
// a legacy format shows its page size. The name is chosen for an encrypted
// file only, and never for a new SQLite 2 file.
TEST_F(ConnectionAdvancedTest, TheCipherNameOffersTheFormatsAndALegacyOneItsPageSize)
{
    TConnectionForm *editor = Prepared(ccSQLITE);
    editor->show();
    // Key presses and focus need a window that is really on screen, so the test stops here if it
    // does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    // The Advanced page is brought to the front because a control on a hidden page takes neither
    // the focus nor the clicks the way a user's would.
    editor->Pages()->setCurrentWidget(editor->tsAdvanced);
    QComboBox *names = editor->cbSQLiteCipherName;
    // On the box or the button itself, not the empty width beside it.
    const auto click = [](QAbstractButton *button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    };
    ASSERT_TRUE(editor->IsRowVisible(names));
    QStringList offered;
    for (int item = 0; item < names->count(); ++item)
        offered << names->itemText(item);
    EXPECT_EQ(offered, QStringList({QStringLiteral("SQLCipher 3"), QStringLiteral("SQLCipher 2 (legacy)"),
                                    QStringLiteral("SQLCipher 1 (legacy)")}));
    EXPECT_EQ(names->currentIndex(), 0);
    EXPECT_FALSE(editor->IsRowVisible(editor->edSQLiteCipherLegacyPageSize));
    EXPECT_FALSE(names->isEnabled()) << "the file is not encrypted";

    click(editor->ckSQLiteEncrypted);
    ASSERT_TRUE(editor->ckSQLiteEncrypted->isChecked());
    EXPECT_TRUE(names->isEnabled());
    // The format is changed with arrow keys, so the row follows a user's choice without the test
    // calling any handler. Down goes from entry 0 to the first legacy format and the page size
    // appears; Up goes back and it disappears.
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    ASSERT_EQ(names->currentText(), QStringLiteral("SQLCipher 2 (legacy)"));
    EXPECT_TRUE(editor->IsRowVisible(editor->edSQLiteCipherLegacyPageSize));
    QTest::keyClick(names, Qt::Key_Up);
    EXPECT_FALSE(editor->IsRowVisible(editor->edSQLiteCipherLegacyPageSize));

    // A SQLite 2 file locks the cipher name. Going on to SQLite 3, one click on the encryption box
    // must leave it ticked, which works only if it had lost its tick in between; were it still
    // ticked, the click would clear it.
    click(editor->rbSQLite2);
    ASSERT_TRUE(editor->rbSQLite2->isChecked());
    EXPECT_FALSE(names->isEnabled());
    click(editor->rbSQLite3);
    click(editor->ckSQLiteEncrypted);
    ASSERT_TRUE(editor->ckSQLiteEncrypted->isChecked());
    EXPECT_TRUE(names->isEnabled());
}

// The character-set boxes of the three systems live side by side in the same editor. Each system
// fills its own with Auto at index 0 and leaves the others empty, while the code-page box is
// filled regardless of the system.
TEST_F(ConnectionAdvancedTest, AutoLeadsOnlyTheOwnSystemsCharacterSetBox)
{
    TConnectionForm *mysql = Prepared(ccMYSQL);
    ASSERT_GT(mysql->cbClientCharacterSet->count(), 1);
    EXPECT_EQ(mysql->cbClientCharacterSet->itemText(0), QStringLiteral("Auto"));
    EXPECT_EQ(mysql->cbClientDriverEncoding->count(), 0);
    EXPECT_EQ(mysql->cbOracleCharsetID->count(), 0);
    // Code pages are there for everyone, UTF-8 among them, without the two
    // Unicode entries of the import windows.
    EXPECT_GT(mysql->cbEncoding->count(), 0);
    // The code page is the item's data. findData gives -1 when no item carries the value, so at
    // least 0 means offered and below 0 means left out.
    EXPECT_GE(mysql->cbEncoding->findData(65001), 0);
    EXPECT_LT(mysql->cbEncoding->findData(65535), 0);
    EXPECT_LT(mysql->cbEncoding->findData(65534), 0);

    // From here on the MySQL editor no longer exists, so its boxes must be checked before this
    // call.
    TConnectionForm *postgres = Prepared(ccPGSQL);
    ASSERT_GT(postgres->cbClientDriverEncoding->count(), 1);
    EXPECT_EQ(postgres->cbClientDriverEncoding->itemText(0), QStringLiteral("Auto"));
    EXPECT_EQ(postgres->cbClientCharacterSet->count(), 0);

    // ODBC has no character-set list of its own, yet the code pages are still offered.
    TConnectionForm *odbc = Prepared(ccODBC);
    EXPECT_EQ(odbc->cbClientCharacterSet->count(), 0);
    EXPECT_GT(odbc->cbEncoding->count(), 0);
}

// Only the beginning of the text is compared, so a newer library release does not break the test.
// The single entry shows that the list holds the linked library and nothing to choose between.
TEST_F(ConnectionAdvancedTest, ClientDriverVersionsNameTheLinkedClientLibraries)
{
    const std::pair<TCCConnType, QString> cases[] = {
        {ccMYSQL, QStringLiteral("MariaDB Connector/C ")},
        {ccMARIADB, QStringLiteral("MariaDB Connector/C ")},
        {ccMONGODB, QStringLiteral("MongoDB C Driver 1.")},
    };
    for (const auto &[type, name] : cases) {
        TConnectionForm *editor = Prepared(type);
        ASSERT_EQ(editor->cbClientDriverVersion->count(), 1) << type;
        EXPECT_TRUE(editor->cbClientDriverVersion->itemText(0).startsWith(name))
            << editor->cbClientDriverVersion->itemText(0).toStdString();
        // The version as one number is what the settings keep.
        EXPECT_GT(editor->cbClientDriverVersion->itemData(0).toInt(), 10000) << type;
    }
}

// Index 0 is Auto, under which the encoding row is not needed. Choosing a named set shows the row
// and going back to Auto hides it again.
TEST_F(ConnectionAdvancedTest, TheEncodingRowFollowsAnExplicitCharacterSet)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    ASSERT_EQ(editor->cbClientCharacterSet->currentIndex(), 0);
    EXPECT_FALSE(editor->IsRowVisible(editor->cbEncoding));
    // If latin1 were missing from the list, findText would give -1 and nothing would be chosen.
    // For MySQL that hides the row, so the next check would fail instead of passing by accident.
    editor->cbClientCharacterSet->setCurrentIndex(editor->cbClientCharacterSet->findText(QStringLiteral("latin1")));
    EXPECT_TRUE(editor->IsRowVisible(editor->cbEncoding));
    editor->cbClientCharacterSet->setCurrentIndex(0);
    EXPECT_FALSE(editor->IsRowVisible(editor->cbEncoding));

    // With nothing chosen (a list that failed), Oracle still offers the
    // encoding; MySQL and PostgreSQL do not.
    const std::pair<TCCConnType, bool> cases[] = {{ccORA, true}, {ccMYSQL, false}, {ccPGSQL, false}};
    for (const auto &[type, shown] : cases) {
        TConnectionForm *empty = Prepared(type);
        // All three boxes are emptied for each system, although only one of them belongs to it.
        // The result must therefore come from the system and not from a choice left in a foreign
        // box.
        for (QComboBox *box : {empty->cbOracleCharsetID, empty->cbClientCharacterSet, empty->cbClientDriverEncoding})
            box->setCurrentIndex(-1);
        // The handlers are called directly because a box that already stands at -1, as an empty
        // one does, sends no change signal when it is set to -1 again.
        empty->cbOracleCharsetIDChange();
        empty->cbClientCharacterSetChange();
        empty->cbClientDriverEncodingChange();
        EXPECT_EQ(empty->IsRowVisible(empty->cbEncoding), shown) << type;
    }
}

// Both directions are tried on every pair. A field that is simply enabled from the start would
// pass the first check but fail the second.
TEST_F(ConnectionAdvancedTest, TimeoutBoxesEnableTheirNumbers)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    const std::pair<QCheckBox *, QLineEdit *> pairs[] = {
        {editor->ckUsePingInterval, editor->edPingInterval},
        {editor->ckUseConnectionTimeout, editor->edConnectionTimeout},
        {editor->ckUseReadTimeout, editor->edReadTimeout},
        {editor->ckUseWriteTimeout, editor->edWriteTimeout},
        {editor->ckSessionLimit, editor->edSessionLimit},
    };
    // setChecked sends no signal when the box already has that state. The first check therefore
    // also covers a box that comes ticked, whose field must be enabled from the start.
    for (const auto &[box, field] : pairs) {
        box->setChecked(true);
        EXPECT_TRUE(field->isEnabled()) << box->objectName().toStdString();
        box->setChecked(false);
        EXPECT_FALSE(field->isEnabled()) << box->objectName().toStdString();
    }
}

// The trip covers a ticked box with its number, two lists and an unticked box, because each kind
// can be lost in a different way on saving or loading.
TEST_F(ConnectionAdvancedTest, PostgreSQLRowsAreWrittenAndReadBack)
{
    TConnectionForm *editor = Prepared(ccPGSQL);
    editor->ckUsePingInterval->setChecked(true);
    editor->edPingInterval->setText(QStringLiteral("45"));
    editor->cbClientDriverEncoding->setCurrentIndex(editor->cbClientDriverEncoding->findText(QStringLiteral("LATIN1")));
    // The encoding row belongs to a named character set, so LATIN1 has to be chosen before an
    // encoding is picked. With Auto the row would be hidden.
    ASSERT_TRUE(editor->IsRowVisible(editor->cbEncoding));
    // The encoding is chosen and later compared by its code page rather than by its position, so
    // added entries do not matter.
    editor->cbEncoding->setCurrentIndex(editor->cbEncoding->findData(1252));
    editor->ckSessionLimit->setChecked(false);
    editor->SaveControlsToSettings();

    // Every control gets a value opposite to the saved one. The session-limit box is ticked here
    // for that reason: only a load that really reads the settings can untick it.
    editor->ckUsePingInterval->setChecked(false);
    editor->edPingInterval->clear();
    editor->cbClientDriverEncoding->setCurrentIndex(0);
    editor->cbEncoding->setCurrentIndex(0);
    editor->ckSessionLimit->setChecked(true);
    editor->LoadControlsFromSettings();

    EXPECT_TRUE(editor->ckUsePingInterval->isChecked());
    EXPECT_EQ(editor->edPingInterval->text(), QStringLiteral("45"));
    EXPECT_EQ(editor->cbClientDriverEncoding->currentText(), QStringLiteral("LATIN1"));
    EXPECT_EQ(editor->cbEncoding->currentData().toInt(), 1252);
    // No limit: unticked, with the usual limit offered.
    EXPECT_FALSE(editor->ckSessionLimit->isChecked());
    EXPECT_EQ(editor->edSessionLimit->text(), QStringLiteral("10"));
}

// Two levels are at work. The compatibility box switches the whole page of overrides, and each
// override has its own box that frees its value. Both levels must be restored together with the
// values.
TEST_F(ConnectionAdvancedTest, CompatibilityOverridesAreWrittenAndReadBack)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    editor->btCompatibility->click();
    EXPECT_TRUE(editor->IsPageVisible(QStringLiteral("tsCompatibility")));
    // The box is first set to off and then to on, so both states are seen whatever a new
    // connection starts with.
    editor->ckCompatibilityMode->setChecked(false);
    EXPECT_FALSE(editor->laOverrideLowerCaseTableNamesDesc->isEnabled());
    editor->ckCompatibilityMode->setChecked(true);
    EXPECT_TRUE(editor->laOverrideLowerCaseTableNamesDesc->isEnabled());
    editor->ckOverrideSQLMode->setChecked(true);
    EXPECT_TRUE(editor->edSQLMode->isEnabled());
    editor->edSQLMode->setText(QStringLiteral("ANSI_QUOTES"));
    editor->ckOverrideViewListingMethod->setChecked(true);
    editor->cbViewListingMethod->setCurrentIndex(2);
    editor->SaveControlsToSettings();

    editor->ckCompatibilityMode->setChecked(false);
    editor->ckOverrideSQLMode->setChecked(false);
    editor->edSQLMode->clear();
    editor->cbViewListingMethod->setCurrentIndex(0);
    // Without its own tick the SQL mode is locked. This confirms that the reset really took effect
    // before the load has to undo it.
    EXPECT_FALSE(editor->edSQLMode->isEnabled());
    editor->LoadControlsFromSettings();
    EXPECT_TRUE(editor->ckCompatibilityMode->isChecked());
    EXPECT_TRUE(editor->ckOverrideSQLMode->isChecked());
    EXPECT_EQ(editor->edSQLMode->text(), QStringLiteral("ANSI_QUOTES"));
    EXPECT_EQ(editor->cbViewListingMethod->currentIndex(), 2);
}

// A stored connection that uses compatibility mode opens with the page of
// its overrides shown; one without, or a system without the page's
// button, keeps the page hidden.
TEST_F(ConnectionAdvancedTest, LoadingShowsTheCompatibilityPageOfAConnectionThatUsesIt)
{
    // ticked is the state that gets saved and shown is whether the page must open on loading. The
    // two differ for systems or providers without the page's button, where the stored tick is kept
    // but opens nothing.
    struct Case {
        TCCConnType type;
        qint32 provider;
        bool ticked;
        bool shown;
    };
    const Case cases[] = {
        {ccMYSQL, 0, true, true},
        {ccMYSQL, 0, false, false},
        {ccREDIS, 0, true, true},
        {ccREDIS, 8, true, false}, // Garnet has no compatibility button
        {ccMARIADB, 0, true, false},
    };
    for (const Case &c : cases) {
        TConnectionForm *editor = Prepared(c.type, c.provider);
        // The page has to be closed at the start, or the check after the load could not tell
        // whether the load opened it.
        ASSERT_FALSE(editor->IsPageVisible(QStringLiteral("tsCompatibility")));
        editor->ckCompatibilityMode->setChecked(c.ticked);
        editor->SaveControlsToSettings();
        // The box is turned to the opposite of what was saved, so the load has something to change
        // in both kinds of case.
        editor->ckCompatibilityMode->setChecked(!c.ticked);
        editor->LoadControlsFromSettings();
        EXPECT_EQ(editor->IsPageVisible(QStringLiteral("tsCompatibility")), c.shown)
            << c.type << " provider " << c.provider << " ticked " << c.ticked;
        // The overrides must follow the loaded tick even where the page stays hidden, so this is
        // checked for every case and not just for the shown ones.
        EXPECT_EQ(editor->ckOverrideSQLMode->isEnabled(), editor->ckCompatibilityMode->isChecked()) << c.type;
    }
    // A page the user opened stays open when the settings are read again.
    TConnectionForm *editor = Prepared(ccMYSQL);
    editor->btCompatibility->click();
    editor->LoadControlsFromSettings();
    EXPECT_TRUE(editor->IsPageVisible(QStringLiteral("tsCompatibility")));
}

// "host:port" of each member row, joined by spaces.
QString MemberRows(const QTreeWidget *list)
{
    // Column 0 holds the host and column 1 the port, so a row of m1.example and 27018 gives
    // m1.example:27018. An empty list gives an empty string, and the order of the rows is kept.
    QStringList rows;
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        rows << list->topLevelItem(index)->text(0) + QLatin1Char(':') + list->topLevelItem(index)->text(1);
    return rows.join(QLatin1Char(' '));
}

TEST_F(ConnectionAdvancedTest, MemberRowsAreSavedAsTheSettingsMembersAndReadBack)
{
    TConnectionForm *editor = Prepared(ccMONGODB);
    // The method is found by its value, so its place in the list may change. The handler is then
    // called directly to bring the rows in line with it.
    editor->cbConnMethod_MONGODB->setCurrentIndex(
        editor->cbConnMethod_MONGODB->findData(qint32(ConnMethodReplicaSet_MONGODB)));
    editor->cbConnMethodChange_MONGODB();
    ASSERT_TRUE(editor->IsRowVisible(editor->btInsertServer));
    EXPECT_FALSE(editor->btDiscoverServer_MONGODB->isEnabled()) << "no member to ask yet";
    // A new member takes the port that stands in the port field at that moment, so the field is
    // filled before the rows are added.
    editor->edPort->setText(QStringLiteral("27017"));
    for (int count = 0; count < 3; ++count)
        editor->btInsertClick();
    ASSERT_EQ(MemberRows(editor->lvMemberList), QStringLiteral("localhost:27017 localhost:27017 localhost:27017"));
    editor->lvMemberList->topLevelItem(0)->setText(0, QStringLiteral("m1.example"));
    editor->lvMemberList->topLevelItem(0)->setText(1, QStringLiteral("27018"));
    editor->lvMemberList->topLevelItem(1)->setText(0, QStringLiteral("m2.example"));
    // A host of blanks is dropped on saving. Of the three rows two therefore come back,
    // m1.example:27018 and m2.example:27017.
    editor->lvMemberList->topLevelItem(2)->setText(0, QStringLiteral("  ")); // names no server
    editor->SaveControlsToSettings();

    // The list is emptied so that the rows compared next can come from nothing but the settings.
    editor->lvMemberList->clear();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(MemberRows(editor->lvMemberList), QStringLiteral("m1.example:27018 m2.example:27017"));

    // An edited row updates its member, a removed one goes, a new one is added.
    editor->lvMemberList->topLevelItem(1)->setText(1, QStringLiteral("27019"));
    // Removing works on the current row, so the first one is selected. With m1.example gone,
    // m2.example moved to 27019 and one new row added, the list to be saved is m2.example:27019
    // and localhost:27017.
    editor->lvMemberList->setCurrentItem(editor->lvMemberList->topLevelItem(0));
    editor->btRemoveClick();
    editor->btInsertClick();
    editor->SaveControlsToSettings();
    editor->SaveControlsToSettings(); // a second save adds nothing twice
    editor->lvMemberList->clear();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(MemberRows(editor->lvMemberList), QStringLiteral("m2.example:27019 localhost:27017"));
}

// Shows a MongoDB replica set's editor on the page of its member list, with
// 27017 as the port that new members take.
QTreeWidget *ShowMemberList(TConnectionForm *editor)
{
    // The window and the page must be showing before any cell is edited, since the edit box of a
    // cell is found by its focus.
    editor->show();
    editor->Pages()->setCurrentWidget(editor->tsGeneral);
    editor->cbConnMethod_MONGODB->setCurrentIndex(
        editor->cbConnMethod_MONGODB->findData(qint32(ConnMethodReplicaSet_MONGODB)));
    editor->cbConnMethodChange_MONGODB();
    editor->edPort->setText(QStringLiteral("27017"));
    return editor->lvMemberList;
}

// The member cell's edit box that has the focus, once one has; null when
// none comes.
QLineEdit *MemberCellInEdit(QTreeWidget *list)
{
    QLineEdit *typing = nullptr;
    // The edit box of a cell may be opened and focused only after pending events have run, so the
    // focus is asked for repeatedly instead of once.
    WaitFor([&] {
        typing = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return typing && list->isAncestorOf(typing);
    }, 2000);
    return typing;
}

// Row and column of the member list's current cell.
std::pair<int, int> CurrentMemberCell(QTreeWidget *list)
{
    return {list->indexOfTopLevelItem(list->currentItem()), list->currentColumn()};
}

// The member cells are typed one after another with the keyboard: Tab goes
// from the host to the port and on to the next row's host, Tab in the last
// port adds a row, and an arrow moves to the neighbouring cell once the
// whole text is selected, without leaving the list at its edges.
TEST_F(ConnectionAdvancedTest, MemberCellsAreWalkedWithTabAndTheArrows)
{
    // The cells are written as pairs of row and column, with column 0 for the host and 1 for the
    // port. After a move the edit box is fetched again, because each cell opens its own and the
    // former pointer must not be used any more.
    TConnectionForm *editor = Prepared(ccMONGODB);
    QTreeWidget *list = ShowMemberList(editor);
    const auto cell = [list] { return MemberCellInEdit(list); };
    const auto at = [list] { return CurrentMemberCell(list); };
    QTest::mouseClick(editor->btInsertServer, Qt::LeftButton);
    QLineEdit *typing = cell();
    ASSERT_NE(typing, nullptr);
    // A new row comes with a host already in it. Selecting the text first makes the typed name
    // replace it instead of being added to it.
    typing->selectAll();
    QTest::keyClicks(typing, QStringLiteral("h1.example"));
    QTest::keyClick(typing, Qt::Key_Tab);
    ASSERT_NE(typing = cell(), nullptr);
    EXPECT_EQ(at(), std::pair(0, 1));
    typing->selectAll();
    QTest::keyClicks(typing, QStringLiteral("27018"));
    QTest::keyClick(typing, Qt::Key_Tab);
    ASSERT_NE(typing = cell(), nullptr);
    EXPECT_EQ(at(), std::pair(1, 0)) << "Tab in the last port adds a row";
    typing->selectAll();
    QTest::keyClicks(typing, QStringLiteral("h2.example"));
    // With part of the text selected an arrow moves the caret only.
    QTest::keyClick(typing, Qt::Key_Up);
    EXPECT_EQ(at(), std::pair(1, 0));
    typing->selectAll();
    // With the whole text selected, Up leaves the second row's host for the host above it, so the
    // current cell goes from (1, 0) to (0, 0).
    QTest::keyClick(typing, Qt::Key_Up);
    ASSERT_NE(typing = cell(), nullptr);
    EXPECT_EQ(at(), std::pair(0, 0));
    // At the edges the cell stays where it is.
    typing->selectAll();
    // Up in the first row and Left in the first column have nowhere to go, so the same edit box
    // stays open and is used on.
    QTest::keyClick(typing, Qt::Key_Up);
    typing->selectAll();
    QTest::keyClick(typing, Qt::Key_Left);
    EXPECT_EQ(at(), std::pair(0, 0));
    typing->selectAll();
    QTest::keyClick(typing, Qt::Key_Right);
    ASSERT_NE(typing = cell(), nullptr);
    EXPECT_EQ(at(), std::pair(0, 1));
    QTest::keyClick(typing, Qt::Key_Escape);
    // The second row's port was not typed into. It still holds the 27017 that the row took from
    // the port field when Tab added it.
    EXPECT_EQ(MemberRows(list), QStringLiteral("h1.example:27018 h2.example:27017"));
    editor->hide();
}

// One click on a cell that was not selected edits it; Enter within a text
// not wholly selected commits and goes on editing the same cell; what is
// committed carries no blanks around it.
TEST_F(ConnectionAdvancedTest, OneClickEditsAMemberCellAndEnterCommitsItTrimmed)
{
    TConnectionForm *editor = Prepared(ccMONGODB);
    QTreeWidget *list = ShowMemberList(editor);
    const auto cell = [list] { return MemberCellInEdit(list); };
    const auto at = [list] { return CurrentMemberCell(list); };
    // Adding a row opens its host for editing. Escape closes that edit box, so the clicks that
    // follow start without an open editor.
    for (int row = 0; row < 2; ++row) {
        QTest::mouseClick(editor->btInsertServer, Qt::LeftButton);
        ASSERT_NE(cell(), nullptr);
        QTest::keyClick(cell(), Qt::Key_Escape);
    }
    ASSERT_EQ(at(), std::pair(1, 0));
    // visualRect answers in the coordinates of the viewport, which is why the clicks are sent to
    // the viewport and not to the list itself.
    const auto centre = [&](int row, int column) {
        const QRect rect = list->visualRect(list->model()->index(row, column));
        return rect.center();
    };
    struct Click {
        int row, column;
    };
    // The order makes every click land on a cell that is not the current one: from (1, 0) to (0,
    // 1), then (1, 0), then (0, 0). The last one leaves the first host in edit for the lines
    // below.
    for (const Click c : {Click{0, 1}, Click{1, 0}, Click{0, 0}}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(c.row, c.column));
        QLineEdit *typing = cell();
        ASSERT_NE(typing, nullptr) << c.row << c.column;
        EXPECT_EQ(at(), std::pair(c.row, c.column));
    }
    QLineEdit *typing = cell();
    // After typing, the caret stands behind the text and nothing is selected. That is the state in
    // which Enter commits and keeps the same cell open.
    typing->selectAll();
    QTest::keyClicks(typing, QStringLiteral("  db2  "));
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_NE(typing = cell(), nullptr) << "Enter with nothing selected keeps the cell in edit";
    EXPECT_EQ(at(), std::pair(0, 0));
    // The committed text is read from the row while the cell is in edit again, so the blanks must
    // have gone on committing and not when the editing ended.
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("db2"));
    QTest::keyClick(typing, Qt::Key_Escape);
    EXPECT_EQ(MemberRows(list), QStringLiteral("db2:27017 localhost:27017"));
    editor->hide();
}

// Discovery asks the one member that was entered and fills the list with the members the replica
// set names. The states and pictures belong to that answer, so a later change to any row removes
// them from the others too.
TEST_F(ConnectionAdvancedTest, DiscoverShowsTheReplicaSetsMembersWithTheirStatesUntilTheListChanges)
{
    zelmora_test::MongoStandIn mongo;
    ASSERT_NE(mongo.port(), 0);
    const QString port = QString::number(mongo.port());
    // Nothing listens on port 1.
    mongo.setReplicaSet("rs0", {"127.0.0.1:" + port.toStdString(), "127.0.0.1:1"});
    TConnectionForm *editor = Prepared(ccMONGODB);
    // Signing in is switched off, so the discovery needs no account.
    editor->cbAuthentication_MONGODB->setCurrentIndex(
        editor->cbAuthentication_MONGODB->findData(qint32(AuthMechanismNone_MONGODB)));
    editor->cbConnMethod_MONGODB->setCurrentIndex(
        editor->cbConnMethod_MONGODB->findData(qint32(ConnMethodReplicaSet_MONGODB)));
    editor->cbConnMethodChange_MONGODB();
    editor->edPort->setText(port);
    // One row is enough to start from. The second address is not entered here, so it can appear in
    // the list only through the answer.
    editor->btInsertClick();
    editor->lvMemberList->topLevelItem(0)->setText(0, QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(editor->btDiscoverServer_MONGODB->isEnabled());

    editor->btDiscoverServer_MONGODB->click();
    // The title is read straight after the click, before the test waits for anything, to catch the
    // discovery while it is running. The wait that follows ends when the title has changed back.
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Discovering - ")));
    ASSERT_TRUE(WaitFor([&] { return !editor->windowTitle().startsWith(QStringLiteral("Discovering")); }));
    EXPECT_EQ(MemberRows(editor->lvMemberList), "127.0.0.1:" + port + " 127.0.0.1:1");
    QTreeWidgetItem *primary = editor->lvMemberList->topLevelItem(0);
    QTreeWidgetItem *secondary = editor->lvMemberList->topLevelItem(1);
    ASSERT_TRUE(primary && secondary);
    EXPECT_EQ(primary->text(2), QStringLiteral("PRIMARY"));
    EXPECT_EQ(secondary->text(2), QStringLiteral("SECONDARY"));
    // The member that answered and the one that did not show different pictures.
    EXPECT_FALSE(primary->icon(2).isNull());
    EXPECT_FALSE(secondary->icon(2).isNull());
    // Icons cannot be compared directly, so both are drawn at the same size and compared as
    // images.
    EXPECT_NE(primary->icon(2).pixmap(16).toImage(), secondary->icon(2).pixmap(16).toImage());
    EXPECT_TRUE(editor->btTestConnection->isEnabled()) << "the window is enabled again";

    // Any change to the list makes the states stale: they go.
    secondary->setText(1, QStringLiteral("2"));
    EXPECT_TRUE(primary->text(2).isEmpty());
    EXPECT_TRUE(primary->icon(2).isNull());
}

// Whether the editor opens with one host or with members is decided by the stored members. The
// test goes through both modes to show that the choice and the list stay in agreement.
TEST_F(ConnectionAdvancedTest, GaussDBInSingleHostModeKeepsNoMembers)
{
    TConnectionForm *editor = Prepared(ccPGSQL, 9);
    editor->cbConnType_PGSQL->setCurrentIndex(1);
    editor->cbConnType_PGSQLChange();
    editor->btInsertClick();
    editor->lvMemberList->topLevelItem(0)->setText(0, QStringLiteral("g1.example"));
    editor->SaveControlsToSettings();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(editor->cbConnType_PGSQL->currentIndex(), 1) << "stored members choose the multi-host mode";
    EXPECT_TRUE(MemberRows(editor->lvMemberList).startsWith(QStringLiteral("g1.example:")));

    // Saving in single-host mode has to remove the stored member. If g1.example stayed in the
    // settings, the load would choose the multi-host mode again and index 1 would come back
    // instead of 0.
    editor->cbConnType_PGSQL->setCurrentIndex(0);
    editor->cbConnType_PGSQLChange();
    EXPECT_FALSE(editor->IsRowVisible(editor->btInsertServer));
    editor->SaveControlsToSettings();
    editor->LoadControlsFromSettings();
    EXPECT_EQ(editor->lvMemberList->topLevelItemCount(), 0);
    EXPECT_EQ(editor->cbConnType_PGSQL->currentIndex(), 0);
}

// This provider lists members from the start, so nothing has to be chosen before the host and port
// rows are gone.
TEST_F(ConnectionAdvancedTest, GaussDBDistributedListsMembersInsteadOfAHost)
{
    TConnectionForm *editor = Prepared(ccPGSQL, 10);
    EXPECT_FALSE(editor->IsRowVisible(editor->edHost));
    EXPECT_FALSE(editor->IsRowVisible(editor->edPort));
    EXPECT_TRUE(editor->IsRowVisible(editor->lvMemberList));
    EXPECT_TRUE(editor->IsRowVisible(editor->cbHostTypePreference_PGSQL));
    EXPECT_FALSE(editor->IsPageVisible(QStringLiteral("tsHTTP")));
}

// This provider starts with a single host. Entry 1 of the type box swaps the host row for the
// member list, and the preferred kind of host comes with it.
TEST_F(ConnectionAdvancedTest, GaussDBChoosesBetweenOneHostAndMembers)
{
    TConnectionForm *editor = Prepared(ccPGSQL, 9);
    ASSERT_TRUE(editor->IsRowVisible(editor->cbConnType_PGSQL));
    EXPECT_TRUE(editor->IsRowVisible(editor->edHost));
    EXPECT_FALSE(editor->IsRowVisible(editor->lvMemberList));
    editor->cbConnType_PGSQL->setCurrentIndex(1);
    editor->cbConnType_PGSQLChange();
    EXPECT_FALSE(editor->IsRowVisible(editor->edHost));
    EXPECT_TRUE(editor->IsRowVisible(editor->lvMemberList));
    EXPECT_TRUE(editor->IsRowVisible(editor->cbHostTypePreference_PGSQL));
    // Plain PostgreSQL has no such choice.
    EXPECT_FALSE(Prepared(ccPGSQL)->IsRowVisible(form->cbConnType_PGSQL));
}

// A TNS name stands for the whole address, so the service name and its two buttons go together
// with host and port. Switching back has to return the buttons and leave them usable.
TEST_F(ConnectionAdvancedTest, OracleTNSModeHidesTheAddressRows)
{
    TConnectionForm *editor = Prepared(ccORA);
    editor->cbConnTypeOra->setCurrentIndex(1);
    editor->cbConnTypeOraChange();
    EXPECT_TRUE(editor->IsRowVisible(editor->cbTNS));
    EXPECT_FALSE(editor->IsRowVisible(editor->edHost));
    EXPECT_FALSE(editor->IsRowVisible(editor->edPort));
    EXPECT_FALSE(editor->IsRowVisible(editor->edServiceName));
    EXPECT_FALSE(editor->IsRowVisible(editor->rbServiceName));
    editor->cbConnTypeOra->setCurrentIndex(0);
    editor->cbConnTypeOraChange();
    EXPECT_TRUE(editor->IsRowVisible(editor->rbServiceName));
    EXPECT_TRUE(editor->rbSID->isEnabled());
}

// The two buttons exclude each other, so each round sets the opposite one before loading. Both
// values are tried, because a single round could succeed through the default alone.
TEST_F(ConnectionAdvancedTest, OracleKeepsWhetherItsServiceNameIsASID)
{
    TConnectionForm *editor = Prepared(ccORA);
    EXPECT_TRUE(editor->rbServiceName->isChecked()) << "a new connection names a service";
    editor->edServiceName->setText(QStringLiteral("ORCL"));
    editor->rbSID->setChecked(true);
    editor->SaveControlsToSettings();
    editor->rbServiceName->setChecked(true);
    editor->LoadControlsFromSettings();
    EXPECT_TRUE(editor->rbSID->isChecked());
    editor->rbServiceName->setChecked(true);
    editor->SaveControlsToSettings();
    editor->rbSID->setChecked(true);
    editor->LoadControlsFromSettings();
    EXPECT_TRUE(editor->rbServiceName->isChecked());

    // OceanBase speaks over host and port only.
    TConnectionForm *oceanBase = Prepared(ccORA, 3);
    EXPECT_FALSE(oceanBase->IsRowVisible(oceanBase->edServiceName));
    EXPECT_FALSE(oceanBase->IsRowVisible(oceanBase->rbServiceName));
    EXPECT_TRUE(oceanBase->IsRowVisible(oceanBase->edHost));
}

TEST_F(ConnectionAdvancedTest, ASocketTakesThePlaceOfHostAndPort)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    editor->ckSocket->setChecked(true);
    // The captions are locked together with their fields. They are not members of the form that
    // the test can name, so they are found by object name.
    for (QWidget *address : std::initializer_list<QWidget *>{editor->edHost, editor->edPort,
                                                             editor->findChild<QWidget *>(QStringLiteral("laHost")),
                                                             editor->findChild<QWidget *>(QStringLiteral("laPort"))})
        EXPECT_FALSE(address->isEnabled()) << address->objectName().toStdString();
    EXPECT_TRUE(editor->edSocket->isEnabled());
    editor->SaveControlsToSettings();
    // The box is unticked before the load, which frees the address. The load must then tick the
    // box and lock the address as well, not only restore the tick.
    editor->ckSocket->setChecked(false);
    EXPECT_TRUE(editor->edHost->isEnabled());
    EXPECT_TRUE(editor->edPort->isEnabled());
    // Read back ticked, the address is locked again.
    editor->LoadControlsFromSettings();
    EXPECT_TRUE(editor->ckSocket->isChecked());
    EXPECT_FALSE(editor->edHost->isEnabled());

    // A hosted MySQL has no socket: a ticked box left over locks nothing.
    editor->UpdateServiceProvider(1);
    EXPECT_FALSE(editor->IsRowVisible(editor->edSocket));
    EXPECT_TRUE(editor->edHost->isEnabled());
    EXPECT_TRUE(editor->edPort->isEnabled());
}

TEST_F(ConnectionAdvancedTest, GroupedRowsStandInTheirBoxesAndTabsAndKeepTheirLabelsInStep)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    // Each pair names a container and a field that must stand somewhere inside it. isAncestorOf
    // accepts any depth, so rows may be wrapped in further layouts without breaking the test.
    const std::pair<QWidget *, QWidget *> placed[] = {
        {editor->gbSSLAuthen, editor->ckSSLAuthen},           {editor->gbSSLAuthen, editor->edCipher},
        {editor->gbSentinelSSLAuthen, editor->edSentinelCACert}, {editor->tsAuthentication, editor->edHTTPPassphrase},
        {editor->tsAuthentication, editor->ckPasswordAuth},   {editor->tsProxy, editor->ckSaveProxyPass},
    };
    for (const auto &[holder, row] : placed)
        EXPECT_TRUE(holder->isAncestorOf(row)) << row->objectName().toStdString();
    EXPECT_FALSE(editor->gbSSLAuthen->isAncestorOf(editor->ckSSL)) << "the switch stays above its box";

    // A row's label follows its field inside a box or an inner tab too.
    auto *userLabel = editor->findChild<QWidget *>(QStringLiteral("laAuthenUsername"));
    auto *keyLabel = editor->findChild<QWidget *>(QStringLiteral("laClientKey"));
    ASSERT_TRUE(userLabel && keyLabel);
    // isEnabled is also false when a parent is disabled. The outer switch is therefore ticked
    // first, so that the label's state depends on the inner box that is being tried.
    editor->ckHTTP->setChecked(true);
    editor->ckPasswordAuth->setChecked(true);
    EXPECT_TRUE(userLabel->isEnabled());
    editor->ckPasswordAuth->setChecked(false);
    EXPECT_FALSE(userLabel->isEnabled());
    editor->ckHTTP->setChecked(false);
    editor->ckSSL->setChecked(true);
    editor->ckSSLAuthen->setChecked(true);
    EXPECT_TRUE(keyLabel->isEnabled());
    editor->ckSSLAuthen->setChecked(false);
    EXPECT_FALSE(keyLabel->isEnabled());
    // Rows inside a box still show and hide by their field.
    EXPECT_TRUE(editor->IsRowVisible(editor->edCipher));
    EXPECT_FALSE(editor->IsRowVisible(editor->edServerNameIndication));
}

// The configuration method decides which address the user gives. A data source name replaces host,
// user name and the Snowflake rows but keeps the password, while the sign-on methods keep the
// address and drop the passcode.
TEST_F(ConnectionAdvancedTest, TheConfigurationMethodChoosesTheDataSourceOrTheAddressRows)
{
    struct Case {
        TCCConnType type;
        TCMConfigMethod_ODBC method;
        const char *shown;
        const char *hidden;
    };
    const Case cases[] = {
        {ccSNOWFLAKE, ConfigMethodDefault_ODBC, "edHost edWarehouse_SNOWFLAKE cbRole_SNOWFLAKE edUserName ckUseMFAPasscode",
         "edPort edDataSourceName edNativeSSOUrl_SNOWFLAKE"},
        {ccSNOWFLAKE, ConfigMethodDSN_ODBC, "edDataSourceName edPassword ckSavePassword",
         "edHost edWarehouse_SNOWFLAKE cbRole_SNOWFLAKE edUserName ckUseMFAPasscode edNativeSSOUrl_SNOWFLAKE"},
        {ccSNOWFLAKE, ConfigMethodSSOUseNative_ODBC, "edHost edWarehouse_SNOWFLAKE edNativeSSOUrl_SNOWFLAKE edUserName",
         "edDataSourceName ckUseMFAPasscode"},
        {ccSNOWFLAKE, ConfigMethodSSOUseBrowser_ODBC, "edHost cbRole_SNOWFLAKE edUserName",
         "edDataSourceName edNativeSSOUrl_SNOWFLAKE ckUseMFAPasscode"},
        {ccDAMENG, ConfigMethodDefault_ODBC, "edHost edPort edUserName edPassword",
         "edDataSourceName edWarehouse_SNOWFLAKE ckUseMFAPasscode"},
        {ccDAMENG, ConfigMethodDSN_ODBC, "edDataSourceName edPassword", "edHost edPort edUserName"},
    };
    for (const Case &c : cases) {
        TConnectionForm *editor = Prepared(c.type);
        ASSERT_TRUE(editor->IsRowVisible(editor->cbConfigMethod));
        // The index is -1 when the method is not offered. The test stops there, as choosing
        // nothing would make the row checks meaningless.
        const int index = editor->cbConfigMethod->findData(qint32(c.method));
        ASSERT_GE(index, 0) << c.type << " " << c.method;
        editor->cbConfigMethod->setCurrentIndex(index);
        editor->cbConfigMethodChange();
        for (const QString &name : QString::fromLatin1(c.shown).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(editor->IsRowVisible(editor->findChild<QWidget *>(name)))
                << c.type << " " << c.method << " " << name.toStdString();
        for (const QString &name : QString::fromLatin1(c.hidden).split(' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(editor->IsRowVisible(editor->findChild<QWidget *>(name)))
                << c.type << " " << c.method << " " << name.toStdString();
    }
    // The other systems never show the method.
    TConnectionForm *postgres = Prepared(ccPGSQL);
    EXPECT_FALSE(postgres->IsRowVisible(postgres->cbConfigMethod));
}

// The native sign-on method is used because its address row appears only with it, so the last
// check also shows that loading refreshes the visible rows and not just the values.
TEST_F(ConnectionAdvancedTest, SnowflakeRowsAreWrittenAndReadBack)
{
    TConnectionForm *editor = Prepared(ccSNOWFLAKE);
    editor->cbConfigMethod->setCurrentIndex(editor->cbConfigMethod->findData(qint32(ConfigMethodSSOUseNative_ODBC)));
    editor->edWarehouse_SNOWFLAKE->setText(QStringLiteral("COMPUTE_WH"));
    editor->cbRole_SNOWFLAKE->setCurrentText(QStringLiteral("ANALYST"));
    editor->edNativeSSOUrl_SNOWFLAKE->setText(QStringLiteral("https://example.okta.com"));
    editor->ckUseMFAPasscode->setChecked(true);
    editor->SaveControlsToSettings();

    // Entry 0 is chosen as a method other than the saved one, and the other fields are emptied, so
    // that every value below has to come from the settings.
    editor->cbConfigMethod->setCurrentIndex(0);
    editor->edWarehouse_SNOWFLAKE->clear();
    editor->cbRole_SNOWFLAKE->setCurrentText(QString());
    editor->edNativeSSOUrl_SNOWFLAKE->clear();
    editor->ckUseMFAPasscode->setChecked(false);
    editor->LoadControlsFromSettings();

    EXPECT_EQ(editor->cbConfigMethod->currentData().toInt(), qint32(ConfigMethodSSOUseNative_ODBC));
    EXPECT_EQ(editor->edWarehouse_SNOWFLAKE->text(), QStringLiteral("COMPUTE_WH"));
    EXPECT_EQ(editor->cbRole_SNOWFLAKE->currentText(), QStringLiteral("ANALYST"));
    EXPECT_EQ(editor->edNativeSSOUrl_SNOWFLAKE->text(), QStringLiteral("https://example.okta.com"));
    EXPECT_TRUE(editor->ckUseMFAPasscode->isChecked());
    EXPECT_TRUE(editor->IsRowVisible(editor->edNativeSSOUrl_SNOWFLAKE));

    // A method list that could not be read keeps the stored method.
    editor->cbConfigMethod->clear();
    editor->SaveControlsToSettings();
    // The first item added to an empty box becomes the current one, so the box stands at Default.
    // Only the stored method can move it to Native on loading.
    editor->cbConfigMethod->addItem(QStringLiteral("Default"), qint32(ConfigMethodDefault_ODBC));
    editor->cbConfigMethod->addItem(QStringLiteral("Native"), qint32(ConfigMethodSSOUseNative_ODBC));
    editor->LoadControlsFromSettings();
    EXPECT_EQ(editor->cbConfigMethod->currentData().toInt(), qint32(ConfigMethodSSOUseNative_ODBC));
}

TEST_F(ConnectionAdvancedTest, TheDiagramStaysResetUntilAResultClearsTheLatch)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    TConnStatusDiagram *diagram = editor->PanelConnStatus;
    editor->resetConnStatus();
    // FIsReseted is the latch: while it is true, UpdateConnStatus changes nothing. This keeps the
    // diagram in its untested state until someone clears the latch for a new result.
    ASSERT_TRUE(editor->FIsReseted);
    EXPECT_EQ(diagram->LinePicture(diagram->imageZelmoraToServer), 1);
    // Ignored while reset.
    editor->UpdateConnStatus(2);
    EXPECT_EQ(diagram->LinePicture(diagram->imageZelmoraToServer), 1);
    // A result clears the latch first: the error line, clickable.
    editor->FIsReseted = false;
    editor->UpdateConnStatus(2);
    EXPECT_EQ(diagram->LinePicture(diagram->imageZelmoraToServer), 2);
    EXPECT_TRUE(diagram->LineClickable(diagram->imageZelmoraToServer));
    // Any option change resets it again.
    editor->ckCompression->click();
    EXPECT_EQ(diagram->LinePicture(diagram->imageZelmoraToServer), 1);
    EXPECT_FALSE(diagram->LineClickable(diagram->imageZelmoraToServer));
}

// A failed test's result stays only until the user changes what was
// tested: a key typed into an address, account or tunnel field puts the
// diagram back and takes the failure away.
TEST_F(ConnectionAdvancedTest, TypingIntoAFieldThatWasTestedPutsTheResultAway)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    editor->show();
    // The tunnel is switched on so that the tunnel fields can be typed into. The diagram then has
    // a line to the tunnel, and that is the one watched here.
    editor->ckSSH->click();
    TConnStatusDiagram *diagram = editor->PanelConnStatus;
    editor->resetConnStatus();
    // The untested picture is read from the diagram instead of being written as a number, because
    // the line to the tunnel uses other numbers than the direct line.
    const int untested = diagram->LinePicture(diagram->imageZelmoraToTunnel);
    for (QLineEdit *field : {editor->edHost, editor->edPort, editor->edUserName, editor->edSshHost, editor->edSshUsername}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // A failed test is imitated for every field anew: the latch is cleared, the failure status
        // set and the notification bar shown. The two ASSERTs confirm that there is a result to be
        // put away before the key is typed.
        editor->FIsReseted = false;
        editor->UpdateConnStatus(2);
        editor->NotificationBar()->show();
        ASSERT_NE(diagram->LinePicture(diagram->imageZelmoraToTunnel), untested);
        ASSERT_TRUE(editor->NotificationBar()->isVisible());
        // The fields are on different pages, so the page holding the field is brought to the front
        // before typing.
        editor->Pages()->setCurrentWidget(field->parentWidget());
        QTest::keyClicks(field, QStringLiteral("1"));
        EXPECT_EQ(diagram->LinePicture(diagram->imageZelmoraToTunnel), untested);
        EXPECT_FALSE(editor->NotificationBar()->isVisible());
    }
    editor->hide();
}

// Choosing another way to sign in, to the server or to its SSH tunnel, or
// another kind of Oracle address, changes what a test would try: a failed
// result goes.
TEST_F(ConnectionAdvancedTest, ChoosingAnotherSignInOrOracleKindPutsAFailedResultAway)
{
    struct Case {
        TCCConnType type;
        // The box is stored as a pointer to a member because the editor that owns it is created
        // only inside the loop. It is applied to each new editor further down.
        QComboBox *TConnectionForm::*choice;
        bool tunnel;
    };
    const Case cases[] = {{ccMSSQL, &TConnectionForm::cbAuthentication, false},
                          {ccORA, &TConnectionForm::cbConnTypeOra, false},
                          {ccPGSQL, &TConnectionForm::cbSshAuthenMethod, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        TConnectionForm *editor = Prepared(c.type);
        editor->show();
        editor->Pages()->setCurrentWidget(c.tunnel ? editor->tsSSH : editor->tsGeneral);
        if (c.tunnel)
            QTest::mouseClick(editor->ckSSH, Qt::LeftButton, {}, QPoint(6, editor->ckSSH->height() / 2));
        QComboBox *choice = editor->*c.choice;
        ASSERT_TRUE(choice->isEnabled());
        ASSERT_GE(choice->count(), 2);
        TConnStatusDiagram *diagram = editor->PanelConnStatus;
        // With a tunnel the line to the tunnel is watched, otherwise the direct line to the
        // server, since that is where the result of such a case shows.
        QLabel *line = c.tunnel ? diagram->imageZelmoraToTunnel : diagram->imageZelmoraToServer;
        editor->resetConnStatus();
        const int untested = diagram->LinePicture(line);
        // Down and then Up brings the box back to where it began, so both a new choice and the
        // return to the old one must clear the result. This needs a start that is not the last
        // entry.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
            editor->FIsReseted = false;
            editor->UpdateConnStatus(2);
            editor->NotificationBar()->show();
            ASSERT_NE(diagram->LinePicture(line), untested);
            const int before = choice->currentIndex();
            choice->setFocus();
            QTest::keyClick(choice, key);
            // A key that changed nothing could not have cleared the result, so the test stops here
            // if the choice stayed the same.
            ASSERT_NE(choice->currentIndex(), before);
            EXPECT_EQ(diagram->LinePicture(line), untested);
            EXPECT_FALSE(editor->NotificationBar()->isVisible());
        }
        editor->hide();
    }
}

// A password is typed only where it is kept: unticking its Save password
// box empties the edit and locks it, ticking it frees the edit again. A new
// SQLite file's key is always typed, as the file is made with it.
TEST_F(ConnectionAdvancedTest, PasswordEditsFollowTheirSavePasswordBoxes)
{
    // The click goes near the left edge, where the box itself is drawn, because a click on the
    // empty width beside the caption may not count.
    const auto tick = [](QAbstractButton *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
    // newFile chooses between a new and an existing SQLite file, and lockedWhenNotKept tells what
    // unticking must do to the edit. The same key edit appears with both values, which shows that
    // the difference comes from the kind of file.
    struct Case {
        TCCConnType type;
        QCheckBox *TConnectionForm::*save;
        QLineEdit *TConnectionForm::*password;
        bool newFile;
        bool lockedWhenNotKept;
    };
    const Case cases[] = {
        {ccMSSQL, &TConnectionForm::ckSavePassword, &TConnectionForm::edPassword, false, true},
        {ccPGSQL, &TConnectionForm::ckSavePassword, &TConnectionForm::edPassword, false, true},
        {ccSQLITE, &TConnectionForm::ckSavePassword, &TConnectionForm::edPassword, false, true},
        {ccSQLITE, &TConnectionForm::ckEncryptedSavePassword, &TConnectionForm::edEncryptedPassword, false, true},
        {ccSQLITE, &TConnectionForm::ckEncryptedSavePassword, &TConnectionForm::edEncryptedPassword, true, false},
    };
    for (const Case &c : cases) {
        QCheckBox *save = nullptr;
        QLineEdit *password = nullptr;
        TConnectionForm *editor = Prepared(c.type);
        save = editor->*c.save;
        password = editor->*c.password;
        SCOPED_TRACE(int(c.type) * 10 + int(c.newFile));
        editor->show();
        if (c.type == ccSQLITE) {
            tick(c.newFile ? editor->rbSQLite3 : editor->rbExisting);
            if (password == editor->edEncryptedPassword) {
                editor->Pages()->setCurrentWidget(editor->tsAdvanced);
                // The key can be typed only for an encrypted file, so encryption is ticked before
                // the save box and its edit are tried.
                tick(editor->ckSQLiteEncrypted);
                ASSERT_TRUE(editor->ckSQLiteEncrypted->isChecked());
            }
        }
        if (save == editor->ckSavePassword)
            editor->Pages()->setCurrentWidget(editor->tsGeneral);
        // The box may come ticked or not. Bringing it to ticked first gives each case the same
        // start, so the next click surely unticks it.
        if (!save->isChecked())
            tick(save);
        ASSERT_TRUE(save->isChecked());
        ASSERT_TRUE(password->isEnabled());
        QTest::keyClicks(password, QStringLiteral("typed"));
        tick(save);
        ASSERT_FALSE(save->isChecked());
        // For an existing file lockedWhenNotKept is true, so the edit must be disabled and empty.
        // For the new file it is false, so the edit stays enabled and still holds what was typed.
        EXPECT_EQ(password->isEnabled(), !c.lockedWhenNotKept);
        EXPECT_EQ(password->text().isEmpty(), c.lockedWhenNotKept);
        tick(save);
        EXPECT_TRUE(password->isEnabled());
        editor->hide();
    }
}

// With a tunnel the one line to the server is replaced by two, one to the tunnel and one from
// there to the server.
TEST_F(ConnectionAdvancedTest, ATunnelShowsItsServerInTheDiagram)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    TConnStatusDiagram *diagram = editor->PanelConnStatus;
    EXPECT_FALSE(diagram->TunnelShown());
    editor->ckSSH->setChecked(true);
    EXPECT_TRUE(diagram->TunnelShown());
    EXPECT_EQ(diagram->laTunnel->text(), QStringLiteral("SSH Server"));
    // A new editor's diagram ignores results until the latch is cleared, so it is cleared here as
    // a finished test would do.
    editor->FIsReseted = false;
    editor->UpdateConnStatus(1);
    EXPECT_EQ(diagram->LinePicture(diagram->imageZelmoraToTunnel), 13);
    EXPECT_EQ(diagram->LinePicture(diagram->imageTunnelToServer), 14);
    // The direct line has no picture while the tunnel is shown, which LinePicture reports as -1.
    EXPECT_EQ(diagram->LinePicture(diagram->imageZelmoraToServer), -1);
}

TEST_F(ConnectionAdvancedTest, APortThatIsNotANumberIsReportedBeforeTesting)
{
    TConnectionForm *editor = Prepared(ccMYSQL);
    // The third character is the letter o, so the text looks like a port but is not a number.
    editor->edPort->setText(QStringLiteral("33o6"));
    editor->btTestConnectionClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), QStringLiteral("The port must be a whole number."));
    // isHidden is asked because the window is not shown: isVisible would be false here even if the
    // bar had been opened. One message and no bar mean that the test of the connection did not
    // begin.
    EXPECT_TRUE(editor->NotificationBar()->isHidden());
}

} // namespace connections_ConnectionAdvancedTest
