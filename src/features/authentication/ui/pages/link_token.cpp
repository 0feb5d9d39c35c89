/*
 * Reads both values afresh on each call, the token from the router's query and the tag from the
 * interface locale; nothing is cached.
 */
#include "features/authentication/ui/pages/link_token.h"

#include "platform/router/router_engine.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

QString zLinkTokenFromLocation(const ZRouterEngine &router)
{
    return router.currentState().queryParameters.value(QStringLiteral("token"));
}

QString zAccountLinkLanguageTag()
{
    return ZLocalization::localeTag(ZLocalization::localeForLanguageCode(ZLocaleState::instance().locale().tag()));
}
