#pragma once

#include "features/dashboard/domain/issue_theme.h"
#include "features/dashboard/domain/issue_theme_request.h"
#include "platform/state/future_provider_family.h"

// The issue theme of one request, one entry per request. An entry asks the backend once while something watches
// it (failures are retried by the container's standard rule, a report of insufficient evidence too) and is
// disposed one turn after the last watcher went; disposal aborts a request still running, whose late outcome then
// reaches nobody. Watching the same request again later asks again.
extern const ZFutureProviderFamily<IssueTheme, IssueThemeRequest> issueThemeNotifierProvider;
