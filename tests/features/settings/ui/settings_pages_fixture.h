#pragma once

#include "features/app/ui/router/router.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"
#include "ui/widgets/message_toast.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace test_support {

// Owners on the local backend with the application's own router shown in a window, signed in through the
// application container. open() starts a container (sharing the session and the preferences file of the one
// before, so a second open() is a restart of the program), show() goes to a location and finds its page.
// refusePreferenceWrites(true) makes the preferences file refuse every write from then on (its folder can no longer
// be created).
class SettingsPagesTest : public OwnerFixture {
protected:
    void TearDown() override
    {
        closeApp();
        OwnerFixture::TearDown();
        resetAppContainerForTesting();
    }

    // A container whose session and preferences survive closeApp(); signs `email` in when there is no session.
    AppContainer &open(const QString &email, std::vector<ZOverride> overrides = {})
    {
        closeApp();
        const bool restart = _secretStore != nullptr;
        overrides.push_back(localeNotifierProvider.overrideWith([] {
            return std::make_shared<LocaleNotifier>([] { return QList<ZAppLocale>{ZLocalization::defaultLocale()}; });
        }));
        QDir(_prefsDir.path()).mkpath(kPrefsFolder);
        apps.push_back(std::make_unique<AppContainer>(
            backend,
            AppContainer::Options{.overrides = std::move(overrides),
                                  .secretStore = _secretStore,
                                  .prefsFile = _prefsDir.filePath(kPrefsFolder + QStringLiteral("/prefs.ini"))}));
        AppContainer &app = *apps.back();
        _secretStore = app.secretStorePointer();
        // A restart finds the session of the run before.
        if (restart)
            EXPECT_TRUE(
                waitUntil([&] { return app.container().read(authNotifierProvider) == ZAuthState::authenticated; }));
        else
            signIn(app, email);
        router = app.container().read(routerProvider);
        window = std::make_unique<QWidget>();
        view = new ZRouterView(&router->router(), window.get());
        setWidth(1280);
        window->show();
        router->start();
        return app;
    }

    void closeApp()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(top))
                dialog->reject();
        }
        window.reset();
        view = nullptr;
        router.reset();
        apps.clear();
        resetAppContainerForTesting();
    }

    void refusePreferenceWrites(bool refuse)
    {
        const QString folder = _prefsDir.filePath(kPrefsFolder);
        if (refuse) {
            QDir(folder).removeRecursively();
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            QFile::remove(folder);
            QDir(_prefsDir.path()).mkpath(kPrefsFolder);
        }
    }

    ZRouterEngine &engine() const { return router->router(); }

    void setWidth(int width, int height = 800)
    {
        window->resize(width, height);
        view->resize(width, height);
        QCoreApplication::processEvents();
    }

    // The shown widget of type T named `name` (any name when empty), once there is one.
    template <typename T>
    T *shown(const QString &name = {}, QWidget *root = nullptr)
    {
        T *found = nullptr;
        waitUntil([&] {
            found = nullptr;
            for (T *candidate : (root ? root : window.get())->findChildren<T *>(name)) {
                if (candidate->isVisible()) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Goes to `location` and waits for the page named `pageName`.
    QWidget *show(const QString &location, const QString &pageName)
    {
        engine().go(location);
        EXPECT_TRUE(waitUntil([&] { return engine().currentLocation() == location; })) << location.toStdString();
        return shown<QWidget>(pageName);
    }

    // The open dialog of type T, once there is one.
    template <typename T>
    T *dialog()
    {
        T *found = nullptr;
        waitUntil([&] {
            for (T *candidate : window->findChildren<T *>()) {
                if (candidate->isVisible()) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    QString toastText() const
    {
        QWidget *toast = ZMessageToast::current(window.get());
        return toast ? toast->findChild<QLabel *>(QStringLiteral("messageToastText"))->text() : QString();
    }

    bool waitForToast(const QString &text, QWidget *context = nullptr)
    {
        return waitUntil([&] {
            QWidget *toast = ZMessageToast::current(context ? context : window.get());
            return toast && toast->findChild<QLabel *>(QStringLiteral("messageToastText"))->text() == text;
        });
    }

    Json settingsRow(const QString &userId) const
    {
        const Json found = rows(QStringLiteral("/rest/v1/user_settings?select=*&user_id=eq.") + userId);
        return found.empty() ? Json() : found[0];
    }
    // Waits until the console's own start-up write (the restaurant it selected) is stored: a scripted answer for the
    // next settings write then meets the write the test makes.
    bool startUpWriteStored(const QString &userId) const
    {
        return waitUntil([&] { return settingsRow(userId)["selected_restaurant_id"].is_string(); });
    }

    std::shared_ptr<ZRouter> router;
    std::unique_ptr<QWidget> window;
    ZRouterView *view = nullptr;

private:
    static inline const QString kPrefsFolder = QStringLiteral("store");
    QTemporaryDir _prefsDir;
    std::shared_ptr<ZMemorySecretStore> _secretStore;
};

} // namespace test_support
