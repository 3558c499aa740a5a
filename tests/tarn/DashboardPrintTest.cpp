// Printing pages into PDF through the printer path: one sheet per page of a
// dashboard, one for a page or chart diagram, and nothing written for what
// is not a diagram of the workspace or a path that is no PDF.
#include "DashboardFixture.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace dashtest;

namespace {

// Prints dashboards, single pages and pictures into a temporary folder, then reads the files back
// to count sheets or measure the image. Refused calls are checked twice, by their false answer and
// by the file that must not exist. Paths go to the library as UTF-8 bytes and are turned back into
// QString for the checks.
class DashboardPrint : public DashboardFixture {
protected:
    // The sheets of a PDF file; -1 when there is none.
    int sheets(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // Latin-1 turns each byte into one character, so binary parts of the file cannot break the
        // search.
        const QString text = QString::fromLatin1(file.readAll());
        // The character after /Page must not be an s, which leaves out the /Pages tree node: three
        // sheets count as 3, not 4. The page objects must be stored as plain text to be found.
        return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }
    // Keep the returned array in a variable for as long as its constData() is in use.
    QByteArray pathOf(const char *name) { return folder.filePath(QString::fromLatin1(name)).toUtf8(); }

    QTemporaryDir folder;
};

TEST_F(DashboardPrint, DashboardPrintsOneSheetPerPageAndAPageOne)
{
    makePages(3);
    // Only the middle page holds an object; the empty ones must still give a sheet each.
    addRectangle(page(1), {10, 10, 300, 200});
    const QByteArray all = pathOf("all.pdf");
    ASSERT_TRUE(call<ZBool>("dv_workspacePrintPDFDashboard", workspace, dashboard, all.constData()));
    EXPECT_EQ(sheets(QString::fromUtf8(all)), 3);

    const QByteArray one = pathOf("one.pdf");
    ASSERT_TRUE(call<ZBool>("dv_workspacePrintPDF", workspace, page(1), one.constData()));
    EXPECT_EQ(sheets(QString::fromUtf8(one)), 1);
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(one) + QStringLiteral(".part")));
}

TEST_F(DashboardPrint, APictureOfADashboardIsThePageItShowsPixelForPixel)
{
    makePages(2);
    addRectangle(page(0), {10, 10, 300, 200});
    for (const auto &[kind, name] : {std::pair{2, "page.png"}, std::pair{3, "page.jpg"}}) {
        const QByteArray path = pathOf(name);
        ASSERT_TRUE(call<ZBool>("dv_korPrintObject", workspace, static_cast<void *>(&coreDashboard), kind,
                                path.constData()))
            << name;
        // A file that is missing or unreadable gives a null image of size 0 by 0, so this also
        // proves the picture was written.
        EXPECT_EQ(QImage(QString::fromUtf8(path)).size(), QSize(1920, 1080)) << name;
    }
}

TEST_F(DashboardPrint, WhatIsNoDiagramOfTheWorkspaceOrNoPdfPathWritesNothing)
{
    int stranger = 0;
    TDVKorServices services{sizeof(TDVKorServices), &listCount, &listItem};
    void *other = call<void *>("dv_korWorkspaceCreate", static_cast<const TDVKorServices *>(&services));
    ASSERT_NE(other, nullptr);
    const QByteArray pdf = pathOf("never.pdf");
    const QByteArray text = pathOf("page.txt");
    EXPECT_FALSE(call<ZBool>("dv_workspacePrintPDF", workspace, static_cast<void *>(&stranger), pdf.constData()));
    // The page is real and the path is good, so only the wrong workspace can be the reason for
    // refusal.
    EXPECT_FALSE(call<ZBool>("dv_workspacePrintPDF", other, page(0), pdf.constData()));
    EXPECT_FALSE(call<ZBool>("dv_workspacePrintPDFDashboard", other, dashboard, pdf.constData()));
    // Here workspace and page match, which leaves the .txt ending as the reason.
    EXPECT_FALSE(call<ZBool>("dv_workspacePrintPDF", workspace, page(0), text.constData()));
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(pdf)));
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(text)));
    call("dv_korWorkspaceFree", other);
}

} // namespace
