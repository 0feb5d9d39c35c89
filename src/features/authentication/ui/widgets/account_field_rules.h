#pragma once

#include <QString>

// The checks of the account forms' fields; each returns the error text, or an empty text when the value is fine.

// An e-mail address: required after trimming, and it must hold an "@".
QString zAccountEmailError(const QString &value);
// A new password, as typed (not trimmed): required, at least 6 UTF-16 code units.
QString zNewPasswordError(const QString &value);
