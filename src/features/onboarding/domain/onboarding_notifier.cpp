/*
 * Steps the onboarding wizard forward and back by reading the notifier's state and setting a
 * neighbouring value, so a call at either end changes nothing but the log.
 */
#include "features/onboarding/domain/onboarding_notifier.h"

#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

int OnboardingNotifier::build()
{
    debug(QStringLiteral("OnboardingNotifier.build: step %1").arg(firstStep));
    return firstStep;
}

void OnboardingNotifier::nextStep()
{
    const int step = state();
    // Logged before the bound is checked, so at step 2 the log shows 2 -> 3 while the state stays
    // 2.
    debug(QStringLiteral("OnboardingNotifier.nextStep: %1 -> %2").arg(step).arg(step + 1));
    if (step < lastStep)
        setState(step + 1);
}

void OnboardingNotifier::previousStep()
{
    const int step = state();
    debug(QStringLiteral("OnboardingNotifier.previousStep: %1").arg(step));
    if (step > firstStep)
        setState(step - 1);
}

void OnboardingNotifier::completeOnboarding()
{
    debug(QStringLiteral("OnboardingNotifier.completeOnboarding: step %1").arg(state()));
}

void OnboardingNotifier::debug(const QString &message)
{
    if (const std::shared_ptr<QuenlarLogger> logger = ref().read(loggerProvider))
        logger->d(message);
}
