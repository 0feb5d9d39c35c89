#pragma once

#include <QRegularExpression>
#include <QStringList>

// One more than the highest number among names of a numbered form ("Table 7", "Design 3"): each name is trimmed
// and matched against `pattern`, whose first group captures the digits. 1 when none matches. Numbers too large for
// 64 bits, and the largest one (it has no successor), are skipped.
qint64 nextNumberAfterHighest(const QStringList &names, const QRegularExpression &pattern);
