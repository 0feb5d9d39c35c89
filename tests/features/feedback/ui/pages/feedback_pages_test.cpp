/*
 * Drives the feedback feed and detail pages inside the routed app, signed in as the demo owner. A
 * test navigates through the engine or clicks widgets, then checks the outcome on the widgets
 * shown, in the providers of the app's container, or in the rows and request log of the backend.
 * Answers arrive through the event loop, so steps that depend on one poll with waitUntil before
 * they assert. Tests about reuse keep QPointers and flush deferred deletions first, which makes a
 * replaced widget show up as null.
 */
#include "data/supabase/supabase_data_source.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/feedback/data/feedback_repository.h"
#include "features/feedback/domain/feedback_detail_notifier.h"
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/domain/feedback_table_label.h"
#include "features/feedback/ui/feedback_formatting.h"
#include "features/feedback/ui/feedback_navigation.h"
#include "features/feedback/ui/pages/feedback_detail_page.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/widgets/delayed_loading_indicator.h"
#include "features/feedback/ui/widgets/detail_pill.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "features/feedback/ui/widgets/feedback_filter_header.h"
#include "features/feedback/ui/widgets/filter_chip.h"
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/widgets/button.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/wrap_anywhere_label.h"
#include "utils/deadline_http_client.h"

#include "../../../../ui/widgets/themed_test.h"
#include "features/feedback/ui/pages/feed_page_fixture.h"
#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Adds to the signed-in fixture the lookups and actions that the tests share. Widgets are looked
// up afresh on each call and hidden ones passed over, because a replaced page, header or list can
// stay in the widget tree until its deferred deletion runs. A pointer got here is good for the
// moment; a test that must know whether the widget survives puts it into a QPointer.
class FeedbackPagesTest : public test_support::FeedPageTest {
protected:
    void SetUp() override
    {
        // The sign-in uses the app and the backend of the base fixture, so its set-up runs first.
        FeedPageTest::SetUp();
        signInAsDemoOwner();
    }
    // Opens the feed and waits for its list: a card for every feedback read (those below the view follow the
    // first frame).
    void openFeed(const QString &location = QStringLiteral("/feedback"))
    {
        engine().go(location);
        // The number of cards is compared with the items of the state read in the same poll, so a
        // list still being filled does not pass. A feed with no feedback never meets this
        // condition; the tests of an empty or failed feed navigate by themselves.
        ASSERT_TRUE(waitUntil([&] {
            const ZAsyncValue<FeedbackFeed> state = listState();
            return feed() && !cards().isEmpty() && state.hasValue()
                   && cards().size() == state.valueOrNull()->items.size();
        })) << location.toStdString();
    }
    // Matches the label exactly, in the language now shown. It needs a feed on screen and gives
    // null while the chip is not visible, so tests also use it to see whether the filter panel is
    // open.
    FeedbackFilterChip *chip(const QString &label) const
    {
        for (FeedbackFilterChip *chip : feed()->findChildren<FeedbackFilterChip *>()) {
            if (chip->label() == label && chip->isVisible())
                return chip;
        }
        return nullptr;
    }
    // The shown button of that name (a replaced header may still wait for its deletion).
    QPushButton *button(const QString &name) const
    {
        for (QPushButton *found : feed()->findChildren<QPushButton *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }
    // Waits until the button is shown, since the header may still be built or replaced after a
    // navigation. The last poll stores the pointer, so the click goes to the widget just seen
    // visible.
    void clickButton(const QString &name)
    {
        QPushButton *found = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (found = button(name)) != nullptr; })) << name.toStdString();
        test_support::click(found, Qt::LeftButton);
    }
    // Empty while no toggle is shown, so a poll can compare the text without looking for the
    // button first.
    QString toggleText() const
    {
        QPushButton *toggle = button(QStringLiteral("feedbackFiltersToggle"));
        return toggle ? toggle->text() : QString();
    }
    void clickChip(const QString &label)
    {
        FeedbackFilterChip *found = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (found = chip(label)) != nullptr; })) << label.toStdString();
        test_support::click(found, Qt::LeftButton);
    }
    // No cards at all counts as false, although all_of is true for an empty range: while a new
    // filter loads, the list may be empty, and a poll must not take that for a match.
    bool everyCard(const std::function<bool(const FeedbackModel &)> &test) const
    {
        const QList<FeedbackCard *> shown = cards();
        return !shown.isEmpty()
               && std::all_of(shown.begin(), shown.end(), [&](FeedbackCard *c) { return test(c->feedback()); });
    }
    // The text of the notice showing on the window now, or "".
    QString notice() const
    {
        QWidget *current = ZMessageToast::current(&window);
        QLabel *text = current ? current->findChild<QLabel *>(QStringLiteral("messageToastText")) : nullptr;
        return text ? text->text() : QString();
    }
    // Needs a loaded restaurant, which signInAsDemoOwner waits for during set-up.
    QString restaurantId() const { return (*app->container().read(restaurantNotifierProvider).valueOrNull())->id(); }
    QStringList cardIds() const
    {
        QStringList ids;
        for (FeedbackCard *card : cards())
            ids << card->feedback().id();
        return ids;
    }
    ZAsyncValue<FeedbackFeed> listState() const { return app->container().read(feedbackNotifierProvider); }
    // Null while there is no feed or the feed has no list, so a poll may call it during a rebuild.
    QScrollBar *listBar() const
    {
        FeedbackFeedPage *page = feed();
        return page && page->listScroll() ? page->listScroll()->verticalScrollBar() : nullptr;
    }
    // Moves the list to its end as a program would (no action of the owner).
    void nudgeToEnd()
    {
        ASSERT_TRUE(waitUntil([&] { return listBar() && listBar()->maximum() > 0; }));
        // A scroll bar reports only a change of value. A bar that already stands at its end is
        // therefore moved back by one first; setting the maximum again would otherwise go
        // unnoticed and no further page would be asked for.
        listBar()->setValue(listBar()->maximum() - 1);
        listBar()->setValue(listBar()->maximum());
    }
    // Loads page after page until at least `count` cards are shown; from 20 cards, a count of 60
    // takes two rounds. Each round waits for the number to grow before the list is nudged again.
    // The backend must hold that many feedbacks, or a round waits in vain.
    void scrollUntil(int count)
    {
        while (cards().size() < count) {
            const qsizetype before = cards().size();
            nudgeToEnd();
            ASSERT_TRUE(waitUntil([&] { return cards().size() > before; })) << before;
        }
    }
    // Keeps the restaurant's newest `count` feedbacks and deletes the others.
    void keepNewestFeedbacks(int count) const
    {
        // Newest first, with the id to break ties between equal times, so the first `count` rows
        // are the ones that stay and the ones after them are collected for deletion.
        const Json rows = backend
                              ->serviceRest("GET", QStringLiteral("/rest/v1/feedbacks?select=id&order=created_at.desc,"
                                                                  "id.desc&restaurant_id=eq.")
                                                       + restaurantId())
                              .json();
        QStringList extra;
        for (std::size_t i = std::size_t(count); i < rows.size(); ++i)
            extra << QString::fromStdString(rows[i]["id"].get<std::string>());
        // With nothing to delete no request is sent, since the list of ids would be empty.
        if (!extra.isEmpty())
            backend->serviceRest("DELETE",
                                 QStringLiteral("/rest/v1/feedbacks?id=in.(") + extra.join(QLatin1Char(',')) + ")");
    }
    // Asks the repository directly, with only the restaurant given, so a test gets what the
    // backend answers now while the feed's own state and the list on screen are left alone.
    QStringList firstPageIds() const
    {
        QStringList ids;
        for (const FeedbackModel &feedback :
             runTask(app->container().read(feedbackRepositoryProvider)->getFeedbacks({.restaurantId = restaurantId()}))
                 .rows)
            ids << feedback.id();
        return ids;
    }
    // The feed's pages come from a remote procedure, while a single feedback is read from the
    // feedbacks table. An injection on one path therefore does not touch the other.
    static inline const QString feedPage = QStringLiteral("/rest/v1/rpc/feedback_feed_page");
    static inline const QString presetsPath = QStringLiteral("/rest/v1/restaurant_feedback_filter_presets");
};

// Covers the selection of a wide feed: the one it makes by itself, then two clicks, the second in
// a scrolled list with the filter panel open. After each click the id in the location and the
// feedback in the pane must agree.
TEST_F(FeedbackPagesTest, TheWideFeedSelectsTheFirstFeedbackAndAClickSelectsAnother)
{
    openFeed();
    ASSERT_TRUE(feed()->isWide());
    QList<FeedbackCard *> shown = cards();
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[0]->isSelected());
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    EXPECT_EQ(feed()->detailPane()->feedbackId(), shown[0]->feedback().id());
    const QString second = shown[1]->feedback().id();
    test_support::click(shown[1], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback?id=") + second; }));
    ASSERT_TRUE(
        waitUntil([&] { return feed() && feed()->detailPane() && feed()->detailPane()->feedbackId() == second; }));

    // Selecting another card further down keeps the open filter panel and the list where it was.
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    ASSERT_TRUE(waitUntil(
        [&] { return feed()->filtersExpanded() && button(QStringLiteral("saveCurrentFeedbackFilterButton")); }));
    QScrollBar *bar = feed()->listScroll()->verticalScrollBar();
    // The list must be longer than the position set next. setValue clamps to the maximum, and the
    // later comparison with 900 would then fail for a reason that has nothing to do with the
    // selection.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 1200; }));
    bar->setValue(900);
    FeedbackCard *lower = nullptr;
    // Looks for a card whose top edge lies between 0 and 400 pixels below the upper edge of the
    // view, so the click meets a visible part of it. The last such card is kept.
    ASSERT_TRUE(waitUntil([&] {
        for (FeedbackCard *card : cards()) {
            const QPoint top = card->mapTo(feed()->listScroll()->viewport(), QPoint(0, 0));
            if (top.y() > 0 && top.y() < 400)
                lower = card;
        }
        return lower != nullptr;
    }));
    const QString third = lower->feedback().id();
    // Clicked near the top left corner, because the middle of a card that starts low in the view
    // may lie below its edge.
    test_support::click(lower, Qt::LeftButton, {}, QPoint(20, 20));
    // The page and its parts are looked up again in each poll, as the navigation could replace
    // them. This is an EXPECT so that after a timeout the checks below still tell which of the
    // values was off.
    EXPECT_TRUE(waitUntil([&] {
        return feed() && feed()->detailPane() && feed()->detailPane()->feedbackId() == third && feed()->listScroll()
               && feed()->listScroll()->verticalScrollBar()->value() == 900;
    }));
    EXPECT_TRUE(feed()->filtersExpanded());
    EXPECT_EQ(feed()->detailPane()->feedbackId(), third);
    EXPECT_EQ(feed()->listScroll()->verticalScrollBar()->value(), 900);
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/feedback?id=") + third);
}

// Another feedback chosen in the wide feed is shown on the page and the detail pane as they stand, the detail read
// from its top: its comment, its category signals and its tags, and none of the previous one's.
TEST_F(FeedbackPagesTest, AnotherFeedbackIsShownOnTheDetailPanesOwnWidgets)
{
    // At 1280 wide the feed shows its detail beside the list; at 420 high the detail is taller
    // than its pane, which gives it something to scroll.
    window.resize(1280, 420);
    view->resize(1280, 420);
    openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    // A QPointer turns null when its widget is destroyed. That tells a reused widget from a new
    // one that merely looks the same.
    const QPointer<FeedbackFeedPage> page = feed();
    const QPointer<FeedbackDetailView> pane = feed()->detailPane();
    const auto hasComment = [](const FeedbackModel &feedback) {
        return feedback.comment() && !feedback.comment()->isEmpty();
    };
    FeedbackCard *other = nullptr;
    // The other feedback needs a comment, and one that differs from the first card's: with equal
    // texts the wait after the click could not tell the new comment from the old.
    for (FeedbackCard *card : cards()) {
        if (card->feedback().id() != pane->feedbackId() && hasComment(card->feedback())
            && card->feedback().comment() != cards().first()->feedback().comment())
            other = card;
    }
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(hasComment(cards().first()->feedback()));
    // A copy, so the expectations below do not depend on what becomes of the card after the click.
    const FeedbackModel next = other->feedback();
    QPointer<QScrollArea> scroll;
    QPointer<ZWrapAnywhereLabel> comment;
    QPointer<QToolButton> remove;
    ASSERT_TRUE(waitUntil([&] {
        scroll = shown<QScrollArea>(QStringLiteral("feedbackDetailScroll"));
        comment = shown<ZWrapAnywhereLabel>(QStringLiteral("feedbackDetailCommentText"));
        remove = shown<QToolButton>(QStringLiteral("feedbackDeleteButton"));
        return scroll && comment && remove && scroll->verticalScrollBar()->maximum() > 90;
    }));
    // Leaves the detail scrolled down, which the range above 90 makes possible. The next feedback
    // has to bring it back to 0.
    scroll->verticalScrollBar()->setValue(90);

    test_support::click(other, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return pane && pane->feedbackId() == next.id() && comment && comment->fullText() == *next.comment();
    })) << (comment ? comment->fullText().toStdString() : "the comment label went");
    // Widgets given to deleteLater are destroyed only when this event is handled. Without the
    // flush a replaced widget could still be alive here and the QPointers would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(page && feed() == page) << "the feed was built again";
    ASSERT_TRUE(pane && scroll && remove) << "the pane was built again";
    EXPECT_TRUE(scroll->isVisible() && comment->isVisible() && remove->isVisible());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    QStringList signalCategories;
    // Each tile carries its category's id as a dynamic property. Hidden tiles are passed over,
    // since a pane that reuses its widgets may keep some that the present feedback does not need.
    for (const QWidget *tile : pane->findChildren<QWidget *>(QStringLiteral("feedbackCategorySignal"))) {
        if (tile->isVisible())
            signalCategories << tile->property("category").toString();
    }
    QStringList mentioned;
    if (next.aiAnalysis()) {
        for (FeedbackCategory category : next.aiAnalysis()->mentionedCategories())
            mentioned << FeedbackCategoryX::id(category);
    }
    // Both lists are sorted because the comparison is about which categories are shown, not about
    // their order.
    signalCategories.sort();
    mentioned.sort();
    EXPECT_EQ(signalCategories, mentioned);
    QStringList pills;
    for (const FeedbackDetailPill *pill : pane->findChildren<FeedbackDetailPill *>()) {
        // The table's pill has a name of its own.
        if (pill->objectName() == QStringLiteral("feedbackDetailPill") && pill->isVisible())
            pills << pill->fullText();
    }
    QStringList badges;
    // The expected pill texts come from the same model, through the function that builds the
    // badges, so a tag of the previous feedback or a missing one makes the lists differ.
    for (const FeedbackCategoryBadge &badge : buildCategoryBadges(next))
        badges << badge.label();
    pills.sort();
    badges.sort();
    EXPECT_EQ(pills, badges);
}

// The list's first frame is not held back for the detail beside it: the pane is built once that frame is out, for
// the feedback selected then.
// A wide feed opened for one feedback (/feedback/<id>: a link, or a window made wide on the detail page) shows
// another one selected on it on the page and the pane already built: the open filter panel and the list's position
// stay as they were.
TEST_F(FeedbackPagesTest, AWideFeedOpenedForOneFeedbackShowsAnotherOnThePageAlreadyBuilt)
{
    window.resize(1280, 420);
    view->resize(1280, 420);
    const QString id = firstPageIds().first();
    openFeed(QStringLiteral("/feedback/") + id);
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->feedbackId() == id; }));
    const QPointer<FeedbackFeedPage> page = feed();
    const QPointer<FeedbackDetailView> pane = page->detailPane();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("5")) != nullptr; }));
    QScrollBar *bar = listBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 300; }));
    bar->setValue(300);
    // The feed was opened for the first feedback of the list, so the fourth card stands for
    // another one; the assertion below makes sure of it.
    FeedbackCard *other = cards().at(3);
    const QString otherId = other->feedback().id();
    ASSERT_NE(otherId, id);

    test_support::click(other, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        // The expected location is the feed with a selection, no longer the /feedback/<id> path
        // that the test opened. The change from one route form to the other must not rebuild the
        // page.
        return engine().currentLocation() == feedbackFeedLocation({.selectedFeedbackId = otherId}) && pane
               && pane->feedbackId() == otherId;
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(page && feed() == page) << "the feed was built again";
    EXPECT_EQ(page->detailPane(), pane.data()) << "the pane was built again";
    // The position set before the click still holds, and on the same scroll bar: `bar` was taken
    // from the page before the selection changed.
    EXPECT_EQ(bar->value(), 300);
    EXPECT_NE(chip(QStringLiteral("5")), nullptr) << "the filter panel closed";
    EXPECT_TRUE(other->isSelected());
}

// The cards do not exist when the test starts, so no filter can be put on them directly. The
// filter watches the whole application instead, and at the first paint of a FeedbackCard it notes
// whether the detail pane stands. What it notes then is judged only after the wait.
TEST_F(FeedbackPagesTest, TheWideFeedPaintsItsCardsBeforeTheDetailPaneIsBuilt)
{
    // Whether the detail pane stood when the first card painted.
    class FirstCardPaint : public QObject {
    public:
        explicit FirstCardPaint(std::function<bool()> paneBuilt) : _paneBuilt(std::move(paneBuilt)) {}
        // Unset until a card has painted; from then on it keeps that first answer.
        std::optional<bool> paneAtFirstCard;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Each event of the application passes here, so the type is compared before the cast.
            // Once the answer is there, later paints no longer change it.
            if (event->type() == QEvent::Paint && !paneAtFirstCard && qobject_cast<FeedbackCard *>(watched))
                paneAtFirstCard = _paneBuilt();
            // False lets the event go on to its receiver, so watching does not change the
            // painting.
            return false;
        }

    private:
        std::function<bool()> _paneBuilt;
    } watch([&] { return feed() && feed()->detailPane() != nullptr; });
    qApp->installEventFilter(&watch);
    engine().go(QStringLiteral("/feedback"));
    const bool painted = waitUntil([&] { return watch.paneAtFirstCard.has_value(); });
    // Removed before the assertion, which may leave the test at once.
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(painted);
    EXPECT_FALSE(*watch.paneAtFirstCard);
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    EXPECT_EQ(feed()->detailPane()->feedbackId(), cards().first()->feedback().id());
}

// The list's first frame holds the cards that fill the view, the rest of the page follows once that frame is out.
// The end of the cards made for the first frame is not the end of the list: no further page is asked for it.
TEST_F(FeedbackPagesTest, TheFirstFrameOfTheListHoldsTheCardsThatFillTheViewAndTheRestFollowIt)
{
    // Only a few cards fit into a window 420 high, so the number needed for the first frame
    // differs clearly from the 20 of a whole page.
    window.resize(1280, 420);
    view->resize(1280, 420);
    // The cards made and how far they reach below the top of the list's view, when the first card painted.
    class FirstCardPaint : public QObject {
    public:
        explicit FirstCardPaint(std::function<FeedbackFeedPage *()> page) : _page(std::move(page)) {}
        std::optional<qsizetype> made;
        // The lowest card edge, in pixels below the top of the list's viewport.
        int reach = 0;
        int viewHeight = 0;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Records once only: with `made` set, later paints are ignored, so the numbers
            // describe the first frame and not the list as it is filled up afterwards.
            if (event->type() != QEvent::Paint || made || !qobject_cast<FeedbackCard *>(watched) || !_page())
                return false;
            const QList<FeedbackCard *> cards = _page()->findChildren<FeedbackCard *>();
            made = cards.size();
            QWidget *viewport = _page()->listScroll()->viewport();
            viewHeight = viewport->height();
            // Takes the lower edge of each card in viewport coordinates and keeps the greatest. A
            // card 130 high with its top at 300 reaches 430, which would cover a view of 400.
            for (FeedbackCard *card : cards)
                reach = std::max(reach, card->mapTo(viewport, QPoint(0, card->height())).y());
            return false;
        }

    private:
        std::function<FeedbackFeedPage *()> _page;
    } watch([&] { return feed(); });
    // From here on the log counts the feed's own requests, which the test later expects to be
    // exactly one.
    backend->clearRequestLog();
    qApp->installEventFilter(&watch);
    engine().go(QStringLiteral("/feedback"));
    const bool painted = waitUntil([&] { return watch.made.has_value(); });
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(painted);
    // The two bounds belong together: fewer cards than a page holds, yet enough to reach the
    // bottom of the view.
    EXPECT_LT(*watch.made, 20) << "every card of the page was made for the first frame";
    EXPECT_GE(watch.reach, watch.viewHeight) << "the first frame's cards leave the view partly empty";

    ASSERT_TRUE(waitUntil([&] { return cards().size() == 20; }));
    const std::shared_ptr<ZDeadlineHttpClient> transport =
        app->container().read(supabaseDataSourceProvider)->httpClient();
    // With no request in flight, a further page that had been asked for would be in the log by
    // now. Counting earlier could miss it.
    ASSERT_TRUE(waitUntil([&] { return transport->inFlightCount() == 0; }));
    EXPECT_EQ(backend->requestLog(feedPage).size(), 1u) << "a further page was asked before the list was whole";
    EXPECT_EQ(cards().size(), 20);
    EXPECT_EQ(feed()->listScroll()->verticalScrollBar()->value(), 0);
}

// A language switch while the wide detail pane is open gives its texts in the new language on the same widgets: the
// pane keeps where it was scrolled to and the text the owner selected.
TEST_F(FeedbackPagesTest, TheDetailPaneFollowsALanguageSwitchWhereTheOwnerLeftIt)
{
    // The destructor restores the default locale, also when an ASSERT leaves the test early.
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    window.resize(1280, 420);
    view->resize(1280, 420);
    openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    FeedbackDetailView *pane = feed()->detailPane();
    QPointer<QScrollArea> scroll;
    QPointer<QLabel> comment;
    ASSERT_TRUE(waitUntil([&] {
        scroll = shown<QScrollArea>(QStringLiteral("feedbackDetailScroll"));
        comment = shown<QLabel>(QStringLiteral("feedbackDetailCommentText"));
        return scroll && comment && scroll->verticalScrollBar()->maximum() > 90;
    }));
    // A place that the German texts leave in reach.
    const int scrolled = 60;
    scroll->verticalScrollBar()->setValue(scrolled);
    // The selection belongs to the label itself, so a label built anew for the new language would
    // have none.
    comment->setSelection(0, 3);
    const QString selected = comment->selectedText();
    ASSERT_FALSE(selected.isEmpty());
    // Only visible labels count, and the whole text must match; a hidden label with the right
    // words does not pass.
    const auto paneShows = [&](const QString &text) {
        const QList<QLabel *> labels = pane->findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](QLabel *label) { return label->isVisible() && label->text() == text; });
    };
    // Makes sure that the English title is there first, so the German one below can only come from
    // the switch.
    ASSERT_TRUE(paneShows(QStringLiteral("Feedback Details")));

    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de-DE")));
    // Widgets that a switch replaced would go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No wait precedes these checks: the new texts must stand as soon as setLocale has returned
    // and the posted deletions are done.
    EXPECT_TRUE(paneShows(QStringLiteral("Feedback-Details")));
    EXPECT_TRUE(paneShows(QStringLiteral("KI-Analyse")));
    ASSERT_FALSE(scroll.isNull()) << "the pane was built again";
    ASSERT_FALSE(comment.isNull()) << "the pane was built again";
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(comment->selectedText(), selected);
}

// The open filter panel names its filters in the new language after a switch, on the same chips.
TEST_F(FeedbackPagesTest, TheOpenFilterPanelFollowsALanguageSwitchOnTheSameChips)
{
    struct EnglishAgain {
        ~EnglishAgain() { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    } englishAgain;
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    FeedbackFilterChip *found = nullptr;
    // Each poll runs the pending deletions before it looks, so the chip found is not one that is
    // already on its way out; the QPointer below would otherwise turn null without any language
    // switch.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return (found = chip(QStringLiteral("Food"))) != nullptr;
    }));
    const QPointer<FeedbackFilterChip> food(found);
    const QPointer<QPushButton> save(button(QStringLiteral("saveCurrentFeedbackFilterButton")));
    ASSERT_FALSE(save.isNull());

    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de-DE")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(food.isNull()) << "the panel was built again";
    EXPECT_EQ(food->label(), QStringLiteral("Essen"));
    ASSERT_FALSE(save.isNull()) << "the panel was built again";
    EXPECT_EQ(save->text(), QStringLiteral("Aktuellen Filter speichern"));
    EXPECT_TRUE(feed()->filtersExpanded());
}

// The filters build on each other. The rating is taken back before the category is chosen;
// polarity, period and table are then added to it.
TEST_F(FeedbackPagesTest, EachFilterKindNarrowsTheFeed)
{
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    clickChip(QStringLiteral("5"));
    ASSERT_TRUE(waitUntil([&] { return everyCard([](const FeedbackModel &f) { return f.rating() == 5; }); }));
    EXPECT_TRUE(waitUntil([&] { return toggleText() == QStringLiteral("Filters (1)"); }));
    // Puts the rating back, so the category is checked on feedbacks of any number of stars.
    clickChip(QStringLiteral("All"));
    clickChip(QStringLiteral("Food"));
    ASSERT_TRUE(waitUntil([&] {
        return everyCard(
            [](const FeedbackModel &f) { return f.relevantCategories().contains(FeedbackCategory::food); });
    }));
    clickChip(QStringLiteral("Negative only"));
    ASSERT_TRUE(waitUntil([&] {
        // Checked on the filter state rather than on the cards, which may be few or none once the
        // filters add up. The category must still be food: the polarity joins it and does not
        // replace it.
        const auto filters = app->container().read(feedbackFiltersNotifierProvider);
        return filters.polarity() == FeedbackPolarityScope::negativeOnly && filters.category() == FeedbackFilter::food;
    }));
    clickChip(QStringLiteral("Last 7 days"));
    // 604,800 seconds are seven days, here in the microseconds that an instant counts in.
    const qint64 weekAgo = ZInstant::nowUtc().microsecondsSinceEpoch() - qint64(604'800) * 1'000'000;
    ASSERT_TRUE(waitUntil([&] {
        // An empty list is a valid outcome: there need not be a negative food feedback of the last
        // seven days.
        return cards().isEmpty()
               || everyCard([&](const FeedbackModel &f) { return f.createdAt().microsecondsSinceEpoch() >= weekAgo; });
    }));
    const auto tables = app->container().read(qrCodeNotifierProvider);
    ASSERT_TRUE(tables.isData() && !tables.valueOrNull()->rows.isEmpty());
    // The chip carries the table's label, while the filter keeps its id.
    clickChip(tables.valueOrNull()->rows.first().label());
    const QString tableId = tables.valueOrNull()->rows.first().id();
    EXPECT_TRUE(waitUntil([&] { return app->container().read(feedbackFiltersNotifierProvider).tableId() == tableId; }));
}

TEST_F(FeedbackPagesTest, ScrollingToTheEndLoadsMore)
{
    openFeed();
    // One page is 20 feedbacks. Reaching the end of the list once asks for the second page, which
    // makes 40.
    ASSERT_EQ(cards().size(), 20);
    QScrollBar *bar = feed()->listScroll()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    EXPECT_TRUE(waitUntil([&] { return cards().size() == 40; }));
}

TEST_F(FeedbackPagesTest, F5AndTheRefreshButtonLoadTheFeedAndTheSavedFiltersAgain)
{
    openFeed();
    const QString feedPage = QStringLiteral("/rest/v1/rpc/feedback_feed_page");
    const QString presets = QStringLiteral("/rest/v1/restaurant_feedback_filter_presets");
    // Both paths must appear after the log was cleared, so a refresh that reads the feedbacks but
    // not the saved filters never passes.
    const auto reloaded = [&] {
        return !backend->requestLog(feedPage).empty() && !backend->requestLog(presets).empty();
    };
    backend->clearRequestLog();
    QTest::keyClick(feed(), Qt::Key_F5);
    EXPECT_TRUE(waitUntil(reloaded));
    backend->clearRequestLog();
    clickButton(QStringLiteral("feedbackRefreshButton"));
    EXPECT_TRUE(waitUntil(reloaded));
    // Also with the focus outside the feed, in the shell around it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Takes the focus away, and the key then goes to the window itself, so the refresh has to work
    // from the shell and not through a focused part of the feed.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    backend->clearRequestLog();
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_TRUE(waitUntil(reloaded));
}

TEST(FeedbackDelayedLoadingIndicator, ShowsItsSpinnerOnlyAfter300Milliseconds)
{
    // The clock starts before the indicator exists, so the time it measures cannot be shorter than
    // the indicator's own delay and the lower bound holds.
    QElapsedTimer clock;
    clock.start();
    FeedbackDelayedLoadingIndicator indicator(QStringLiteral("feedbackFeedSpinner"));
    indicator.show();
    EXPECT_FALSE(indicator.isSpinnerVisible());
    ASSERT_TRUE(waitUntil([&] { return indicator.isSpinnerVisible(); }));
    EXPECT_GE(clock.elapsed(), FeedbackDelayedLoadingIndicator::delayMs);
    // The spinner inside is named after the indicator, with "Spinner" added to the name given
    // above.
    EXPECT_NE(indicator.findChild<QWidget *>(QStringLiteral("feedbackFeedSpinnerSpinner")), nullptr);
}

TEST_F(FeedbackPagesTest, ASavedFilterIsSavedAppliedAndDeleted)
{
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    clickChip(QStringLiteral("2"));
    clickButton(QStringLiteral("saveCurrentFeedbackFilterButton"));
    auto *dialog = openDialog<QDialog>(QStringLiteral("feedbackFilterNameDialog"));
    ASSERT_NE(dialog, nullptr);
    QLineEdit *edit = dialog->findChild<ZTextField *>(QStringLiteral("feedbackFilterNameField"))->lineEdit();
    // The dialog offers a name of its own, which has to be cleared before another is typed.
    EXPECT_TRUE(edit->text().startsWith(QStringLiteral("Filter ")));
    edit->clear();
    // Typed with blanks around it; the saved filter is looked for below under the trimmed name.
    QTest::keyClicks(edit, QStringLiteral("  Two stars "));
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("feedbackFilterNameSave")), Qt::LeftButton);
    QPushButton *apply = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The saved filters share one object name, so the wanted one is told by its text.
        for (QPushButton *b : feed()->findChildren<QPushButton *>(QStringLiteral("savedFeedbackFilterApply"))) {
            if (b->text() == QStringLiteral("Two stars") && b->isVisible())
                apply = b;
        }
        return apply != nullptr;
    }));
    // Takes the two stars back, so that applying the saved filter has something to change. The
    // rating chosen for saving would otherwise satisfy the check by itself.
    clickChip(QStringLiteral("All"));
    ASSERT_TRUE(waitUntil(
        [&] { return app->container().read(feedbackFiltersNotifierProvider).rating() == FeedbackRatingScope::all; }));
    test_support::click(apply, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return app->container().read(feedbackFiltersNotifierProvider).rating() == FeedbackRatingScope::twoStars;
    }));

    QToolButton *remove = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Cleared in each poll, so no pointer from an earlier one is kept.
        remove = nullptr;
        // A delete button does not name its filter. Its parent's first QPushButton child is the
        // apply button with the name; the delete button is a QToolButton and is not found by that
        // search.
        for (QToolButton *b : feed()->findChildren<QToolButton *>(QStringLiteral("savedFeedbackFilterDelete"))) {
            if (b->isVisible() && b->parentWidget()->findChild<QPushButton *>()->text() == QStringLiteral("Two stars"))
                remove = b;
        }
        return remove != nullptr;
    }));
    test_support::click(remove, Qt::LeftButton);
    auto *confirm = openDialog<QDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    test_support::click(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackFilterConfirmButton")),
                        Qt::LeftButton);
    // Gone from the panel and from the backend.
    EXPECT_TRUE(waitUntil([&] {
        const auto shown = feed()->findChildren<QPushButton *>(QStringLiteral("savedFeedbackFilterApply"));
        return std::none_of(shown.begin(), shown.end(),
                            [](QPushButton *b) { return b->isVisible() && b->text() == QStringLiteral("Two stars"); });
    }));
    EXPECT_TRUE(waitUntil([&] {
        const Json rows =
            backend
                ->serviceRest("GET", QStringLiteral(
                                         "/rest/v1/restaurant_feedback_filter_presets?select=name&name=eq.Two%20stars"))
                .json();
        // The type is checked as well because nlohmann::json also calls a null value empty. %20 in
        // the request stands for the space in the name.
        return rows.is_array() && rows.empty();
    }));
}

TEST_F(FeedbackPagesTest, TheNarrowFeedOpensTheDetailPageAndDeletionRemovesTheFeedback)
{
    // At 420 wide the feed has no pane beside the list, so a click leaves it for a page of its
    // own.
    window.resize(420, 860);
    view->resize(420, 860);
    openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed() && !feed()->isWide() && !cards().isEmpty(); }));
    const QString id = cards().first()->feedback().id();
    test_support::click(cards().first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback/") + id; }));
    FeedbackDetailPage *page = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (page = window.findChild<FeedbackDetailPage *>()) && page->view()->hasFeedback(); }));
    QDialog *confirm = askToDelete(QStringLiteral("feedbackDetailDeleteAction"));
    ASSERT_NE(confirm, nullptr);
    confirmDeletion(confirm);
    // The deletion leads back to the feed. The card must be gone there and the row gone from the
    // backend, so neither a card that was only taken off the screen nor a stale list passes.
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback"); }));
    ASSERT_TRUE(waitUntil([&] {
        const QList<FeedbackCard *> shown = cards();
        return !shown.isEmpty()
               && std::none_of(shown.begin(), shown.end(), [&](FeedbackCard *c) { return c->feedback().id() == id; });
    }));
    EXPECT_TRUE(backend->serviceRest("GET", QStringLiteral("/rest/v1/feedbacks?select=id&id=eq.") + id).json().empty());
}

TEST_F(FeedbackPagesTest, AGuestCommentWithMarkupIsShownLiterally)
{
    // The date in 2099 puts this feedback before the demo's own, which makes it the first card and
    // thereby the one that the wide feed selects for its pane.
    const Json rows = backend->insertRows(QStringLiteral("feedbacks"),
                                          Json::array({Json{{"restaurant_id", restaurantId().toStdString()},
                                                            {"rating", 3},
                                                            {"comment", "<b>bold</b> <img src=x>"},
                                                            {"created_at", "2099-01-01T00:00:00Z"}}}));
    ASSERT_EQ(rows.size(), 1u);
    openFeed();
    FeedbackCard *first = cards().first();
    ASSERT_EQ(first->feedback().comment(), QStringLiteral("<b>bold</b> <img src=x>"));
    ASSERT_NE(first->commentLabel(), nullptr);
    // The format matters: a QLabel that guesses it would take this text for rich text, drop the
    // tags and show the word in bold.
    EXPECT_EQ(first->commentLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(first->commentLabel()->text(), QStringLiteral("<b>bold</b> <img src=x>"));
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    auto *comment = feed()->detailPane()->findChild<QLabel *>(QStringLiteral("feedbackDetailCommentText"));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->textFormat(), Qt::PlainText);
}

TEST_F(FeedbackPagesTest, ALinkSetsTheFiltersItNamesAndKeepsTheOthers)
{
    struct Case {
        const char *query;
        FeedbackFilter category;
        FeedbackPolarityScope polarity;
        FeedbackPeriodScope period;
    };
    // The cases run in order on one filter state, so each expects what the earlier ones left. The
    // second link names a polarity only and keeps service and seven days; the third keeps the
    // negative polarity. Words that a link uses but the filters do not know, as in the last case,
    // put those filters back to all.
    const Case cases[] = {
        {"?category=service&polarity=issues&period=7d", FeedbackFilter::service, FeedbackPolarityScope::issueEvidence,
         FeedbackPeriodScope::last7Days},
        {"?polarity=negative", FeedbackFilter::service, FeedbackPolarityScope::negativeOnly,
         FeedbackPeriodScope::last7Days},
        {"?category=food&period=24h", FeedbackFilter::food, FeedbackPolarityScope::negativeOnly,
         FeedbackPeriodScope::last24h},
        {"?polarity=sideways&period=forever", FeedbackFilter::food, FeedbackPolarityScope::all,
         FeedbackPeriodScope::all},
    };
    const auto filters = app->container().readNotifier(feedbackFiltersNotifierProvider);
    // No link below names a rating, so the two stars set here must last through all the cases.
    filters->setRating(FeedbackRatingScope::twoStars);
    for (const Case &c : cases) {
        engine().go(QStringLiteral("/feedback") + QString::fromLatin1(c.query));
        EXPECT_TRUE(waitUntil([&] {
            const FeedbackFiltersState state = app->container().read(feedbackFiltersNotifierProvider);
            return state.category() == c.category && state.polarity() == c.polarity && state.period() == c.period;
        })) << c.query;
        EXPECT_EQ(app->container().read(feedbackFiltersNotifierProvider).rating(), FeedbackRatingScope::twoStars)
            << c.query;
    }
    // A selection alone changes no filter and marks its card.
    ASSERT_TRUE(waitUntil([&] { return feed() && feed()->findChild<FeedbackFilterHeader *>(); }));
    // All four filters go back to their defaults. openFeed waits for cards, which the filters of
    // the last case might not leave, and the final check compares the whole state with a default
    // one.
    filters->setCategory(FeedbackFilter::all);
    filters->setPolarity(FeedbackPolarityScope::all);
    filters->setPeriod(FeedbackPeriodScope::all);
    filters->setRating(FeedbackRatingScope::all);
    openFeed();
    const QString second = cards().at(1)->feedback().id();
    openFeed(QStringLiteral("/feedback?id=") + second);
    ASSERT_TRUE(waitUntil([&] { return cards().size() > 1 && cards().at(1)->isSelected(); }));
    EXPECT_FALSE(cards().at(0)->isSelected());
    EXPECT_EQ(app->container().read(feedbackFiltersNotifierProvider), FeedbackFiltersState());
}

TEST_F(FeedbackPagesTest, DeletingFromTheWidePaneRefreshesWhatCountedTheFeedback)
{
    openFeed();
    const QString id = cards().first()->feedback().id();
    // Counts the loading states that the dashboard reports from here on; fireImmediately is off,
    // so the state it has now is not counted.
    int dashboardLoads = 0;
    const ZSubscription dashboard = app->container().listen(
        dashboardNotifierProvider, [&](const auto &, const auto &state) { dashboardLoads += state.isLoading(); },
        ZListenOptions{.fireImmediately = false});
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    QDialog *confirm = askToDelete(QStringLiteral("feedbackDeleteButton"));
    ASSERT_NE(confirm, nullptr);
    confirmDeletion(confirm);
    ASSERT_TRUE(waitUntil([&] { return notice() == QStringLiteral("Feedback deleted"); }));
    // The list must not be empty, because none_of is true for an empty range and would pass while
    // the new list is still loading.
    ASSERT_TRUE(waitUntil([&] {
        const QList<FeedbackCard *> shown = cards();
        return engine().currentLocation() == QStringLiteral("/feedback") && !shown.isEmpty()
               && std::none_of(shown.begin(), shown.end(), [&](FeedbackCard *c) { return c->feedback().id() == id; });
    }));
    // The selection passes to the feedback that is first now.
    EXPECT_TRUE(cards().first()->isSelected());
    EXPECT_GE(dashboardLoads, 1);
}

TEST_F(FeedbackPagesTest, ATableFilterWhoseTableIsGoneIsClearedWhenTheFeedShows)
{
    // The tables must be known first: only against a loaded list can an id be found missing.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(qrCodeNotifierProvider).isData(); }));
    app->container().readNotifier(feedbackFiltersNotifierProvider)->setTableId(QStringLiteral("no-such-table"));
    engine().go(QStringLiteral("/feedback"));
    EXPECT_TRUE(waitUntil([&] { return !app->container().read(feedbackFiltersNotifierProvider).tableId(); }));
    EXPECT_TRUE(waitUntil([&] { return notice() == QStringLiteral("The saved table no longer exists."); }));
}

TEST_F(FeedbackPagesTest, ARestaurantSwitchDropsThePreviousRestaurantsSelection)
{
    const auto restaurants = app->container().read(restaurantListProvider);
    ASSERT_TRUE(restaurants.isData() && restaurants.valueOrNull()->rows.size() >= 2);
    openFeed();
    const QString first = cards().first()->feedback().id();
    // Puts the feedback's id into the location, so the switch has an explicit selection to drop
    // and not just the feed's own default.
    openFeed(QStringLiteral("/feedback?id=") + first);
    // Of the list's first two restaurants, takes the one that is not selected now.
    const QString other = restaurants.valueOrNull()->rows.at(1).id() == restaurantId()
                              ? restaurants.valueOrNull()->rows.at(0).id()
                              : restaurants.valueOrNull()->rows.at(1).id();
    runTask(app->container().readNotifier(selectedRestaurantIdProvider)->select(other));
    // The first card must belong to the other restaurant and the pane must show that card.
    // Checking the restaurant keeps the old list, which may still be on screen, from passing.
    ASSERT_TRUE(waitUntil([&] {
        const QList<FeedbackCard *> shown = cards();
        return !shown.isEmpty() && shown.first()->feedback().restaurantId() == other && feed()->detailPane()
               && feed()->detailPane()->feedbackId() == shown.first()->feedback().id();
    }));
    EXPECT_NE(feed()->detailPane()->feedbackId(), first);
}

// Lets a refresh and a request for a further page overlap, once in each order of their answers. In
// both orders the list must end up as the refreshed first page alone, and it must go on loading
// from there.
TEST_F(FeedbackPagesTest, ALoadMoreWhileARefreshRunsNeverMixesTheTwoLists)
{
    // 50 feedbacks: after two pages the next one is short.
    keepNewestFeedbacks(50);
    openFeed();
    struct Case {
        const char *name;
        int firstPageDelayMs;
        int nextPageDelayMs;
    };
    const Case cases[] = {{"the new first page answers first", 0, 700}, {"the old list's page answers first", 700, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case the 40 cards are already there, loaded at the end of the first.
        scrollUntil(40);
        // Deleted elsewhere meanwhile: it must not come back with the old list.
        const QString deleted = cardIds().at(2);
        backend->serviceRest("DELETE", QStringLiteral("/rest/v1/feedbacks?id=eq.") + deleted);
        // This is what the refresh has to show: the first page as the backend gives it after the
        // deletion. It is read before the delays are injected, so it uses up none of them.
        const QStringList fresh = firstPageIds();
        ASSERT_EQ(fresh.size(), 20);
        // Both injections match the same path and serve once each, the first meant for the refresh
        // and the second for the further page. With 0 and 700 ms the new first page answers first;
        // with 700 and 0 the further page does.
        backend->inject({.path = feedPage, .delayMs = c.firstPageDelayMs, .times = 1});
        backend->inject({.path = feedPage, .delayMs = c.nextPageDelayMs, .times = 1});
        clickButton(QStringLiteral("feedbackRefreshButton"));
        // The refresh must be under way before the list is nudged, or the two requests would not
        // overlap.
        ASSERT_TRUE(waitUntil([&] { return listState().isLoading(); }));
        // The list being replaced is still scrolled to its end.
        nudgeToEnd();
        // The ids must equal the fresh page in number and order, so neither cards left over from
        // the old list nor its further page added to the new one can pass.
        EXPECT_TRUE(waitUntil(
            [&] { return listState().isData() && !listState().valueOrNull()->isLoadingMore && cardIds() == fresh; }));
        EXPECT_FALSE(cardIds().contains(deleted));
        // An injection that this case did not use up would delay a request of the next one.
        backend->clearInjections();
        // The new list goes on past its first page.
        nudgeToEnd();
        // Of the 50 feedbacks, 49 are left in the first case and 48 in the second, enough for two
        // full pages each time.
        EXPECT_TRUE(waitUntil([&] { return cards().size() == 40; }));
    }
}

TEST_F(FeedbackPagesTest, APositionThatNoLongerFitsNeverOverridesTheOwnersScrolling)
{
    openFeed();
    scrollUntil(60);
    nudgeToEnd();
    // The end of a list of 60 cards. The refreshed list has only 20, and the assertion below makes
    // sure that this position is out of its reach.
    const int deep = listBar()->maximum();
    // The refreshed list is a single page, far shorter than the position it would go back to.
    clickButton(QStringLiteral("feedbackRefreshButton"));
    ASSERT_TRUE(waitUntil([&] { return listState().isData() && cards().size() == 20 && listBar(); }));
    ASSERT_TRUE(waitUntil([&] { return listBar()->maximum() > 0; }));
    ASSERT_LT(listBar()->maximum(), deep);
    // The owner scrolls to the end, which loads the next page below where they are.
    listBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // Taken right after the owner's move. triggerAction is reported through actionTriggered, as a
    // user's scrolling is, unlike the plain setValue in nudgeToEnd.
    const int own = listBar()->value();
    ASSERT_TRUE(waitUntil([&] { return cards().size() == 40 && listBar()->maximum() > own; }));
    // Still where the owner went: neither back at the top nor at the old deep position.
    EXPECT_GT(listBar()->value(), 0);
    // The added page lengthens the range but must not carry the view beyond the point where the
    // owner stopped.
    EXPECT_LE(listBar()->value(), own);
}

TEST_F(FeedbackPagesTest, AFurtherPageAddsCardsAndKeepsThoseShown)
{
    openFeed();
    // Both ends of the first page are noted before the second one is loaded. If the list were
    // built again for it, these pointers would turn null or lead to hidden cards.
    const QPointer<FeedbackCard> first = cards().first();
    const QPointer<FeedbackCard> last = cards().last();
    scrollUntil(40);
    EXPECT_TRUE(first && last && first->isVisible() && last->isVisible());
    EXPECT_EQ(cards().first(), first.data());
}

// A new state of the feed is shown on the widgets already there: the cards of the feedbacks still listed stay the
// same cards, with the focus where the owner left it; a refresh also keeps the list where it was scrolled to.
TEST_F(FeedbackPagesTest, ANewStateOfTheFeedKeepsTheCardsStillListedTheFocusAndThePosition)
{
    openFeed();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scrollUntil(40);
    struct Case {
        const char *name;
        // How many of the first cards stay.
        int kept;
        // Held as a function because it must run only after the cards have been noted, the first
        // one focused and the log cleared.
        std::function<void()> change;
        // The new state is shown.
        std::function<bool()> shown;
        // Asked of the refresh only: a filter gives another list, for which the old position means
        // nothing.
        bool keepsPosition;
    };
    // Written by the filter case's change and read by its check, so it stands outside the table,
    // where both lambdas can refer to it.
    qint64 stars = 0;
    const Case cases[] = {
        // F5 where the focus is, on the card.
        {"a refresh", 20, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); },
         [&] { return !backend->requestLog(feedPage).empty() && listState().isData() && cards().size() == 20; }, true},
        {"a filter of the newest feedback's stars", 1,
         [&] {
             stars = cards().first()->feedback().rating();
             // The stars' scopes follow "all" in their order: one star is the first.
             app->container().readNotifier(feedbackFiltersNotifierProvider)->setRating(FeedbackRatingScope(int(stars)));
         },
         [&] {
             return listState().isData()
                    && everyCard([&](const FeedbackModel &feedback) { return feedback.rating() == stars; });
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The range must go well beyond 300, or the position set next would be clamped.
        ASSERT_TRUE(waitUntil([&] { return listBar() && listBar()->maximum() > 500; }));
        listBar()->setValue(300);
        QList<QPointer<FeedbackCard>> kept;
        // The refresh goes back to a single page, so 20 of the 40 cards stay. For the filter only
        // the newest card is certain to match, as the filter is made from its own rating.
        for (FeedbackCard *card : cards().mid(0, c.kept))
            kept << card;
        kept.first()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(kept.first()->hasFocus());
        // The refresh case takes a request in the log as its sign that the key press had an
        // effect, so older requests must not be there.
        backend->clearRequestLog();
        c.change();
        ASSERT_TRUE(waitUntil(c.shown));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A card must be alive and also among those shown: one that was replaced and hidden, but
        // not yet deleted, would pass the first check only.
        for (const QPointer<FeedbackCard> &card : kept) {
            ASSERT_TRUE(card);
            EXPECT_TRUE(cards().contains(card.data())) << card->feedback().id().toStdString();
        }
        EXPECT_TRUE(kept.first()->hasFocus());
        if (c.keepsPosition) {
            EXPECT_EQ(listBar()->value(), 300);
        }
    }
}

// The filter panel changes its controls in place: a chip chosen from the keyboard keeps the focus, now selected,
// and the "Filters" button says the new count.
TEST_F(FeedbackPagesTest, AFilterChipChosenFromTheKeyboardKeepsTheFocus)
{
    openFeed();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QPointer<QPushButton> toggle = button(QStringLiteral("feedbackFiltersToggle"));
    ASSERT_TRUE(toggle);
    test_support::click(toggle, Qt::LeftButton);
    const QString label = FeedbackFilterHeader::periodLabel(FeedbackPeriodScope::last7Days);
    ASSERT_TRUE(waitUntil([&] { return chip(label) != nullptr; }));
    // Noted before the key is pressed, so the checks below can tell this very chip from a new one
    // with the same label.
    const QPointer<FeedbackFilterChip> chosen = chip(label);
    chosen->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chosen, Qt::Key_Space);
    // `chosen` is tested before it is used, since a panel built again would leave it null; the
    // wait then fails instead of crashing.
    ASSERT_TRUE(waitUntil([&] { return chosen && chosen->isSelected() && listState().isData(); }));
    EXPECT_TRUE(chosen->hasFocus());
    EXPECT_EQ(chip(label), chosen.data());
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), QStringLiteral("Filters (1)"));
}

// The detail page shows each state on the views it has: "Try Again" after a failure that comes back shows the same
// error view, and once the feedback is shown its delete action is on the app bar already there.
TEST_F(FeedbackPagesTest, TheDetailPageShowsEachStateOnTheViewsItHas)
{
    window.resize(420, 860);
    view->resize(420, 860);
    const QString id = firstPageIds().first();
    // The answer is a success in HTTP terms; it is the row that cannot be read. The injection
    // stays in force until clearInjections below, so the first retry fails like the first read.
    backend->inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                     .method = QStringLiteral("GET"),
                     .status = 200,
                     .body = R"([{"id":5}])"});
    engine().go(QStringLiteral("/feedback/") + id);
    QPointer<ZErrorState> error;
    ASSERT_TRUE(waitUntil([&] { return (error = shown<ZErrorState>(QStringLiteral("errorState"))); }));
    // Taken while the error is shown, to be compared once the feedback is there.
    const QPointer<QWidget> bar = shown<QWidget>(QStringLiteral("brandedAppBar"));
    ASSERT_TRUE(bar);
    // While there is no feedback to delete, the bar offers no delete action.
    EXPECT_EQ(shown<QToolButton>(QStringLiteral("feedbackDetailDeleteAction")), nullptr);
    const auto detail = [&] { return app->container().read(feedbackDetailNotifierProvider(id)); };

    test_support::click(error->retryButton(), Qt::LeftButton);
    // Two waits for one retry. The first makes sure that the click started a new read; waiting for
    // the error alone would pass at once on the state left by the previous failure.
    ASSERT_TRUE(waitUntil([&] { return detail().isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return detail().hasError() && !detail().isLoading(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(error);
    EXPECT_EQ(shown<ZErrorState>(QStringLiteral("errorState")), error.data());

    // The backend answers again: however many reads the failures took, the next one shows the feedback.
    backend->clearInjections();
    test_support::click(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shown<QToolButton>(QStringLiteral("feedbackDetailDeleteAction")); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bar && bar->isVisible());
    // The error view is still there, only hidden.
    EXPECT_TRUE(error && !error->isVisible());
}

TEST_F(FeedbackPagesTest, OwnerTextWithAnAmpersandStaysTextAndIsNoShortcut)
{
    ASSERT_TRUE(waitUntil([&] { return app->container().read(qrCodeNotifierProvider).isData(); }));
    const TableModel table = app->container().read(qrCodeNotifierProvider).valueOrNull()->rows.first();
    // In a Qt button's text, "&1" would be shown as an underlined 1 and would answer to Alt+1.
    backend->serviceRest("PATCH", QStringLiteral("/rest/v1/restaurant_tables?id=eq.") + table.id(),
                         Json{{"label", "Garden&1"}});
    backend->insertRows(QStringLiteral("restaurant_feedback_filter_presets"),
                        Json::array({Json{{"restaurant_id", restaurantId().toStdString()},
                                          {"name", "A&B"},
                                          {"filters", Json{{"rating", "twoStars"}}}}}));
    // The provider still holds the tables read before the change, so they are read again for the
    // new label to appear.
    app->container().invalidate(qrCodeNotifierProvider);
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    ASSERT_TRUE(waitUntil([&] { return chip(QStringLiteral("Garden&1")) != nullptr; }));
    QPushButton *preset = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QPushButton *b : feed()->findChildren<QPushButton *>(QStringLiteral("savedFeedbackFilterApply"))) {
            // The one shown besides "Service complaints" is the filter inserted above. It is not
            // looked for by "A&B", because the button's text may hold its ampersand in escaped
            // form.
            if (b->isVisible() && b->text() != QStringLiteral("Service complaints"))
                preset = b;
        }
        return preset != nullptr;
    }));
    // Shown as typed, with no key marked.
    EXPECT_EQ(QKeySequence::mnemonic(preset->text()), QKeySequence());
    // mnemonic() is empty for a text that marks no key; a doubled ampersand counts as a plain one.
    EXPECT_EQ(QKeySequence::mnemonic(chip(QStringLiteral("Garden&1"))->text()), QKeySequence());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Alt+B and Alt+1 are the shortcuts that the two names would define if their ampersands were
    // taken as marks. The filters must be at their defaults afterwards.
    QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_1, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(app->container().read(feedbackFiltersNotifierProvider), FeedbackFiltersState());
    // A click still applies them.
    test_support::click(preset, Qt::LeftButton);
    EXPECT_EQ(app->container().read(feedbackFiltersNotifierProvider).rating(), FeedbackRatingScope::twoStars);
}

TEST_F(FeedbackPagesTest, TheTableNoticeWaitsUntilTheFeedIsOnScreen)
{
    window.resize(420, 860);
    view->resize(420, 860);
    openFeed();
    // Takes the table of a listed feedback, so the filter leaves at least that card to open.
    const std::optional<QString> tableId = cards().first()->feedback().tableId();
    ASSERT_TRUE(tableId);
    app->container().readNotifier(feedbackFiltersNotifierProvider)->setTableId(*tableId);
    ASSERT_TRUE(waitUntil([&] { return everyCard([&](const FeedbackModel &f) { return f.tableId() == tableId; }); }));
    const QString id = cards().first()->feedback().id();
    test_support::click(cards().first(), Qt::LeftButton);
    // With no feed shown any more, the table really goes while the feed is off the screen, which
    // is the situation the notice has to wait out.
    ASSERT_TRUE(waitUntil([&] {
        return engine().currentLocation() == QStringLiteral("/feedback/") + id && !feed()
               && window.findChild<FeedbackDetailPage *>();
    }));
    // The table goes while the detail page is on screen.
    backend->serviceRest("DELETE", QStringLiteral("/rest/v1/restaurant_tables?id=eq.") + *tableId);
    app->container().invalidate(qrCodeNotifierProvider);
    ASSERT_TRUE(waitUntil([&] { return !app->container().read(feedbackFiltersNotifierProvider).tableId(); }));
    // Gives a notice that came too early the chance to appear before the check for none.
    QApplication::processEvents();
    EXPECT_EQ(notice(), QString());
    // Going back brings the feed on screen again, and the held notice with it.
    engine().pop();
    EXPECT_TRUE(waitUntil([&] { return notice() == QStringLiteral("The saved table no longer exists."); }));
}

TEST_F(FeedbackPagesTest, AFailedFeedShowsItsErrorViewAndRetryLoadsIt)
{
    // Fails once only, so the retry gets the backend's own answer.
    backend->inject({.path = feedPage, .status = 500, .body = R"({"message":"boom"})", .times = 1});
    engine().go(QStringLiteral("/feedback"));
    ZErrorState *error = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return feed() && (error = feed()->findChild<ZErrorState *>()) && error->isVisible(); }));
    EXPECT_EQ(error->findChild<QLabel *>(QStringLiteral("errorStateTitle"))->text(),
              QStringLiteral("Could not load feedback"));
    EXPECT_EQ(error->retryButton()->text(), QStringLiteral("Retry"));
    test_support::click(error->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return cards().size() == 20; }));
}

// Rows the console cannot read stand beside readable ones in a stored feed: an analysis member of another type reads
// as absent and its feedback is shown, a row whose own creation time cannot be read is left out and counted, and a
// creation time ahead of the clock shows as its date and time.
TEST_F(FeedbackPagesTest, RowsThatCannotBeReadAreLeftOutAndCounted)
{
    const std::string restaurant = restaurantId().toStdString();
    // A full feedback row in which only the id, the creation time and the analysis vary, so a
    // difference in how two rows are read comes from one of these.
    const auto row = [&](const char *id, const char *createdAt, Json analysis) {
        return Json{{"id", id},
                    {"restaurant_id", restaurant},
                    {"table_id", nullptr},
                    {"rating", 4},
                    {"comment", std::string("comment ") + id},
                    {"tags", Json::array()},
                    {"negative_tags", Json::array()},
                    {"ai_analysis", std::move(analysis)},
                    {"created_at", createdAt}};
    };
    // Polarity as a number, confidence as a text and evidence as an object are each of another
    // type than expected; `mentioned` is the one readable member.
    const Json categories = {
        {"food", {{"mentioned", true}, {"polarity", 1}, {"confidence", "NaN"}, {"evidence", Json::object()}}}};
    const Json rows =
        Json::array({row("a", "2026-03-07T09:05:00Z", {{"summary", 5}}),
                     row("b", "2026-03-06T09:05:00Z", {{"summary", "fine"}, {"categories", categories}}),
                     row("c", "0000-06-15T00:00:00Z", nullptr), row("d", "2099-01-02T03:04:00Z", nullptr)});
    backend->inject({.path = feedPage, .status = 200, .body = QByteArray::fromStdString(rows.dump()), .times = 1});
    engine().go(QStringLiteral("/feedback"));
    // Three of the four rows: "c", dated in the year 0000, is the one left out.
    ASSERT_TRUE(waitUntil([&] { return cardIds().size() == 3; }));
    EXPECT_EQ(cardIds(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    QLabel *notice = shown<QLabel>(QStringLiteral("skippedRowsNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Entries that could not be shown: 1"));
    // A summary of 5 reads as an empty text, while the analysis around it is kept.
    EXPECT_EQ(cards()[0]->feedback().aiAnalysis()->summary(), QString());
    // The unreadable polarity becomes `none` and does not take the whole row with it.
    EXPECT_EQ(cards()[1]->feedback().aiAnalysis()->analysisFor(FeedbackCategory::food).polarity(),
              FeedbackPolarity::none);
    EXPECT_EQ(cards()[2]->findChild<QLabel *>(QStringLiteral("feedbackCardAge"))->text(),
              QStringLiteral("2/1/2099 at 03:04"));
}

// A saved filter whose row cannot be read is left out; the others stay usable and the panel says how many are gone.
TEST_F(FeedbackPagesTest, ASavedFilterThatCannotBeReadIsLeftOutAndCounted)
{
    const std::string restaurant = restaurantId().toStdString();
    // The two rows differ only in id, name and creation time, so the year 0000 is what makes "odd"
    // unreadable.
    const auto preset = [&](const char *id, const char *createdAt) {
        return Json{{"id", id},
                    {"restaurant_id", restaurant},
                    {"name", std::string("Filter ") + id},
                    {"filters", Json::object()},
                    {"created_at", createdAt},
                    {"updated_at", "2026-03-01T10:00:00Z"}};
    };
    const Json rows = Json::array({preset("good", "2026-03-01T10:00:00Z"), preset("odd", "0000-06-15T00:00:00Z")});
    backend->inject({.path = presetsPath,
                     .method = QStringLiteral("GET"),
                     .status = 200,
                     .body = QByteArray::fromStdString(rows.dump())});
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(QStringLiteral("savedFeedbackFilterChip")) != nullptr; }));
    // One unreadable row does not count as a failed read, so the panel shows no error.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("savedFeedbackFiltersError")), nullptr);
    FeedbackFilterHeader *header = feed()->findChild<FeedbackFilterHeader *>();
    ASSERT_NE(header, nullptr);
    QList<QWidget *> chips = header->findChildren<QWidget *>(QStringLiteral("savedFeedbackFilterChip"));
    chips.removeIf([](QWidget *chip) { return !chip->isVisible(); });
    EXPECT_EQ(chips.size(), 1);
    QLabel *notice = nullptr;
    // Searched inside the header, because the feed uses the same object name for the notice about
    // its own rows. The last visible one is kept.
    for (QLabel *label : header->findChildren<QLabel *>(QStringLiteral("skippedRowsNotice")))
        notice = label->isVisible() ? label : notice;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Entries that could not be shown: 1"));
}

TEST_F(FeedbackPagesTest, ARestaurantWithoutFeedbackShowsTheEmptyCard)
{
    // Emptied before the feed is opened, and opened without openFeed, which waits for at least one
    // card.
    backend->serviceRest("DELETE", QStringLiteral("/rest/v1/feedbacks?restaurant_id=eq.") + restaurantId());
    engine().go(QStringLiteral("/feedback"));
    QLabel *text = nullptr;
    ASSERT_TRUE(waitUntil([&] { return feed() && (text = shown<QLabel>(QStringLiteral("feedbackEmptyText"))); }));
    EXPECT_EQ(text->text(), QStringLiteral("No feedback yet. New guest responses will appear here automatically."));
    EXPECT_TRUE(cards().isEmpty());
    // With nothing to select there is no detail pane, not even an empty one.
    EXPECT_EQ(feed()->detailPane(), nullptr);
}

TEST_F(FeedbackPagesTest, TheDetailPageShowsItsErrorViewAndAnUnknownId)
{
    window.resize(420, 860);
    view->resize(420, 860);
    // A well-formed id that no feedback has. The page tells this apart from a failed read and
    // shows a text instead of its error view.
    engine().go(QStringLiteral("/feedback/00000000-0000-4000-8000-000000000000"));
    QLabel *missing = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (missing = shown<QLabel>(QStringLiteral("feedbackDetailMissingText"))); }));
    EXPECT_EQ(missing->text(), QStringLiteral("Feedback not found"));

    // A row the console cannot read fails at once (no automatic retry); "Try Again" loads it again.
    const QString id = firstPageIds().first();
    backend->inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                     .method = QStringLiteral("GET"),
                     .status = 200,
                     .body = R"([{"id":5}])",
                     .times = 1});
    engine().go(QStringLiteral("/feedback/") + id);
    ZErrorState *error = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (error = shown<ZErrorState>(QStringLiteral("errorState"))); }));
    EXPECT_EQ(error->findChild<QLabel *>(QStringLiteral("errorStateTitle"))->text(),
              QStringLiteral("Could not load this feedback"));
    EXPECT_EQ(error->retryButton()->text(), QStringLiteral("Try Again"));
    test_support::click(error->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        auto *page = window.findChild<FeedbackDetailPage *>();
        return page && page->view()->hasFeedback() && page->view()->feedbackId() == id;
    }));
}

TEST_F(FeedbackPagesTest, ACancelledOrFailedDeletionKeepsTheFeedback)
{
    openFeed();
    const QString id = cards().first()->feedback().id();
    // Counts the DELETE requests logged since the log was last cleared; reads on the same path are
    // passed over.
    const auto deletions = [&] {
        int found = 0;
        for (const auto &entry : backend->requestLog(QStringLiteral("/rest/v1/feedbacks")))
            found += entry["method"] == "DELETE" ? 1 : 0;
        return found;
    };
    QDialog *confirm = askToDelete(QStringLiteral("feedbackDeleteButton"));
    ASSERT_NE(confirm, nullptr);
    backend->clearRequestLog();
    test_support::click(confirm->findChild<QPushButton *>(QStringLiteral("confirmDialogCancelButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !confirm->isVisible(); }));
    // Lets pending events run, so a notice or a request set off by the cancel would be there
    // before the checks for none.
    QApplication::processEvents();
    EXPECT_EQ(notice(), QString());
    EXPECT_EQ(deletions(), 0);

    // Another device deleted it first: the deletion fails and the page stays where it was.
    backend->serviceRest("DELETE", QStringLiteral("/rest/v1/feedbacks?id=eq.") + id);
    confirm = askToDelete(QStringLiteral("feedbackDeleteButton"));
    ASSERT_NE(confirm, nullptr);
    confirmDeletion(confirm);
    EXPECT_TRUE(waitUntil([&] { return notice() == QStringLiteral("Could not delete feedback"); }))
        << notice().toStdString();
    EXPECT_EQ(engine().currentLocation(), QStringLiteral("/feedback"));
    // A failed deletion may still have taken effect: the feed reads its list again and shows what the backend holds,
    // here without the feedback that the other device deleted.
    EXPECT_TRUE(waitUntil([&] { return listState().isData(); }));
    // The deleted feedback stood first, so it is enough to look at the first card; an empty list
    // will do as well.
    EXPECT_TRUE(waitUntil([&] { return cards().isEmpty() || cards().first()->feedback().id() != id; }));
}

TEST_F(FeedbackPagesTest, TheFilterNameDialogRefusesABlankName)
{
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    clickButton(QStringLiteral("saveCurrentFeedbackFilterButton"));
    auto *dialog = openDialog<QDialog>(QStringLiteral("feedbackFilterNameDialog"));
    ASSERT_NE(dialog, nullptr);
    auto *field = dialog->findChild<ZTextField *>(QStringLiteral("feedbackFilterNameField"));
    field->lineEdit()->clear();
    // Three blanks: a name that is not empty as typed but is so once trimmed.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("   "));
    backend->clearRequestLog();
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("feedbackFilterNameSave")), Qt::LeftButton);
    // The dialog stays open with the error at its field, so the owner can still type a name or
    // cancel.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field->errorText(), QStringLiteral("Enter a filter name first."));
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("feedbackFilterNameCancel")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(notice(), QString());
    // Neither the refused save nor the cancel may have stored a filter. An empty log passes too.
    for (const auto &entry : backend->requestLog(presetsPath))
        EXPECT_NE(entry["method"], "POST");
}

TEST_F(FeedbackPagesTest, ASaveOrDeletionOfASavedFilterThatFailsSaysSo)
{
    openFeed();
    clickButton(QStringLiteral("feedbackFiltersToggle"));
    // Limited to POST, so the saved filters can still be read and only the save fails.
    backend->inject({.path = presetsPath,
                     .method = QStringLiteral("POST"),
                     .status = 500,
                     .body = R"({"message":"boom"})",
                     .times = 1});
    clickButton(QStringLiteral("saveCurrentFeedbackFilterButton"));
    auto *dialog = openDialog<QDialog>(QStringLiteral("feedbackFilterNameDialog"));
    ASSERT_NE(dialog, nullptr);
    // Saves under the name that the dialog offers, which is not blank and so gets as far as the
    // request.
    test_support::click(dialog->findChild<QPushButton *>(QStringLiteral("feedbackFilterNameSave")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return notice() == QStringLiteral("Filter could not be saved."); }));

    backend->inject({.path = presetsPath,
                     .method = QStringLiteral("DELETE"),
                     .status = 500,
                     .body = R"({"message":"boom"})",
                     .times = 1});
    QToolButton *remove = nullptr;
    // The save above stored nothing, so the button found belongs to a filter that the restaurant
    // already had.
    ASSERT_TRUE(waitUntil(
        [&] { return (remove = shown<QToolButton>(QStringLiteral("savedFeedbackFilterDelete"))) != nullptr; }));
    test_support::click(remove, Qt::LeftButton);
    auto *confirm = openDialog<QDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    test_support::click(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackFilterConfirmButton")),
                        Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return notice() == QStringLiteral("Filter could not be deleted."); }));
    // After the failed deletion the panel still offers a saved filter to delete.
    EXPECT_TRUE(shown<QToolButton>(QStringLiteral("savedFeedbackFilterDelete")));
}

TEST(FeedbackDetailPill, OneLineCutShortEndsWithAnEllipsis)
{
    // The pill's border and padding are those of its variant in the application style sheet.
    widget_test::ScopedTheme theme(ZBrightness::light);
    QWidget row;
    // The layout and the pill get `row` as their parent, which deletes them at the end of the
    // test.
    auto *flow = new ZFlowLayout(&row, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString label = QStringLiteral("+/- Atmosphere and a great deal more than fits");
    auto *pill = new FeedbackDetailPill(label, QColor(0xFFEAB308), QColor(0xFFEAB308), 0.08, true, &row);
    flow->addWidget(pill);
    row.resize(120, 60);
    row.show();
    // The pill has its width only once the shown row has been laid out; the label needs far more
    // than 120 pixels.
    ASSERT_TRUE(waitUntil([&] { return pill->width() > 0 && pill->width() <= 120; }));
    // 0x2026 is the ellipsis as a single character. text() is the shortened form on display, while
    // fullText() keeps the label for when there is room again.
    EXPECT_TRUE(pill->text().endsWith(QChar(0x2026))) << pill->text().toStdString();
    EXPECT_EQ(pill->fullText(), label);
    // Given the room again, it shows the whole label.
    row.resize(800, 60);
    EXPECT_TRUE(waitUntil([&] { return pill->text() == label; }));
}

TEST_F(FeedbackPagesTest, TheDetailPageSetsTheTableAndTagPillsInTheirOwnType)
{
    // The weights are those of the pills' variants in the application style sheet.
    widget_test::ScopedTheme theme(ZBrightness::light);
    window.resize(420, 860);
    view->resize(420, 860);
    openFeed();
    // The table of a feedback can be named only once the list of tables is there.
    ASSERT_TRUE(waitUntil([&] { return app->container().read(qrCodeNotifierProvider).isData(); }));
    const QList<TableModel> tables = app->container().read(qrCodeNotifierProvider).valueOrNull()->rows;
    FeedbackCard *chosen = nullptr;
    // Takes the first card with at least one tag and a table that the list can name, since the
    // page has to show both for the checks below.
    for (FeedbackCard *card : cards()) {
        const FeedbackModel &f = card->feedback();
        if (!chosen && !f.tags().isEmpty() && resolveFeedbackTableLabel(f.tableId(), tables))
            chosen = card;
    }
    ASSERT_NE(chosen, nullptr);
    test_support::click(chosen, Qt::LeftButton);
    FeedbackDetailPage *page = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (page = window.findChild<FeedbackDetailPage *>()) && page->view()->hasFeedback(); }));
    QLabel *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (table = page->findChild<QLabel *>(QStringLiteral("feedbackDetailTable"))) && table->isVisible();
    }));
    // The property names the text style asked for, and the weight shows that the style sheet has
    // been applied to it.
    EXPECT_EQ(table->property(ZStyleVariant::textStyleProperty).toString(), QStringLiteral("bodyLarge"));
    EXPECT_EQ(table->font().weight(), QFont::DemiBold);
    const QList<FeedbackDetailPill *> tags = page->findChildren<FeedbackDetailPill *>();
    ASSERT_FALSE(tags.isEmpty());
    for (FeedbackDetailPill *tag : tags) {
        EXPECT_EQ(tag->property(ZStyleVariant::textStyleProperty).toString(), QStringLiteral("bodyMedium"));
        EXPECT_EQ(tag->font().weight(), QFont::DemiBold);
    }
}

} // namespace

// A click whose press and release straddle a late answer lands on what was pressed: the answer of a table list read
// again (the cards' labels, the detail's table), the next page of a list scrolled to its end. The pointer stays where
// it pressed, as the owner's does, while the answer is shown; the wide feed of a restaurant of 40 feedbacks.
TEST_F(FeedbackPagesTest, AClickLandsOnWhatItPressedWhileALateAnswerIsShown)
{
    keepNewestFeedbacks(40);
    openFeed();
    ASSERT_TRUE(waitUntil([&] { return feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    // Mouse events go to the native window, so Qt itself looks for the widget under the pointer at
    // the press and again at the release. Events sent straight to a widget would reach it even
    // after it had moved away.
    QWindow *handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    const auto centreOf = [&](const QWidget *widget) { return widget->mapTo(&window, widget->rect().center()); };
    // Where the owner aims: `widget`'s centre once the page has laid it out, the same on two polls in a row.
    const auto settledCentre = [&](const QWidget *widget) {
        // Lies outside the window, so the first poll cannot count as settled and at least two are
        // made.
        QPoint last(-1, -1);
        QPoint now;
        EXPECT_TRUE(waitUntil([&] {
            now = centreOf(widget);
            const bool same = widget->isVisible() && now == last;
            last = now;
            return same;
        }));
        return now;
    };
    // Presses at `point`, lets `answer` come in and be shown, and releases at the same point.
    const auto clickAcross = [&](QPoint point, const std::function<void()> &answer) {
        // The press comes before the answer is let in and the release after it, at the same point.
        // If the pressed widget were replaced or moved away in between, no click would come of it.
        QTest::mouseMove(handle, point);
        QTest::mousePress(handle, Qt::LeftButton, {}, point);
        answer();
        // Several rounds, because handling one event may post others, such as layout requests.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, point);
    };
    const auto tablesReadAgain = [&] {
        // The injection is placed before the provider is told to read again, so that read is the
        // one held. The number returned names the injection to release later.
        const int held = backend->inject({.path = QStringLiteral("/rest/v1/restaurant_tables"), .held = true});
        app->container().invalidate(qrCodeNotifierProvider);
        return held;
    };
    const auto tablesAnswer = [&](int held) {
        backend->release(held);
        ASSERT_TRUE(waitUntil([&] { return app->container().read(qrCodeNotifierProvider).isData(); }));
    };

    {
        SCOPED_TRACE("the detail's delete button while the tables answer");
        const int held = tablesReadAgain();
        QToolButton *remove = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (remove = shown<QToolButton>(QStringLiteral("feedbackDeleteButton"))); }));
        // The arguments are worked out before the call, so the button has come to rest before it
        // is pressed, with the tables still unanswered.
        clickAcross(settledCentre(remove), [&] { tablesAnswer(held); });
        QDialog *confirm = openDialog<QDialog>(QStringLiteral("confirmDialog"));
        EXPECT_NE(confirm, nullptr);
        if (confirm) {
            // Rejected, so nothing is deleted and the next blocks find the same feedbacks.
            confirm->reject();
            ASSERT_TRUE(waitUntil([&] { return !confirm->isVisible(); }));
        }
    }
    {
        SCOPED_TRACE("a card while the tables answer");
        const int held = tablesReadAgain();
        ASSERT_TRUE(waitUntil([&] { return cards().size() == 20; }));
        // The second card, because the first is the one selected so far and clicking it would not
        // show in the location.
        FeedbackCard *card = cards().at(1);
        const QString id = card->feedback().id();
        clickAcross(settledCentre(card), [&] { tablesAnswer(held); });
        EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback?id=") + id; }));
        ASSERT_TRUE(waitUntil([&] { return feed() && feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    }
    {
        SCOPED_TRACE("a card while the next page answers");
        // Held, so the next page is still on its way when the card is pressed.
        const int held = backend->inject({.path = feedPage, .held = true});
        nudgeToEnd();
        ASSERT_TRUE(waitUntil([&] { return listState().hasValue() && listState().valueOrNull()->isLoadingMore; }));
        FeedbackCard *card = nullptr;
        for (FeedbackCard *candidate : cards()) {
            const QPoint top = candidate->mapTo(feed()->listScroll()->viewport(), QPoint(0, 0));
            // Only a card that lies whole within the view is taken, so its centre can be hit. The
            // last one found is kept, close to the end where the new cards come in.
            if (top.y() > 0 && top.y() + candidate->height() < feed()->listScroll()->viewport()->height())
                card = candidate;
        }
        ASSERT_NE(card, nullptr);
        const QString id = card->feedback().id();
        clickAcross(settledCentre(card), [&] {
            backend->release(held);
            // The restaurant has just 40 feedbacks, so the second page makes the list whole before
            // the button is released.
            ASSERT_TRUE(waitUntil([&] { return cards().size() == 40; }));
            backend->clearInjections();
        });
        EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == QStringLiteral("/feedback?id=") + id; }));
    }
    {
        SCOPED_TRACE("the detail's loading view while the tables answer");
        // Holds the read of a single feedback, which keeps the pane in its loading state. The list
        // uses the other path and is not held up.
        const int detailHeld = backend->inject(
            {.path = QStringLiteral("/rest/v1/feedbacks"), .method = QStringLiteral("GET"), .held = true});
        ASSERT_TRUE(waitUntil([&] { return feed() && cards().size() == 40; }));
        const QString selected = feed()->detailPane() ? feed()->detailPane()->feedbackId() : QString();
        // Takes a card that is not selected, since the pane must have a feedback that it has yet
        // to read.
        FeedbackCard *card = cards().first()->feedback().id() == selected ? cards().at(1) : cards().first();
        const QString id = card->feedback().id();
        test_support::click(card, Qt::LeftButton, {}, QPoint(20, 20));
        QPointer<QWidget> loading;
        ASSERT_TRUE(waitUntil([&] {
            return feed() && feed()->detailPane() && feed()->detailPane()->feedbackId() == id
                   && (loading = shown<QWidget>(QStringLiteral("feedbackDetailSpinner")));
        }));
        // Holds the tables' read and releases it at once. The detail's answer has a number of its
        // own and stays held, so the tables arrive while the pane is still waiting.
        tablesAnswer(tablesReadAgain());
        // The view that waits for the feedback stays, and its spinner shows after its delay: the pane is not blank.
        EXPECT_TRUE(waitUntil([&] {
            // If the tables' answer had replaced the waiting view, `loading` would be null and the
            // wait would fail.
            return loading && loading->findChild<ZSpinner *>() && loading->findChild<ZSpinner *>()->isVisible();
        }));
        // Released last; the pane must then get past its loading view and show the feedback.
        backend->release(detailHeld);
        EXPECT_TRUE(waitUntil([&] { return feed() && feed()->detailPane() && feed()->detailPane()->hasFeedback(); }));
    }
}
