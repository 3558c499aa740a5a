// The help viewer: which page a keyword opens, how the reader is started,
// the fallback to the desktop, the message for a missing manual, and F1.
#include "PDFHelp.h"

#include "BaseForm.h"
#include "MessageDialog.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PDFHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(zplatform::mrOk);
        });
        SetPDFHelpDesktop({[this] { return folder.path(); }, [this] { return readerEntry; },
                           [this](const QString &program) {
                               return installed.contains(program) ? QStringLiteral("/opt/readers/") + program
                                                                  : QString();
                           },
                           [this](const TPDFReaderCommand &command) {
                               started << command.Program + QLatin1Char('|') + command.Arguments.join(QLatin1Char('|'));
                               return true;
                           },
                           [this](const QUrl &url) {
                               opened << url;
                               return desktopTakesFiles;
                           }});
    }
    void TearDown() override
    {
        SetPDFHelpDesktop({});
        zplatform::SetMessageDialogHook({});
    }
    void placeManual()
    {
        QFile manual(QDir(folder.path()).filePath(QStringLiteral("bi.pdf")));
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
        manual.write("%PDF-1.4\n");
    }

    // A folder with a blank in its name, as program folders often have.
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/help viewer XXXXXX")};
    QString readerEntry;
    QStringList installed;
    bool desktopTakesFiles = true;
    QStringList started;
    QList<QUrl> opened;
    QStringList boxes;
};

TEST(PDFHelpKeyword, KeywordNamesThePage)
{
    struct Case {
        const char *keyword;
        int page;
    };
    // Keywords that no chapter names open the first page, numbers included:
    // a keyword names a chapter, not a page.
    for (const Case &c : {Case{"2", 1}, Case{"12abc", 1}, Case{"GettingStarted.html", 1}, Case{"", 1},
                          Case{"-4", 1}, Case{"7.5", 1}, Case{"0", 1}, Case{"9999", 1}, Case{" 228", 1}}) {
        EXPECT_EQ(TPDFHelp::PageOfKeyword(QString::fromLatin1(c.keyword)), c.page) << c.keyword;
    }
    // The designers' keywords open pages of their own past the first.
    QSet<int> designerPages;
    for (const char *keyword : {"228", "229", "230", "232"})
        designerPages << TPDFHelp::PageOfKeyword(QString::fromLatin1(keyword));
    EXPECT_EQ(designerPages.size(), 4);
    EXPECT_FALSE(designerPages.contains(1));
    EXPECT_EQ(TPDFHelp::GetViewerName(), QStringLiteral("Zelmora PDF HelpViewer"));
}

TEST_F(PDFHelpTest, ReaderWithAPageArgumentGetsAnArgumentVector)
{
    placeManual();
    const QString manual = QDir(folder.path()).filePath(QStringLiteral("bi.pdf"));
    struct Case {
        const char *entry;
        const char *program;
        QString command;
    };
    const QString page = QString::number(TPDFHelp::PageOfKeyword(QStringLiteral("228")));
    const Case cases[] = {
        {"org.gnome.Evince.desktop", "evince",
         QStringLiteral("/opt/readers/evince|--page-index=") + page + QStringLiteral("|--|") + manual},
        {"okularApplication_pdf.desktop", "okular", QStringLiteral("/opt/readers/okular|-p|") + page + QStringLiteral("|--|") + manual},
    };
    for (const Case &c : cases) {
        readerEntry = QString::fromLatin1(c.entry);
        installed = {QString::fromLatin1(c.program)};
        started.clear();
        EXPECT_TRUE(TPDFHelp::ShowHelp(QStringLiteral("228")));
        EXPECT_EQ(started, QStringList{c.command}) << c.entry;
        EXPECT_TRUE(opened.isEmpty());
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PDFHelpTest, OtherReadersGetTheManualAsAFileUrlWithoutAPage)
{
    placeManual();
    const QUrl manual = QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("bi.pdf")));
    // Another reader, and a known reader that is not installed.
    for (const QString &entry : {QStringLiteral("org.kde.somereader.desktop"), QStringLiteral("evince.desktop")}) {
        opened.clear();
        readerEntry = entry;
        EXPECT_TRUE(TPDFHelp::ShowHelp(QStringLiteral("204")));
        EXPECT_EQ(opened, QList<QUrl>{manual});
    }
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PDFHelpTest, MissingManualOrReaderIsReported)
{
    readerEntry = QStringLiteral("org.gnome.Evince.desktop");
    installed = {QStringLiteral("evince")};
    EXPECT_FALSE(TPDFHelp::ShowHelp(QStringLiteral("228")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The manual \"bi.pdf\" was not found"))) << boxes[0].toStdString();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    placeManual();
    boxes.clear();
    readerEntry.clear();
    desktopTakesFiles = false;
    EXPECT_FALSE(TPDFHelp::ShowHelp(QStringLiteral("228")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("No program to open PDF files"))) << boxes[0].toStdString();
}

// F1 asks for the active window's page; Ctrl+F1 shows no help.
TEST_F(PDFHelpTest, F1AsksForTheActiveWindowsPageAndCtrlF1ForNone)
{
    placeManual();
    readerEntry = QStringLiteral("okular.desktop");
    installed = {QStringLiteral("okular")};
    InstallPDFHelp();
    TBaseForm *form = TBaseForm::Create<TBaseForm>();
    auto *field = new QLineEdit(form);
    form->show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    QTest::keyClick(field, Qt::Key_F1);
    ASSERT_EQ(started.size(), 1);
    // A window without a page of its own opens the manual's first page.
    EXPECT_TRUE(started[0].contains(QStringLiteral("|-p|1|"))) << started[0].toStdString();
    form->Free();
}

// A designer is a base form inside the workspace window, which is not one
// and carries its page in a property: F1 inside the designer opens the
// designer's page, F1 elsewhere in the window the window's.
TEST_F(PDFHelpTest, F1AsksForThePageOfTheNearestWindowAroundTheFocus)
{
    placeManual();
    readerEntry = QStringLiteral("okular.desktop");
    installed = {QStringLiteral("okular")};
    InstallPDFHelp();
    QWidget outer;
    outer.setProperty(TBaseForm::HelpKeywordProperty, QStringLiteral("228"));
    auto *outerField = new QLineEdit(&outer);
    TBaseForm *designer = TBaseForm::Create<TBaseForm>(&outer, Qt::Widget);
    designer->SetHelpKeyword(QStringLiteral("232"));
    auto *designerField = new QLineEdit(designer);
    outer.show();
    for (const auto &[field, keyword] : {std::pair{designerField, "232"}, std::pair{outerField, "228"}}) {
        started.clear();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        ASSERT_EQ(started.size(), 1) << keyword;
        const int page = TPDFHelp::PageOfKeyword(QString::fromLatin1(keyword));
        EXPECT_TRUE(started[0].contains(QStringLiteral("|-p|%1|").arg(page))) << started[0].toStdString();
    }
}

} // namespace
