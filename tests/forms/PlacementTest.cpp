// Window placement in the settings store: pixels and milli-points, the
// milli-point value winning, and fitting into the monitor's work area.
#include "BaseForm.h"
#include "SettingsStore.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using zplatform::SettingsStore;

namespace {

// The tests of the fixture share this key, which is why it is deleted both before and after each
// of them.
const QString kKey = QStringLiteral("Software\\PlacementTest\\Window\\Pos");

class Placement : public ::testing::Test
{
protected:
    // Values left by a run that ended early would otherwise be read as stored placements, and the
    // test of a missing key needs it to be absent.
    void SetUp() override { SettingsStore::deleteKey(SettingsRoot::CurrentUser, kKey); }
    void TearDown() override
    {
        for (TBaseForm *form : forms)
            form->Free();
        SettingsStore::deleteKey(SettingsRoot::CurrentUser, kKey);
    }

    // The list keeps each form until TearDown, which also runs when an ASSERT ends a test early,
    // so the tests never free a form themselves.
    TBaseForm *newForm()
    {
        forms << TBaseForm::Create<TBaseForm>();
        return forms.last();
    }

    // Reads one value as a signed number. The store holds unsigned 32-bit values, and the
    // conversion back gives a negative coordinate its sign. A missing key or value gives nullopt,
    // which compares unequal to any number.
    static std::optional<qint32> stored(const char *name)
    {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, kKey))
            return std::nullopt;
        if (const auto value = key.readDWord(QString::fromLatin1(name)))
            return qint32(*value);
        return std::nullopt;
    }

    // Writes only the values named and creates the key if needed. Values from an earlier call stay
    // in the key, so a test can add milli-points to pixels already there. A failed ASSERT leaves
    // this helper but not the test that called it.
    static void store(std::initializer_list<std::pair<const char *, qint32>> values)
    {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, kKey, true));
        for (const auto &[name, value] : values)
            key.writeDWord(QString::fromLatin1(name), quint32(value));
    }

    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QList<TBaseForm *> forms;
};

TEST(MilliPoints, ConversionsRoundToNearestWithTiesToEven)
{
    // Milli-points are pixels * 1000 / scale: 3 * 1000 / 2 = 1500. The way back is milli-points *
    // scale / 1000: 1500 * 1.25 / 1000 = 1.875, which rounds to 2.
    EXPECT_EQ(PixelToMilliPtForScale(3, 2.0f), 1500);
    EXPECT_EQ(MilliPtToPixelForScale(1500, 1.25f), 2);
    EXPECT_EQ(PixelToMilliPtForScale(1, 1.0f), 1000);
    // The next three are exact ties. 2.5 goes down to 2, 3.5 goes up to 4 and -1.5 goes to -2,
    // each time to the even neighbour.
    EXPECT_EQ(MilliPtToPixelForScale(2500, 1.0f), 2);
    EXPECT_EQ(MilliPtToPixelForScale(3500, 1.0f), 4);
    EXPECT_EQ(MilliPtToPixelForScale(-1500, 1.0f), -2);
}

TEST_F(Placement, SizeSavedAt200PercentComesBackWithTheSamePhysicalSizeAt100Percent)
{
    TBaseForm *saved = newForm();
    // 192 DPI is a scale of 2 against the usual 96. It is set before the geometry, so the geometry
    // given next is the one that gets saved.
    saved->ChangeMonitorDpi(192);
    saved->setGeometry(40, 30, 500, 300); // 1000 x 600 device pixels
    ASSERT_TRUE(SaveFormPlacement(kKey, saved));
    EXPECT_EQ(stored("Width"), 1000);
    EXPECT_EQ(stored("Height"), 600);
    // The milli-points come from the device pixels and the scale: 1000 * 1000 / 2 = 500000. At 96
    // DPI this reads back as 500, whereas the plain Width of 1000 would give a window twice as
    // large.
    EXPECT_EQ(stored("WidthMilliPt"), 500000);
    EXPECT_EQ(stored("HeightMilliPt"), 300000);
    EXPECT_EQ(stored("Maximize"), 0);

    TBaseForm *restored = newForm();
    ASSERT_EQ(restored->CurrentPPI(), 96);
    ASSERT_TRUE(LoadFormPlacement(kKey, restored, true));
    EXPECT_EQ(restored->geometry().size(), QSize(500, 300));
    // The corner does not get the doubling that the size gets: 40 * 1000 / 2 is 20000
    // milli-points, which is 20 pixels at 96 DPI.
    EXPECT_EQ(restored->geometry().topLeft(), QPoint(20, 15));
    EXPECT_EQ(saved->PixelToMilliPt(1000), 500000);
    EXPECT_EQ(saved->MilliPtToPixel(500000), 1000);
}

TEST_F(Placement, MilliPointValuesWinAndPixelsServeWhenTheyAreMissing)
{
    store({{"Left", 30}, {"Top", 40}, {"Width", 300}, {"Height", 200}});
    TBaseForm *form = newForm();
    ASSERT_TRUE(LoadFormPlacement(kKey, form, true));
    EXPECT_EQ(form->geometry(), QRect(30, 40, 300, 200));

    // The choice is made for each value on its own. Width becomes 250 and left 50 from the
    // milli-points, while top 40 and height 200 still come from the pixels stored before.
    store({{"WidthMilliPt", 250000}, {"LeftMilliPt", 50000}});
    ASSERT_TRUE(LoadFormPlacement(kKey, form, true));
    EXPECT_EQ(form->geometry(), QRect(50, 40, 250, 200));
}

TEST_F(Placement, WindowsAreFittedIntoTheWorkAreaWithMargins)
{
    const QRect work = workArea();
    // The cases are built from the real work area, so they hold on any screen with room for them.
    // On one 800 wide starting at 0, a stored width of 850 becomes 784 at 8, and a window 200 wide
    // past the right edge moves to 800 - 208 = 592.
    struct Case {
        QRect stored;
        QRect expected;
    } cases[] = {
        // Too wide and too high: work area less 16, then kept 8 from the edges.
        {QRect(100, 100, work.width() + 50, work.height() + 50),
         QRect(work.left() + 8, work.top() + 8, work.width() - 16, work.height() - 16)},
        // Past the right and bottom edges: moved back inside by 8.
        {QRect(work.right() - 50, work.bottom() - 50, 200, 100),
         QRect(work.left() + work.width() - 208, work.top() + work.height() - 108, 200, 100)},
        // Left of and above the work area: 8 from its left and top.
        {QRect(work.left() - 300, work.top() - 300, 200, 100), QRect(work.left() + 8, work.top() + 8, 200, 100)},
        // Inside: unchanged.
        {QRect(work.left() + 40, work.top() + 50, 200, 100), QRect(work.left() + 40, work.top() + 50, 200, 100)},
    };
    for (const Case &c : cases) {
        store({{"Left", c.stored.left()}, {"Top", c.stored.top()}, {"Width", c.stored.width()},
               {"Height", c.stored.height()}});
        // Each case gets a new form, so no geometry is carried over from the case before.
        TBaseForm *form = newForm();
        ASSERT_TRUE(LoadFormPlacement(kKey, form, true));
        EXPECT_EQ(form->geometry(), c.expected) << "stored " << c.stored.x() << "," << c.stored.y();
    }
}

TEST_F(Placement, MaximizedWindowReopensNormalAndReadReportsTheFlag)
{
    store({{"Left", 30}, {"Top", 40}, {"Width", 300}, {"Height", 200}, {"Maximize", 1}});
    TBaseForm *form = newForm();
    // Loading applies the normal bounds and leaves the stored flag unused. ReadFormPlacement hands
    // the flag to the caller and does not maximize the window either.
    ASSERT_TRUE(LoadFormPlacement(kKey, form, true));
    EXPECT_FALSE(form->isMaximized());

    bool maximized = false;
    ASSERT_TRUE(ReadFormPlacement(kKey, form, true, maximized));
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->geometry(), QRect(30, 40, 300, 200));
}

TEST_F(Placement, MissingKeyAnswersFalseAndLeavesTheWindowAlone)
{
    TBaseForm *form = newForm();
    form->setGeometry(60, 70, 321, 123);
    bool maximized = true;
    EXPECT_FALSE(LoadFormPlacement(kKey, form, true));
    EXPECT_FALSE(ReadFormPlacement(kKey, form, true, maximized));
    EXPECT_EQ(form->geometry(), QRect(60, 70, 321, 123));
    // Reading must not create the key as a side effect; otherwise a later load would find one
    // without any placement in it.
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, kKey));
    // A null form is accepted and answers false.
    EXPECT_FALSE(ReadFormPlacement(kKey, nullptr, true, maximized));
}

TEST_F(Placement, CornerOutsideTheWorkAreaIsStoredAtItsEdge)
{
    const QRect work = workArea();
    TBaseForm *form = newForm();
    form->setGeometry(work.left() - 50, work.top() - 30, 200, 100);
    ASSERT_TRUE(SaveFormPlacement(kKey, form));
    // The corner is moved to the work area's edge before it is stored, and the size is left as it
    // was. The milli-points are taken from the corrected corner, so both forms of the value agree.
    EXPECT_EQ(stored("Left"), work.left());
    EXPECT_EQ(stored("Top"), work.top());
    EXPECT_EQ(stored("Width"), 200);
    EXPECT_EQ(stored("LeftMilliPt"), work.left() * 1000);
}

TEST_F(Placement, PositionOnlyKeepsTheSize)
{
    store({{"Left", 30}, {"Top", 40}, {"Width", 300}, {"Height", 200}});
    TBaseForm *form = newForm();
    form->resize(111, 99);
    // The last argument decides whether the stored size is applied. With false the form moves to
    // 30,40 and keeps its 111 x 99.
    ASSERT_TRUE(LoadFormPlacement(kKey, form, false));
    EXPECT_EQ(form->geometry(), QRect(30, 40, 111, 99));
}

} // namespace
