#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

// The one logging facade. Each entry is framed in a box 80 characters wide and written to stderr; in a release
// build (NDEBUG or QT_NO_DEBUG) nothing is printed at any level. The logger prints exactly what callers hand it
// and nothing else: no request data, no tokens.
class QuenlarLogger {
public:
    enum class Level {
        debug,
        info,
        warning,
        error
    };

    // Receives the framed lines of one entry. The default writes them to stderr.
    using Sink = std::function<void(Level level, const QStringList &lines)>;

    static constexpr int kBoxWidth = 80;

    QuenlarLogger();
    explicit QuenlarLogger(Sink sink);

    // Whether this build prints at all (debug builds only).
    static constexpr bool printsInThisBuild()
    {
#if defined(NDEBUG) || defined(QT_NO_DEBUG)
        return false;
#else
        return true;
#endif
    }

    void d(const QString &message) const;
    void i(const QString &message) const;
    void w(const QString &message) const;
    // An error entry; the failure's type and text form and the stack trace are attached when given.
    void e(const QString &message, std::exception_ptr error = nullptr, const QString &stackTrace = {}) const;

    // The framed lines of one entry (no line is longer than kBoxWidth).
    static QStringList format(Level level, const QString &message, const std::exception_ptr &error = nullptr,
                              const QString &stackTrace = {});

private:
    void _log(Level level, const QString &message, const std::exception_ptr &error, const QString &stackTrace) const;

    Sink _sink;
};
