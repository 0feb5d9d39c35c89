// A new owner's first session through the real application, offscreen against the local backend: register,
// confirm through the mailed link, set up a restaurant with three tables, read the guests' feedback, the dashboard
// and a generated weekly summary, save the table cards as a PDF, change the language and a setting, and sign out.
#include "features/ai_insights/ui/widgets/summary_list_card.h"
#include "features/app/ui/router/router.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/dashboard/ui/pages/dashboard_page.h"
#include "features/dashboard/ui/widgets/overview_card.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "features/qr_codes/ui/pages/qr_export_flow.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "features/qr_codes/ui/pages/qr_management_page.h"
#include "features/qr_codes/ui/widgets/qr_table_card.h"
#include "features/qr_codes/ui/widgets/qr_table_grid.h"
#include "features/qr_codes/ui/widgets/qr_tables_header.h"
#include "features/settings/ui/widgets/settings_choice_dialog.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include "features/qr_codes/domain/fake_qr_export_dialogs.h"
#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/pdf_raster.h"
#include "support/qr_decoder.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

using test_support::Json;
using test_support::waitUntil;

// The same pair registers the account and later signs in, and the address also picks the outbox
// that the mailed link is read from.
const QString kEmail = QStringLiteral("new.owner@example.test");
const QString kPassword = QStringLiteral("a-good-passphrase");

// Drives the application by object names: shown() polls for a visible widget, click() and type()
// send input events to what it finds, and reaches() polls the router's location. Checks of stored
// data go past the pages, straight to the backend through rows().
class OwnerWalk : public test_support::RoutedAppTest {
protected:
    // The file dialogs answer as the test says; everything else is the application's own.
    test_support::AppContainer::Options containerOptions() override
    {
        // The lambda holds its own share of the fake, so the factory does not depend on the
        // fixture's lifetime. The application and the test use one object, which is how a
        // saveAnswer set in the middle of the test reaches the save dialog.
        const std::shared_ptr<FakeQrExportDialogs> fake = dialogs;
        test_support::AppContainer::Options options;
        options.overrides.push_back(qrExportDialogsFactoryProvider.overrideWithValue(
            QrExportDialogsFactory([fake](QWidget *) -> std::shared_ptr<ZQrExportDialogs> { return fake; })));
        return options;
    }
    // The test reads restaurants and user_settings without an owner filter and expects exactly one
    // row, so rows of other accounts would break its checks.
    bool demoData() const override { return false; }

    void SetUp() override
    {
        RoutedAppTest::SetUp();
        // Has to be set before the test body registers: the walk expects to land on /verify-email
        // and to find a mail with a link.
        backend->setConfirmationRequired(true);
    }
    void TearDown() override
    {
        // Comes before the base tear-down because it still needs the view. Deleting null does
        // nothing, so a page without a toast is fine.
        delete ZMessageToast::current(view->currentPage());
        RoutedAppTest::TearDown();
        // The locale state is a process-wide singleton and the walk leaves it in German; without
        // the reset, later tests in the same process would start in that language.
        ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
    }

    QString location() const { return engine().currentLocation(); }
    bool reaches(const QString &expected)
    {
        // Compares the whole location, query included: /feedback does not match /feedback?id=7.
        // The result is false when the wait runs out.
        return waitUntil([&] { return location() == expected; });
    }

    // The first shown widget of this type (and name), waiting for one.
    template <typename T = QWidget>
    T *shown(const QString &name = {})
    {
        T *found = nullptr;
        waitUntil([&] {
            // With the default null name, Qt matches children of type T whatever they are called.
            // Hidden matches are passed over, so a widget of the same name on a page that is not
            // shown is not taken.
            for (T *candidate : window.findChildren<T *>(name)) {
                if (candidate->isVisible()) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        });
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // only recorded and the caller receives null.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString &name)
    {
        auto *widget = shown<QWidget>(name);
        // A fatal assertion leaves only this helper; the test body goes on with its next line, so
        // a step that depends on the click needs a check of its own.
        ASSERT_NE(widget, nullptr) << name.toStdString();
        test_support::click(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    void type(const QString &field, const QString &text)
    {
        auto *input = shown<ZTextField>(field);
        ASSERT_NE(input, nullptr) << field.toStdString();
        // Clears what the field holds before typing. The Backspace matters when the text is empty,
        // since no key would then replace the selection. Key events also make the line edit emit
        // textEdited, which setText does not.
        input->lineEdit()->selectAll();
        QTest::keyClick(input->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(input->lineEdit(), text);
    }
    // Opens a section through the side navigation: 0 dashboard, 1 feedback, 2 QR codes, 3 insights, 4 settings.
    void openSection(int entry)
    {
        auto *destination = shown<QAbstractButton>(QStringLiteral("sidebarDestination%1").arg(entry));
        ASSERT_NE(destination, nullptr) << entry;
        test_support::click(destination, Qt::LeftButton, {}, destination->rect().center());
    }
    QString toastText()
    {
        QWidget *toast = ZMessageToast::current(view->currentPage());
        if (!toast)
            return {};
        QStringList texts;
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
        // Labels without text still add a separator: an empty label followed by "Saved" joins to "
        // Saved", and trimming gives "Saved", so the result can be compared for equality.
        return texts.join(u' ').trimmed();
    }
    Json rows(const QString &pathAndQuery) { return backend->serviceRest("GET", pathAndQuery).json(); }

    std::shared_ptr<FakeQrExportDialogs> dialogs = std::make_shared<FakeQrExportDialogs>();
    // Removed together with the saved PDF when the fixture is destroyed.
    QTemporaryDir files;
};

// The steps build on each other: the account made first owns the restaurant, whose tables receive
// the feedback and appear on the cards. Most steps therefore end in a fatal check or a wait, so
// that a failure stops the walk where it happened.
TEST_F(OwnerWalk, FromRegistrationToSigningOut)
{
    // Signed out, the console opens on the sign-in page; the owner goes on to create an account.
    ASSERT_TRUE(reaches(QStringLiteral("/login")));
    click(QStringLiteral("loginRegisterButton"));
    ASSERT_TRUE(reaches(QStringLiteral("/register")));
    type(QStringLiteral("registerNameField"), QStringLiteral("Nora Owner"));
    type(QStringLiteral("registerEmailField"), kEmail);
    type(QStringLiteral("registerPasswordField"), kPassword);
    type(QStringLiteral("registerConfirmPasswordField"), kPassword);
    shown<QCheckBox>(QStringLiteral("registerTermsCheckBox"))->setChecked(true);
    click(QStringLiteral("registerSubmitButton"));
    // Only the part up to the question mark is compared, as a query follows the path.
    ASSERT_TRUE(waitUntil([&] { return location().startsWith(QLatin1String("/verify-email?")); }))
        << location().toStdString();

    // The mailed link confirms the address; then the owner signs in.
    const Json mails = backend->outbox(kEmail);
    ASSERT_EQ(mails.size(), 1u) << mails.dump();
    const QUrl link(QString::fromStdString(mails[0]["link"].get<std::string>()));
    // Only the path and query of the link are used, so the request goes to the test's backend
    // whatever host the mail names. FullyEncoded keeps percent escapes as they are; decoding them
    // could change a token. A redirect counts as success as well as a plain 200.
    const auto confirmed = backend->request("GET", link.path() + u'?' + link.query(QUrl::FullyEncoded));
    EXPECT_TRUE(confirmed.status == 200 || confirmed.status == 302 || confirmed.status == 303) << confirmed.status;
    click(QStringLiteral("emailVerificationBackButton"));
    ASSERT_TRUE(reaches(QStringLiteral("/login")));
    type(QStringLiteral("loginEmailField"), kEmail);
    type(QStringLiteral("loginPasswordField"), kPassword);
    click(QStringLiteral("loginSubmitButton"));

    // Without a restaurant the set-up comes first: a name, three tables, finish.
    ASSERT_TRUE(reaches(QStringLiteral("/onboarding"))) << location().toStdString();
    type(QStringLiteral("onboardingNameField"), QStringLiteral("Trattoria <b>Nora</b>"));
    click(QStringLiteral("onboardingNameContinueButton"));
    type(QStringLiteral("onboardingTableCountField"), QStringLiteral("3"));
    click(QStringLiteral("onboardingTablesContinueButton"));
    click(QStringLiteral("onboardingFinishButton"));
    ASSERT_TRUE(reaches(QStringLiteral("/"))) << location().toStdString();
    const Json restaurants = rows(QStringLiteral("/rest/v1/restaurants?select=id,name"));
    ASSERT_EQ(restaurants.size(), 1u) << restaurants.dump();
    // The name was typed with markup in it; equality shows that it is stored as typed, neither
    // stripped nor escaped.
    EXPECT_EQ(restaurants[0]["name"], "Trattoria <b>Nora</b>");
    const std::string restaurantId = restaurants[0]["id"].get<std::string>();
    const Json tables =
        rows(QStringLiteral("/rest/v1/restaurant_tables?select=id,label&order=label.asc&restaurant_id=eq.")
             + QString::fromStdString(restaurantId));
    ASSERT_EQ(tables.size(), 3u) << tables.dump();

    // Guests leave feedback at two of the tables.
    backend->insertRows(
        QStringLiteral("feedbacks"),
        Json::array({Json{{"restaurant_id", restaurantId},
                          {"table_id", tables[0]["id"]},
                          {"rating", 2},
                          {"comment", "The soup came <i>cold</i>."}},
                     Json{{"restaurant_id", restaurantId},
                          {"table_id", tables[1]["id"]},
                          {"rating", 5},
                          {"comment", "Lovely evening."}},
                     Json{{"restaurant_id", restaurantId}, {"table_id", tables[1]["id"]}, {"rating", 4}}}));

    // The dashboard counts them after a refresh: three feedbacks, 3.7 on average.
    click(QStringLiteral("dashboardRefreshButton"));
    ASSERT_TRUE(waitUntil([&] {
        auto *page = view->currentPage() ? view->currentPage()->findChild<DashboardPage *>() : nullptr;
        // findChild looks only at descendants, so the case where the current page is itself the
        // dashboard needs the cast.
        if (!page && view->currentPage())
            page = qobject_cast<DashboardPage *>(view->currentPage());
        if (!page || page->overviewCards().size() < 2)
            return false;
        // The average is (2 + 5 + 4) / 3 = 3.67, shown with one decimal. The size check above
        // keeps both indexes valid while the cards are still being built.
        return page->overviewCards()[0]->valueText() == QStringLiteral("3")
               && page->overviewCards()[1]->valueText() == QStringLiteral("3.7");
    }));

    // The feed lists the three, newest first; a click shows a comment in the detail, markup as typed.
    openSection(1);
    ASSERT_TRUE(reaches(QStringLiteral("/feedback"))) << location().toStdString();
    FeedbackFeedPage *feed = shown<FeedbackFeedPage>();
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(waitUntil([&] { return feed->findChildren<FeedbackCard *>().size() == 3; }));
    FeedbackCard *cold = nullptr;
    for (FeedbackCard *card : feed->findChildren<FeedbackCard *>()) {
        // The comment is optional: the feedback with rating 4 was inserted without one, and
        // comparing optionals handles that case without dereferencing an empty value.
        if (card->feedback().comment() == std::optional<QString>(QStringLiteral("The soup came <i>cold</i>.")))
            cold = card;
    }
    ASSERT_NE(cold, nullptr);
    // A selection is a location of its own: the router builds the feed again for it.
    const QString coldId = cold->feedback().id();
    // The id was copied before this click because the rebuilt feed may destroy the card, after
    // which neither cold nor feed can be relied on.
    test_support::click(cold, Qt::LeftButton);
    ASSERT_TRUE(reaches(QStringLiteral("/feedback?id=") + coldId)) << location().toStdString();
    QLabel *comment = nullptr;
    // Searches from the window again on each try instead of using the earlier feed pointer, and
    // accepts only a visible page whose detail pane holds the clicked id. Resetting the pointer
    // first keeps a label found in an earlier try from being used.
    ASSERT_TRUE(waitUntil([&] {
        comment = nullptr;
        for (FeedbackFeedPage *page : window.findChildren<FeedbackFeedPage *>()) {
            if (page->isVisible() && page->detailPane() && page->detailPane()->feedbackId() == coldId)
                comment = page->detailPane()->findChild<QLabel *>(QStringLiteral("feedbackDetailCommentText"));
        }
        return comment && comment->text().contains(QLatin1String("<i>cold</i>"));
    }));
    // The text alone proves little, since a rich-text label also returns its source with the tags.
    // The plain format is what makes the tags appear as characters instead of italics.
    EXPECT_EQ(comment->textFormat(), Qt::PlainText);

    // AI insights: the current week is analysed on request and the summary opens.
    openSection(3);
    ASSERT_TRUE(reaches(QStringLiteral("/insights"))) << location().toStdString();
    click(QStringLiteral("generateSummaryButton"));
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("The current week was analyzed."); }))
        << toastText().toStdString();
    // The toast does not prove that the list has been filled, so the card gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] {
        const auto cards = window.findChildren<SummaryListCard *>(QStringLiteral("summaryListCard"));
        return !cards.isEmpty() && cards.first()->isVisible();
    }));
    EXPECT_NE(shown<QWidget>(QStringLiteral("summaryDetailView")), nullptr);

    // The table cards, all three saved as one PDF through the card designer; every code leads to its table.
    openSection(2);
    ASSERT_TRUE(reaches(QStringLiteral("/qr-codes"))) << location().toStdString();
    QRManagementPage *tablesPage = shown<QRManagementPage>(QStringLiteral("qrManagementPage"));
    ASSERT_NE(tablesPage, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tablesPage->grid() && tablesPage->grid()->cards().size() == 3; }));
    QStringList links;
    for (QrTableCard *card : tablesPage->grid()->cards())
        links << card->table().qrUrl();
    // Set before the export starts, so the fake has a path to give when the save dialog is asked
    // for.
    dialogs->saveAnswer = files.filePath(QStringLiteral("tables.pdf"));
    // Clicks again on each try until a menu exists, as an early click may open nothing. The menu
    // is looked for first, so that an open one is not clicked away.
    ASSERT_TRUE(waitUntil([&] {
        if (tablesPage->header()->menu())
            return true;
        test_support::click(tablesPage->header()->exportAllButton(), Qt::LeftButton);
        return tablesPage->header()->menu() != nullptr;
    }));
    QMenu *menu = tablesPage->header()->menu();
    QAction *saveAll = menu->findChild<QAction *>(QStringLiteral("qrBulkAction-saveAllPdf"));
    ASSERT_NE(saveAll, nullptr);
    // A menu entry is an action and not a widget, so the click goes to the menu itself, at the
    // centre of the rectangle it gives that action.
    test_support::click(menu, Qt::LeftButton, {}, menu->actionGeometry(saveAll).center());
    auto *designer = shown<QRExportPreviewPage>(QStringLiteral("qrExportPreviewPage"));
    ASSERT_NE(designer, nullptr);
    QPushButton *save = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        save = designer->findChild<QPushButton *>(QStringLiteral("qrDesignerActionButton"));
        return save && save->isVisible() && save->isEnabled();
    }));
    test_support::click(save, Qt::LeftButton);
    // A file can exist while it is still being written, so the wait also asks for a toast before
    // the PDF is read.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(*dialogs->saveAnswer) && !toastText().isEmpty(); }))
        << toastText().toStdString();
    QFile pdf(*dialogs->saveAnswer);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QList<QImage> pages = test_support::rasterizePdf(pdf.readAll(), 150);
    ASSERT_EQ(pages.size(), 1);
    // Codes are found in an order that need not be that of the cards, so both lists are sorted.
    // Duplicates stay in: a card printed twice or left out makes the lists differ.
    QStringList decoded = test_support::decodeAllQr(pages[0]);
    decoded.sort();
    links.sort();
    EXPECT_EQ(decoded, links);

    // Settings: German as the language, the newsletter switched on; both stored for the account.
    openSection(4);
    ASSERT_TRUE(reaches(QStringLiteral("/settings"))) << location().toStdString();
    router->router().go(QStringLiteral("/settings/notifications"));
    auto *newsletter = shown<QCheckBox>(QStringLiteral("newsletterSwitch"));
    ASSERT_NE(newsletter, nullptr);
    // The state is read only once the switch is enabled; before that it need not be the stored
    // value, and the check for its opposite below would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return newsletter->isEnabled(); }));
    const bool subscribed = newsletter->isChecked();
    test_support::click(newsletter, Qt::LeftButton, {}, newsletter->rect().center());
    // Polls the stored row, because the switch changes on screen before the save has to be
    // finished. The size check comes first and guards the index.
    ASSERT_TRUE(waitUntil([&] {
        const Json settings = rows(QStringLiteral("/rest/v1/user_settings?select=newsletter_subscribed,language"));
        return settings.size() == 1 && settings[0]["newsletter_subscribed"] == !subscribed;
    }));

    router->router().go(QStringLiteral("/settings/preferences"));
    ASSERT_TRUE(reaches(QStringLiteral("/settings/preferences"))) << location().toStdString();
    // The language button waits until the stored settings have arrived; a click before that opens nothing.
    SettingsChoiceDialog *languages = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (SettingsChoiceDialog *dialog : top->findChildren<SettingsChoiceDialog *>()) {
                if (dialog->isVisible())
                    languages = dialog;
            }
            // findChildren leaves out the object it is called on, so a dialog that is a top-level
            // window itself is caught by this cast. Buttons are clicked only after both searches
            // fail, which avoids opening a second dialog.
            if (auto *dialog = qobject_cast<SettingsChoiceDialog *>(top); dialog && dialog->isVisible())
                languages = dialog;
        }
        if (languages)
            return true;
        for (QPushButton *button : window.findChildren<QPushButton *>(QStringLiteral("settingsLanguageButton"))) {
            if (button->isVisible() && button->isEnabled())
                test_support::click(button, Qt::LeftButton);
        }
        return false;
    }));
    QListWidget *list = languages->list();
    // Finds the row by its accessible text, so its position in the list does not matter.
    // visualItemRect is in viewport coordinates, hence the click on the viewport. If no row
    // matches, nothing is clicked and the wait for de-DE fails.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::AccessibleTextRole).toString() == QStringLiteral("Deutsch"))
            test_support::click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    ASSERT_TRUE(waitUntil([&] {
        const Json settings = rows(QStringLiteral("/rest/v1/user_settings?select=language"));
        return settings.size() == 1 && settings[0]["language"] == "de-DE";
    }));
    ASSERT_TRUE(waitUntil([&] {
        auto *name = shown<QLabel>(QStringLiteral("settingsLanguageName"));
        return name && name->text() == QStringLiteral("Deutsch");
    }));

    // Signing out ends on the sign-in page, in the chosen language.
    router->router().go(QStringLiteral("/settings/account"));
    // Found by object name, like the other controls, so the German texts now on the page make no
    // difference.
    click(QStringLiteral("settingsLogoutButton"));
    ASSERT_TRUE(reaches(QStringLiteral("/login"))) << location().toStdString();
    // The location shows only which page is open; this confirms that the session itself has ended.
    EXPECT_EQ(app->container().read(authNotifierProvider), ZAuthState::unauthenticated);
}

} // namespace
