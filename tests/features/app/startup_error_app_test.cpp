/*
 * Shows the startup error window while the default locale is German and checks that its texts stay
 * English, that icon, title and message are stacked from top to bottom, and that the window offers
 * no buttons or input fields.
 */
#include "features/app/ui/pages/startup_error_app.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QWindow>

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupErrorApp, ShowsBothEnglishTextsUnderAGermanSystemLocale)
{
    // A default-constructed QLocale copies the current default, so it has to be taken before
    // setDefault replaces that default.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    StartupErrorApp window;
    window.show();
    // A child widget reports isVisible() as true only once its parents are shown, so the label
    // checks below depend on this wait.
    ASSERT_TRUE(test_support::waitUntil([&] { return window.isVisible() && window.windowHandle() != nullptr; }));

    auto *title = window.findChild<QLabel *>(QStringLiteral("startupErrorTitle"));
    auto *message = window.findChild<QLabel *>(QStringLiteral("startupErrorMessage"));
    auto *icon = window.findChild<QLabel *>(QStringLiteral("startupErrorIcon"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Quenlar could not start"));
    EXPECT_EQ(message->text(), QStringLiteral("Please restart the app and try again."));
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(icon->pixmap().isNull());
    // The icon sits above the texts.
    EXPECT_LT(icon->geometry().bottom(), title->geometry().top());
    EXPECT_LT(title->geometry().bottom(), message->geometry().top());
    EXPECT_TRUE(window.findChildren<QAbstractButton *>().isEmpty());
    EXPECT_TRUE(window.findChildren<QLineEdit *>().isEmpty());
    EXPECT_FALSE(window.grab().isNull());

    QLocale::setDefault(previous);
}

} // namespace
