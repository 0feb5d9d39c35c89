#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

#include <QString>

#include <QCoroTask>

// Deletes AI summaries of the active restaurant; its state counts the deletions of this container. After a
// deletion what showed the summary loads again, whether or not the page that asked is still open: the summary list,
// the dashboard and that summary's lookup.
class SummaryDeletionNotifier : public ZNotifier<int> {
public:
    int build() override { return 0; }

    // Deletes the summary, or rethrows the failure (nothing changed then).
    QCoro::Task<void> deleteSummary(QString summaryId);
};

extern const ZNotifierProvider<SummaryDeletionNotifier> summaryDeletionNotifierProvider;
