// The larger editors a chart designer's property panel asks the workspace
// window for, over the real core library and the sample workspace: the
// palette button opens the palette picker (the "Default" cell, then one cell
// per palette) and a cell applies its palette or resets the chart's own
// colours; the title's "..." opens the text-with-parameters editor, whose OK
// writes the text back into the panel and the chart, where a parameter's
// placeholder shows the parameter's value.
#include "WorkspaceWindowDesignerFixture.h"

#include "CCZelmora.h"
#include "CMObject.h"
#include "ChartsChartDesign.h"
#include "ChartsParameterEEMemoPopup.h"
#include "ChartsPickerPopup.h"
#include "ChartPalettes.h"
#include "ChartsWorkspaceDesignForm.h"
#include "CodePage.h"
#include "ControlFrame.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "PanelControls.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "libolm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using designertest::waitUntil;

constexpr qint32 ChartTitleProperty = 20;
constexpr qint32 ChartColorTemplateProperty = 43;
constexpr qint32 ChartColorValuesProperty = 44;

class PropertyPopupsTest : public designertest::WorkspaceWindowEditorTest {
protected:
    TChartsChartDesignForm *openChart()
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        chart = source.Charts().value(0);
        if (!chart)
            return nullptr;
        workspace->ObjectOperations()->Design(TChartsObjectKind::Chart, chart);
        TChartsChartDesignForm *designer = nullptr;
        waitUntil([&] {
            TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
            for (int i = 0; i < tabs->TabCount(); ++i)
                if (auto *found = dynamic_cast<TChartsChartDesignForm *>(tabs->TabDesigner(i)))
                    designer = found;
            return designer && designer->ControlFrame() && paletteButton(designer);
        });
        return designer;
    }
    static QPushButton *paletteButton(TChartsChartDesignForm *designer)
    {
        for (QPushButton *button : designer->ControlFrame()->findChildren<QPushButton *>())
            if (button->text().startsWith(QStringLiteral("Color Palette: ")))
                return button;
        return nullptr;
    }
    static TControlEdit *titleEdit(TChartsChartDesignForm *designer)
    {
        for (QWidget *child : designer->ControlFrame()->findChildren<QWidget *>())
            if (auto *edit = dynamic_cast<TControlEdit *>(child))
                return edit;
        return nullptr;
    }
    qint64 chartInt(qint32 property)
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        return object.GetUIntProp(property);
    }
    QString chartTitle()
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        return object.GetStringProp(ChartTitleProperty);
    }
    // The chart's own series colours as the facade hands colours (TColor).
    QList<quint32> ownColours()
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        QList<quint32> colours;
        for (qint32 i = 0; i < object.readListCount(ChartColorValuesProperty); ++i) {
            const quint32 rgb = quint32(object.readInt(ChartColorValuesProperty, i));
            colours << ((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
        }
        return colours;
    }

    // Clicks the title's "..." and, once the modal editor shows, runs act
    // inside its loop; true when the editor has gone again.
    bool inTitlesEditor(TControlEdit *title, const std::function<void(TChartsParameterEEMemoPopupForm *)> &act)
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, workspace, [&] {
            TChartsParameterEEMemoPopupForm *popup = workspace->EEMemoPopup();
            if (shown || !popup || !popup->isVisible())
                return;
            shown = true;
            act(popup);
        });
        poll.start();
        static_cast<QAbstractButton *>(title->FToolButton.data())->click();
        return waitUntil([&] { return shown && !workspace->EEMemoPopup(); });
    }

    void *chart = nullptr;
};

TEST_F(PropertyPopupsTest, ThePaletteButtonOpensThePickerWhoseCellsApplyAPaletteOrReset)
{
    TChartsChartDesignForm *designer = openChart();
    ASSERT_NE(designer, nullptr);
    void *service = workspace->FormServiceHandle();
    const quint32 palettes = facade.chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateCount(service, chart);
    ASSERT_EQ(palettes, 8u);

    paletteButton(designer)->click();
    ASSERT_TRUE(waitUntil([&] { return workspace->ColorPalettePicker() != nullptr; }));
    TChartsPickerPopup *picker = workspace->ColorPalettePicker();
    ASSERT_EQ(picker->Items().size(), int(palettes) + 1) << "\"Default\" first, then every palette";
    for (QToolButton *cell : picker->Items())
        EXPECT_FALSE(cell->icon().isNull()) << "every cell shows a picture";
    // Next to the button that asked, below it.
    const QPoint below = paletteButton(designer)->mapToGlobal(QPoint(0, paletteButton(designer)->height()));
    EXPECT_GE(picker->y(), below.y());

    // The third palette, as its cell says.
    const quint32 third = facade.chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(service, chart, 2);
    picker->Items().at(3)->click();
    ASSERT_TRUE(waitUntil([&] { return chartInt(ChartColorTemplateProperty) == third; }));
    EXPECT_TRUE(waitUntil([&] { return paletteButton(designer)->text().endsWith(
                                    QString::fromUtf8(zabi::ChartPalettes[third - 1].name)); }));

    paletteButton(designer)->click();
    ASSERT_TRUE(waitUntil([&] { return workspace->ColorPalettePicker() != nullptr; }));
    workspace->ColorPalettePicker()->Items().at(0)->click();
    // "Default" puts the chart's palette colours back and keeps the palette.
    const QList<quint32> paletteColours = facade.chartsWorkspaceFormObtainColorSeriesValues(service, third - 1);
    EXPECT_TRUE(waitUntil([&] { return ownColours() == paletteColours; }));
    EXPECT_EQ(chartInt(ChartColorTemplateProperty), third);
}

TEST_F(PropertyPopupsTest, TheTitlesEditorWritesTheTextBackAndAPlaceholderShowsTheParametersValue)
{
    TChartsChartDesignForm *designer = openChart();
    ASSERT_NE(designer, nullptr);
    TControlEdit *title = titleEdit(designer);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->FToolButton);
    const QString identifier = facade.chartsWorkspaceFormObtainParameterIdentifier(workspace->FormServiceHandle(),
                                                                                   QStringLiteral("Year"));
    ASSERT_FALSE(identifier.isEmpty()) << "the sample has the parameter Year";
    const QString typed = QStringLiteral("Ventas de año ") + identifier;

    const QString shownBefore = title->text();
    struct Seen {
        QString text;
        QString label;
        bool singleLine = false;
    } seen;
    // The editor runs modally: a timer acts inside its loop once it shows.
    ASSERT_TRUE(inTitlesEditor(title, [&](TChartsParameterEEMemoPopupForm *popup) {
        QByteArray bytes(popup->EEMemo()->GetTextLength() + 1, '\0');
        popup->EEMemo()->GetTextCopy(bytes.data());
        seen.text = DecodeFromCodePage(bytes.left(bytes.size() - 1), CodePageUTF8);
        seen.label = popup->MemoLabel()->text();
        seen.singleLine = popup->EEMemo()->GetSingleLineMode();
        popup->EEMemo()->SetText(EncodeToCodePage(typed, CodePageUTF8));
        popup->btOKClick();
    }));
    EXPECT_EQ(seen.text, shownBefore) << "the editor starts from the title as it stands";
    EXPECT_EQ(seen.label, QStringLiteral("Title"));
    EXPECT_TRUE(seen.singleLine) << "a title is one line";
    // Back in the panel, as typed, and in the chart at once.
    EXPECT_EQ(title->text(), typed);
    EXPECT_TRUE(waitUntil([&] { return chartTitle() == typed; })) << chartTitle().toStdString();
}

// The editor's keys, typed where the caret is: Escape closes and hands
// nothing back, Ctrl+Enter confirms the text, Enter in a one-line text does
// neither; the code editor itself binds
// Escape, so the popup has to see the key before the editor does.
TEST_F(PropertyPopupsTest, EscapeInTheTitlesEditorCancelsCtrlEnterConfirmsAndEnterDoesNeither)
{
    TChartsChartDesignForm *designer = openChart();
    ASSERT_NE(designer, nullptr);
    TControlEdit *title = titleEdit(designer);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->FToolButton);

    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes, written;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, true, false},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, true, true},
        // A title is one line: Enter neither ends a line nor confirms.
        {"Enter", Qt::Key_Return, Qt::NoModifier, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = title->text();
        const QString typed = before + QStringLiteral(" ") + QString::fromLatin1(c.what);
        bool closed = false;
        ASSERT_TRUE(inTitlesEditor(title, [&](TChartsParameterEEMemoPopupForm *popup) {
            popup->EEMemo()->SetText(EncodeToCodePage(typed, CodePageUTF8));
            QTest::keyClick(popup->EEMemo()->EditingWindow(), c.key, c.modifiers);
            // Whether the key ended the editor; a key that did not leaves
            // it open, and Cancel ends it so that the test can go on.
            closed = popup->ModalResult() != 0;
            if (!closed)
                popup->btCancelClick();
        }));
        EXPECT_EQ(closed, c.closes) << "whether the key closed the editor";
        EXPECT_EQ(title->text(), c.written ? typed : before);
    }
}

} // namespace
