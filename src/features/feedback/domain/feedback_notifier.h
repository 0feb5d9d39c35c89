#pragma once

#include "features/feedback/domain/feedback_feed.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

#include <QCoroTask>

#include <memory>

// The feed of the active restaurant under the current filters, newest first. Every change of the restaurant or
// the filters loads the first page anew; loadMore appends the next page through the keyset cursor of the last
// feedback shown. A page that arrives after its list was replaced (rebuild, refresh, filter change) is dropped.
// A failed first page stays an error until the user retries (no automatic retry). Rows of a page that cannot be
// read are left out of the list and counted. The value says all of it: the paging (a next page being read, none
// left) and the count of rows left out.
class FeedbackNotifier : public ZAsyncNotifier<FeedbackFeed> {
public:
    QCoro::Task<FeedbackFeed> build() override;

    // Appends the next page when one may exist, none is loading and the list is loaded (not while a build
    // replaces it); rethrows the repository's failure and leaves the list as it was.
    QCoro::Task<void> loadMore();
    // Loads the feed again from the first page.
    void refresh();

    struct View;

private:
    std::shared_ptr<View> _view;
    // Counts the lists this instance published (its build's and each append), so a page is only appended to the
    // list it continues.
    int _listVersion = 0;
};

extern const ZAsyncNotifierProvider<FeedbackNotifier> feedbackNotifierProvider;
