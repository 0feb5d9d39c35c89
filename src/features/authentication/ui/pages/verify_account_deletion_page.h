#pragma once

#include "features/authentication/ui/pages/account_link_status_page.h"

class ZProviderContainer;
class ZRouterEngine;

// The page at /verify-delete-account, opened by the link that confirms an account deletion. Nothing happens on
// arrival: only the "Delete account" button sends the link's token, after which the page shows the outcome, also
// when the deletion signed the owner out. A token that this run has already spent is refused without a request.
class VerifyAccountDeletionPage : public AccountLinkStatusPage {
    Q_OBJECT
public:
    VerifyAccountDeletionPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);
};
