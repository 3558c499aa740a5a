// The custom refresh-interval popup: what it shows when prepared, what it
// hands the core library on OK (the prepared value or unit where the user
// gave none), and that a refused interval keeps it open for a correction.
#include "CustomIntervalRefreshPopupEditForm.h"

#include "CCZelmora.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "libkor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace libkorInterface;

namespace {

// The arguments of one call to the core function. The two handles are kept as plain addresses, to
// be compared with those of the fixture's members.
struct Sent {
    void *service, *dashboard;
    std::uint32_t type;
    std::int64_t value;
    std::uint32_t unit;
};
// These two are globals because the replaced core function is a plain function pointer, which
// cannot carry a reference to the test. SetUp resets both, so no test sees the calls or the answer
// of another.
std::vector<Sent> sent;
bool accept = true;

// Takes the place of the core function: it notes each call and answers as the test asks, 1 for an
// interval taken and 0 for one refused. A refused call is recorded as well.
ZBool recordTimer(void *, void *service, void *dashboard, std::uint32_t type, std::int64_t value, std::uint32_t unit)
{
    sent.push_back({service, dashboard, type, value, unit});
    return accept ? 1 : 0;
}

// The order matters: the tests choose by position, so 0 is Hours, 1 Minutes and 2 Seconds.
const TCustomIntervalUnitList AllUnits = {
    {QStringLiteral("Hours"), ChartsIntervalRefreshTimeUnitHour},
    {QStringLiteral("Minutes"), ChartsIntervalRefreshTimeUnitMinute},
    {QStringLiteral("Seconds"), ChartsIntervalRefreshTimeUnitSecond},
};

class CustomIntervalPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = CoreFacade;
        CoreFacade = &facade;
        // The real function is saved before it is replaced, so that TearDown can put it back.
        saved = kor::chartsWorkspaceFormUpdateIntervalRefreshTimer;
        kor::chartsWorkspaceFormUpdateIntervalRefreshTimer = &recordTimer;
        sent.clear();
        accept = true;
    }
    void TearDown() override
    {
        kor::chartsWorkspaceFormUpdateIntervalRefreshTimer = saved;
        // The facade is a member of the fixture and dies with it, so the global pointer must not
        // keep its address.
        CoreFacade = previous;
        // Objects given to deleteLater() wait for an event loop, and none runs between tests. They
        // are deleted here, while the owner widget still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Reaches the line edit inside the value editor, so a test can put in text that is no number,
    // as a user's typing could.
    QLineEdit *edit(TCustomIntervalRefreshPopupEditForm *popup)
    {
        return popup->seCustomIntervalValue->findChild<QLineEdit *>();
    }

    TCCZelmora facade;
    TCCZelmora *previous = nullptr;
    kor::chartsWorkspaceFormUpdateIntervalRefreshTimer_t saved = nullptr;
    QWidget owner;
    // Only the addresses count: they serve as two distinct handles, and the values are not read.
    int service = 0, dashboard = 0;
};

TEST_F(CustomIntervalPopupTest, PreparedValueAndUnitAreShown)
{
    QPointer<TCustomIntervalRefreshPopupEditForm> popup = new TCustomIntervalRefreshPopupEditForm(&owner);
    popup->PrepareShow(&service, &dashboard, 15, ChartsIntervalRefreshTimeUnitMinute, AllUnits);
    EXPECT_EQ(popup->seCustomIntervalValue->text(), QStringLiteral("15"));
    ASSERT_EQ(popup->cbCustomIntervalUnit->count(), 3);
    EXPECT_EQ(popup->cbCustomIntervalUnit->currentText(), QStringLiteral("Minutes"));
    EXPECT_EQ(popup->cbCustomIntervalUnit->currentData().toInt(), ChartsIntervalRefreshTimeUnitMinute);
    // Shown as the dashboard shows it, both editors are whole inside the
    // popup, above its buttons.
    QList<QRect> placed;
    int buttonsTop = -1;
    // PopupModal() blocks, so the measuring is queued beforehand and runs inside its event loop.
    // It also has to close the popup, or the call would not return.
    QTimer::singleShot(0, popup.data(), [&] {
        for (QWidget *editor : {static_cast<QWidget *>(popup->seCustomIntervalValue),
                                static_cast<QWidget *>(popup->cbCustomIntervalUnit)})
            placed << QRect(editor->mapTo(popup.data(), QPoint()), editor->size());
        buttonsTop = popup->PanelBottom->mapTo(popup.data(), QPoint()).y();
        popup->close();
    });
    popup->PopupModal(100, 100);
    // Two entries show that the queued measuring did run; otherwise buttonsTop would still be -1.
    ASSERT_EQ(placed.size(), 2);
    for (const QRect &editor : placed) {
        EXPECT_GE(editor.top(), 0);
        EXPECT_LE(editor.bottom(), buttonsTop);
        EXPECT_TRUE(editor.height() > 10);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // If closing has already deleted the popup, the QPointer is null and this does nothing.
    delete popup.data();
}

TEST_F(CustomIntervalPopupTest, OkSendsTheCustomIntervalFallingBackToThePreparedValues)
{
    // Value and unit fall back separately. "abc" is no number, so the prepared 15 is sent, but
    // with the chosen Hours. In the last case Minutes is missing from the list and nothing is
    // chosen, so 4 goes out with the prepared Minutes.
    const struct {
        const char *name;
        TCustomIntervalUnitList units;
        // No value leaves the editor untouched, while an empty string clears it; these are two
        // different cases.
        std::optional<QString> typed;
        int chosenUnit; // index in the list, -1 to leave it
        std::int64_t value;
        std::uint32_t unit;
    } cases[] = {
        {"as prepared", AllUnits, std::nullopt, -1, 15, ChartsIntervalRefreshTimeUnitMinute},
        {"typed and chosen", AllUnits, QStringLiteral("90"), 2, 90, ChartsIntervalRefreshTimeUnitSecond},
        {"letters keep the value", AllUnits, QStringLiteral("abc"), 0, 15, ChartsIntervalRefreshTimeUnitHour},
        {"empty keeps the value", AllUnits, QString(), -1, 15, ChartsIntervalRefreshTimeUnitMinute},
        {"unit not offered", {AllUnits[0], AllUnits[2]}, QStringLiteral("4"), -1, 4,
         ChartsIntervalRefreshTimeUnitMinute},
    };
    for (const auto &c : cases) {
        sent.clear();
        QPointer<TCustomIntervalRefreshPopupEditForm> popup = new TCustomIntervalRefreshPopupEditForm(&owner);
        std::vector<std::pair<qint64, int>> edited;
        popup->SetCustomIntervalEditEvent(
            [&edited](qint64 value, TCMChartsIntervalRefreshTimeUnit unit) { edited.emplace_back(value, unit); });
        popup->PrepareShow(&service, &dashboard, 15, ChartsIntervalRefreshTimeUnitMinute, c.units);
        popup->Show();
        if (c.typed)
            edit(popup)->setText(*c.typed);
        if (c.chosenUnit >= 0)
            popup->cbCustomIntervalUnit->setCurrentIndex(c.chosenUnit);
        popup->btOK->click();
        // An accepted OK leaves the popup to a deferred deletion, which is carried out here so
        // that the null check below can see it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].service, &service);
        EXPECT_EQ(sent[0].dashboard, &dashboard);
        EXPECT_EQ(sent[0].type, std::uint32_t(ChartsIntervalRefreshTypeCustom)) << c.name;
        EXPECT_EQ(sent[0].value, c.value) << c.name;
        EXPECT_EQ(sent[0].unit, c.unit) << c.name;
        // The edit event comes once and with the very pair the core library was given, fallbacks
        // included.
        EXPECT_EQ(edited, (std::vector<std::pair<qint64, int>>{{c.value, int(c.unit)}})) << c.name;
        EXPECT_TRUE(popup.isNull()) << c.name << ": closed after the interval was taken";
        delete popup.data();
    }
}

TEST_F(CustomIntervalPopupTest, ARefusedIntervalKeepsThePopupOpenWithTheNumberSelected)
{
    // The refusal comes from the core function alone. The 0 typed below is a number, so it is sent
    // and not replaced by the prepared 15.
    accept = false;
    QPointer<TCustomIntervalRefreshPopupEditForm> popup = new TCustomIntervalRefreshPopupEditForm(&owner);
    int edited = 0;
    popup->SetCustomIntervalEditEvent([&edited](qint64, TCMChartsIntervalRefreshTimeUnit) { ++edited; });
    popup->PrepareShow(&service, &dashboard, 15, ChartsIntervalRefreshTimeUnitMinute, AllUnits);
    popup->Show();
    edit(popup)->setText(QStringLiteral("0"));
    popup->btOK->click();
    // A deletion queued by OK would happen here, so a popup that is still there afterwards was
    // really kept open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(edited, 0);
    // With the refused number selected, the next key typed replaces it.
    EXPECT_EQ(edit(popup)->selectedText(), QStringLiteral("0"));
    delete popup.data();
}

TEST_F(CustomIntervalPopupTest, WithoutAnEditEventOkOnlyCloses)
{
    QPointer<TCustomIntervalRefreshPopupEditForm> popup = new TCustomIntervalRefreshPopupEditForm(&owner);
    popup->PrepareShow(&service, &dashboard, 15, ChartsIntervalRefreshTimeUnitMinute, AllUnits);
    popup->Show();
    popup->btOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without an edit event nothing reaches the core library either, although OK was clicked with
    // a valid prepared interval.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(popup.isNull());
    delete popup.data();
}

} // namespace
