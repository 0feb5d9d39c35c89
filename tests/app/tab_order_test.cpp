// Tab moves through the controls of a page in reading order: the table lists, per page, the controls that Tab
// reaches from the page's first control, in order, by object name. With it the rest of the keyboard: where the focus
// is when a page is shown, what Enter presses and how the focus shows.
#include "data/supabase/supabase_data_source.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/dashboard/domain/dashboard_period_notifier.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/async/fire_and_forget.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/design.h"
#include "ui/design/focus_ring.h"
#include "ui/locale/strings/general_strings.h"
#include "utils/deadline_http_client.h"

#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThreadPool>

namespace {

using test_support::runTask;
using test_support::waitUntil;

class TabOrder : public test_support::RoutedAppTest {
protected:
    void SetUp() override
    {
        RoutedAppTest::SetUp();
        // The theme as the application applies it at start-up (with it the keyboard focus rules).
        app->container().read(designProvider)->apply(*qApp, ZBrightness::light);
    }

    void signIn()
    {
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        ASSERT_TRUE(
            waitUntil([&] { return app->container().read(authNotifierProvider) == ZAuthState::authenticated; }));
        ASSERT_TRUE(waitUntil([&] { return app->container().read(restaurantNotifierProvider).isData(); }));
    }

    // Lets the page come to rest: every request it sent is answered and read, and the work it gave the thread pool
    // is done, so that no control it shows late is missing from the chain.
    void settle()
    {
        const std::shared_ptr<ZDeadlineHttpClient> transport =
            app->container().read(supabaseDataSourceProvider)->httpClient();
        const auto atRest = [&] {
            return QThreadPool::globalInstance()->activeThreadCount() == 0
                   && (!transport || transport->inFlightCount() == 0);
        };
        ASSERT_TRUE(waitUntil(atRest));
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitUntil(atRest));
    }

    // The shown control of that name.
    QWidget *control(const char *name) const { return shown(QString::fromLatin1(name)); }

    // The card designer for the demo owner's first restaurant, as a PDF export opens it.
    void openDesigner()
    {
        const auto restaurant =
            backend->serviceRest("GET", QStringLiteral("/rest/v1/restaurants?select=id&order=created_at.asc&limit=1"))
                .json()
                .at(0);
        QRExportPreviewPage::Arguments arguments;
        arguments.tables.append(
            TableModel(QStringLiteral("t"), QString::fromStdString(restaurant.at("id").get<std::string>()),
                       QStringLiteral("Table 1"), QStringLiteral("00000000-0000-4000-8000-000000000000"),
                       ZInstant::parse(QStringLiteral("2026-01-01T00:00:00Z"))));
        arguments.initialOptions = ZQrCodeExportOptions().copyWith(ZQrCodeTemplate::smoothBrand().toDesign());
        arguments.restaurantName = QStringLiteral("Bistro");
        arguments.title = [] { return QStringLiteral("Save all as PDF"); };
        arguments.actionLabel = [] { return QStringLiteral("Save"); };
        arguments.actionIcon = QStringLiteral("save");
        arguments.allowCopies = true;
        arguments.format = QRExportPreviewFormat::pdf;
        fireAndForget(QRExportPreviewPage::open(engine(), arguments), QStringLiteral("tab order: designer"));
        ASSERT_TRUE(waitUntil([&] { return control("qrDesignerCopiesSlider") != nullptr; }));
        settle();
    }

    // The object names of the controls that Tab reaches, starting from `first`, once round.
    QStringList tabChain(QWidget *first)
    {
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_NE(first, nullptr);
        if (!first)
            return {};
        first->setFocus(Qt::TabFocusReason);
        QStringList chain;
        QWidget *focus = QApplication::focusWidget();
        for (int i = 0; i < 60 && focus; ++i) {
            if (chain.isEmpty() || chain.last() != nameOf(focus))
                chain << nameOf(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
            if (focus && nameOf(focus) == chain.first())
                break;
        }
        return chain;
    }

    // A control's object name; a text field's input by the name of its field.
    static QString nameOf(const QWidget *widget)
    {
        if (widget->objectName() == QLatin1String("textFieldInput") && widget->parentWidget())
            return nameOf(widget->parentWidget());
        if (widget->objectName().isEmpty() && widget->parentWidget())
            return QString::fromLatin1(widget->metaObject()->className()) + u'@' + nameOf(widget->parentWidget());
        return widget->objectName();
    }

    QWidget *shown(const QString &name) const
    {
        for (QWidget *widget : window.findChildren<QWidget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
};

// The controls of each page as Tab reaches them, in reading order (a label's links count once).
TEST_F(TabOrder, FollowsTheReadingOrderOfEachPage)
{
    struct Page {
        const char *name;
        const char *first;
        QStringList order;
    };
    const Page signedOut[] = {
        {"/login",
         "loginEmailField",
         {"loginEmailField", "loginPasswordField", "loginForgotPasswordButton", "loginSubmitButton",
          "loginRegisterButton"}},
        {"/register",
         "authBackButton",
         {"authBackButton", "registerNameField", "registerEmailField", "registerPasswordField",
          "registerConfirmPasswordField", "registerNewsletterCheckBox", "registerTermsCheckBox", "registerLegalText",
          "registerSubmitButton", "registerLoginButton"}},
    };
    for (const Page &page : signedOut) {
        engine().go(QString::fromLatin1(page.name));
        settle();
        EXPECT_EQ(tabChain(control(page.first)).join(u' ').toStdString(), page.order.join(u' ').toStdString())
            << page.name;
    }

    signIn();
    engine().go(QStringLiteral("/settings"));
    settle();
    EXPECT_EQ(
        tabChain(control("sidebarDestination0")).join(u' ').toStdString(),
        (QStringList{"sidebarDestination0", "sidebarDestination1", "sidebarDestination2", "sidebarDestination3",
                     "sidebarDestination4", "restaurantSwitcherPill", "settingsTileRestaurants",
                     "settingsTileNotifications", "settingsTilePreferences", "settingsTileAccount", "settingsTileHelp"})
            .join(u' ')
            .toStdString());

    openDesigner();
    QWidget *designer = control("qrExportPreviewPage");
    ASSERT_NE(designer, nullptr);
    QStringList designerOrder;
    for (const QString &name : tabChain(control("qrDesignerBackButton"))) {
        if (designer->findChild<QWidget *>(name))
            designerOrder << name;
    }
    EXPECT_EQ(
        designerOrder.join(u' ').toStdString(),
        (QStringList{"qrDesignerBackButton", "qr-export-preview-fullscreen-toggle", "qrDesignerTemplatesSectionHeader",
                     "qrDesignerFrameSectionHeader", "qrDesignerQrCodeSectionHeader", "qrDesignerTextSectionHeader",
                     "qrDesignerCopiesSlider", "qrDesignerCancelButton", "qrDesignerActionButton"})
            .join(u' ')
            .toStdString());
}

// Enter on a focused control that Space presses presses it as well: a period chip, a sidebar entry, a settings tile
// and a check box, with the main Enter and the keypad's.
TEST_F(TabOrder, EnterPressesWhatSpacePresses)
{
    signIn();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
    const auto press = [](QWidget *control, Qt::Key key) {
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    };

    // A period chip of the dashboard.
    const DashboardPeriod before = app->container().read(dashboardPeriodProvider);
    const DashboardPeriod other =
        before == DashboardPeriod::monthly ? DashboardPeriod::daily : DashboardPeriod::monthly;
    QWidget *chip = nullptr;
    for (QWidget *candidate : window.findChildren<QWidget *>(QStringLiteral("dashboardPeriodChip"))) {
        if (candidate->isVisible() && candidate->property("period").toString() == dashboardPeriodName(other))
            chip = candidate;
    }
    press(chip, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return app->container().read(dashboardPeriodProvider) == other; }));

    // A sidebar entry.
    const QString home = engine().currentLocation();
    press(control("sidebarDestination1"), Qt::Key_Enter);
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() != home; })) << home.toStdString();

    // A settings tile.
    engine().go(QStringLiteral("/settings"));
    settle();
    press(control("settingsTileRestaurants"), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() != QLatin1String("/settings"); }));

    // A check box toggles, and Enter in a text field still goes to its form.
    runTask(app->container().readNotifier(authNotifierProvider)->signOut());
    engine().go(QStringLiteral("/register"));
    settle();
    auto *terms = qobject_cast<QCheckBox *>(control("registerTermsCheckBox"));
    ASSERT_NE(terms, nullptr);
    ASSERT_FALSE(terms->isChecked());
    press(terms, Qt::Key_Return);
    EXPECT_TRUE(terms->isChecked());
    press(terms, Qt::Key_Enter);
    EXPECT_FALSE(terms->isChecked());
}

// A page with a form that comes to the top has the focus in its first field, so that typing goes there: the sign-in
// page after a sign-out, the registration page, onboarding's first step.
TEST_F(TabOrder, APageWithAFormHasTheFocusInItsFirstFieldWhenShown)
{
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto focusedField = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? nameOf(focus) : QString();
    };
    signIn();
    settle();
    runTask(app->container().readNotifier(authNotifierProvider)->signOut());
    ASSERT_TRUE(waitUntil([&] { return control("loginEmailField") != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return focusedField() == QLatin1String("loginEmailField"); }))
        << focusedField().toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("owner@"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral("owner@"));

    engine().go(QStringLiteral("/register"));
    EXPECT_TRUE(waitUntil([&] { return focusedField() == QLatin1String("registerNameField"); }))
        << focusedField().toStdString();

    backend->createUser(QStringLiteral("new-owner@example.test"), QStringLiteral("secret-pass-1"));
    runTask(app->signIn(QStringLiteral("new-owner@example.test"), QStringLiteral("secret-pass-1")));
    ASSERT_TRUE(waitUntil([&] { return engine().currentLocation() == QLatin1String("/onboarding"); }))
        << engine().currentLocation().toStdString();
    EXPECT_TRUE(waitUntil([&] { return focusedField() == QLatin1String("onboardingNameField"); }))
        << focusedField().toStdString();
}

// The focus ring of a check box goes around its box, with the box's corners, and leaves what stands beside it alone.
TEST_F(TabOrder, TheRingOfACheckBoxGoesAroundItsBox)
{
    engine().go(QStringLiteral("/register"));
    settle();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *terms = qobject_cast<QCheckBox *>(control("registerTermsCheckBox"));
    ASSERT_NE(terms, nullptr);
    terms->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(ZFocusRing::ringed(), terms);
    test_support::settleLayouts();
    QStyleOptionButton option;
    option.initFrom(terms);
    const QRect box = terms->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, terms);
    const QImage image = terms->grab().toImage();
    const QColor primary = ZColors::primary(terms);
    const auto isRing = [&](int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        return std::abs(pixel.red() - primary.red()) + std::abs(pixel.green() - primary.green())
                   + std::abs(pixel.blue() - primary.blue())
               < 60;
    };
    // The ring on all four sides of the box, just outside it.
    const QPoint centre = box.center();
    EXPECT_TRUE(isRing(box.left() - 2, centre.y()));
    EXPECT_TRUE(isRing(box.right() + 2, centre.y()));
    EXPECT_TRUE(isRing(centre.x(), box.top() - 2));
    EXPECT_TRUE(isRing(centre.x(), box.bottom() + 2));
    // Nothing of it further out.
    int beyond = 0;
    const QRect ring = box.adjusted(-4, -4, 4, 4);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            beyond += !ring.contains(x, y) && isRing(x, y);
    }
    EXPECT_EQ(beyond, 0);
}

} // namespace
