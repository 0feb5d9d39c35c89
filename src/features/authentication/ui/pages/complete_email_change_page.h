#pragma once

#include "features/authentication/ui/pages/account_link_status_page.h"

class ZProviderContainer;
class ZRouterEngine;

// The page at /complete-email-change, opened by the link sent to the new address. Once shown it completes the
// change with the link's token, one time per page, and shows the outcome in its card. There is no retry on the page;
// the owner opens the link again. A token that this run has already spent is refused without a request.
class CompleteEmailChangePage : public AccountLinkStatusPage {
    Q_OBJECT
public:
    CompleteEmailChangePage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);
};
