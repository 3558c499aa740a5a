// A small window built the way the program's windows are built, painted in
// the light and in the dark theme. The test checks a few colours of the
// painted window; with ZELMORA_SCREENSHOT_DIR set it also saves both pictures
// there for a look by eye.
#include "BaseForm.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "ImageLoadFunctions.h"
#include "ResourceLibraries.h"
#include "ResourcePictures.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds its controls in FormCreate and picks its theme-dependent picture in ApplyTheme. Only the
// controls that paint() examines are kept as fields; they are null until FormCreate has run.
class TSampleForm : public TBaseForm
{
public:
    using TBaseForm::TBaseForm;

    TEdit *edName = nullptr;
    TMemo *meNotes = nullptr;
    TButton *btOK = nullptr;
    QFrame *plButtons = nullptr;
    QLabel *imSearch = nullptr;

protected:
    void FormCreate() override
    {
        setWindowTitle(QStringLiteral("Connection"));
        // The content with a margin, the button panel across the whole width.
        auto *outer = new QVBoxLayout(this);
        // Without a margin here the button panel reaches the window's edges; the inner layout
        // brings the margin for the content.
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        auto *layout = new QVBoxLayout;
        // The margin also keeps the point (4, 4) free of controls, where the test reads the
        // window's own colour.
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(8);
        outer->addLayout(layout, 1);

        auto *title = new TLabel(QStringLiteral("Connection properties"), this);
        QFont titleFont = title->font();
        // The fractional size is kept: a 9-point font becomes 11.7 points.
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
        titleFont.setBold(true);
        title->setFont(titleFont);
        layout->addWidget(title);

        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(6);
        edName = new TEdit(this);
        edName->setText(QStringLiteral("Sales warehouse"));
        auto *edHost = new TEdit(this);
        edHost->setText(QStringLiteral("db.example.org"));
        auto *edPort = new TEdit(this);
        edPort->setText(QStringLiteral("5432"));
        auto *cbType = new QComboBox(this);
        cbType->addItems({QStringLiteral("PostgreSQL"), QStringLiteral("SQLite"), QStringLiteral("MariaDB")});
        meNotes = new TMemo(this);
        meNotes->setPlainText(QStringLiteral("Read replica of the sales database.\nRefreshed every night."));
        meNotes->setFixedHeight(60);
        const std::pair<const char *, QWidget *> rows[] = {
            {"Name:", edName}, {"Host:", edHost}, {"Port:", edPort}, {"Database type:", cbType}, {"Notes:", meNotes}};
        int row = 0;
        for (const auto &[caption, control] : rows) {
            auto *label = new TLabel(QLatin1String(caption), this);
            // Row 4 is the notes memo, which is taller than one line, so its caption sits at the
            // top. The number follows the order of rows and must change if a row is put in before
            // it.
            grid->addWidget(label, row, 0, Qt::AlignLeft | (row == 4 ? Qt::AlignTop : Qt::AlignVCenter));
            grid->addWidget(control, row, 1);
            ++row;
        }
        layout->addLayout(grid);

        auto *searchRow = new QHBoxLayout;
        imSearch = new QLabel(this);
        auto *edSearch = new TEdit(this);
        edSearch->setPlaceholderText(QStringLiteral("Filter objects"));
        auto *sbSort = new QToolButton(this);
        sbSort->setAutoRaise(true);
        searchRow->addWidget(imSearch);
        searchRow->addWidget(edSearch, 1);
        searchRow->addWidget(sbSort);
        layout->addLayout(searchRow);
        LoadImageFromResourceName(this, sbSort, QStringLiteral("GRID_SORT_ASC"), false, true);

        // The four boxes show different states: checked, unchecked, partially checked, and checked
        // but disabled.
        auto *ckSave = new TCheckBox(QStringLiteral("Save password"), this);
        ckSave->setChecked(true);
        auto *ckSSL = new TCheckBox(QStringLiteral("Use SSL"), this);
        auto *ckMixed = new TCheckBox(QStringLiteral("Some schemas only"), this);
        ckMixed->setTristate(true);
        ckMixed->setCheckState(Qt::PartiallyChecked);
        auto *ckKeep = new TCheckBox(QStringLiteral("Keep connection alive"), this);
        ckKeep->setChecked(true);
        ckKeep->setEnabled(false);
        for (QWidget *check : {static_cast<QWidget *>(ckSave), static_cast<QWidget *>(ckSSL),
                               static_cast<QWidget *>(ckMixed), static_cast<QWidget *>(ckKeep)})
            layout->addWidget(check);
        auto *laDisabled = new TLabel(QStringLiteral("Advanced options need a licence."), this);
        laDisabled->setEnabled(false);
        layout->addWidget(laDisabled);
        // Takes up the spare height, so the rows above stay together at the top.
        layout->addStretch(1);

        plButtons = new QFrame(this);
        // The height is the button height plus the margins below: 10 + 25 + 10 = 45.
        plButtons->setFixedHeight(45);
        auto *buttons = new QHBoxLayout(plButtons);
        buttons->setContentsMargins(12, 10, 12, 10);
        buttons->addStretch(1);
        btOK = new TButton(QStringLiteral("OK"), plButtons);
        btOK->setDefault(true);
        auto *btCancel = new TButton(QStringLiteral("Cancel"), plButtons);
        for (TButton *button : {btOK, btCancel}) {
            button->setFixedSize(75, 25);
            buttons->addWidget(button);
        }
        outer->addWidget(plButtons);
        resize(380, 470);
    }

public:
    // Needs imSearch, so FormCreate must have run before. The picture is chosen anew on each call:
    // 717 in the dark theme, otherwise 708.
    void ApplyTheme() override
    {
        TBaseForm::ApplyTheme();
        // The picture of the filter follows the theme.
        LoadImageFromImageList(il16x16, this, imSearch, IsDarkThemeActive() ? 717 : 708, true);
    }
};

class SampleForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme is a global option that paint() overwrites, so TearDown has to put it back for
        // other tests.
        FSavedTheme = ZelmoraOptions.ZelmoraTheme;
        // Done before a form is created, because building and theming the form load pictures.
        LoadResgrid();
    }
    void TearDown() override
    {
        ZelmoraOptions.ZelmoraTheme = FSavedTheme;
        UnloadResgrid();
    }

    // Builds a fresh window in the given theme and returns its picture. The points to check and
    // the state of the search picture are left in the fields, where the next call overwrites them.
    QImage paint(TZelmoraTheme theme, const char *fileName)
    {
        // Set before the form is created, so that the form is built under this theme from the
        // start.
        ZelmoraOptions.ZelmoraTheme = theme;
        auto *form = TBaseForm::Create<TSampleForm>();
        form->show();
        // Puts the focus in a control from which no colour is read, away from the OK button and
        // the memo.
        form->edName->setFocus();
        // Lets the pending show, layout and paint events run, so that the positions and the
        // picture below are final.
        QCoreApplication::processEvents();
        QImage image = form->grab().toImage();
        const QString folder = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        // Saved here at the screen's full resolution, before the picture is scaled down. Without
        // the variable nothing is written.
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QLatin1String(fileName)));
        // Near the corner, inside the border and away from the centred caption, so the pixel shows
        // the bare button face. All positions must be taken before the form is freed.
        okFace = form->btOK->mapTo(form, QPoint(3, 3));
        // The memo is 60 high, so this is its point (6, 54), near the bottom and below the two
        // short lines of text.
        notesInside = form->meNotes->mapTo(form, QPoint(6, form->meNotes->height() - 6));
        // Lies within the panel's margins of 12 and 10, so no button covers it.
        panelInside = form->plButtons->mapTo(form, QPoint(4, 4));
        searchPictureMissing = form->imSearch->pixmap().isNull();
        const double scale = form->devicePixelRatioF();
        form->Free();
        // Points are looked up in 96-DPI units, whatever the screen's scale.
        image.setDevicePixelRatio(1);
        // At a scale of 1.5 the 380 by 470 window gives a picture of 570 by 705 pixels, which is
        // brought back to 380 by 470. The default fast scaling picks existing pixels and does not
        // blend them, so exact colour comparisons still hold.
        return image.scaled(qRound(image.width() / scale), qRound(image.height() / scale));
    }

    QPoint okFace;
    QPoint notesInside;
    QPoint panelInside;
    // Starts as true, so a check made without painting first would fail.
    bool searchPictureMissing = true;

private:
    TZelmoraTheme FSavedTheme = themeWindows;
};

TEST_F(SampleForm, LightAndDarkThemes)
{
    // The points belong to the latest picture, so the dark one is checked completely before the
    // light one is painted.
    const QImage dark = paint(themeDark, "sample-dark.png");
    EXPECT_EQ(dark.pixelColor(4, 4), ColorToQColor(DarkWindowColor));
    EXPECT_EQ(dark.pixelColor(okFace), ColorToQColor(DarkButtonFaceColor));
    EXPECT_EQ(dark.pixelColor(notesInside), ColorToQColor(DarkEditColor));
    EXPECT_EQ(dark.pixelColor(panelInside), ColorToQColor(DarkPanelColor));
    EXPECT_FALSE(searchPictureMissing);

    const QImage light = paint(themeWindows, "sample-light.png");
    EXPECT_EQ(light.pixelColor(4, 4), ColorToQColor(clBtnFace));
    EXPECT_EQ(light.pixelColor(notesInside), ColorToQColor(clWindow));
    EXPECT_FALSE(searchPictureMissing);
}

} // namespace
