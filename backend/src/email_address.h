#pragma once

#include <optional>
#include <string>

namespace backend {

// The one form of an e-mail address that every look-up of an account uses (sign-up, sign-in, recovery, resending a
// link, e-mail change), so that one mailbox has one account: the local part in lower case (Unicode, after NFC
// normalisation), the domain in lower case and, when it is an internationalised one, in its Unicode form as IDNA
// reads it (bob@MÜNCHEN.de and bob@xn--mnchen-3ya.de are both bob@münchen.de). None when the text, trimmed, is no
// plausible address (see validEmail) or its domain is no valid IDNA name.
std::optional<std::string> canonicalEmail(const std::string &text);

// The canonical form for a look-up; a text that is no address is only trimmed and lowered (it finds no account).
std::string emailForLookup(const std::string &text);

} // namespace backend
