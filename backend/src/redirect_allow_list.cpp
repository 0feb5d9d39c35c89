/*
 * Turns the site URL and the configured patterns into origin rules once, at construction, and
 * checks later addresses against that list. An address that matches no rule makes resolve fall
 * back to the site URL.
 */
#include "redirect_allow_list.h"

namespace backend {

std::vector<std::string> RedirectAllowList::defaultPatterns()
{
    return {"http://127.0.0.1:*", "http://localhost:*", "https://127.0.0.1:*", "https://localhost:*"};
}

RedirectAllowList::RedirectAllowList(std::string siteUrl, const std::vector<std::string> &patterns)
    : _siteUrl(std::move(siteUrl))
{
    if (const auto site = parseUrlOrigin(_siteUrl)) {
        _rules.push_back({*site, false});
    }
    for (const std::string &pattern : patterns) {
        const bool anyPort = pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ":*") == 0;
        if (const auto origin = parseUrlOrigin(anyPort ? pattern.substr(0, pattern.size() - 2) : pattern)) {
            _rules.push_back({*origin, anyPort});
        }
    }
}

bool RedirectAllowList::allows(const std::string &url) const
{
    const auto origin = parseUrlOrigin(url);
    if (!origin) {
        return false;
    }
    for (const Rule &rule : _rules) {
        if (rule.origin.scheme == origin->scheme && rule.origin.host == origin->host
            && (rule.anyPort || rule.origin.port == origin->port)) {
            return true;
        }
    }
    return false;
}

std::string RedirectAllowList::resolve(const std::string &wanted) const
{
    return !wanted.empty() && allows(wanted) ? wanted : _siteUrl;
}

} // namespace backend
