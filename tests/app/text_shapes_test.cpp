// Text from data of any shape lays out: a guest comment of one long word, a run of emoji sequences, a letter under
// hundreds of combining marks, names as long as the columns allow. Every page keeps the width of its window (no
// page scrolls sideways because of its data), the rows keep their height and every control stays in sight.
#include "features/app/ui/router/router.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/ui/widgets/restaurant_switcher.h"
#include "features/restaurant/ui/widgets/restaurant_switcher_pill.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "providers/container.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/clamped_label.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/wrap_anywhere_label.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

using test_support::runTask;
// Pages of such texts take long to lay out under the sanitizers on a busy machine: the waits end when their
// condition holds, and their bound only stops a hang.
template <typename Predicate>
bool waitLong(Predicate predicate)
{
    return test_support::waitUntil(predicate, std::chrono::minutes(10));
}

using Json = nlohmann::ordered_json;

// One set of texts that SetUp writes into the backend. The two shown members stay empty for
// shapes() and carry the expected drawn text for oddTexts().
struct Shape {
    // Appears in the failure messages and, with its spaces turned into underscores, in the name of
    // the test instance.
    const char *name;
    QString comment; // the guest comment, as long as the column allows or close to it
    QString evidence; // the evidence of an AI analysis
    QString name2000; // a name of 2,000 characters
    // What the pages draw of the comment and of the first restaurant's name (the odd texts below only).
    QString shownComment;
    QString shownName;
};

// googletest finds this by argument-dependent lookup when it prints a parameter; without it the
// listing would show the bytes of the struct.
void PrintTo(const Shape &shape, std::ostream *out) { *out << shape.name; }

// Appends whole pieces while they fit, so a sequence is not cut in the middle and the result may
// be a little shorter than asked. `characters` counts UTF-16 units: a piece of 11 units and a
// bound of 1200 give 109 pieces, 1199 units. The piece must not be empty, as the text would not
// grow and the loop would not end.
QString repeated(const QString &piece, int characters)
{
    QString text;
    while (text.size() + piece.size() <= characters)
        text += piece;
    return text;
}

std::vector<Shape> shapes()
{
    // Four code points that draw as one glyph. They take 2 + 2 + 1 + 2 = 7 UTF-16 units, so
    // repeated(cook, 1200) holds 171 of them, 1197 units.
    const QString cook =
        QString::fromUtf8("\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x8D\xB3"); // 👩🏽‍🍳
    // Two code points of two units each; together with `cook` the piece has 11 units, and a bound
    // of 1998 gives 181 pieces or 1991 units.
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // 🇩🇪
    // The 500 marks added below all attach to the final "e", so one letter carries the whole
    // stack. The text has 4 + 500 + 9 = 513 units, and the name is filled up with 1487 times "m"
    // to reach 2000.
    QString marks = QStringLiteral("Cafe");
    for (int i = 0; i < 500; ++i)
        marks += QChar(0x0301);
    marks += QStringLiteral(" was fine");
    return {
        {"long word", QString(9999, u'w'), QString(5000, u'e'), QString(2000, u'n')},
        {"emoji sequence", repeated(cook + flag, 1200), repeated(cook, 1200), repeated(cook + flag, 1998)},
        {"combining marks", marks, marks, marks + QString(2000 - marks.size(), u'm')},
    };
}

// The part of `widget` that its window shows: its rectangle cut by every ancestor's rectangle, in window coordinates.
QRect shownPart(const QWidget *widget)
{
    // Starts with the whole widget and cuts it by one ancestor after another up to the window. For
    // example, a widget 100 wide at x = 350 in a window 420 wide keeps a width of 70. Rectangles
    // that do not meet give an empty one, so a widget scrolled out of view has a shown size of
    // zero.
    QRect shown(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        shown &= QRect(ancestor->mapTo(widget->window(), QPoint(0, 0)), ancestor->size());
    return shown;
}

bool fullyShown(const QWidget *widget)
{
    // The null check comes first, so the result of a failed lookup can be passed in and simply
    // counts as not shown. The size comparison is enough because cutting can only make the
    // rectangle smaller.
    return widget && widget->isVisible() && shownPart(widget).size() == widget->size();
}

// Texts whose characters draw nothing or draw boxes: only white space, thousands of line breaks before the words,
// control characters among them. The name stands for the first restaurant's, the comment for every feedback's.
std::vector<Shape> oddTexts()
{
    // The texts expected when nothing drawable is left. The test compares with "No Comment" again
    // to decide whether a quote is to be awaited, so both places have to agree.
    const QString unnamed = QStringLiteral("Your restaurant");
    const QString noComment = QStringLiteral("No Comment");
    const QString words = QStringLiteral("The soup was cold");
    // Control characters stand at the start, in the middle and at the end. Removing them has to
    // leave the spaces between the words, which gives exactly `words`.
    const QString controls = QStringLiteral("\u0002The soup\u0007 was\u001b cold\u007f\u0001");
    return {
        {"only white space", QStringLiteral("  \t \n  "), QStringLiteral("   "), QStringLiteral("   "), noComment,
         unnamed},
        {"leading line breaks", QString(5000, u'\n') + words + QStringLiteral("\r\n \n"), QString(3000, u'\n') + words,
         QString(), words, unnamed},
        {"control characters", controls, controls, QStringLiteral("\u0003Bistro\u0008 Nord\u0004"), words,
         QStringLiteral("Bistro Nord")},
    };
}

// Builds a signed-in application for each parameter: SetUp fills a backend with the shape's texts,
// starts the app's container on it, puts the router's view into a plain window and signs in. The
// tests then go to a page with show(), optionally shrink the window, and measure widgets found by
// object name.
class TextShapes : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore
        // has to cope with a view, router and app that were not created yet.
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        const Shape &shape = GetParam();
        const QString owner = backend.createUser(QStringLiteral("shapes@example.test"), password);
        // The restaurant of the odd texts is the older one: the console opens on the oldest.
        const Json restaurants = backend.insertRows(
            QStringLiteral("restaurants"),
            Json::array(
                {Json{{"owner_id", owner.toStdString()},
                      {"name", shape.name2000.toStdString()},
                      {"created_at", "2026-01-01T00:00:00Z"}},
                 Json{{"owner_id", owner.toStdString()}, {"name", "Short"}, {"created_at", "2026-01-02T00:00:00Z"}}}));
        ASSERT_EQ(restaurants.size(), 2u);
        // The id of the restaurant with the odd name; the table, the feedbacks and the saved
        // filter below all refer to it.
        restaurant = restaurants[0]["id"].get<std::string>();
        const Json tables = backend.insertRows(
            QStringLiteral("restaurant_tables"),
            Json::array({Json{{"restaurant_id", restaurant}, {"label", shape.name2000.toStdString()}}}));
        ASSERT_EQ(tables.size(), 1u);
        // The same evidence text fills the summary and the one category. The nested braces matter:
        // nlohmann turns a list of pairs that begin with a string into an object, so "categories"
        // becomes an object with the member "food".
        const Json analysis{{"summary", shape.evidence.toStdString()},
                            {"categories",
                             {{"food",
                               {{"mentioned", true},
                                {"polarity", "negative"},
                                {"confidence", 0.9},
                                {"evidence", shape.evidence.toStdString()}}}}}};
        Json feedback = Json::array();
        // Three equal feedbacks, so whichever card or row a test finds has the same expected text.
        for (int i = 0; i < 3; ++i) {
            feedback.push_back(Json{{"restaurant_id", restaurant},
                                    {"table_id", tables[0]["id"]},
                                    {"rating", 2},
                                    {"comment", shape.comment.toStdString()},
                                    {"negative_tags", Json::array({"food"})},
                                    {"ai_analysis", analysis}});
        }
        ASSERT_EQ(backend.insertRows(QStringLiteral("feedbacks"), feedback).size(), 3u);
        ASSERT_EQ(backend
                      .insertRows(QStringLiteral("restaurant_feedback_filter_presets"),
                                  Json::array({Json{{"restaurant_id", restaurant},
                                                    {"name", shape.name2000.toStdString()},
                                                    {"filters", Json{{"period", "all"}}}}}))
                      .size(),
                  1u);

        resetAppContainerForTesting();
        // The container is created after the rows are inserted, so the first load of the
        // application already finds them.
        app = std::make_unique<test_support::AppContainer>(backend);
        // The narrow pages' app bars carry the compact switcher, as the application window gives them.
        ZProviderContainer *container = &app->container();
        // The lambda keeps a plain pointer to the container of this test. TearDown has to clear
        // the factory before that container goes away.
        setRestaurantSwitcherFactory(
            [container](QWidget *parent) -> QWidget * { return new RestaurantSwitcher(*container, true, parent); });
        router = app->container().read(routerProvider);
        window.resize(1280, 800);
        // The window owns the view as its child, yet the view also refers to the router, which is
        // why TearDown deletes it by hand.
        view = new ZRouterView(&router->router(), &window);
        // The window has no layout, so the view does not follow its size. Each later resize of the
        // window is paired with one of the view.
        view->resize(window.size());
        window.show();
        router->start();
        runTask(app->signIn(QStringLiteral("shapes@example.test"), password));
        // The tests start only after both the sign-in and the list of restaurants have arrived;
        // the waits in show() then concern the page alone.
        ASSERT_TRUE(waitLong([&] { return app->container().read(authNotifierProvider) == ZAuthState::authenticated; }));
        ASSERT_TRUE(waitLong([&] { return app->container().read(restaurantNotifierProvider).isData(); }));
    }

    void TearDown() override
    {
        // The order runs from user to used: the factory that points into the container, the view
        // that refers to the router, the router, then the container itself.
        setRestaurantSwitcherFactory({});
        // Deleting a child takes it out of its parent's list, so the window does not delete it a
        // second time when the fixture is destroyed.
        delete view;
        view = nullptr;
        router.reset();
        app.reset();
        resetAppContainerForTesting();
    }

    // Shows `location` and waits until `ready` holds and the layout has settled.
    void show(const QString &location, const std::function<bool()> &ready)
    {
        // `ready` should name a widget that exists only once the data is drawn, as the page would
        // otherwise be measured without its long texts. A failed wait returns from this helper
        // only; the calling test goes on with the failure recorded.
        router->router().go(location);
        ASSERT_TRUE(waitLong(ready)) << location.toStdString();
        // A layout request is a posted event and may post further ones for the parents, so a
        // single pass may leave sizes unsettled.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The window at the narrow size, settled.
    void narrow()
    {
        // Keeps the current page and whatever is open on it; nothing is navigated or loaded again,
        // only laid out at 420 x 860.
        window.resize(420, 860);
        view->resize(window.size());
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    // Searches the whole object tree below the window, sheets parented there included, and takes
    // the first match that is visible. Hidden widgets of the same name are passed over, and null
    // means that none is shown, so the tests also use it to wait for something to appear or
    // vanish.
    template <typename T>
    T *shownChild(const QString &name) const
    {
        for (T *found : window.findChildren<T *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }

    // No shown scroll area scrolls sideways and nothing shown reaches beyond the window's right edge.
    void expectTheWindowsWidth(const char *where) const
    {
        // The maximum of the bar is the width by which the content exceeds the viewport: content
        // of 450 in a viewport of 420 gives 30. The range is set even where the bar itself is
        // hidden, so this also finds overflow that a user could not see.
        for (const QScrollArea *scroll : window.findChildren<QScrollArea *>()) {
            if (scroll->isVisible()) {
                EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
                    << GetParam().name << ", " << where << ": " << scroll->objectName().toStdString();
            }
        }
        // Looks at the pages themselves and not at what lies within them. Hidden pages are
        // skipped, since they may still have the width of an earlier window size.
        for (const QWidget *page : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (page->isVisible()) {
                EXPECT_LE(page->width(), window.width()) << GetParam().name << ", " << where;
            }
        }
    }

    void expectShown(const QString &name, const char *where) const
    {
        const QWidget *widget = shownChild<QWidget>(name);
        // Has to be fatal: fullyShown() accepts null, but the failure message below reads the
        // widget's size.
        ASSERT_NE(widget, nullptr) << GetParam().name << ", " << where << ": " << name.toStdString();
        EXPECT_TRUE(fullyShown(widget)) << GetParam().name << ", " << where << ": " << name.toStdString() << " shows "
                                        << shownPart(widget).width() << " of " << widget->width() << " x "
                                        << shownPart(widget).height() << " of " << widget->height();
    }

    static inline const QString password = QStringLiteral("secret-pass");
    // Declared before the application, so it is destroyed after it.
    test_support::LocalBackend backend;
    std::string restaurant;
    std::unique_ptr<test_support::AppContainer> app;
    std::shared_ptr<ZRouter> router;
    QWidget window;
    // Owned by the window; set to null once TearDown has deleted it.
    ZRouterView *view = nullptr;
};

TEST_P(TextShapes, TheDashboardKeepsItsWidthAndItsControls)
{
    // A row of recent feedback proves that the inserted texts have reached the page.
    show(QStringLiteral("/"), [&] { return shownChild<QWidget>(QStringLiteral("recentFeedbackRow")) != nullptr; });
    expectTheWindowsWidth("dashboard");
    expectShown(QStringLiteral("dashboardRefreshButton"), "dashboard");
    // Looks at hidden chips as well, so each chip that exists has to be visible and complete.
    for (const QWidget *chip : window.findChildren<QWidget *>(QStringLiteral("dashboardPeriodChip")))
        EXPECT_TRUE(fullyShown(chip)) << GetParam().name << ": a period chip is cut";
    for (const QWidget *row : window.findChildren<QWidget *>(QStringLiteral("recentFeedbackRow")))
        EXPECT_LE(shownPart(row).right(), window.width()) << GetParam().name << ": a recent feedback row is cut";
    narrow();
    expectTheWindowsWidth("dashboard, narrow");
    expectShown(QStringLiteral("dashboardRefreshButton"), "dashboard, narrow");
}

TEST_P(TextShapes, TheFeedAndItsDetailPaneKeepTheirWidthAndTheDeleteButton)
{
    // No card is clicked: at 1280 pixels the detail pane has to open by itself for this button to
    // appear.
    show(QStringLiteral("/feedback"),
         [&] { return shownChild<QWidget>(QStringLiteral("feedbackDeleteButton")) != nullptr; });
    expectTheWindowsWidth("feed");
    expectShown(QStringLiteral("feedbackDeleteButton"), "feed");
    expectShown(QStringLiteral("feedbackRefreshButton"), "feed");
    const QList<FeedbackCard *> cards = window.findChildren<FeedbackCard *>();
    ASSERT_FALSE(cards.isEmpty());
    // The list may cut a card at its lower edge, so only the full width is demanded. With 40 of
    // 120 pixels of its height in view a card still passes; one entirely out of view has an empty
    // part and fails.
    for (const FeedbackCard *card : cards)
        EXPECT_TRUE(fullyShown(card) || shownPart(card).width() == card->width())
            << GetParam().name << ": a card loses its right edge";
    // The evidence of the analysis wraps inside the pane.
    const QLabel *evidence = shownChild<QLabel>(QStringLiteral("feedbackCategoryEvidence"));
    ASSERT_NE(evidence, nullptr);
    EXPECT_LE(shownPart(evidence).right(), window.width());

    // The saved filter of a 2,000-character name: the filter column keeps its width and the Refresh button.
    test_support::click(shownChild<QAbstractButton>(QStringLiteral("feedbackFiltersToggle")), Qt::LeftButton);
    // The chip comes from the saved filter that SetUp inserted; its appearance shows that the
    // filter column is open and loaded.
    ASSERT_TRUE(waitLong([&] { return shownChild<QWidget>(QStringLiteral("savedFeedbackFilterChip")) != nullptr; }));
    // The column was opened by a click and not through show(), so the layout has to be settled
    // here.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    expectTheWindowsWidth("feed with the filters open");
    expectShown(QStringLiteral("feedbackRefreshButton"), "feed with the filters open");
    expectShown(QStringLiteral("savedFeedbackFilterDelete"), "feed with the filters open");
    // The filters stay open while the window shrinks, so the saved filter's delete button is
    // checked again without another click.
    narrow();
    expectTheWindowsWidth("feed, narrow");
    expectShown(QStringLiteral("savedFeedbackFilterDelete"), "feed, narrow");
}

TEST_P(TextShapes, TheRestaurantSwitcherKeepsItsRows)
{
    // Both sizes run in one test on the same application, so each round has to leave the sheet
    // closed for the next.
    for (const QSize size : {QSize(1280, 800), QSize(420, 860)}) {
        window.resize(size);
        view->resize(size);
        show(QStringLiteral("/"),
             [&] { return shownChild<QWidget>(QStringLiteral("restaurantSwitcherPill")) != nullptr; });
        expectTheWindowsWidth("dashboard under the switcher");
        expectShown(QStringLiteral("restaurantSwitcherPill"), "switcher");
        test_support::click(shownChild<QAbstractButton>(QStringLiteral("restaurantSwitcherPill")), Qt::LeftButton);
        ASSERT_TRUE(waitLong([&] { return shownChild<QWidget>(QStringLiteral("restaurantSheetEntry1")) != nullptr; }));
        // Entry 0 is the restaurant with the long name because it is the older one; "Short" is
        // entry 1 and serves as the measure of a normal row.
        const QWidget *longName = shownChild<QWidget>(QStringLiteral("restaurantSheetEntry0"));
        const QWidget *shortName = shownChild<QWidget>(QStringLiteral("restaurantSheetEntry1"));
        ASSERT_NE(longName, nullptr);
        // A name that wrapped or stretched its row would make it taller than the row of the short
        // name.
        EXPECT_EQ(longName->height(), shortName->height()) << GetParam().name << " " << size.width();
        // Equal heights alone would also hold if both rows had collapsed, hence the lower bound of
        // 48.
        EXPECT_GE(longName->height(), 48) << GetParam().name << " " << size.width();
        EXPECT_TRUE(fullyShown(longName)) << GetParam().name << " " << size.width();
        // The row can be complete while a label inside it is pushed out or cut, so each label is
        // measured by itself.
        for (const QLabel *part : longName->findChildren<QLabel *>()) {
            EXPECT_TRUE(fullyShown(part))
                << GetParam().name << " " << size.width() << " " << part->objectName().toStdString();
        }
        QTest::keyClick(shownChild<QWidget>(QStringLiteral("restaurantSwitcherSheet")), Qt::Key_Escape);
        // Without this wait the next round could find the entries of the sheet that is still
        // closing and measure those.
        ASSERT_TRUE(
            waitLong([&] { return shownChild<QWidget>(QStringLiteral("restaurantSwitcherSheet")) == nullptr; }));
    }
}

// The pages that list the restaurant's tables and restaurants by name keep the window's width, wide and narrow.
TEST_P(TextShapes, TheNamedRowsOfTheQrAndSettingsPagesKeepTheWindowsWidth)
{
    for (const QSize size : {QSize(1280, 800), QSize(420, 860)}) {
        window.resize(size);
        view->resize(size);
        show(QStringLiteral("/qr-codes"),
             [&] { return shownChild<QWidget>(QStringLiteral("qrTableCard")) != nullptr; });
        // The threshold only chooses the label for the failure message: 1280 is wide, 420 is
        // narrow.
        expectTheWindowsWidth(size.width() > 500 ? "QR codes, wide" : "QR codes, narrow");
        show(QStringLiteral("/settings/restaurants"),
             [&] { return shownChild<QWidget>(QStringLiteral("restaurantTileEditButton")) != nullptr; });
        expectTheWindowsWidth(size.width() > 500 ? "restaurants, wide" : "restaurants, narrow");
        // Checks the first visible edit button, at both sizes.
        expectShown(QStringLiteral("restaurantTileEditButton"), "restaurants");
    }
}

// A suite of its own because googletest binds parameters to a suite: the tests of TextShapes do
// not run again here, and these expectations are not applied to shapes(), whose shown texts are
// empty.
class OddTexts : public TextShapes {
protected:
    template <typename T>
    std::string shownText(const QString &name) const
    {
        const T *label = shownChild<T>(name);
        return label ? label->fullText().toStdString() : "<none>";
    }
};

// Leading and trailing white space and control characters are not drawn; what is left of a blank text is the
// catalogue's text for no comment and for an unnamed restaurant. The feed's cards and detail, the dashboard's
// newest feedbacks and its biggest issue's quote, the restaurant switcher and its sheet, the restaurants' settings.
TEST_P(OddTexts, AreDrawnWithoutTheirBlankEdgesAndControlCharacters)
{
    const Shape &shape = GetParam();
    show(QStringLiteral("/feedback"),
         [&] { return shownChild<QWidget>(QStringLiteral("feedbackDetailCommentText")) != nullptr; });
    const QList<FeedbackCard *> cards = window.findChildren<FeedbackCard *>();
    ASSERT_FALSE(cards.isEmpty());
    for (const FeedbackCard *card : cards) {
        ASSERT_NE(card->commentLabel(), nullptr) << shape.name;
        // The cast is unchecked and relies on the card building its comment as a ZClampedLabel.
        // Comparing standard strings lets googletest print both texts.
        EXPECT_EQ(static_cast<const ZClampedLabel *>(card->commentLabel())->fullText().toStdString(),
                  shape.shownComment.toStdString())
            << shape.name;
    }
    EXPECT_EQ(shownText<ZWrapAnywhereLabel>(QStringLiteral("feedbackDetailCommentText")),
              shape.shownComment.toStdString())
        << shape.name;

    // Waits for the comment and the switcher together, since both are read below.
    show(QStringLiteral("/"), [&] {
        return shownChild<QWidget>(QStringLiteral("recentFeedbackComment")) != nullptr
               && shownChild<QWidget>(QStringLiteral("restaurantSwitcherPill")) != nullptr;
    });
    EXPECT_EQ(shownText<ZClampedLabel>(QStringLiteral("recentFeedbackComment")), shape.shownComment.toStdString())
        << shape.name;
    // A blank comment leaves nothing to quote, so no quote is awaited for "only white space".
    if (shape.shownComment != QStringLiteral("No Comment")) {
        ASSERT_TRUE(waitLong([&] { return shownChild<QLabel>(QStringLiteral("biggestIssueQuoteText")) != nullptr; }));
        // The quotation opens with a low mark and closes with a straight one: „The soup was cold".
        EXPECT_EQ(shownChild<QLabel>(QStringLiteral("biggestIssueQuoteText"))->text().toStdString(),
                  (QChar(0x201E) + shape.shownComment + QLatin1Char('"')).toStdString())
            << shape.name;
    }
    auto *pill = shownChild<RestaurantSwitcherPill>(QStringLiteral("restaurantSwitcherPill"));
    EXPECT_EQ(pill->name().toStdString(), shape.shownName.toStdString()) << shape.name;
    test_support::click(pill, Qt::LeftButton);
    ASSERT_TRUE(waitLong([&] { return shownChild<QWidget>(QStringLiteral("restaurantSheetEntry1")) != nullptr; }));
    // Searches below entry 0 alone, so that the title of the other restaurant cannot be taken for
    // it.
    const QLabel *entry =
        shownChild<QWidget>(QStringLiteral("restaurantSheetEntry0"))->findChild<QLabel *>("restaurantSheetEntryTitle");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text().toStdString(), shape.shownName.toStdString()) << shape.name;
    QTest::keyClick(shownChild<QWidget>(QStringLiteral("restaurantSwitcherSheet")), Qt::Key_Escape);
    ASSERT_TRUE(waitLong([&] { return shownChild<QWidget>(QStringLiteral("restaurantSwitcherSheet")) == nullptr; }));

    show(QStringLiteral("/settings/restaurants"),
         [&] { return shownChild<QWidget>(QStringLiteral("restaurantTileName")) != nullptr; });
    QStringList names;
    for (const ZElidedLabel *name : window.findChildren<ZElidedLabel *>(QStringLiteral("restaurantTileName")))
        names << name->fullText();
    // The order of the tiles does not matter here; the expected name only has to be among them,
    // and the message lists what was found.
    EXPECT_TRUE(names.contains(shape.shownName)) << shape.name << ": " << names.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryOddText, OddTexts, ::testing::ValuesIn(oddTexts()),
                         [](const ::testing::TestParamInfo<Shape> &info) {
                             // googletest accepts only letters, digits and underscores in these
                             // names: "leading line breaks" becomes "leading_line_breaks".
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(EveryShape, TextShapes, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<Shape> &info) {
                             // The same naming rule as for the odd texts; two shapes of one suite
                             // must not end up with the same name.
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

} // namespace
