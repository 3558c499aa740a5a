// The right pane of the chart designer over the sample workspace: the
// chart's property panel under a header with the chart's name and type, an
// edit in the panel that reaches the chart in the core library, what the
// charts library draws and the workspace file, and the Using and Used By
// trees with the designers they open.
#include "ChartSampleFixture.h"
#include "../common/TreeClicks.h"

#include "CMChartsChart.h"
#include "ChartPalettes.h"
#include "CMObject.h"
#include "ColorPickDialog.h"
#include "ColorPickerText.h"
#include "ChartsHeaderInfoPanel.h"
#include "ChartsParameterTree.h"
#include "HintPopover.h"
#include "HintPopoverManager.h"
#include "SettingsStore.h"
#include "ControlFrame.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "InfoPageControlFrame.h"
#include "PanelControls.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <dlfcn.h>

namespace charttest {
namespace {

// The chart's look as the core library keeps it.
constexpr qint32 ChartTitleProperty = 20;
// Read as a boolean through chartFlag. It turns true when the panel's Show Data Labels box is
// checked.
constexpr qint32 PaneValueLabelsProperty = 21;
// Stored the opposite way round to the panel's box: with Show Legend checked this flag is false,
// so the tests click the box off and wait for true.
constexpr qint32 PaneHideLegendProperty = 22;
// Inverted like the legend flag. Show Grid Lines checked corresponds to false here.
constexpr qint32 ChartHideGridLinesProperty = 23;
// Not inverted: true means the title is drawn. The title's text lives in a property of its own, so
// switching the title off does not clear it.
constexpr qint32 ChartShowYAxisTitleProperty = 26;
constexpr qint32 ChartYAxisTitleProperty = 27;
// A list property, read by index with readListCount and readInt. Entry 0 belongs to the series
// behind swatch 1, and the list is empty while the chart has no colours of its own.
constexpr qint32 PaneColorValuesProperty = 44;
// Counted from 1, with 0 for a chart that has no palette of its own. Both the ChartPalettes table
// and the facade's colour lookup count from 0, hence the "- 1" where this value is used with them.
constexpr qint32 ChartColorTemplateProperty = 43;
// A list of strings, one name per user of the chart. usedByNames reads it item by item.
constexpr qint32 ChartUsedByProperty = 17;

// Fixture for the tests of the pane. It finds panel controls by the text a user sees, reads the
// chart's stored properties through short read brackets, and has the charts library write the
// chart to SVG. A test can so make an edit in the panel and follow it into the core library and
// the drawing. The lookups and reads are done afresh on each call, which lets them be polled
// inside waitUntil.
class ChartInfoPaneTest : public ChartSampleTest {
protected:
    // Opens the designer and waits until the panel can be used. The wait is an EXPECT because
    // googletest's ASSERT macros need a function returning void; after a timeout the test is
    // marked failed but the form is still returned.
    TChartsChartDesignForm *openReady(void *chart)
    {
        TChartsChartDesignForm *form = openDesigner(chart);
        // The panel is built once the palette button shows the chart's palette.
        EXPECT_TRUE(waitUntil([&] { return paletteButton(form) != nullptr; }));
        return form;
    }
    // Takes the first line edit found in the control frame, so it depends on the title being the
    // panel's first edit. The result is null while there is no control frame. A refresh can render
    // the panel anew, so look the edit up again after one instead of keeping the pointer.
    static QLineEdit *titleEdit(TChartsChartDesignForm *form)
    {
        return form->ControlFrame() ? form->ControlFrame()->findChild<QLineEdit *>() : nullptr;
    }
    // Matches the whole caption exactly and returns null when no box has it, which is why tests
    // assert on the result before its first use.
    static QCheckBox *checkBox(TChartsChartDesignForm *form, const QString &caption)
    {
        if (form->ControlFrame())
            for (QCheckBox *box : form->ControlFrame()->findChildren<QCheckBox *>())
                if (box->text() == caption)
                    return box;
        return nullptr;
    }
    // The panel's edit whose description reads caption.
    static QLineEdit *captionedEdit(TChartsChartDesignForm *form, const QString &caption)
    {
        // An edit that is not also a TPanelControl fails the dynamic_cast and is passed over. The
        // cast goes sideways from QLineEdit to the panel's own base, which a static_cast could not
        // do.
        if (form->ControlFrame())
            for (QLineEdit *edit : form->ControlFrame()->findChildren<QLineEdit *>())
                if (auto *control = dynamic_cast<TPanelControl *>(edit)) {
                    // The description is read from the control's view inside a read bracket that
                    // lasts for this one pass of the loop.
                    TCMAccessBracket bracket(*control->view(), TCMAccessBracket::Read);
                    if (control->view()->Description() == caption)
                        return edit;
                }
        return nullptr;
    }
    // The button that asks for the palette picker: "Color Palette: <name>".
    static QPushButton *paletteButton(TChartsChartDesignForm *form)
    {
        // Matched by prefix, because the rest of the text is the palette's name and changes with
        // the chosen palette.
        if (form->ControlFrame())
            for (QPushButton *button : form->ControlFrame()->findChildren<QPushButton *>())
                if (button->text().startsWith(QStringLiteral("Color Palette: ")))
                    return button;
        return nullptr;
    }
    // Expects a value counted from 1: template 5 reads ChartPalettes[4]. A stored 0 must not be
    // passed, as it would index before the table; chartColorTemplate turns it into 1 first.
    static QString paletteText(int templateValue)
    {
        return QStringLiteral("Color Palette: ") + QString::fromUtf8(zabi::ChartPalettes[templateValue - 1].name);
    }
    // A palette picked as the window's picker picks it (the designer here
    // has no workspace window around it).
    void pickPalette(TChartsChartDesignForm *form, int index)
    {
        // The index counts from 0 and the template value from 1, so index 2 sets template 3.
        // Callers that hold a template value pass it less one.
        facade.chartsWorkspaceFormApplyChartsPropertiesColorSeriesTemplate(
            service, form->ObjectHandle(), libkorInterface::TCMChartsColorSeriesTemplate(index + 1));
    }

    // Reads the stored title, not the text in the panel's edit, so a test can tell when a typed
    // title has reached the core library.
    QString chartTitle(void *chart)
    {
        TCMObject object;
        // The handle is set before the bracket is built on the object, and the bracket lasts until
        // the function returns, so the read falls inside it. The other readers below follow the
        // same order.
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        return object.GetStringProp(ChartTitleProperty);
    }
    // The property must be one of the boolean ones above. The value is read anew on each call.
    bool chartFlag(void *chart, qint32 property)
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        return object.GetBoolProp(property);
    }
    // The palette the chart is drawn in: a chart without one of its own
    // (0) is drawn in the first.
    quint32 chartColorTemplate(void *chart)
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        // A stored 0 comes back as 1, so callers can subtract one for a table index without going
        // below zero.
        const quint32 stored = object.GetUIntProp(ChartColorTemplateProperty);
        return stored == 0 ? 1 : stored;
    }
    // Goes through the chart's own wrapper class rather than TCMObject, because the type is read
    // with its ChartType accessor.
    qint32 chartType(void *chart)
    {
        TCMChartsChart wrapper;
        wrapper.FCCHandle = chart;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        return wrapper.ChartType();
    }
    // The names of the objects that use the chart, as the core library
    // keeps them.
    QStringList usedByNames(void *chart)
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        QStringList names;
        // One bracket covers the count and the items, instead of opening one for each name.
        for (qint32 i = 0; i < object.readListCount(ChartUsedByProperty); ++i)
            names << object.readString(ChartUsedByProperty, i);
        return names;
    }
    // A chart of the sample that a dashboard shows.
    void *chartOnADashboard()
    {
        // as_const keeps the range loop from detaching the fixture's list. A null result means no
        // chart is on a dashboard, and the test that needs one skips itself.
        for (void *chart : std::as_const(charts))
            if (!usedByNames(chart).isEmpty())
                return chart;
        return nullptr;
    }

    // The chart as the charts library draws it now, as SVG text.
    QByteArray drawn(void *chart)
    {
        using WriteSnapshot = ZBool (*)(void *, void *, const char *, std::int32_t, std::int32_t);
        // The function is found by name at run time, so nothing checks the cast: the WriteSnapshot
        // alias has to match the library's signature by hand. A symbol that is not found gives an
        // empty drawing.
        const auto write = reinterpret_cast<WriteSnapshot>(dlsym(LibtarnHandle(), "dv_korChartWriteSnapshot"));
        if (!write)
            return {};
        // The counter gives each drawing a file of its own, drawn1.svg, drawn2.svg and so on, so a
        // call cannot read back the picture of an earlier one.
        const QString path = QDir(documents.path()).filePath(QStringLiteral("drawn%1.svg").arg(++pictures));
        // The temporary from toUtf8 lives until the end of this full expression, so the pointer
        // stays valid during the call. When writing fails the result is empty, and a wait that
        // looks for some content simply tries again.
        if (!write(facade.chartsWorkspaceObtainDVContext(service), chart, path.toUtf8().constData(), 800, 600))
            return {};
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The texts the drawing writes, one per text element.
    static QStringList drawnTexts(const QByteArray &svg)
    {
        QStringList texts;
        // Static, so the pattern is compiled once. From <text x="4">Sales</text> it takes "Sales".
        // An element with a nested tag does not match, and entities such as &amp; are left as
        // written.
        static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
        for (const QRegularExpressionMatch &match : text.globalMatch(QString::fromUtf8(svg)))
            texts << match.captured(1).trimmed();
        return texts;
    }
    // Saves the workspace, closes it with the designer, opens it again and
    // finds the chart of that name in it.
    void saveAndReopen(const QString &name, void *&reopened)
    {
        // The asserts here only leave this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test too. The same asserts need a void function, hence the chart comes back
        // through the reference parameter.
        ASSERT_EQ(facade.designFormSave(service, false), 0);
        // The designer is destroyed before the workspace it shows is closed. After this call,
        // tests go on with the reopened chart and a newly opened form, not with the form, controls
        // or handle they had before.
        delete designer.data();
        closeWorkspace();
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        TCoreWorkspaceObjectSource source(service, workspace->ChartsHandle());
        // The fixture's list is filled from the reopened workspace before the chart is looked up.
        // The name is what identifies the chart across the reopening.
        charts = source.Charts();
        reopened = chartNamed(name);
        ASSERT_NE(reopened, nullptr);
    }
    // The chart's own series colours (0x00RRGGBB); empty while it is drawn
    // in its palette's.
    QList<qint32> chartColors(void *chart)
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        QList<qint32> colors;
        // For an opaque colour the entry is the plain RGB number. For a translucent one it is what
        // zabi::packSeriesColor builds, so compare just the RGB part through zabi::seriesColorRgb.
        for (qint32 i = 0; i < object.readListCount(PaneColorValuesProperty); ++i)
            colors << object.readInt(PaneColorValuesProperty, i);
        return colors;
    }
    // Pads to six lower-case digits: 0x129A3C gives "#129a3c" and 0xFF gives "#0000ff". The
    // drawing is lowered before it is searched for such a text.
    static QString colorText(quint32 rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')); }

    // The replacement picker outlives a test, and some tests install lambdas that hold references
    // to their own locals. It is cleared here, ahead of the base fixture's teardown, so a later
    // pick cannot call into a finished test.
    void TearDown() override
    {
        ColorPickReplacement() = nullptr;
        ChartSampleTest::TearDown();
    }

    // Number of drawings asked for so far, used in their file names. It starts at 0 for each test,
    // as googletest builds a new fixture object every time.
    int pictures = 0;
};

// Checks the state right after opening, before any edit: three pages with Properties active, the
// header filled from the chart, and the panel's controls agreeing with the stored properties.
TEST_F(ChartInfoPaneTest, ThePropertiesPageShowsTheChartsPanelUnderItsNameAndType)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    TInfoPageControlFrame *pane = form->InfoPageControl();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    ASSERT_EQ(pane->PageCount(), 3);
    EXPECT_EQ(pane->ActivePage(), form->PropertiesPage());
    EXPECT_EQ(pane->SectionHeaderLabel()->text(), QStringLiteral("Properties"));
    EXPECT_EQ(form->UsingPage()->Caption, QStringLiteral("Using"));
    EXPECT_EQ(form->UsedByPage()->Caption, QStringLiteral("Used By"));
    // Each page needs a tab picture; the index is streamed so a failure names the page.
    for (int i = 0; i < pane->PageCount(); ++i)
        EXPECT_FALSE(pane->Page(i)->TabImage->pixmap().isNull()) << i;
    // The loading text must be gone, since openReady has already waited for the panel to be built.
    EXPECT_TRUE(form->PropertiesLoadingLabel()->isHidden());

    TChartsObjectHeaderInfoPanel *header = form->ChartHeaderInfoPane()->Info(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Name(), facade.chartsWorkspaceFormObtainChartName(service, chart));
    // The hint line holds the type's display name, and the image index comes from the same type,
    // so both are compared with the lookups for the stored type.
    EXPECT_EQ(header->Hint(), ObtainChartTypeDisplayName(chartType(chart)));
    EXPECT_EQ(header->ImageIndex(), ObtainChartTypeImageIndex(chartType(chart), 0));
    // The index is checked in two places, the shared 16x16 collection and the image list obtained
    // for the header, because an index alone does not show that a picture exists behind it.
    EXPECT_FALSE(ImageCollection16x16()->GetSourceImage(header->ImageIndex(), 16, 16).isNull());
    EXPECT_FALSE(ObtainImageList(il16x16, header)->GetPixmap(header->ImageIndex()).isNull());
    EXPECT_GT(pane->TitleBlock()->height(), 0);
    EXPECT_TRUE(pane->TitleBlock()->isVisible());

    ASSERT_NE(titleEdit(form), nullptr);
    EXPECT_EQ(titleEdit(form)->text(), chartTitle(chart));
    ASSERT_NE(checkBox(form, QStringLiteral("Show Data Labels")), nullptr);
    EXPECT_FALSE(checkBox(form, QStringLiteral("Show Data Labels"))->isChecked());
    ASSERT_NE(checkBox(form, QStringLiteral("Show Legend")), nullptr);
    EXPECT_TRUE(checkBox(form, QStringLiteral("Show Legend"))->isChecked());
    ASSERT_NE(paletteButton(form), nullptr);
    // The button names the first palette even when the chart stores none, because
    // chartColorTemplate maps 0 to 1 before the name is looked up.
    EXPECT_EQ(paletteButton(form)->text(), paletteText(int(chartColorTemplate(chart))));
    EXPECT_TRUE(titleEdit(form)->isVisible());
}

// Each edit is one change of the chart in the core library, and the charts
// library draws the chart anew with it.
TEST_F(ChartInfoPaneTest, AnEditInThePanelChangesTheChartAndWhatTheChartsLibraryDraws)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    // The counts compared later need a finished drawing as their base. Without this wait the
    // number of texts could be taken as 0 from an empty picture.
    ASSERT_TRUE(waitUntil([&] { return !drawnTexts(drawn(chart)).isEmpty(); }));
    const int textsBefore = drawnTexts(drawn(chart)).size();

    // The title.
    const QString title = QStringLiteral("Orders by Region");
    // The title must be absent beforehand, or finding it after the edit would prove nothing.
    EXPECT_FALSE(drawnTexts(drawn(chart)).contains(title));
    QLineEdit *edit = titleEdit(form);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Typing adds to what the edit already holds, so the equality awaited below also relies on the
    // chart starting without a title.
    QTest::keyClicks(edit, title);
    // Posts the pending edit. The tests do this after an edit in the panel and then wait for the
    // stored property, so a failure shows whether the edit was lost on its way to the core library
    // or later in the drawing.
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartTitle(chart) == title; }));
    EXPECT_TRUE(waitUntil([&] { return drawnTexts(drawn(chart)).contains(title); }));
    // What the user typed stays as typed: the panel is not read again under it.
    EXPECT_EQ(titleEdit(form)->text(), title);

    // The values written on the chart.
    checkBox(form, QStringLiteral("Show Data Labels"))->click();
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartFlag(chart, PaneValueLabelsProperty); }));
    // The new title accounts for one more text, so the labels have to add at least another: from
    // 10 texts before, 11 would be the title alone and 12 is the least that passes.
    EXPECT_TRUE(waitUntil([&] { return drawnTexts(drawn(chart)).size() > textsBefore + 1; }));

    // The palette: the chart is drawn in the colours of the one chosen.
    const quint32 before = chartColorTemplate(chart);
    // Picks a palette that differs from the current one, 3 or, when that is already in use, 4.
    // Choosing the same one would change nothing to wait for.
    const int other = before == 3 ? 4 : 3;
    const QList<quint32> oldColors = facade.chartsWorkspaceFormObtainColorSeriesValues(service, before - 1);
    const QList<quint32> newColors = facade.chartsWorkspaceFormObtainColorSeriesValues(service, other - 1);
    ASSERT_FALSE(oldColors.isEmpty());
    ASSERT_FALSE(newColors.isEmpty());
    // The facade hands colours as TColor (red in the low byte).
    auto rgb = [](quint32 color) { return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF); };
    // A TColor of 0x3C9A12 becomes 0x129A3C through rgb and is sought as "#129a3c". Finding the
    // old colour first gives meaning to its absence after the switch.
    EXPECT_TRUE(drawn(chart).toLower().contains(colorText(rgb(oldColors.first())).toUtf8()));
    pickPalette(form, other - 1);
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartColorTemplate(chart) == quint32(other); }));
    EXPECT_TRUE(waitUntil([&] {
        // One drawing is used for both checks, so the new colour present and the old one gone are
        // seen in the same picture.
        const QByteArray svg = drawn(chart).toLower();
        return svg.contains(colorText(rgb(newColors.first())).toUtf8()) &&
               !svg.contains(colorText(rgb(oldColors.first())).toUtf8());
    }));

    // The legend, which a pie chart always draws, left out.
    constexpr qint32 Pie = 11;
    // Kept to notice the redraw: the type has changed in the picture once the SVG differs from
    // this one.
    const QByteArray bars = drawn(chart);
    // The type is changed through the facade, since this step is about the legend and not about
    // the type strip.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, Pie));
    ASSERT_TRUE(waitUntil([&] { return drawn(chart) != bars; }));
    // Counted on the pie, after the redraw. The earlier count belongs to another chart type and
    // also predates the title and the labels.
    const QStringList withLegend = drawnTexts(drawn(chart));
    checkBox(form, QStringLiteral("Show Legend"))->click();
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartFlag(chart, PaneHideLegendProperty); }));
    // The legend's entries are texts, so leaving it out must lower the count. On failure the texts
    // that were drawn with the legend are printed.
    EXPECT_TRUE(waitUntil([&] { return drawnTexts(drawn(chart)).size() < withLegend.size(); }))
        << withLegend.join(QLatin1Char('|')).toStdString();
}

// Types a known and an unknown placeholder into one title, then checks the stored text and the
// drawn text separately: the stored one keeps the identifier, the drawn one does not.
TEST_F(ChartInfoPaneTest, AParametersPlaceholderInTheTitleIsDrawnAsTheParametersValue)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    const QString identifier = facade.chartsWorkspaceFormObtainParameterIdentifier(service, QStringLiteral("Year"));
    // An empty identifier has to stop the test, because contains() is true for an empty string and
    // the wait below would pass at once.
    ASSERT_FALSE(identifier.isEmpty()) << "the sample has the parameter Year";
    QLineEdit *edit = titleEdit(form);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Sales ") + identifier + QStringLiteral(" {{Nobody}}"));
    form->PostPendingChanges();
    // Kept as typed; drawn with the value, an unknown placeholder as written.
    ASSERT_TRUE(waitUntil([&] { return chartTitle(chart).contains(identifier); }));
    QString shown;
    EXPECT_TRUE(waitUntil([&] {
        // The drawn title is recognised by its fixed beginning, as the value in its middle comes
        // from the sample and is not known here.
        for (const QString &text : drawnTexts(drawn(chart)))
            if (text.startsWith(QStringLiteral("Sales ")))
                shown = text;
        return !shown.isEmpty();
    }));
    EXPECT_FALSE(shown.contains(identifier)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" {{Nobody}}"))) << shown.toStdString();
    // The fixed parts, with nothing between the two spaces, are 17 characters long. A longer text
    // shows that the placeholder was replaced by a value and not just dropped.
    EXPECT_GT(shown.size(), QStringLiteral("Sales  {{Nobody}}").size()) << shown.toStdString();
}

TEST_F(ChartInfoPaneTest, AnUndoPutsThePanelAndTheDrawnChartBack)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    const QString title = QStringLiteral("Quarterly");
    titleEdit(form)->setFocus();
    QTest::keyClicks(titleEdit(form), title);
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartTitle(chart) == title; }));
    // The title must have been drawn before the undo. Otherwise its absence at the end could come
    // from a drawing that never had it.
    ASSERT_TRUE(waitUntil([&] { return drawnTexts(drawn(chart)).contains(title); }));

    // A single undo takes back the whole typed title, so the keystrokes have to reach the chart as
    // one change.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    // Checked without a wait: the stored title is back as soon as the undo returns, while the
    // panel and the drawing are given time to follow.
    EXPECT_TRUE(chartTitle(chart).isEmpty());
    // The refresh renders the panel anew, so the edit is looked up each time.
    EXPECT_TRUE(waitUntil([&] { return titleEdit(form) && titleEdit(form)->text().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return !drawnTexts(drawn(chart)).contains(title); }));
}

TEST_F(ChartInfoPaneTest, WhatThePanelShowsIsSavedInTheWorkspaceFileAndComesBackOnReopen)
{
    void *chart = charts.first();
    // Taken before the workspace is closed, because it is needed to find the chart again
    // afterwards.
    const QString name = facade.chartsWorkspaceFormObtainChartName(service, chart);
    TChartsChartDesignForm *form = openReady(chart);
    const QString title = QStringLiteral("Kept Title");
    titleEdit(form)->setFocus();
    QTest::keyClicks(titleEdit(form), title);
    checkBox(form, QStringLiteral("Show Data Labels"))->click();
    checkBox(form, QStringLiteral("Show Legend"))->click();
    // One call posts the typed title and both boxes.
    form->PostPendingChanges();
    // Chooses 5, or 6 when the chart already has 5, so that the saved palette is known to come
    // from this edit.
    const int palette = int(chartColorTemplate(chart)) == 5 ? 6 : 5;
    pickPalette(form, palette - 1);
    form->PostPendingChanges();
    // All four edits must be in the core library before saving, or the file could be written
    // without the last of them.
    ASSERT_TRUE(waitUntil([&] {
        return chartTitle(chart) == title && chartFlag(chart, PaneValueLabelsProperty) &&
               chartFlag(chart, PaneHideLegendProperty) && chartColorTemplate(chart) == quint32(palette);
    }));
    void *reopened = nullptr;
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(name, reopened));
    EXPECT_EQ(chartTitle(reopened), title);
    EXPECT_TRUE(chartFlag(reopened, PaneValueLabelsProperty));
    EXPECT_TRUE(chartFlag(reopened, PaneHideLegendProperty));
    EXPECT_EQ(chartColorTemplate(reopened), quint32(palette));

    TChartsChartDesignForm *again = openReady(reopened);
    EXPECT_EQ(titleEdit(again)->text(), title);
    EXPECT_TRUE(checkBox(again, QStringLiteral("Show Data Labels"))->isChecked());
    EXPECT_FALSE(checkBox(again, QStringLiteral("Show Legend"))->isChecked());
    // The button already shows some palette when openReady returns, so its text is given time to
    // become the saved one.
    EXPECT_TRUE(waitUntil([&] { return paletteButton(again)->text() == paletteText(palette); }));
    EXPECT_TRUE(waitUntil([&] { return drawnTexts(drawn(reopened)).contains(title); }));
}

TEST_F(ChartInfoPaneTest, TheUsingTreeListsTheDataSourceAndTheUsedByTreeTheDashboards)
{
    void *chart = chartOnADashboard();
    if (!chart)
        GTEST_SKIP() << "no chart of the sample is on a dashboard";
    void *dataSource = facade.chartsWorkspaceFormObtainChartDataSource(service, chart);
    ASSERT_NE(dataSource, nullptr);
    QStringList dashboards = usedByNames(chart);
    // The tree is expected in NaturalCompareStr order, so the names from the core library are
    // sorted with the same function before the lists are compared.
    std::sort(dashboards.begin(), dashboards.end(),
              [](const QString &a, const QString &b) { return NaturalCompareStr(a, b) < 0; });
    void *designedDataSource = nullptr;
    void *designedDashboard = nullptr;
    TChartsChartDesignForm *form = openReady(chart);
    // Both handlers just record the object they are asked to design, so the test sees the request
    // without another designer being opened. They write to locals of this test through references.
    form->FOnDesignDataSourceEvent = [&](void *object) { designedDataSource = object; };
    form->FOnDesignDashboardEvent = [&](void *object) { designedDashboard = object; };
    TInfoPageControlFrame *pane = form->InfoPageControl();

    // The wait ends at the first item; the assert that follows then requires exactly one, the
    // chart's data source.
    ASSERT_TRUE(waitUntil([&] { return form->UsingTree()->topLevelItemCount() > 0; }));
    ASSERT_EQ(form->UsingTree()->topLevelItemCount(), 1);
    QTreeWidgetItem *source = form->UsingTree()->topLevelItem(0);
    EXPECT_EQ(source->text(0), ObtainObjectDisplayName(dataSource));
    ASSERT_TRUE(waitUntil([&] { return form->UsedByTree()->topLevelItemCount() == dashboards.size(); }));
    QStringList shown;
    for (int i = 0; i < form->UsedByTree()->topLevelItemCount(); ++i)
        shown << form->UsedByTree()->topLevelItem(i)->text(0);
    EXPECT_EQ(shown, dashboards);

    // Each tree's menu offers the designer of its object; a double click
    // opens it.
    pane->setActivePage(form->UsingPage());
    EXPECT_EQ(pane->SectionHeaderLabel()->text(), QStringLiteral("Using"));
    form->UsingTree()->setCurrentItem(source);
    form->DependencyTreeMenuPopup();
    ASSERT_EQ(form->DependencyTreeRightClickMenu()->actions().size(), 1);
    EXPECT_EQ(form->DependencyTreeRightClickMenu()->actions().first()->text(), QStringLiteral("Design Data Source"));
    // Triggering the action calls the handler directly, so the recorded object can be compared on
    // the next line without waiting.
    form->DependencyTreeRightClickMenu()->actions().first()->trigger();
    EXPECT_EQ(designedDataSource, dataSource);

    pane->setActivePage(form->UsedByPage());
    QTreeWidgetItem *board = form->UsedByTree()->topLevelItem(0);
    form->UsedByTree()->setCurrentItem(board);
    form->DependencyTreeMenuPopup();
    // Still one action, now with another text: the entry prepared for the other tree must not
    // remain in the shared menu.
    ASSERT_EQ(form->DependencyTreeRightClickMenu()->actions().size(), 1);
    EXPECT_EQ(form->DependencyTreeRightClickMenu()->actions().first()->text(), QStringLiteral("Design Dashboard"));
    treeclicks::DoubleClickItem(board);
    ASSERT_NE(designedDashboard, nullptr);
    // Compared by display name, because the core library's list gives names and not handles. The
    // first item of the tree is the first of the sorted names.
    EXPECT_EQ(ObtainObjectDisplayName(designedDashboard), dashboards.first());
}

// A chart no dashboard shows has nothing in its Used By tree, and says so.
TEST_F(ChartInfoPaneTest, AChartNothingUsesSaysSoOnItsUsedByPage)
{
    void *chart = nullptr;
    void *diagram = nullptr;
    // A newly added chart is used because it cannot be on a dashboard yet. It borrows the first
    // chart's data source so that its Using tree still has something to show, and the two handles
    // come back through the last arguments.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Unplaced"),
                                                   facade.chartsWorkspaceFormObtainChartDataSource(service, charts.first()),
                                                   chart, diagram));
    ASSERT_TRUE(usedByNames(chart).isEmpty());
    TChartsChartDesignForm *form = openReady(chart);
    // The Using tree is waited for first. A count of 0 in the Used By tree is then checked at a
    // time when the dependencies have been loaded, not before.
    ASSERT_TRUE(waitUntil([&] { return form->UsingTree()->topLevelItemCount() == 1; }));
    EXPECT_EQ(form->UsedByTree()->topLevelItemCount(), 0);
    // With nothing to list, the tree gives way to the page's own text and the page's header is
    // suppressed. The Using page keeps its header.
    EXPECT_TRUE(form->UsedByTree()->isHidden());
    EXPECT_EQ(form->UsedByPage()->Text(), QStringLiteral("No Used By available."));
    EXPECT_TRUE(form->UsedByPage()->ForceHideHeader);
    EXPECT_FALSE(form->UsingPage()->ForceHideHeader);
}

// Choosing another data source for the chart moves its Using tree along.
TEST_F(ChartInfoPaneTest, TheUsingTreeFollowsAnotherDataSource)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    QComboBox *combo = form->DataSourceCombo();
    if (combo->count() < 2)
        GTEST_SKIP() << "the sample has one data source";
    // Any entry but the current one will do: index 0 moves to 1, and any other index moves to 0.
    const int other = combo->currentIndex() == 0 ? 1 : 0;
    combo->setCurrentIndex(other);
    // The change handler is called here directly after the index is set.
    form->cbDataSourceChange();
    // Each combo entry carries its data source's handle as item data, and the tree must show that
    // object's display name. The count is checked first, so an emptied tree is not indexed.
    EXPECT_TRUE(waitUntil([&] {
        return form->UsingTree()->topLevelItemCount() == 1 &&
               form->UsingTree()->topLevelItem(0)->text(0) == ObtainObjectDisplayName(combo->itemData(other).value<void *>());
    }));
}

// The title can take parameters: the panel points at it once per user, and
// the user's click into it closes the hint for good.
TEST_F(ChartInfoPaneTest, TheTitleShowsTheParameterHintOnceAndAClickRecordsItShown)
{
    // An empty settings directory makes the "already shown" flag start out missing, and keeps the
    // test from reading or writing the settings of the user who runs it.
    QTemporaryDir settingsDir;
    ASSERT_TRUE(settingsDir.isValid());
    qputenv("ZELMORA_SETTINGS_DIR", settingsDir.path().toUtf8());
    // Undone by a scope guard, because a failing ASSERT returns early and the variable would
    // otherwise stay set for the tests that follow.
    const auto restore = qScopeGuard([] { qunsetenv("ZELMORA_SETTINGS_DIR"); });
    const QString name = QStringLiteral("ParameterPropertyPaneTourHint");
    // Opens the key anew on each call, so a flag written in the meantime is seen. A key that
    // cannot be opened counts as "not recorded".
    const auto flag = [&name]() -> std::optional<quint32> {
        zplatform::SettingsKey key;
        if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser,
                              QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace")))
            return std::nullopt;
        return key.readDWord(name);
    };
    THintPopoverManager &hints = WorkspaceHintPopoverManager();
    // Finds the hint that belongs to this control and this settings value. The cached entries hold
    // hints by owner, so both must match.
    const auto hintAt = [&](QWidget *control) {
        for (const THintPopoverManager::THintPopoverCache &entry : hints.Caches())
            if (entry.OwnerControl == control && entry.RegistryValueName == name)
                return entry.HintPopoverForm.data();
        // The cast is needed because both return statements of the lambda have to deduce the same
        // pointer type; a bare nullptr would not.
        return static_cast<THintPopover *>(nullptr);
    };

    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    QLineEdit *title = titleEdit(form);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(waitUntil([&] { return hintAt(title) != nullptr; }));
    THintPopover *hint = hintAt(title);
    EXPECT_EQ(hint->HintInfo()->Caption, QStringLiteral("Parameters can be used here"));
    EXPECT_EQ(hint->HintInfo()->ImageIndex, 669);
    EXPECT_EQ(hint->HintInfo()->Position, popoLeft);
    // An owner may be null, so it is tested before asking whether the form contains it.
    EXPECT_EQ(std::count_if(hints.Caches().begin(), hints.Caches().end(),
                            [&](const auto &entry) { return entry.OwnerControl && form->isAncestorOf(entry.OwnerControl); }),
              1)
        << "the panel's other controls carry no hint";
    // Showing the hint does not record anything yet. The flag appears with the click below.
    EXPECT_FALSE(flag().has_value());

    QTest::mouseClick(title, Qt::LeftButton);
    // The click both closes the hint and writes 1, and the two are visible at once, without a
    // wait.
    EXPECT_EQ(hintAt(title), nullptr);
    EXPECT_EQ(flag(), std::optional<quint32>(1));

    designer->close();
    // Lets the closing designer finish in the event loop before another one is opened.
    QTest::qWait(50);
    TChartsChartDesignForm *again = openReady(chart);
    // The hint's absence cannot be waited for, so it is given some time to turn up before the
    // check.
    QTest::qWait(100);
    EXPECT_EQ(hintAt(titleEdit(again)), nullptr) << "shown once, never again";
}

// A plain TEST, since the function needs no workspace. The returned raw pointers are put into
// unique_ptr at once, so they are released whatever the checks give.
TEST(ParameterTourHints, OnlyThePropertyPanesIdentifierGetsAHint)
{
    std::unique_ptr<THintPopoverInfo> info(ParameterPropertyPaneTourHintInfo(QStringLiteral("parameter_property_pane")));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->RegistryKey, QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace"));
    EXPECT_EQ(info->RegistryValueName, QStringLiteral("ParameterPropertyPaneTourHint"));
    // The identifier is compared exactly: the same words with capital letters get no hint.
    for (const char *other : {"", "Parameter_Property_Pane", "parameter_tab"})
        EXPECT_EQ(std::unique_ptr<THintPopoverInfo>(ParameterPropertyPaneTourHintInfo(QString::fromLatin1(other))),
                  nullptr)
            << other;
}

} // namespace
} // namespace charttest

namespace charttest {
namespace {

// The title box and the palette box reach to the pane's right side, so a
// long title can be read.
TEST_F(ChartInfoPaneTest, TheTitleTakesThePanesWidthAndThePaletteButtonIsSeenWhole)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    // Gives the layout up to 100 ms of event processing, because the positions and visible regions
    // below are meaningful only once the widgets have their final sizes.
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    QWidget *pane = form->RightPane();
    // titleEdit returns a plain QLineEdit; the cast reaches the panel's own class, which holds the
    // button beside the edit.
    auto *title = dynamic_cast<TControlEdit *>(titleEdit(form));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->FToolButton && title->FToolButton->isVisible()) << "the title's \"...\" button";
    // The title with its button beside it runs to the pane's right edge.
    QWidget *end = title->FToolButton;
    struct Case {
        QWidget *box;
        bool toTheEdge;
    };
    // Just the "..." button has to reach the right edge. The title ends to the left of it, and for
    // the palette button it is enough to be uncut and inside the pane.
    for (const Case &c : {Case{title, false}, Case{end, true}, Case{paletteButton(form), false}}) {
        ASSERT_NE(c.box, nullptr);
        // The position is mapped into the pane's coordinates, as each box sits in containers with
        // coordinates of their own.
        const QRect shown(c.box->mapTo(pane, QPoint(0, 0)), c.box->size());
        // visibleRegion leaves out what the parent widgets clip, so a box cut off by its container
        // has a visible width smaller than its own.
        const QRect visible = c.box->visibleRegion().boundingRect();
        // Seen whole: no container cuts it off at its own width.
        EXPECT_EQ(visible.width(), c.box->width()) << c.box->metaObject()->className();
        // Allows a margin of 40 pixels: in a pane 300 wide the right side must lie beyond 260, and
        // by the check below not beyond 300.
        if (c.toTheEdge)
            EXPECT_GT(shown.right(), pane->width() - 40) << shown.right() << " of " << pane->width();
        EXPECT_LE(shown.right(), pane->width());
    }
}

} // namespace
} // namespace charttest

namespace charttest {
namespace {

// The header names the type the chart takes from the strip.
TEST_F(ChartInfoPaneTest, TheHeaderFollowsTheChartsType)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    // Takes type 0, or 2 when the chart already has 0, so that the header has to change.
    const qint32 other = chartType(chart) == 0 ? 2 : 0;
    // Calls the strip's click handler directly with the type as its argument.
    form->ChartTypeItemClick(other);
    EXPECT_TRUE(waitUntil([&] {
        return form->ChartHeaderInfoPane()->Info(0)->Hint() == ObtainChartTypeDisplayName(other);
    }));
    // Needs no wait of its own, since the hint above has already changed to the new type.
    EXPECT_EQ(form->ChartHeaderInfoPane()->Info(0)->ImageIndex(), ObtainChartTypeImageIndex(other, 0));
}

} // namespace
} // namespace charttest

namespace charttest {
namespace {

// A swatch per series colour: a picked colour is the series' colour in the
// core library and in what the charts library draws; a cancelled picker
// changes nothing.
TEST_F(ChartInfoPaneTest, ASeriesColourPickedInThePanelColoursTheDrawnChart)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return !drawnTexts(drawn(chart)).isEmpty(); }));
    // The palette is asked for by an index counted from 0, so the chart's template value is
    // lowered by one.
    const QList<quint32> palette = facade.chartsWorkspaceFormObtainColorSeriesValues(service, chartColorTemplate(chart) - 1);
    ASSERT_GT(palette.size(), 1);
    TControlColorPicker *first = seriesSwatch(form, 1);
    ASSERT_NE(first, nullptr);
    // Swatches are numbered from 1 and there is one for each palette colour: the last number
    // equals the size, and the next one finds nothing.
    EXPECT_NE(seriesSwatch(form, palette.size()), nullptr);
    EXPECT_EQ(seriesSwatch(form, palette.size() + 1), nullptr);
    // The swatch shows the palette's colour (the facade hands TColor, red low).
    EXPECT_EQ(first->color(), QColor(palette[0] & 0xFF, palette[0] >> 8 & 0xFF, palette[0] >> 16 & 0xFF));

    const QList<qint32> before = chartColors(chart);
    int asked = 0;
    // Returning false stands for a cancelled picker. The counter proves that the picker was
    // reached, so the unchanged colours below are not just the result of a click that did nothing.
    ColorPickReplacement() = [&](QColor &) {
        ++asked;
        return false;
    };
    first->pickColor();
    EXPECT_EQ(asked, 1);
    form->PostPendingChanges();
    // A change that should not come cannot be waited for, so a wrong one gets a short time to
    // arrive before the colours are compared.
    QTest::qWait(50);
    EXPECT_EQ(chartColors(chart), before);

    // The three bytes differ, so red and blue swapped on the way would be noticed.
    const QColor picked(0x12, 0x9A, 0x3C);
    ColorPickReplacement() = [&](QColor &color) {
        color = picked;
        return true;
    };
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !chartColors(chart).isEmpty() && chartColors(chart).first() == 0x129A3C; }));
    // The other series keep the palette's colours.
    ASSERT_EQ(chartColors(chart).size(), palette.size());
    // The facade's colour has red in the low byte and the stored one in the high byte, so the
    // bytes are swapped before comparing.
    EXPECT_EQ(quint32(chartColors(chart)[1]),
              (palette[1] & 0xFF) << 16 | (palette[1] & 0xFF00) | (palette[1] >> 16 & 0xFF));
    EXPECT_TRUE(waitUntil([&] { return drawn(chart).toLower().contains("#129a3c"); }));
    // The swatch is looked up anew inside the wait, because a refresh may have replaced it since
    // the click.
    EXPECT_TRUE(waitUntil([&] { return seriesSwatch(form, 1) && seriesSwatch(form, 1)->color() == picked; }));
}

TEST_F(ChartInfoPaneTest, TheGridLinesBoxLeavesTheValueAxisGridOutOfTheDrawing)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return !drawnTexts(drawn(chart)).isEmpty(); }));
    QCheckBox *grid = checkBox(form, QStringLiteral("Show Grid Lines"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isChecked());
    // A bar chart, drawn with its value axis's grid in the light theme's
    // grid colour.
    constexpr qint32 VerticalBar = 0;
    const QByteArray gridColor("#e6e8ec");
    // The type is settled before the box is clicked, so the single undo further down takes back
    // the click and leaves the chart a bar chart.
    if (chartType(chart) != VerticalBar)
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, VerticalBar));
    // The grid colour must be in the drawing first; its later absence is what shows that the grid
    // was left out.
    ASSERT_TRUE(waitUntil([&] { return drawn(chart).toLower().contains(gridColor); }));
    grid->click();
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartFlag(chart, ChartHideGridLinesProperty); }));
    EXPECT_TRUE(waitUntil([&] { return !drawn(chart).toLower().contains(gridColor); }));
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_FALSE(chartFlag(chart, ChartHideGridLinesProperty));
    // The undo has the panel rendered anew, so the box is looked up on each try and the earlier
    // pointer is not used again.
    EXPECT_TRUE(waitUntil([&] { return checkBox(form, QStringLiteral("Show Grid Lines")) &&
                                       checkBox(form, QStringLiteral("Show Grid Lines"))->isChecked(); }));
}

// The vertical axis's title is switched on and typed in the panel, drawn by
// the charts library, and kept by the workspace file.
TEST_F(ChartInfoPaneTest, AnAxisTitleFromThePanelIsDrawnAndSurvivesSavingAndReopening)
{
    void *chart = charts.first();
    const QString name = facade.chartsWorkspaceFormObtainChartName(service, chart);
    constexpr qint32 VerticalBar = 0;
    // Done before the designer opens, so the panel is built for the bar chart from the start.
    if (chartType(chart) != VerticalBar)
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, VerticalBar));
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return !drawnTexts(drawn(chart)).isEmpty(); }));
    QLineEdit *edit = captionedEdit(form, QStringLiteral("Y Axis Title"));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isEnabled()) << "no text while the title is not drawn";
    QCheckBox *shown = checkBox(form, QStringLiteral("Show Y Axis Title"));
    ASSERT_NE(shown, nullptr);
    shown->click();
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartFlag(chart, ChartShowYAxisTitleProperty); }));
    ASSERT_TRUE(waitUntil([&] {
        // The edit is fetched again on each try, as the panel may be rebuilt after the click. Once
        // the wait succeeds, the pointer refers to the enabled edit that is typed into below.
        edit = captionedEdit(form, QStringLiteral("Y Axis Title"));
        return edit && edit->isEnabled();
    }));
    const QString title = QStringLiteral("Revenue in EUR");
    edit->setFocus();
    QTest::keyClicks(edit, title);
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] {
        // Read here directly, because chartTitle reads the chart's main title, which is another
        // property.
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        return object.GetStringProp(ChartYAxisTitleProperty) == title;
    }));
    EXPECT_TRUE(waitUntil([&] { return drawnTexts(drawn(chart)).contains(title); }));
    // Export and print draw the same chart: the exported drawing holds the
    // title, and the exported picture differs from one without it.
    QTemporaryDir exports;
    ASSERT_TRUE(exports.isValid());
    using libkorInterface::TCMChartsPrintType, libkorInterface::ChartsPrintTypePNG, libkorInterface::ChartsPrintTypeSVG;
    // Exports one object to a file in the temporary directory and returns its bytes, or nothing if
    // the file cannot be opened. The file name chooses the target and the kind chooses the format,
    // so the two must be kept in step by the caller.
    const auto exported = [&](void *object, const QString &name, TCMChartsPrintType kind) {
        const QString path = exports.filePath(name);
        facade.chartsWorkspaceFormPrintObject(service, object, kind, path.toUtf8().constData());
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_TRUE(exported(chart, QStringLiteral("titled.svg"), ChartsPrintTypeSVG).contains(title.toUtf8()));
    const QImage titledPicture = QImage::fromData(exported(chart, QStringLiteral("titled.png"), ChartsPrintTypePNG), "PNG");
    // A picture that failed to decode would be null and would differ from the later one for the
    // wrong reason, so both are checked before they are compared.
    ASSERT_FALSE(titledPicture.isNull());

    void *reopened = nullptr;
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(name, reopened));
    EXPECT_TRUE(chartFlag(reopened, ChartShowYAxisTitleProperty));
    TChartsChartDesignForm *again = openReady(reopened);
    EXPECT_TRUE(waitUntil([&] { return drawnTexts(drawn(reopened)).contains(title); }));

    // Switched off, the title is no longer drawn but its text is kept.
    ASSERT_NE(checkBox(again, QStringLiteral("Show Y Axis Title")), nullptr);
    EXPECT_TRUE(checkBox(again, QStringLiteral("Show Y Axis Title"))->isChecked());
    checkBox(again, QStringLiteral("Show Y Axis Title"))->click();
    again->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return !chartFlag(reopened, ChartShowYAxisTitleProperty); }));
    // The title was seen in this reopened chart's drawing just above, so its absence now is the
    // effect of the switched-off box.
    EXPECT_TRUE(waitUntil([&] { return !drawnTexts(drawn(reopened)).contains(title); }));
    EXPECT_EQ(captionedEdit(again, QStringLiteral("Y Axis Title"))->text(), title);
    const QImage plainPicture = QImage::fromData(exported(reopened, QStringLiteral("plain.png"), ChartsPrintTypePNG), "PNG");
    ASSERT_FALSE(plainPicture.isNull());
    // The title was the one thing switched between the two exports, so equal pictures would mean
    // that the PNG export had left it out.
    EXPECT_NE(plainPicture, titledPicture);
}

// The title typed and a series colour picked in the panel are kept by the
// workspace file and drawn again after reopening it.
TEST_F(ChartInfoPaneTest, ATitleAndASeriesColourFromThePanelSurviveSavingAndReopening)
{
    void *chart = charts.first();
    const QString name = facade.chartsWorkspaceFormObtainChartName(service, chart);
    TChartsChartDesignForm *form = openReady(chart);
    const QString title = QStringLiteral("Coloured Title");
    titleEdit(form)->setFocus();
    QTest::keyClicks(titleEdit(form), title);
    form->PostPendingChanges();
    // Stands in for the picker with a fixed answer, so no dialog opens. It captures nothing.
    ColorPickReplacement() = [](QColor &color) {
        color = QColor(0xAB, 0x10, 0x7E);
        return true;
    };
    ASSERT_NE(seriesSwatch(form, 2), nullptr);
    seriesSwatch(form, 2)->pickColor();
    // Swatch 2 writes entry 1 of the list. The size is tested first, because the list is empty
    // until a colour has been picked.
    ASSERT_TRUE(waitUntil([&] {
        return chartTitle(chart) == title && chartColors(chart).size() > 1 && chartColors(chart)[1] == 0xAB107E;
    }));
    // A third kind of edit, posted and awaited on its own, so that the file must hold the title,
    // the colour and the grid flag together.
    checkBox(form, QStringLiteral("Show Grid Lines"))->click();
    form->PostPendingChanges();
    ASSERT_TRUE(waitUntil([&] { return chartFlag(chart, ChartHideGridLinesProperty); }));
    void *reopened = nullptr;
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(name, reopened));
    EXPECT_EQ(chartTitle(reopened), title);
    // An assert, since a list that came back too short would otherwise be indexed out of range on
    // the next line.
    ASSERT_GT(chartColors(reopened).size(), 1);
    EXPECT_EQ(chartColors(reopened)[1], 0xAB107E);
    EXPECT_TRUE(chartFlag(reopened, ChartHideGridLinesProperty));

    TChartsChartDesignForm *again = openReady(reopened);
    EXPECT_EQ(titleEdit(again)->text(), title);
    ASSERT_NE(seriesSwatch(again, 2), nullptr);
    // Shows that the panel reads the saved colour of the chart and does not fall back to the
    // palette's.
    EXPECT_EQ(seriesSwatch(again, 2)->color(), QColor(0xAB, 0x10, 0x7E));
    EXPECT_FALSE(checkBox(again, QStringLiteral("Show Grid Lines"))->isChecked());
    EXPECT_TRUE(waitUntil([&] { return drawnTexts(drawn(reopened)).contains(title); }));
}

// A series colour at half opacity is copied as eight digits and pasted into
// another series: both keep the opacity and the drawn chart shows the
// colour translucent.
TEST_F(ChartInfoPaneTest, ASeriesColourWithOpacityIsCopiedPastedAndDrawnTranslucent)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return !drawnTexts(drawn(chart)).isEmpty(); }));
    ASSERT_NE(seriesSwatch(form, 2), nullptr);
    // The pasted digits end in 7F, which is 127, while the stored entry is packed with 128. Out of
    // 255 these are 49.8 and 50.2 percent, and both stand for an opacity of 50.
    const qint32 halfRed = zabi::packSeriesColor(0xFF0000, 128);
    ASSERT_TRUE(seriesSwatch(form, 1)->pasteText(QStringLiteral("FF00007F")));
    ASSERT_TRUE(waitUntil([&] { return !chartColors(chart).isEmpty() && chartColors(chart)[0] == halfRed; }));
    // What is copied is what the panel reads back from the chart.
    ASSERT_TRUE(waitUntil([&] { return seriesSwatch(form, 1) && seriesSwatch(form, 1)->Opacity == 50; }));
    // The copied text ends in 7F again, although the entry was packed with 128: the digits are
    // made from the opacity of 50 that the swatch holds.
    seriesSwatch(form, 1)->copyColor();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("FF00007F"));
    seriesSwatch(form, 2)->pasteColor();
    ASSERT_TRUE(waitUntil([&] { return chartColors(chart).size() > 1 && chartColors(chart)[1] == halfRed; }));
    // Lines are stroked and bars filled in the colour.
    static const QRegularExpression translucentRed(QStringLiteral("(fill|stroke)=\"#ff0000\" \\1-opacity=\"0\\.50"));
    // The back reference ties the opacity to the attribute that has the colour: fill goes with
    // fill-opacity, and stroke with stroke-opacity. 128 of 255 is 0.502, which the pattern above
    // accepts by its first digits, 0.50.
    static const QRegularExpression opaqueRed(QStringLiteral("(fill|stroke)=\"#ff0000\" \\1-opacity=\"1\""));
    EXPECT_TRUE(waitUntil([&] { return QString::fromUtf8(drawn(chart)).toLower().contains(translucentRed); }));
    // No red may be drawn at full opacity, which would be the case if some part of the chart took
    // the colour and dropped its alpha.
    EXPECT_FALSE(QString::fromUtf8(drawn(chart)).toLower().contains(opaqueRed));
}

// Every opacity the panel writes is read back the same, never a step lower.
TEST_F(ChartInfoPaneTest, ASeriesOpacityIsReadBackAsItWasWritten)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_NE(seriesSwatch(form, 3), nullptr);
    // Both ends of the range and values between them. An opacity of 50 is written as 7F, or 49.8
    // percent, so a read that cut off the fraction would come back as 49.
    for (const int opacity : {0, 1, 2, 29, 50, 57, 99, 100}) {
        SCOPED_TRACE(opacity);
        // Two digits with a leading zero are needed, as the pasted text must have eight in all: an
        // alpha of 5 is written "05", giving "12345605".
        const QString text = QStringLiteral("123456%1").arg(AlphaOfOpacity(opacity), 2, 16, QLatin1Char('0'));
        seriesSwatch(form, 3)->pasteText(text);
        EXPECT_TRUE(waitUntil([&] {
            // The colour is compared without its alpha, and the opacity is taken from the swatch,
            // which is looked up anew. Waiting for both keeps one round from running into the
            // next.
            return chartColors(chart).size() > 2 && zabi::seriesColorRgb(chartColors(chart)[2]) == 0x123456 &&
                   seriesSwatch(form, 3) && seriesSwatch(form, 3)->Opacity == opacity;
        }));
    }
}

} // namespace
} // namespace charttest
