#include "email_address.h"

#include "text_util.h"

#include <idn2.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace backend {

namespace {

bool isAscii(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

// NFC, then lower case, as Unicode defines both without regard to a language.
std::optional<std::string> lowerUnicode(const std::string &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    icu::UnicodeString normalized = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    normalized.toLower(icu::Locale::getRoot());
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

struct Idn2Free {
    void operator()(char *text) const { idn2_free(text); }
};

// The domain's Unicode form after IDNA2008 with the UTS 46 mapping (case and compatible forms folded): the ASCII
// form it has in DNS and its Unicode form name the same domain, and both read as the latter.
std::optional<std::string> canonicalDomain(const std::string &domain)
{
    const bool international = !isAscii(domain) || lowerText(domain).find("xn--") != std::string::npos;
    if (!international) {
        return lowerText(domain);
    }
    char *ascii = nullptr;
    if (idn2_to_ascii_8z(domain.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK) {
        return std::nullopt;
    }
    const std::unique_ptr<char, Idn2Free> asciiOwned(ascii);
    const std::string lowered = lowerText(ascii);
    char *unicode = nullptr;
    if (idn2_to_unicode_8z8z(lowered.c_str(), &unicode, 0) != IDN2_OK) {
        return std::nullopt;
    }
    const std::unique_ptr<char, Idn2Free> unicodeOwned(unicode);
    return std::string(unicode);
}

} // namespace

std::optional<std::string> canonicalEmail(const std::string &text)
{
    const std::string email = trimmedText(text);
    if (!validEmail(email) || !isValidUtf8(email)) {
        return std::nullopt;
    }
    const std::size_t at = email.find('@');
    const std::string localText = email.substr(0, at);
    const std::optional<std::string> local = isAscii(localText) ? lowerText(localText) : lowerUnicode(localText);
    const std::optional<std::string> domain = canonicalDomain(email.substr(at + 1));
    if (!local || !domain) {
        return std::nullopt;
    }
    const std::string canonical = *local + "@" + *domain;
    // Folding may not make an implausible address of a plausible one (a domain without a dot after it, say).
    return validEmail(canonical) ? std::optional<std::string>(canonical) : std::nullopt;
}

std::string emailForLookup(const std::string &text)
{
    return canonicalEmail(text).value_or(lowerText(trimmedText(text)));
}

} // namespace backend
