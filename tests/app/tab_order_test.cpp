// Tab moves through the controls of a page in reading order: the table lists, per page, the controls that Tab
// reaches from the page's first control, in order, by object name.
#include "data/supabase/supabase_data_source.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/async/fire_and_forget.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "ui/design/focus_ring.h"
#include "ui/locale/strings/general_strings.h"
#include "utils/deadline_http_client.h"

#include "support/app/routed_app_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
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

} // namespace
