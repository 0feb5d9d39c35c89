#pragma once

#include "utils/quenlar_logger.h"

#include <QString>

#include <chrono>

class QWidget;

// The floating notices for errors, information and success. A notice floats above the bottom edge of the
// top-level window of the widget that asks for it, replaces the notice showing there, closes by itself after the
// display time and outlives the page that showed it. Each notice is also written to the log as
// "[UI] <kind>: <text>". The text is shown as plain text.
class ZMessageToast {
public:
    enum class Kind {
        error,
        info,
        success
    };

    // The standard display time of a notice.
    static constexpr std::chrono::milliseconds kDefaultDisplayTime{4000};
    // The object name of the notice widget (a child of the top-level window).
    static constexpr const char *kObjectName = "messageToast";

    explicit ZMessageToast(QuenlarLogger logger);

    // In the theme's error colour; logged at error level.
    void showError(QWidget *context, const QString &text) const;
    // In the theme's primary colour; logged at info level.
    void showInfo(QWidget *context, const QString &text) const;
    // In the positive colour; logged at info level.
    void showSuccess(QWidget *context, const QString &text) const;
    void show(Kind kind, QWidget *context, const QString &text) const;

    // A plain notice with the text alone, in the colour of its kind, written to no log (pages whose notices are not
    // the application's).
    static void showPlain(QWidget *context, const QString &text, Kind kind = Kind::info,
                          std::chrono::milliseconds displayTime = kDefaultDisplayTime);
    // Notices float above `bar` (a bar of actions at the bottom of a page) while it is shown, so that they never
    // cover it.
    static void keepClearOf(QWidget *bar);

    // "error", "info", "success": the label of the kind in the log line.
    static QString label(Kind kind);
    // The notice that shows on the window of `context` now, or none.
    static QWidget *current(const QWidget *context);

    std::chrono::milliseconds displayTime() const { return _displayTime; }
    void setDisplayTime(std::chrono::milliseconds displayTime) { _displayTime = displayTime; }

private:
    static void present(Kind kind, QWidget *window, const QString &text, std::chrono::milliseconds displayTime);

    QuenlarLogger _logger;
    std::chrono::milliseconds _displayTime = kDefaultDisplayTime;
};
