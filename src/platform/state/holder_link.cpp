/*
 * Builds the link from its own provider's ref, so it counts as mounted while that build lasts.
 */
#include "platform/state/holder_link.h"

const ZProvider<std::shared_ptr<ZHolderLink>> holderLinkProvider{
    QStringLiteral("holderLinkProvider"), [](ZRef &ref) { return std::make_shared<ZHolderLink>(ref); }};
