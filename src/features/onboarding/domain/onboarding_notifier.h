#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

// The step of the onboarding wizard: 0 the restaurant name, 1 the tables, 2 finish. Kept for the container's
// lifetime, so a later visit of the wizard in the same run opens where the last one stopped.
class OnboardingNotifier : public ZNotifier<int> {
public:
    static constexpr int firstStep = 0;
    static constexpr int lastStep = 2;

    int build() override;

    // One step on, never past the last.
    void nextStep();
    // One step back, never before the first.
    void previousStep();
    // Marks the end of the wizard in the log; the step stays.
    void completeOnboarding();

private:
    void debug(const QString &message);
};

inline const ZNotifierProvider<OnboardingNotifier> onboardingNotifierProvider{
    QStringLiteral("onboardingNotifierProvider")};
