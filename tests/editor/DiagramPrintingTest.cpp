// Printing a diagram through libmeru and the program's printer control: the
// print dialog's range, the progress texts, cancelling, and the PDF written
// when no printer is installed.
#include "MeruTestDiagram.h"
#include "VFBase.h"
#include "VFPrintDialog.h"
#include "DarkThemeControls.h"

#include "../common/LoaderTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

namespace {

// Runs whole print jobs without a user or a printer: choose() answers the print dialog and sends
// the output to a PDF in a temporary folder, print() runs the job, and the tests compare the pages
// the diagram was asked to draw with the pages in the file. choose() must come before print(), as
// it installs the answer.
class DiagramPrintingTest : public ztest::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        LoadLibmeru();
        ASSERT_EQ(LibmeruLoadStatus(), zplatform::LoadStatusLoaded) << boxText();
        RegisterLibmeruCallback();
        context = std::make_unique<TVFContext>();
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath(QStringLiteral("diagram.pdf"));
    }
    void TearDown() override
    {
        // Both hooks are static and outlive the test, while their functions refer to the fixture
        // or to locals of the test body, so they are emptied here.
        TVFPrinter::SetPrintDialogRunner({});
        TVFPrintDialogForm::SetProgressObserver({});
        // Objects given to deleteLater wait for an event loop that a test does not run. They are
        // destroyed now, while the context and the library still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context.reset();
        UnloadLibmeru();
        LoaderTest::TearDown();
    }

    // The dialog's choice: the PDF file and, when given, a page range.
    void choose(int from, int to, bool accept = true)
    {
        // The runner takes the place of showing the dialog, and its result says whether the user
        // accepted. Page limits and orientation are noted first, as the program had prepared them,
        // before the printer is changed.
        TVFPrinter::SetPrintDialogRunner([this, from, to, accept](QPrintDialog &dialog) {
            QPrinter *printer = dialog.printer();
            minPage = dialog.minPage();
            maxPage = dialog.maxPage();
            orientation = printer->pageLayout().orientation();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            // A start of 0 leaves the printer's range untouched, so the whole document is printed.
            if (from > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            }
            return accept;
        });
    }

    // A diagram of `pages` pages, one below the other, each the size of a
    // printed page.
    void print(int pages, std::int32_t orientationOfDiagram = vfPortrait)
    {
        diagram.width = 400;
        // The height encodes the page count, which the class reads back by division: 5 pages give
        // 2000, and 2000 / 400 is 5.
        diagram.height = 400 * pages;
        // Built once and shared by later calls, so the orientation has to be set again each time.
        // The lambdas capture nothing, which lets them become plain function pointers, and they
        // reach the diagram through owner.
        static TVFDiagramClass cls = [] {
            TVFDiagramClass c = TestDiagram::makeClass();
            c.pageCount = [](void *owner, const TVFControlSize *) {
                return std::int32_t(static_cast<TestDiagram *>(owner)->height / 400);
            };
            c.drawPage = [](void *owner, void *, std::int32_t index, const TVFControlSize *) {
                // The page index is stored as the y of the recorded area, since only the number
                // matters here. It counts from 0, and printedPages() adds 1.
                static_cast<TestDiagram *>(owner)->drawAreas.push_back(TVFControlRect{{}, {{}, 0, index}, {}});
            };
            return c;
        }();
        cls.orientation = orientationOfDiagram;
        diagram.diagram = meru::vf_diagramCreate(&cls, &diagram);
        ASSERT_NE(diagram.diagram, nullptr);
        // True is expected even when the dialog is cancelled. The job is over when the call
        // returns, so the diagram can be freed right after it.
        ASSERT_TRUE(meru::vf_contextPrint(context->VFContextHandle(), diagram.diagram));
        meru::vf_diagramFree(diagram.diagram);
    }

    // The pages drawn, 1-based.
    std::vector<int> printedPages() const
    {
        std::vector<int> pages;
        for (const TVFControlRect &area : diagram.drawAreas)
            pages.push_back(area.origin.y + 1);
        return pages;
    }

    // Counts page objects by their type entry in the raw PDF. The character after "Page" is part
    // of each pattern, so that the "/Type /Pages" node of the page tree is not counted. A file
    // that cannot be opened gives -1, distinct from a document without pages.
    int pdfPageCount() const
    {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/") +
                   bytes.count("/Type /Page>"));
    }

    QTemporaryDir folder;
    QString pdf;
    std::unique_ptr<TVFContext> context;
    TestDiagram diagram;
    int minPage = 0;
    int maxPage = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

TEST_F(DiagramPrintingTest, PagesTwoToThreeOfFiveWriteTwoPagesWithTheirProgress)
{
    choose(2, 3);
    QStringList progress;
    std::vector<int> currentPages;
    TVFPrintDialogForm::SetProgressObserver([&](TVFPrintDialogForm *form) {
        progress << form->Progress();
        currentPages.push_back(form->CurrentPage);
    });
    print(5);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 5);
    // The progress text counts within the chosen range, 1 of 2 and 2 of 2, while CurrentPage holds
    // the number in the document, 2 and 3.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Sending Diagram to printer (1/2)"),
                                     QStringLiteral("Sending Diagram to printer (2/2)")}));
    EXPECT_EQ(currentPages, (std::vector<int>{2, 3})) << "the configuration reports the printed page";
    EXPECT_EQ(printedPages(), (std::vector<int>{2, 3}));
    EXPECT_EQ(pdfPageCount(), 2);
    EXPECT_TRUE(boxes.isEmpty()) << boxText();
}

TEST_F(DiagramPrintingTest, WithoutARangeEveryPageGoesToThePdf)
{
    choose(0, 0);
    print(3, vfLandscape);
    EXPECT_EQ(orientation, QPageLayout::Landscape) << "a landscape diagram opens the dialog in landscape";
    EXPECT_EQ(printedPages(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pdfPageCount(), 3);
}

TEST_F(DiagramPrintingTest, NoMorePagesFromTheLibraryEndsTheJob)
{
    choose(1, 5);
    // A diagram of two pages while the range asks for five.
    print(2);
    EXPECT_EQ(printedPages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(pdfPageCount(), 2);
}

TEST_F(DiagramPrintingTest, CancelDuringPrintingStopsBeforeTheNextPage)
{
    choose(1, 5);
    TVFPrintDialogForm::SetProgressObserver([](TVFPrintDialogForm *form) {
        // Cancelling while page 2 is reported does not take that page back: it is still drawn, and
        // the job stops before page 3.
        if (form->CurrentPage == 2)
            form->btCancelClick();
    });
    print(5);
    EXPECT_EQ(printedPages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(pdfPageCount(), 2) << "the document still ends normally";
}

TEST_F(DiagramPrintingTest, TheCloseBoxCancelsInsteadOfClosing)
{
    choose(1, 5);
    bool stillOpen = false;
    QString label;
    TVFPrintDialogForm::SetProgressObserver([&](TVFPrintDialogForm *form) {
        if (form->CurrentPage == 1) {
            // close() is called in the middle of the job. The form must stay visible with its new
            // label, and page 1 is still finished.
            form->close();
            stillOpen = form->isVisible();
            label = form->laMessage->text();
        }
    });
    print(5);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(label, QStringLiteral("Canceling..."));
    EXPECT_EQ(printedPages(), (std::vector<int>{1}));
}

TEST_F(DiagramPrintingTest, CancellingTheDialogPrintsNothing)
{
    // The runner sets the PDF name before it refuses, so a missing file shows that no job was
    // started.
    choose(0, 0, false);
    print(3);
    EXPECT_TRUE(diagram.drawAreas.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(boxes.isEmpty()) << "cancelling reports nothing";
}

TEST(DiagramPrintConfig, MarginsAreMillimetresInTheirOwnDirection)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The order is left, top, right, bottom. Four different values make a mix-up of two sides
    // visible, and 0.2 mm leaves room for rounding between units.
    printer.setPageMargins(QMarginsF(10, 20, 30, 40), QPageLayout::Millimeter);
    const TVFPrintConfig config = TVFPrinter::PrintConfig(printer, nullptr, 4);
    EXPECT_EQ(config.dpi, printer.logicalDpiX());
    EXPECT_NEAR(config.leftMargin, 10, 0.2);
    EXPECT_NEAR(config.topMargin, 20, 0.2);
    EXPECT_NEAR(config.rightMargin, 30, 0.2);
    EXPECT_NEAR(config.bottomMargin, 40, 0.2);
    EXPECT_EQ(config.currentPage, 4);
}

} // namespace
