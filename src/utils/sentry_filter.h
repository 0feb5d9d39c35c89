#pragma once

#include "platform/crash/crash_event.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// Keeps the everyday failures of a network application (wrong passwords, expired links, missing sessions, lost
// connections, time-outs) out of crash reports.

// Whether ZAppError::report sends a caught failure at all: never for authentication failures, and not when the
// failure's text form holds one of the expected-error phrases.
bool shouldReportErrorToSentry(const std::exception_ptr &error);

// The crash-report client's before-send hook: the event unchanged, or nothing to drop it.
std::optional<ZCrashEvent> filterQuenlarSentryEvent(ZCrashEvent event);

namespace sentry_filter {

// The expected-error phrases (26) and the expected-event phrases (those 26 followed by 4 more), lower case.
const QStringList &expectedErrorPhrases();
const QStringList &expectedEventPhrases();

bool _containsAny(const QString &text, const QStringList &phrases);
QString _normalize(const QString &text);
bool _equalsNormalized(const std::optional<QString> &value, const QString &expected);
QString _eventText(const ZCrashEvent &event);
bool _isGoogleAutomatedNativeNoise(const ZCrashEvent &event);

} // namespace sentry_filter
