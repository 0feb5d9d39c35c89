#pragma once

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include "features/authentication/domain/auth_notifier.h"
#include "ui/locale/locale_notifier.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

namespace test_support {

// A local backend with owners who sign in through an application container. The operating system's locale never
// decides: every container starts in en-US. The tests of a suite share one server, and each test starts on an empty
// database with cleared logs, mails, answers and settings (LocalBackend::reset), as on a server of its own: starting
// the server costs more than most of the tests that use it.
//
//     const QString alice = createOwner("alice@example.test");
//     AppContainer &app = start();
//     signIn(app, "alice@example.test");
class OwnerFixture : public ::testing::Test {
protected:
    static inline const QString password = QStringLiteral("secret-pass");

    static void SetUpTestSuite()
    {
        _suiteBackend = new LocalBackend();
        _suiteBackendUsed = false;
    }
    static void TearDownTestSuite()
    {
        delete _suiteBackend;
        _suiteBackend = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        // The first test finds the server as it started.
        if (_suiteBackendUsed)
            backend.reset();
        _suiteBackendUsed = true;
    }
    void TearDown() override
    {
        // The application log tells what happened behind a failed expectation.
        if (HasFailure()) {
            for (const auto &app : apps) {
                for (const QString &entry : app->logEntries())
                    std::cerr << "  log: " << entry.toStdString() << '\n';
            }
        }
        apps.clear();
        ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
    }

    QString createOwner(const QString &email)
    {
        const QString id = backend.createUser(email, password);
        EXPECT_FALSE(id.isEmpty()) << email.toStdString();
        return id;
    }

    // A new container (the newest one is the process-wide container); `scheduler` as in AppContainer::Options.
    AppContainer &start(std::vector<ZOverride> overrides = {}, std::shared_ptr<ZScheduler> scheduler = {})
    {
        overrides.push_back(localeNotifierProvider.overrideWith([] {
            return std::make_shared<LocaleNotifier>([] { return QList<ZAppLocale>{ZLocalization::defaultLocale()}; });
        }));
        apps.push_back(std::make_unique<AppContainer>(
            backend, AppContainer::Options{.overrides = std::move(overrides), .scheduler = std::move(scheduler)}));
        return *apps.back();
    }

    // Signs in through the backend client and waits until the signed-in state follows.
    void signIn(AppContainer &app, const QString &email)
    {
        runTask(app.signIn(email, password));
        ASSERT_TRUE(waitUntil([&] { return app.container().read(authNotifierProvider) == ZAuthState::authenticated; }));
    }

    // Rows as the backend holds them, read with the service key.
    Json rows(const QString &pathAndQuery) const { return backend.serviceRest("GET", pathAndQuery).json(); }

    // The bodies of the requests of `method` to `path`, in the order they arrived.
    Json bodiesOf(const QString &path, const QString &method) const
    {
        Json bodies = Json::array();
        for (const Json &entry : backend.requestLog(path)) {
            if (entry["method"] == method.toStdString())
                bodies.push_back(
                    entry["body"].get<std::string>().empty() ? Json() : Json::parse(entry["body"].get<std::string>()));
        }
        return bodies;
    }

    // An owner's restaurant made straight on the backend; returns its id.
    QString insertRestaurant(const QString &ownerId, const QString &name) const
    {
        const Json inserted =
            backend.insertRows(QStringLiteral("restaurants"),
                               Json::array({Json{{"owner_id", ownerId.toStdString()}, {"name", name.toStdString()}}}));
        EXPECT_EQ(inserted.size(), 1u);
        return inserted.empty() ? QString() : QString::fromStdString(inserted[0]["id"].get<std::string>());
    }

private:
    static inline LocalBackend *_suiteBackend = nullptr;
    static inline bool _suiteBackendUsed = false;

protected:
    LocalBackend &backend = *_suiteBackend;
    std::vector<std::unique_ptr<AppContainer>> apps;
};

} // namespace test_support
