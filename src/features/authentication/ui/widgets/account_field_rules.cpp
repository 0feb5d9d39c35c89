/*
 * Each check runs its tests in order and returns the text of the first that fails.
 */
#include "features/authentication/ui/widgets/account_field_rules.h"

#include "features/authentication/ui/locale/authentication_strings.h"

using enum ZAuthenticationStrings;

QString zAccountEmailError(const QString &value)
{
    if (value.trimmed().isEmpty())
        return ::tr(enterYourEmail);
    if (!value.contains(u'@'))
        return ::tr(enterValidEmail);
    return QString();
}

QString zNewPasswordError(const QString &value)
{
    if (value.isEmpty())
        return ::tr(enterPassword);
    // Spaces count: "ab 12" has size 5 and is refused, "ab 123" has 6 and passes.
    if (value.size() < 6)
        return ::tr(passwordMinLength);
    return QString();
}
