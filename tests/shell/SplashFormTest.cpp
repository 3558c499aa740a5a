// The start-up test that decides on the splash, the about box's ways of
// closing and its version line, and the credits' speed.
#include "AboutForm.h"

#include "DialogServices.h"
#include "SplashForm.h"

#include "../common/MakerAddressSetting.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ZelmoraOptions.h"

#include <gtest/gtest.h>

namespace {

// The table fixes how the parameters are judged together. A single file counts by its extension in
// either case, so Stock.SQLITE3 shows the splash, while a dot in a folder name is no extension and
// two databases at once do not show it.
TEST(SplashStartUpTest, CommandLinesThatShowTheSplash)
{
    struct Case {
        QStringList parameters;
        bool shows;
    };
    // After -uri exactly one address is expected: none or an extra parameter gives false. An
    // address of the program's own scheme with a user part needs exactly bi there, in either case,
    // so bix and modeler fail; one without a user part, or of another scheme, passes. -opentable
    // counts as the first parameter, with or without a connection and table after it.
    const Case cases[] = {
        {{}, true},
        {{QStringLiteral("/data/Sales.zbi")}, true},
        {{QStringLiteral("/data/Stock.db")}, true},
        {{QStringLiteral("/data/Stock.SQLITE3")}, true},
        {{QStringLiteral("/data/run.zcharts")}, true},
        {{QStringLiteral("/data/notes.txt")}, false},
        {{QStringLiteral("/data/dotted.folder/noext")}, false},
        {{QStringLiteral("/data/a.db"), QStringLiteral("/data/b.db")}, false},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://bi@host/open?x=1")}, true},
        {{QStringLiteral("-uri"), QStringLiteral("ZELMORA://BI@host")}, true},
        {{QStringLiteral("-URI"), QStringLiteral("https://example.org/x")}, true},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://modeler@host")}, false},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://bix@host")}, false},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://bi")}, true},
        {{QStringLiteral("-uri")}, false},
        {{QStringLiteral("-uri"), QStringLiteral("zelmora://bi@h"), QStringLiteral("more")}, false},
        {{QStringLiteral("-opentable"), QStringLiteral("conn"), QStringLiteral("table")}, true},
        {{QStringLiteral("-OpenTable")}, true},
        {{QStringLiteral("conn"), QStringLiteral("-opentable")}, false},
        {{QStringLiteral("-runjob"), QStringLiteral("nightly")}, false},
    };
    // EXPECT lets the loop go on after a failing row, and the joined parameters in the message
    // tell which row it was.
    for (const Case &c : cases)
        EXPECT_EQ(ShouldShowSplash(c.parameters), c.shows) << c.parameters.join(QLatin1Char(' ')).toStdString();
}

class AboutBoxTest : public ::testing::Test {
protected:
    // The hook outlives the test body that sets it and may hold references to that body's locals,
    // so it is cleared after each test, even one that ended early.
    void TearDown() override { SetModalDialogHook({}); }
};

TEST_F(AboutBoxTest, ShowsTheVersionAndClosesOnEnterEscOrAClick)
{
    struct Case {
        const char *how;
        std::function<void(TAboutForm &)> act;
    };
    const Case cases[] = {
        {"Enter", [](TAboutForm &form) { QTest::keyClick(&form, Qt::Key_Return); }},
        {"Esc", [](TAboutForm &form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"click on the picture", [](TAboutForm &form) { QTest::mouseClick(form.imBackground, Qt::LeftButton); }},
        {"click on the version", [](TAboutForm &form) { QTest::mouseClick(form.laVersion, Qt::LeftButton); }},
    };
    for (const Case &c : cases) {
        // These start at values that fail the checks below, so a hook that is not called cannot
        // pass unnoticed.
        bool closed = false;
        QString version, caption;
        bool linksShown = false;
        // The hook takes the place of the user: it shows the form, performs one action and hands
        // back the result. Capturing by reference works because the locals live until ShowAboutBox
        // has returned, and the next round sets a new hook.
        SetModalDialogHook([&](QDialog &dialog) {
            // A cast to a reference throws std::bad_cast if some other dialog arrives, instead of
            // going on with a null pointer.
            auto &about = dynamic_cast<TAboutForm &>(dialog);
            caption = about.windowTitle();
            version = about.laVersion->text();
            // isVisibleTo tells whether the pictures would show once the form does; isVisible
            // would still be false before show().
            linksShown = about.imgZelmora->isVisibleTo(&about) && about.imgCredit->isVisibleTo(&about);
            about.show();
            c.act(about);
            closed = !about.isVisible();
            return about.result();
        });
        ShowAboutBox(nullptr);
        SCOPED_TRACE(c.how);
        EXPECT_TRUE(closed);
        EXPECT_EQ(version, QStringLiteral("Version 3.0.8"));
        EXPECT_EQ(caption, QStringLiteral("About Zelmora"));
        EXPECT_TRUE(linksShown);
    }
}

TEST_F(AboutBoxTest, OtherKeysLeaveItOpen)
{
    TAboutForm about;
    about.show();
    // The key goes straight to the shown form, so neither an event loop nor the hook is needed. It
    // is the counterpart to Enter and Esc above: a plain letter must not close the box.
    QTest::keyClick(&about, Qt::Key_A);
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutBoxTest, TakesTheWindowFontOfTheOptionsWhileTheSplashKeepsTheScreens)
{
    // The options are global to the test program, so the font is put back at the end for the tests
    // that follow.
    const QFont saved = ZelmoraOptions.InterfaceFont;
    ZelmoraOptions.InterfaceFont = QFont(QStringLiteral("DejaVu Serif"), 13);
    TAboutForm about;
    TSplashForm splash;
    // family() returns the family that was asked for, not the one the system found, so this holds
    // even where the font is not installed.
    EXPECT_EQ(about.font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_NE(splash.font().family(), QStringLiteral("DejaVu Serif"));
    // The version line keeps its own font in both.
    EXPECT_EQ(about.laVersion->font().family(), splash.laVersion->font().family());
    ZelmoraOptions.InterfaceFont = saved;
}

TEST(SplashCreditsTest, CreditsRunOnceAndClicksQuadrupleTheSpeedAtMost)
{
    TAboutForm about;
    about.show();
    // Taken before the first click, so the check below is relative and does not depend on the
    // actual starting value.
    const int start = about.MoveInterval();
    QTest::mouseClick(about.imgCredit, Qt::LeftButton);
    EXPECT_TRUE(about.CreditsRunning());
    EXPECT_FALSE(about.imgCredit->isVisible());
    EXPECT_TRUE(about.laCredits1->isVisible());
    for (int click = 0; click < 3; ++click)
        QTest::mouseClick(about.laCredits1, Qt::LeftButton);
    // Three clicks must end at 4 times the start: from 5, say, at 20. Plain doubling on each click
    // would already be at 40, so the limit shows here.
    EXPECT_EQ(about.MoveInterval(), 4 * start);
    // Every name is on one of the three lines.
    const QString all = about.laCredits1->text() + about.laCredits2->text() + about.laCredits3->text();
    EXPECT_TRUE(all.contains(QStringLiteral("Ada Brennick")));
    EXPECT_TRUE(all.contains(QStringLiteral("Ines Carvalho")));
}

// Receives the addresses the desktop would open.
class WebsiteLinkRecorder : public QObject {
    Q_OBJECT
public:
    // QDesktopServices finds this method by its name, "open", through the meta-object, so it must
    // stay invokable and take a QUrl. Renaming it means changing the setUrlHandler calls too.
    Q_INVOKABLE void open(const QUrl &url) { links << url.toString(); }
    QStringList links;
};

// The website picture leads to the maker's site under the address setting;
// without a usable address it is no link and says why.
TEST_F(AboutBoxTest, TheWebsitePictureFollowsTheMakersAddress)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QByteArray savedSettings = qgetenv("ZELMORA_SETTINGS_DIR");
    // Set before any address is stored, so that the settings directory is the temporary one by
    // then.
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
    WebsiteLinkRecorder recorder;
    // Both web schemes go to the recorder, so a click is noted here instead of starting a browser.
    for (const char *scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    const struct {
        const char *Setting; // nil: unset
        const char *Opens;   // empty: no link
    } cases[] = {{nullptr, ""}, {"http://127.0.0.1:8765/maker", "http://127.0.0.1:8765/maker"}, {"ftp://host", ""}};
    for (const auto &c : cases) {
        // A null pointer must not be streamed as text, so the unset case gets a readable name for
        // the messages.
        const char *shown = c.Setting ? c.Setting : "(unset)";
        ASSERT_TRUE(SetMakerWebAddressSetting(c.Setting));
        recorder.links.clear();
        TAboutForm about;
        about.show();
        const bool link = *c.Opens != 0;
        // The cursor matters most for the ftp row: the recorder is registered for http and https
        // alone, so an empty list would not prove that no ftp link was opened.
        EXPECT_EQ(about.imgZelmora->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor) << shown;
        // The tool tip must be empty exactly when there is a link; without one it has to hold some
        // text.
        EXPECT_EQ(about.imgZelmora->toolTip().isEmpty(), link) << shown;
        QTest::mouseClick(about.imgZelmora, Qt::LeftButton);
        EXPECT_EQ(recorder.links, link ? QStringList{QString::fromLatin1(c.Opens)} : QStringList()) << shown;
    }
    for (const char *scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so isNull restores either state exactly.
    if (savedSettings.isNull())
        qunsetenv("ZELMORA_SETTINGS_DIR");
    else
        qputenv("ZELMORA_SETTINGS_DIR", savedSettings);
}

// The pictures of the maker's accounts lead through the maker's site as well:
// with an address each opens its own page there, without one none is a link
// and each says why.
TEST_F(AboutBoxTest, TheAccountPicturesFollowTheMakersAddress)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QByteArray savedSettings = qgetenv("ZELMORA_SETTINGS_DIR");
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
    WebsiteLinkRecorder recorder;
    for (const char *scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    // Pointers to members let one table serve both rounds, each of which builds its own form.
    const struct {
        QLabel *TAboutForm::*Picture;
        const char *Path;
    } pictures[] = {
        {&TAboutForm::imgFacebook, "/follow/facebook"},   {&TAboutForm::imgTwitter, "/follow/twitter"},
        {&TAboutForm::imgLinkedIn, "/follow/linkedin"},   {&TAboutForm::imgYoutube, "/follow/youtube"},
        {&TAboutForm::imgInstagram, "/follow/instagram"},
    };
    // The cast gives both list elements the type const char *, without which the loop's list type
    // could not be deduced. The address ends in a slash on purpose: the expected links have a
    // single slash between /maker and /follow.
    for (const char *setting : {static_cast<const char *>(nullptr), "https://127.0.0.1:8765/maker/"}) {
        ASSERT_TRUE(SetMakerWebAddressSetting(setting));
        TAboutForm about;
        about.show();
        for (const auto &p : pictures) {
            QLabel *picture = about.*p.Picture;
            const QString shown = picture->objectName() + QLatin1Char(' ') + QLatin1String(setting ? setting : "(unset)");
            SCOPED_TRACE(shown.toStdString());
            // Cleared for each picture, so the list compared below holds the result of this one
            // click.
            recorder.links.clear();
            // The picture must stay in view with and without an address; just its cursor, tip and
            // click differ.
            EXPECT_TRUE(picture->isVisibleTo(&about));
            QTest::mouseClick(picture, Qt::LeftButton);
            if (setting) {
                EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
                EXPECT_TRUE(picture->toolTip().isEmpty());
                EXPECT_EQ(recorder.links, QStringList{QStringLiteral("https://127.0.0.1:8765/maker") + QLatin1String(p.Path)});
            } else {
                EXPECT_EQ(picture->cursor().shape(), Qt::ArrowCursor);
                // The tip has to contain the text of MakerWebAddressValue, not merely be filled.
                EXPECT_TRUE(picture->toolTip().contains(QLatin1String(MakerWebAddressValue)));
                EXPECT_TRUE(recorder.links.isEmpty());
            }
        }
    }
    // The handlers are taken away while the recorder they point to still exists.
    for (const char *scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    if (savedSettings.isNull())
        qunsetenv("ZELMORA_SETTINGS_DIR");
    else
        qputenv("ZELMORA_SETTINGS_DIR", savedSettings);
}

} // namespace

#include "SplashFormTest.moc"
