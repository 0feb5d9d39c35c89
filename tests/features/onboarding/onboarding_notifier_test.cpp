/*
 * Checks the onboarding step counter through a provider container whose logger is replaced by one
 * that collects its lines. The tests move the step through the notifier and read it back from the
 * container, covering both limits, the logged moves and the step's survival without listeners.
 */
#include "features/onboarding/domain/onboarding_notifier.h"

#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <gtest/gtest.h>

namespace {

struct NotifierWorld {
    // Declared before the container, whose initializer copies this pointer into the log callback;
    // both then share one list.
    std::shared_ptr<QStringList> lines = std::make_shared<QStringList>();
    ZProviderContainer container{{loggerProvider.overrideWithValue(std::make_shared<QuenlarLogger>(
        [lines = lines](QuenlarLogger::Level, const QStringList &entry) { *lines << entry.join('\n'); }))}};

    bool logged(const QString &fragment) const
    {
        return std::any_of(lines->begin(), lines->end(), [&](const QString &l) { return l.contains(fragment); });
    }
};

TEST(OnboardingNotifier, StepsStayWithinTheThreeStepsAndLogEachMove)
{
    NotifierWorld world;
    EXPECT_EQ(world.container.read(onboardingNotifierProvider), 0);
    auto notifier = world.container.readNotifier(onboardingNotifierProvider);

    notifier->previousStep();
    EXPECT_EQ(world.container.read(onboardingNotifierProvider), 0) << "no step before the first";
    // Starting from 0, the calls give 1, then 2, and the third stays at 2, the last step.
    for (int expected : {1, 2, 2}) {
        notifier->nextStep();
        EXPECT_EQ(world.container.read(onboardingNotifierProvider), expected);
    }
    notifier->completeOnboarding();
    EXPECT_EQ(world.container.read(onboardingNotifierProvider), 2) << "completing keeps the step";
    notifier->previousStep();
    EXPECT_EQ(world.container.read(onboardingNotifierProvider), 1);

    if (QuenlarLogger::printsInThisBuild()) {
        EXPECT_TRUE(world.logged(QStringLiteral("OnboardingNotifier.nextStep: 0 -> 1")));
        // The third call logs the step it tried to reach, 3, although the state stayed at 2.
        EXPECT_TRUE(world.logged(QStringLiteral("OnboardingNotifier.nextStep: 2 -> 3")));
        EXPECT_TRUE(world.logged(QStringLiteral("OnboardingNotifier.previousStep: 2")));
    }
}

TEST(OnboardingNotifier, TheStepOutlivesItsListeners)
{
    NotifierWorld world;
    {
        auto subscription = world.container.listen(onboardingNotifierProvider, [](const auto &, int) {});
        world.container.readNotifier(onboardingNotifierProvider)->nextStep();
        subscription.close();
    }
    // Lets work queued by closing the subscription run before the read; a step reset by it would
    // read 0 instead of 1.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.container.read(onboardingNotifierProvider), 1);
}

} // namespace
