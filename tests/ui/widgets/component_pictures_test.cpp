/*
 * Lays the shared widgets out on one sheet, with an error, a busy button and a toast showing, and
 * saves a picture of it for the light and the dark theme. The theme is set first, then buildSheet
 * creates and shows the page, and the picture is grabbed once pending events have run. The checks
 * cover saving the picture and the visible spinner; the look itself is not compared with anything.
 */
#include "ui/widgets/app_logo.h"
#include "ui/widgets/branded_app_bar.h"
#include "ui/widgets/button.h"
#include "ui/widgets/error_state.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/text_field.h"

#include "themed_test.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/style_variant.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Renders the shared components in both themes to build/pictures/components/ for a look by eye.
namespace {

// Returns the page already shown, and the caller owns it. The toast object comes from outside
// because it has to stay alive while the page is processed and grabbed, after this function has
// returned.
std::unique_ptr<QWidget> buildSheet(ZMessageToast &toast)
{
    auto page = std::make_unique<QWidget>();
    page->setAttribute(Qt::WA_StyledBackground);
    page->setAutoFillBackground(true);
    page->setObjectName(QStringLiteral("componentSheet"));
    // The colour is written into the style sheet as fixed text, so the page keeps the theme that
    // was active when it was built. The id selector keeps the background from spreading to the
    // child widgets.
    page->setStyleSheet(
        QStringLiteral("#componentSheet { background-color: %1; }").arg(ZColors::pageBackground(page.get()).name()));
    auto *root = new QVBoxLayout(page.get());
    root->setContentsMargins(0, 0, 0, 24);
    root->setSpacing(16);

    auto *refresh = new QToolButton;
    ZStyleVariant::set(refresh, ZStyleVariant::icon);
    refresh->setIcon(ZIcons::icon(QStringLiteral("refresh"), ZColors::textSecondary(page.get())));
    root->addWidget(buildBrandedAppBar(QStringLiteral("Feedback"),
                                       {.actions = {refresh}, .restaurantSwitcher = [](QWidget *parent) {
                                            auto *stub = new QLabel(QStringLiteral("Trattoria Lume  ▾"), parent);
                                            stub->setTextFormat(Qt::PlainText);
                                            return stub;
                                        }}));
    // The long title together with the back button shows how the bar copes when the text does not
    // fit.
    root->addWidget(buildBrandedAppBar(QStringLiteral("Feedback Details with a title far too long for the bar"),
                                       {.showBackButton = true, .showRestaurantSwitcher = false}));

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(24, 0, 24, 0);
    columns->setSpacing(24);
    auto *form = new QVBoxLayout;
    form->setSpacing(12);
    auto *email = new ZTextField(QStringLiteral("Email"));
    email->setHint(QStringLiteral("name@restaurant.com"));
    email->setLeadingIcon(QStringLiteral("email"));
    // This address has no @, so the error below matches what the picture shows. The error is set
    // directly, without running a validator.
    email->setText(QStringLiteral("owner.example.test"));
    email->setErrorText(QStringLiteral("Enter a valid email"));
    form->addWidget(email);
    auto *password = new ZTextField(QStringLiteral("Password"));
    password->setLeadingIcon(QStringLiteral("lock"));
    password->setPassword(true);
    password->setText(QStringLiteral("secret"));
    form->addWidget(password);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new ZButton(QStringLiteral("Login"), ZButton::Variant::filled));
    auto *busy = new ZButton(QStringLiteral("Create Account"), ZButton::Variant::filled);
    // The test finds the button by this name, as buildSheet returns nothing but the page.
    busy->setObjectName(QStringLiteral("busyButton"));
    buttons->addWidget(busy);
    buttons->addWidget(new ZButton(QStringLiteral("Send Reset Link"), ZButton::Variant::outlined));
    buttons->addWidget(new ZButton(QStringLiteral("Forgot password"), ZButton::Variant::text));
    form->addLayout(buttons);
    auto *logos = new QHBoxLayout;
    for (const auto &[size, radius] : {std::pair{48, 12}, std::pair{72, 18}, std::pair{96, 20}})
        logos->addWidget(new ZAppLogo(size, radius));
    logos->addStretch();
    form->addLayout(logos);
    form->addStretch();
    // Both columns get stretch 1 and so share the width equally: 1000 less the margins of 48 and
    // the gap of 24 leaves 928, or 464 each, as long as neither needs more as its minimum.
    columns->addLayout(form, 1);
    auto *error =
        new ZErrorState(QStringLiteral("Could not load feedback"),
                        QStringLiteral("Check your connection and try again."), QStringLiteral("Try Again"), [] {});
    auto *card = new QFrame;
    ZStyleVariant::set(card, ZStyleVariant::card);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(error);
    columns->addWidget(card, 1);
    root->addLayout(columns, 1);

    page->resize(1000, 720);
    page->show();
    // Busy is set after show, when the button already has its laid-out width, which it keeps while
    // the spinner replaces the text.
    busy->setBusy(true);
    toast.showSuccess(page.get(), QStringLiteral("Account created. Please verify your email to continue."));
    return page;
}

} // namespace

TEST(ComponentPictures, RendersBothThemes)
{
    auto log = std::make_shared<std::vector<widget_test::LogEntry>>();
    ZMessageToast toast(widget_test::capturingLogger(log));
    for (ZBrightness brightness : {ZBrightness::light, ZBrightness::dark}) {
        // The theme has to be in place before buildSheet reads its colours. Being declared before
        // the page, it is also undone after the page is destroyed.
        widget_test::ScopedTheme theme(brightness);
        const QString mode = brightness == ZBrightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto page = buildSheet(toast);
        QApplication::processEvents();
        const QImage image = page->grab().toImage();
        // A failed save ends the test here, so a missing or read-only folder in the light round
        // also skips the dark one.
        ASSERT_TRUE(image.save(widget_test::picturesDir() + QStringLiteral("/components_%1.png").arg(mode)));
        auto *busy = page->findChild<ZButton *>(QStringLiteral("busyButton"));
        EXPECT_TRUE(busy->spinner()->isVisible());
    }
}
