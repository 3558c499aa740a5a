// The maker's pages of the Help menu come from the one address setting:
// without a usable address the commands are disabled and say why, with one
// they open the page under it.
#include "ChartsWorkspaceDesignForm.h"
#include "../common/MakerAddressSetting.h"
#include "Localization.h"
#include "MakerWebAddress.h"
#include "SettingsStore.h"
#include "WorkspaceActions.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Receives the links the desktop would open.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QUrl &url) { links << url.toString(); }
    QStringList links;
};

class MakerPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        for (const char *scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    void TearDown() override
    {
        for (const char *scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }
    static void setAddress(const char *value) { ASSERT_TRUE(SetMakerWebAddressSetting(value)); }

    QTemporaryDir settings;
    LinkRecorder recorder;
};

TEST_F(MakerPagesTest, TheAddressSettingDecidesTheHelpMenusMakerPages)
{
    const QString notSet = Localization::rsMakerAddressNotConfigured.arg(QLatin1String("MakerWebAddress"));
    const auto malformed = [](const char *value) {
        return Localization::rsMakerAddressMalformed.arg(QLatin1String(value), QLatin1String("MakerWebAddress"));
    };
    struct Case {
        const char *setting; // nil: unset
        QString hint;        // empty: enabled
        QStringList opened;  // the customer center, then the feedback survey
    };
    const Case cases[] = {
        {nullptr, notSet, {}},
        {"   ", notSet, {}},
        {"http://127.0.0.1:8765/maker/",
         {},
         {"http://127.0.0.1:8765/maker/customer-center", "http://127.0.0.1:8765/maker/feedback-survey"}},
        {"https://localhost", {}, {"https://localhost/customer-center", "https://localhost/feedback-survey"}},
        {"127.0.0.1:8765", malformed("127.0.0.1:8765"), {}},
        {"file:///etc/passwd", malformed("file:///etc/passwd"), {}},
        {"javascript:alert(1)", malformed("javascript:alert(1)"), {}},
        {"http://", malformed("http://"), {}},
    };
    for (const Case &c : cases) {
        setAddress(c.setting);
        recorder.links.clear();
        QPointer<TChartsWorkspaceDesignForm> window = new TChartsWorkspaceDesignForm(nullptr);
        for (const char *name : {"acCustomerCenter", "acFeedback"}) {
            QAction *command = window->WorkspaceActions()->Action(QString::fromLatin1(name));
            EXPECT_EQ(command->isEnabled(), c.hint.isEmpty()) << c.setting << ' ' << name;
            // An enabled command keeps the tip its caption gives it.
            EXPECT_EQ(command->toolTip(), c.hint.isEmpty() ? QAction(command->text()).toolTip() : c.hint)
                << (c.setting ? c.setting : "(unset)") << ' ' << name;
            EXPECT_EQ(command->statusTip(), c.hint) << name;
            command->trigger();
        }
        EXPECT_EQ(recorder.links, c.opened) << (c.setting ? c.setting : "(unset)");
        delete window.data();
    }
}

// The setting is read again when the Help menu opens: an address set while
// the window is open enables the commands without a restart.
TEST_F(MakerPagesTest, OpeningTheHelpMenuReadsTheSettingAgain)
{
    setAddress(nullptr);
    QPointer<TChartsWorkspaceDesignForm> window = new TChartsWorkspaceDesignForm(nullptr);
    QAction *command = window->WorkspaceActions()->Action(QStringLiteral("acCustomerCenter"));
    ASSERT_FALSE(command->isEnabled());
    setAddress("http://127.0.0.1:8765");
    QMenu *help = nullptr;
    for (QObject *shown : command->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(shown))
            help = menu;
    ASSERT_NE(help, nullptr);
    emit help->aboutToShow();
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_EQ(recorder.links, QStringList{QStringLiteral("http://127.0.0.1:8765/customer-center")});
    delete window.data();
}

} // namespace

#include "MakerPagesTest.moc"
