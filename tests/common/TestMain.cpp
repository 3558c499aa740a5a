// The main of every test program: a GUI application object on the offscreen
// platform, so that tests of windows and of code that shows boxes can run
// without a display.
//
// Each test program also gets a home, configuration and data folder of its
// own, so that what one program keeps (settings, the local project, recents,
// the documents folder) neither leaks into the user's folders nor into
// another test program running at the same time.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        const QByteArray path = QDir::cleanPath(home.path()).toLocal8Bit();
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for once the tests are done, not at exit: there the
    // system's MongoDB client library unloads its SASL plugins, one of
    // which leaves an allocation of its own behind with no frame left that
    // could name it.
    __lsan_do_leak_check();
#endif
    return result;
}
