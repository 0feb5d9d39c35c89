/*
 * Exercises the restaurant sheet, and briefly the pill, as plain widgets in an 800 by 600 window,
 * without a backend or router. The helpers build numbered restaurants, a test opens a sheet over
 * them, and signal spies or widget geometry tell what happened. Covered are the order of closing
 * and reporting a choice, dismissal without a choice, the height limit with scrolling, and names
 * that contain markup.
 */
#include "../../../ui/widgets/themed_test.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_pill.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_sheet.h"
#include "support/click.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Both time arguments get the same fixed instant, so the models made here differ in id and name
// alone.
RestaurantModel restaurant(const QString &id, const QString &name)
{
    const ZInstant at = ZInstant::parse(QStringLiteral("2024-03-01T10:00:00Z"));
    return RestaurantModel(id, QStringLiteral("owner"), name, std::nullopt, std::nullopt, std::nullopt, at, at);
}

// Ids and names count from zero, as the sheet's entry names do: restaurants(3) gives r0, r1 and
// r2, and r2 belongs to restaurantSheetEntry2. A count of zero gives an empty list.
QList<RestaurantModel> restaurants(int count)
{
    QList<RestaurantModel> list;
    for (int i = 0; i < count; ++i)
        list.append(restaurant(QStringLiteral("r%1").arg(i), QStringLiteral("Restaurant %1").arg(i)));
    return list;
}

struct Window {
    QWidget widget;
    Window()
    {
        widget.resize(800, 600);
        widget.show();
    }
};

TEST(RestaurantSwitcherSheetTest, MarksTheCurrentRestaurantAndReportsAChoiceAfterClosing)
{
    Window w;
    auto *sheet = new RestaurantSwitcherSheet(&w.widget, restaurants(3), QStringLiteral("r1"));
    // A QPointer turns null when its object is destroyed, so the end of the test can ask whether
    // the sheet is gone without touching freed memory.
    QPointer<RestaurantSwitcherSheet> alive(sheet);
    QSignalSpy chosen(sheet, &RestaurantSwitcherSheet::restaurantChosen);
    QSignalSpy closed(sheet, &RestaurantSwitcherSheet::closed);
    sheet->open();
    for (int i = 0; i < 3; ++i) {
        auto *entry = sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry%1").arg(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->property("current").toBool(), i == 1);
    }
    ASSERT_NE(sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetAdd")), nullptr);
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("restaurantSheetHeading"))->text(),
              QStringLiteral("Restaurant"));

    // Starts as true, so a later false must come from the handler, which runs during the signal
    // and finds the sheet already hidden.
    bool openWhenChosen = true;
    QObject::connect(sheet, &RestaurantSwitcherSheet::restaurantChosen, [&] { openWhenChosen = sheet->isVisible(); });
    test_support::click(sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry2")), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("r2"));
    EXPECT_FALSE(openWhenChosen);
    EXPECT_EQ(closed.count(), 1);
    // A deleteLater request waits as a posted event. Delivering those events here lets the next
    // check see the sheet destroyed without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST(RestaurantSwitcherSheetTest, BackdropClickAndEscapeDismissWithoutAChoice)
{
    for (const bool escape : {false, true}) {
        Window w;
        auto *sheet = new RestaurantSwitcherSheet(&w.widget, restaurants(2), QStringLiteral("r0"));
        QSignalSpy chosen(sheet, &RestaurantSwitcherSheet::restaurantChosen);
        QSignalSpy added(sheet, &RestaurantSwitcherSheet::addRestaurantChosen);
        QSignalSpy closed(sheet, &RestaurantSwitcherSheet::closed);
        sheet->open();
        // Both inputs go to the sheet itself. The point (10, 10) is near its top left corner while
        // the panel sits at the bottom, so the click lands on the backdrop.
        if (escape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            test_support::click(sheet, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(closed.count(), 1) << escape;
        EXPECT_EQ(chosen.count() + added.count(), 0) << escape;
    }
}

// Up to three hundred restaurants.
TEST(RestaurantSwitcherSheetTest, StopsGrowingAtSeventyTwoPercentAndScrolls)
{
    struct Case {
        int count;
        bool capped;
    };
    // With the design's style sheet, whose buttons have a smaller minimum height.
    widget_test::ScopedTheme theme(ZBrightness::light);
    for (const Case c : {Case{2, false}, Case{30, true}, Case{300, true}}) {
        Window w;
        auto *sheet = new RestaurantSwitcherSheet(&w.widget, restaurants(c.count), QStringLiteral("r0"));
        sheet->open();
        // Lets pending layout and resize events run first, since the heights and scroll range read
        // below depend on them.
        QCoreApplication::processEvents();
        // 600 is the height that Window sets, and the cast drops the fraction. A factor of 0.72
        // would give 432 pixels.
        const int limit = int(600 * RestaurantSwitcherSheet::maxHeightFactor);
        EXPECT_LE(sheet->panel()->height(), limit) << c.count;
        // Checked in both directions: two entries must stay below the limit, while 30 and 300 must
        // reach it exactly.
        EXPECT_EQ(sheet->panel()->height() == limit, c.capped) << c.count;
        EXPECT_EQ(sheet->panel()->geometry().bottom(), w.widget.rect().bottom()) << c.count;
        auto *scroll = sheet->findChild<QScrollArea *>(QStringLiteral("restaurantSheetScroll"));
        // A scroll bar's maximum is above zero just when the content is taller than the viewport.
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.capped) << c.count;
        // Every entry keeps its full height: the list scrolls rather than squeezing them.
        int squeezed = 0;
        // Each comparison adds 0 or 1, so a broken layout is reported as one count instead of up
        // to 300 separate failures.
        for (int i = 0; i < c.count; ++i)
            squeezed +=
                sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry%1").arg(i))->height() != 52;
        EXPECT_EQ(squeezed, 0) << c.count;
        sheet->dismiss();
    }
}

TEST(RestaurantSwitcherSheetTest, NamesFromDataAreShownLiterally)
{
    Window w;
    const QString markup = QStringLiteral("<b>x</b>");
    auto *sheet =
        new RestaurantSwitcherSheet(&w.widget, {restaurant(QStringLiteral("r0"), markup)}, QStringLiteral("r0"));
    sheet->open();
    auto *title = sheet->findChild<QPushButton *>(QStringLiteral("restaurantSheetEntry0"))
                      ->findChild<QLabel *>(QStringLiteral("restaurantSheetEntryTitle"));
    // The format has to be checked as well, because text() returns the same string even when the
    // label renders the tags as bold.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), markup);

    // The pill lives on the stack but has a parent. Declared after w, it is destroyed first and
    // leaves the parent's child list, so the parent never deletes it.
    RestaurantSwitcherPill pill(false, &w.widget);
    pill.setContent(markup, QStringLiteral("Restaurant"));
    pill.show();
    // No layout sizes the pill here, so it gets its preferred size by hand, which leaves room for
    // the whole name.
    pill.resize(pill.sizeHint());
    auto *name = pill.findChild<QLabel *>(QStringLiteral("restaurantSwitcherName"));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), markup);
    sheet->dismiss();
}

} // namespace
