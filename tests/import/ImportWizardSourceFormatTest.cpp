// The format panel of a source on the data-mapping page offers what the
// source's type has: a text file its line ends (as the file has them),
// delimiters and qualifier; a typed file or a tagged one none of these.
#include "ImportWizardTestSupport.h"

#include "../korimport/ParquetTestWriter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <cctype>
#include <functional>
#include <ostream>

namespace {

using namespace importtest;
using namespace importwizardtest;

struct Source {
    const char *name;
    std::function<QByteArray()> content;
    // The record delimiter shown; nullptr when the panel has none.
    const char *recordDelimiter;
    bool delimiters;  // field delimiter and text qualifier
    bool fixedWidth;  // the choice of fixed width
    bool encoding;
};

void PrintTo(const Source &source, std::ostream *out) { *out << source.name; }

QByteArray parquetFile()
{
    using namespace parquettest;
    Column id{"id", Int64};
    for (int i = 1; i <= 3; ++i)
        id.values.push_back(int64Bytes(i));
    return QByteArray::fromStdString(write({id}, Snappy));
}

class ImportWizardSourceFormatTest : public ImportWizardFrameTest, public ::testing::WithParamInterface<Source> {};

TEST_P(ImportWizardSourceFormatTest, TheFormatPanelOffersWhatTheSourcesTypeHas)
{
    const Source &source = GetParam();
    addSource(writeSource(QString::fromLatin1(source.name), source.content()));
    attach();
    QTest::mouseClick(frame->btNext, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    QTreeWidgetItem *sourceNode = frame->vtObjects->topLevelItem(0);
    ASSERT_NE(sourceNode, nullptr);
    frame->vtObjects->scrollToItem(sourceNode);
    QTest::mouseClick(frame->vtObjects->viewport(), Qt::LeftButton, {},
                      frame->vtObjects->visualItemRect(sourceNode).center());
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->vtObjects->currentItem(), sourceNode);
    const auto shown = [this](QWidget *control) { return control->isVisibleTo(frame->plFormat); };
    EXPECT_EQ(shown(frame->cbFormatRecordDelimiter), source.recordDelimiter != nullptr);
    EXPECT_EQ(shown(frame->laFormatRecordDelimiter), source.recordDelimiter != nullptr);
    if (source.recordDelimiter)
        EXPECT_EQ(frame->cbFormatRecordDelimiter->currentText(), QString::fromLatin1(source.recordDelimiter));
    EXPECT_EQ(shown(frame->rbFormatDelimited), source.delimiters);
    EXPECT_EQ(shown(frame->rbFormatFixedWidth), source.fixedWidth);
    EXPECT_EQ(shown(frame->cbFormatFieldDelimiter), source.delimiters);
    EXPECT_EQ(shown(frame->edFormatTextQualifier), source.delimiters);
    EXPECT_EQ(shown(frame->cbFormatEncoding), source.encoding);
    EXPECT_TRUE(shown(frame->laSettingPathTitleValue)) << "every source names its file";
}

class ImportWizardFormatDelimiterTest : public ImportWizardFrameTest {
protected:
    // The data-mapping page with the source's node clicked.
    void showSourceNode()
    {
        QTest::mouseClick(frame->btNext, Qt::LeftButton);
        ASSERT_TRUE(waitIdle());
        ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
        QTreeWidgetItem *sourceNode = frame->vtObjects->topLevelItem(0);
        ASSERT_NE(sourceNode, nullptr);
        QTest::mouseClick(frame->vtObjects->viewport(), Qt::LeftButton, {},
                          frame->vtObjects->visualItemRect(sourceNode).center());
        ASSERT_TRUE(waitIdle());
        ASSERT_EQ(frame->vtObjects->currentItem(), sourceNode);
    }
};

// The box for a delimiter of the user's own shows, and takes the focus,
// while the list's last item is chosen, and goes with any other choice.
TEST_F(ImportWizardFormatDelimiterTest, TheSymbolBoxShowsOnlyWithTheListsLastItem)
{
    addSource(writeSource(QStringLiteral("semi.csv"), "id;name\n1;Ann\n"));
    attach();
    showSourceNode();
    frame->show();
    QComboBox *delimiters = frame->cbFormatFieldDelimiter;
    QLineEdit *symbol = frame->edFormatFieldDelimiter;
    const auto shown = [this](QWidget *control) { return control->isVisibleTo(frame->plFormat); };
    ASSERT_TRUE(shown(delimiters));
    ASSERT_GT(delimiters->count(), 2);
    EXPECT_NE(delimiters->currentIndex(), delimiters->count() - 1);
    EXPECT_FALSE(shown(symbol)) << "a delimiter of the list needs no box";

    delimiters->setFocus();
    QTest::keyClick(delimiters, Qt::Key_End);
    ASSERT_EQ(delimiters->currentIndex(), delimiters->count() - 1);
    EXPECT_TRUE(shown(symbol));
    EXPECT_TRUE(symbol->hasFocus()) << "the box is there to be typed in";

    delimiters->setFocus();
    QTest::keyClick(delimiters, Qt::Key_Home);
    QTest::keyClick(delimiters, Qt::Key_Down);
    ASSERT_EQ(delimiters->currentText(), QStringLiteral("Semicolon ( ; )"));
    EXPECT_FALSE(shown(symbol));

    // Another node and back: the box follows the choice stored.
    QTest::keyClick(delimiters, Qt::Key_End);
    ASSERT_TRUE(shown(symbol));
    frame->vtObjects->setCurrentItem(frame->vtObjects->topLevelItem(0)->child(0));
    ASSERT_TRUE(waitIdle());
    frame->vtObjects->setCurrentItem(frame->vtObjects->topLevelItem(0));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(delimiters->currentIndex(), delimiters->count() - 1);
    EXPECT_TRUE(shown(symbol));
}

// Another encoding chosen for a source reads its file again: the preview
// below the settings shows the text as that encoding has it.
TEST_F(ImportWizardFormatDelimiterTest, AnEncodingChosenReadsTheSourceAgainForItsPreview)
{
    addSource(writeSource(QStringLiteral("latin.csv"), QByteArray("id,name\n1,Caf\xe9\n")));
    attach();
    showSourceNode();
    frame->show();
    QComboBox *encodings = frame->cbFormatEncoding;
    ASSERT_TRUE(encodings->isVisibleTo(frame->plFormat));
    int latin = encodings->findData(QVariant::fromValue(qint64(1252)));
    if (latin < 0)
        latin = encodings->findData(QVariant::fromValue(qint64(28591)));
    ASSERT_GE(latin, 0) << "a Latin-1 code page is offered";
    const auto preview = [this] { return frame->FSettingFilePreviewMemo->toPlainText(); };
    EXPECT_FALSE(preview().contains(QStringLiteral("Caf\u00e9")));

    encodings->setFocus();
    // Each choice reads the file again, the page waiting meanwhile.
    QTest::keyClick(encodings, Qt::Key_Home);
    ASSERT_TRUE(waitIdle());
    for (int i = 0; i < latin; ++i) {
        encodings->setFocus();
        QTest::keyClick(encodings, Qt::Key_Down);
        ASSERT_TRUE(waitIdle());
    }
    ASSERT_EQ(encodings->currentIndex(), latin) << encodings->currentText().toStdString();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(serveEventsUntil([&] { return preview().contains(QStringLiteral("Caf\u00e9")); }, 5000))
        << preview().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Types, ImportWizardSourceFormatTest,
    ::testing::Values(Source{"lf.csv", [] { return QByteArray("id,name\n1,Ann\n2,Bo\n"); }, "LF", true, false, true},
                      Source{"crlf.csv", [] { return QByteArray("id,name\r\n1,Ann\r\n2,Bo\r\n"); }, "CRLF", true,
                             false, true},
                      Source{"lf.txt", [] { return QByteArray("id\tname\n1\tAnn\n"); }, "LF", true, true, true},
                      Source{"typed.parquet", parquetFile, nullptr, false, false, false},
                      Source{"rows.json", [] { return QByteArray(R"([{"id":1},{"id":2}])"); }, nullptr, false, false,
                             true}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
