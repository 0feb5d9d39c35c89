#pragma once

#include "url_origin.h"

#include <optional>
#include <string>
#include <vector>

namespace backend {

// Where mailed links and verification redirects may lead: the site URL's origin and the allowed addresses, each
// "scheme://host[:port]" or "scheme://host:*" for any port of that host, compared by scheme, host and port exactly.
// Any other address, or one that is not read as an address at all, gives the site URL.
class RedirectAllowList {
public:
    // The addresses allowed when none are configured: this machine, by name and by loopback address.
    static std::vector<std::string> defaultPatterns();

    RedirectAllowList(std::string siteUrl, const std::vector<std::string> &patterns);

    bool allows(const std::string &url) const;
    // The wanted address when it is allowed, else the site URL.
    std::string resolve(const std::string &wanted) const;

private:
    struct Rule {
        UrlOrigin origin;
        bool anyPort = false;
    };

    std::string _siteUrl;
    std::vector<Rule> _rules;
};

} // namespace backend
