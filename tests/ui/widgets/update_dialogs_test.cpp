#include "ui/locale/locale_state.h"
#include "ui/widgets/update_dialogs.h"

#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

QMessageBox *openUpdateDialog()
{
    QMessageBox *found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->objectName() == QLatin1String("updateDialog") && box->isVisible())
                    found = box;
            }
            return found != nullptr;
        },
        60000);
    return found;
}

QCoro::Task<void> answerOffer(ZUpdateDialogs &dialogs, ZAppcastItem item, std::shared_ptr<std::optional<bool>> result)
{
    const bool accepted = co_await dialogs.confirmInstall(std::move(item), QStringLiteral("1.2.0"));
    *result = accepted;
}

class UpdateDialogsTest : public testing::Test {
protected:
    void TearDown() override
    {
        ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete qobject_cast<QMessageBox *>(widget);
    }
    ZUpdateDialogs dialogs;
};

TEST_F(UpdateDialogsTest, theOfferIsAnsweredByItsButtonsInTheCurrentLanguage)
{
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de-DE")));
    ZAppcastItem item;
    item.version = QStringLiteral("1.3.0.7");
    item.shortVersion = QStringLiteral("<b>1.3.0</b>");

    for (const char *button : {"updateInstallButton", "updateLaterButton"}) {
        auto result = std::make_shared<std::optional<bool>>();
        auto task = answerOffer(dialogs, item, result);
        QMessageBox *box = openUpdateDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(),
                  QStringLiteral("Version <b>1.3.0</b> ist verfügbar (Sie haben 1.2.0). Jetzt installieren?"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        auto *install = box->findChild<QPushButton *>(QStringLiteral("updateInstallButton"));
        ASSERT_NE(install, nullptr);
        EXPECT_EQ(install->text(), QStringLiteral("Jetzt installieren"));
        test_support::click(box->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        test_support::runTask(std::move(task));
        ASSERT_TRUE(result->has_value()) << button;
        EXPECT_EQ(**result, QLatin1String(button) == QLatin1String("updateInstallButton")) << button;
    }
}

TEST_F(UpdateDialogsTest, eachFailureKindHasItsOwnMessage)
{
    const std::pair<ZUpdateFailure, const char *> cases[] = {
        {ZUpdateFailure::unavailable, "The update could not be loaded. Please try again later."},
        {ZUpdateFailure::unverified,
         "The update was refused because its installer could not be verified. Nothing was installed."},
        {ZUpdateFailure::notStarted, "The installer could not be started. Nothing was installed."},
    };
    for (const auto &[failure, text] : cases) {
        dialogs.showFailure(failure);
        QMessageBox *box = openUpdateDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(text));
        test_support::click(box->findChild<QPushButton *>(QStringLiteral("updateOkButton")), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([box = QPointer<QMessageBox>(box)] { return box.isNull(); }, 60000));
    }
}

} // namespace
