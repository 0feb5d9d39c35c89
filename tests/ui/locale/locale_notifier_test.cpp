/*
 * Drives the locale notifier through a provider container and checks three places against each
 * other: the tag the container reads, the process-wide locale state and the language kept by the
 * settings repository. Each test builds a container over local preferences with a made-up system
 * language list, then runs the change tasks to completion with runTask. Changes are numbered by a
 * generation counter, and the tests pin down which change wins when calls overlap, are refused,
 * fail to store or outlive their holder. A language has to be stored before the notifier is first
 * read, because the start locale is worked out from it.
 */
#include "ui/locale/locale_notifier.h"

#include "features/settings/data/preference_write_exception.h"
#include "features/settings/data/settings_repository.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include "support/app/local_preferences_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using test_support::runTask;

namespace {

class LocaleNotifierTest : public ::testing::Test {
protected:
    // The locale state is a singleton that outlives each test's container, so it is put back to
    // the default here; otherwise one test's last language would carry over into the next.
    void TearDown() override { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }

    // A container whose operating system prefers `preferred`.
    std::unique_ptr<ZProviderContainer> makeContainer(QStringList preferred = {QStringLiteral("en-US")})
    {
        std::vector<ZOverride> overrides{
            settingsRepositoryProvider.overrideWithValue(local.repository()),
            localeNotifierProvider.overrideWith([preferred] {
                // Both lambdas capture the list by value, since the builder runs after this
                // function's argument is gone and can run again when the provider is invalidated.
                return std::make_shared<LocaleNotifier>(
                    [preferred] { return ZLocalization::localesFromTags(preferred); });
            }),
        };
        return std::make_unique<ZProviderContainer>(std::move(overrides));
    }

    std::optional<QString> stored() const { return local.repository()->getStoredLanguage(); }
    void store(const QString &tag) { runTask(local.repository()->setLanguage(tag)); }

    test_support::LocalPreferences local;
};

TEST_F(LocaleNotifierTest, StartLocaleComesFromTheStoredLanguageElseTheSystem)
{
    // System tags match by language, so de-AT gives de-DE. A stored tag is normalised (pt_br
    // becomes pt-BR) and outranks the system even when unknown: xx-YY gives en-US, not the
    // system's de-DE.
    const struct {
        std::optional<QString> stored;
        QStringList system;
        QString expected;
    } cases[] = {
        {std::nullopt, {QStringLiteral("de-AT"), QStringLiteral("it-CH")}, QStringLiteral("de-DE")},
        {std::nullopt, {}, QStringLiteral("en-US")},
        {QStringLiteral("pt_br"), {QStringLiteral("de-DE")}, QStringLiteral("pt-BR")},
        {QStringLiteral("xx-YY"), {QStringLiteral("de-DE")}, QStringLiteral("en-US")},
        {QString(), {QStringLiteral("fr-FR")}, QStringLiteral("en-US")},
    };
    for (const auto &c : cases) {
        // New preferences for each row, so that a language stored by one row is not found by a
        // later row that expects none.
        test_support::LocalPreferences fresh;
        if (c.stored)
            runTask(fresh.repository()->setLanguage(*c.stored));
        const QStringList system = c.system;
        ZProviderContainer container({
            settingsRepositoryProvider.overrideWithValue(fresh.repository()),
            localeNotifierProvider.overrideWith([system] {
                return std::make_shared<LocaleNotifier>([system] { return ZLocalization::localesFromTags(system); });
            }),
        });
        const QString label = c.stored.value_or(QStringLiteral("<none>")) + QStringLiteral(" / ") + system.join(u',');
        // This read has to come before the check of the locale state: it builds the notifier,
        // which publishes the start locale.
        EXPECT_EQ(container.read(localeNotifierProvider).tag(), c.expected) << label.toStdString();
        EXPECT_EQ(ZLocaleState::instance().locale().tag(), c.expected) << label.toStdString();
        // Nothing is written at start.
        EXPECT_EQ(fresh.repository()->getStoredLanguage(), c.stored) << label.toStdString();
    }
}

TEST_F(LocaleNotifierTest, OverlappingCallsEndWithTheLastOne)
{
    auto container = makeContainer();
    ASSERT_EQ(container->read(localeNotifierProvider).tag(), QStringLiteral("en-US"));
    auto notifier = container->readNotifier(localeNotifierProvider);

    auto first = notifier->setLocale(QStringLiteral("de"));
    auto second = notifier->setLocale(QStringLiteral("fr"));
    // Both numbers are taken when setLocale is called, before either task is run to its end, which
    // is how the first call can find itself outdated.
    EXPECT_EQ(notifier->generation(), 2);
    // The first never stored: had it, its tag would be in the log of the store.
    EXPECT_FALSE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_EQ(container->read(localeNotifierProvider).tag(), QStringLiteral("fr-FR"));
    EXPECT_EQ(ZLocaleState::instance().locale().tag(), QStringLiteral("fr-FR"));
    EXPECT_EQ(stored(), QStringLiteral("fr-FR"));
    EXPECT_FALSE(local.logEntries().join(u'\n').contains(QLatin1String("setLanguage: de-DE")));

    // Setting the language already shown stores it again and applies.
    EXPECT_TRUE(runTask(notifier->setLocale(QStringLiteral("FR_fr"))));
    EXPECT_EQ(notifier->generation(), 3);
}

TEST_F(LocaleNotifierTest, ExpectedGenerationAndShouldApplyGiveWayToOtherChanges)
{
    store(QStringLiteral("en-GB"));
    auto container = makeContainer();
    auto notifier = container->readNotifier(localeNotifierProvider);

    // A stale expected generation: refused at once, nothing stored, no number taken.
    EXPECT_FALSE(runTask(notifier->setLocale(QStringLiteral("de"), 5)));
    EXPECT_EQ(notifier->generation(), 0);
    EXPECT_EQ(stored(), QStringLiteral("en-GB"));

    // shouldApply saying no (or failing) puts the previous tag back and keeps the state.
    const std::function<bool()> refusals[] = {[] { return false; }, []() -> bool { throw std::runtime_error("gone"); }};
    for (const auto &refuse : refusals) {
        // Passing the current generation gets the call past the stale check, so the outcome rests
        // on the callback. A throwing callback counts as a no: the call returns false and the
        // exception does not reach the caller.
        EXPECT_FALSE(runTask(notifier->setLocale(QStringLiteral("it-IT"), notifier->generation(), refuse)));
        EXPECT_EQ(container->read(localeNotifierProvider).tag(), QStringLiteral("en-GB"));
        EXPECT_EQ(stored(), QStringLiteral("en-GB"));
    }
    EXPECT_TRUE(runTask(notifier->setLocale(QStringLiteral("it"), notifier->generation(), [] { return true; })));
    EXPECT_EQ(container->read(localeNotifierProvider).tag(), QStringLiteral("it-IT"));
}

TEST_F(LocaleNotifierTest, ARefusedStoreShowsTheChangeForThisRunAndFailsTheCall)
{
    store(QStringLiteral("sv-SE"));
    auto container = makeContainer();
    auto notifier = container->readNotifier(localeNotifierProvider);
    // A store that refuses the tag: the locale is shown for this run, and the call says that it was not stored.
    local.refuseWrites(true);
    // The exception comes out only after the new locale is shown, so a caller that catches it must
    // not assume the old language is still on screen.
    EXPECT_THROW(runTask(notifier->setLocale(QStringLiteral("da"))), ZPreferenceWriteException);
    EXPECT_EQ(container->read(localeNotifierProvider).tag(), QStringLiteral("da-DK"));
    EXPECT_EQ(ZLocaleState::instance().locale().tag(), QStringLiteral("da-DK"));

    // The queue goes on after a failure.
    local.refuseWrites(false);
    // da-DK is already shown from the failed attempt, yet the same request has to write again;
    // skipping it as unchanged would leave sv-SE stored.
    EXPECT_TRUE(runTask(notifier->setLocale(QStringLiteral("da"))));
    EXPECT_EQ(stored(), QStringLiteral("da-DK"));
}

TEST_F(LocaleNotifierTest, AChangeOfARebuiltHolderIsNotApplied)
{
    auto container = makeContainer();
    auto notifier = container->readNotifier(localeNotifierProvider);
    auto pending = notifier->setLocale(QStringLiteral("nl"));
    // Rebuilt before the change's turn: the old holder stores, finds itself gone and puts the old tag back.
    container->invalidate(localeNotifierProvider);
    EXPECT_EQ(container->read(localeNotifierProvider).tag(), QStringLiteral("en-US"));
    EXPECT_FALSE(runTask(std::move(pending)));
    // Nothing was stored at the beginning and starting writes nothing, so this en-US is the tag
    // shown before the change, written by the put-back. The entry does not return to being absent.
    EXPECT_EQ(stored(), QStringLiteral("en-US"));
    // The replaced holder turns down further calls without taking a number: the generation stays
    // at the 1 taken by the pending change.
    EXPECT_FALSE(runTask(notifier->setLocale(QStringLiteral("nl"))));
    EXPECT_EQ(notifier->generation(), 1);
}

} // namespace
