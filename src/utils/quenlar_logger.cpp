/*
 * Turns a log entry into a text box and hands its lines to a sink. The level methods all go
 * through _log(), which does nothing in builds that do not print and swallows exceptions from
 * formatting and from the sink. format() first collects header, message, error and stack trace as
 * wrapped rows and notes where each section starts, then frames the rows in a second pass.
 * Wrapping comes first because one input line can become several rows, which shifts the sections
 * after it.
 */
#include "utils/quenlar_logger.h"

#include "platform/errors/z_exception.h"

#include <QDateTime>

#include <cstdio>

namespace {

// "│ " + text + " │" fills the 80 columns.
constexpr int kTextWidth = QuenlarLogger::kBoxWidth - 4;
constexpr int kMaxStackLines = 40;

QString levelName(QuenlarLogger::Level level)
{
    switch (level) {
    case QuenlarLogger::Level::debug:
        return QStringLiteral("DEBUG");
    case QuenlarLogger::Level::info:
        return QStringLiteral("INFO");
    case QuenlarLogger::Level::warning:
        return QStringLiteral("WARNING");
    case QuenlarLogger::Level::error:
        return QStringLiteral("ERROR");
    }
    // Reached only by a value outside the four enumerators.
    return QStringLiteral("LOG");
}

QString rule(QChar left, QChar fill, QChar right)
{
    // The two end characters take the remaining columns: 78 + 2 = 80.
    return QString(left) + QString(QuenlarLogger::kBoxWidth - 2, fill) + QString(right);
}

// Splits text into lines of at most kTextWidth characters, at line breaks first; tabs become spaces.
void appendWrapped(QStringList &out, const QString &text)
{
    QString cleaned = text;
    // A tab's width on screen depends on its column, which would push the right border out of
    // line.
    cleaned.replace(QLatin1Char('\t'), QStringLiteral("    "));
    cleaned.remove(QLatin1Char('\r'));
    const QStringList lines = cleaned.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The loop below adds nothing for an empty line, so blank lines are kept here.
        if (line.isEmpty()) {
            out << QString();
            continue;
        }
        // With 76 columns of text, a line of 160 characters becomes rows of 76, 76 and 8.
        for (qsizetype at = 0; at < line.size(); at += kTextWidth)
            out << line.mid(at, kTextWidth);
    }
}

// Pads short text but does not cut long text, so it relies on rows already wrapped by
// appendWrapped().
QString boxed(const QString &text)
{
    return QStringLiteral("│ ") + text.leftJustified(kTextWidth, QLatin1Char(' ')) + QStringLiteral(" │");
}

void writeToStderr(QuenlarLogger::Level, const QStringList &lines)
{
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QuenlarLogger::QuenlarLogger() : _sink(writeToStderr) {}

// Calling an empty std::function throws, and _log() would swallow that, so an empty sink is
// replaced by the default.
QuenlarLogger::QuenlarLogger(Sink sink) : _sink(sink ? std::move(sink) : Sink(writeToStderr)) {}

void QuenlarLogger::d(const QString &message) const { _log(Level::debug, message, nullptr, {}); }
void QuenlarLogger::i(const QString &message) const { _log(Level::info, message, nullptr, {}); }
void QuenlarLogger::w(const QString &message) const { _log(Level::warning, message, nullptr, {}); }

void QuenlarLogger::e(const QString &message, std::exception_ptr error, const QString &stackTrace) const
{
    _log(Level::error, message, error, stackTrace);
}

void QuenlarLogger::_log(Level level, const QString &message, const std::exception_ptr &error,
                         const QString &stackTrace) const
{
    if constexpr (!printsInThisBuild())
        return;
    // Logging must never take the caller down.
    try {
        _sink(level, format(level, message, error, stackTrace));
    } catch (...) {}
}

QStringList QuenlarLogger::format(Level level, const QString &message, const std::exception_ptr &error,
                                  const QString &stackTrace)
{
    QStringList text;
    appendWrapped(text, levelName(level) + QStringLiteral("  ")
                            + QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    const qsizetype headerLines = text.size();
    appendWrapped(text, message);
    // -1 matches no row index, so an absent section gets no separator.
    qsizetype errorStart = -1;
    if (error) {
        errorStart = text.size();
        appendWrapped(text, errorTypeName(error) + QStringLiteral(": ") + errorText(error));
    }
    qsizetype stackStart = -1;
    if (!stackTrace.isEmpty()) {
        stackStart = text.size();
        QStringList stack = stackTrace.trimmed().split(QLatin1Char('\n'));
        // A trace of 45 lines keeps its first 40 and ends with "... 5 more lines". The limit
        // counts lines before wrapping, so the box can hold more rows.
        if (stack.size() > kMaxStackLines) {
            const qsizetype dropped = stack.size() - kMaxStackLines;
            stack = stack.mid(0, kMaxStackLines);
            stack << QStringLiteral("... %1 more lines").arg(dropped);
        }
        appendWrapped(text, stack.join(QLatin1Char('\n')));
    }

    QStringList out;
    out << rule(QChar(0x250C), QChar(0x2500), QChar(0x2510));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // With one header row, two message rows and an error, separators go before rows 1 and 3.
        if (i == headerLines || i == errorStart || i == stackStart)
            out << rule(QChar(0x251C), QChar(0x2504), QChar(0x2524));
        out << boxed(text.at(i));
    }
    out << rule(QChar(0x2514), QChar(0x2500), QChar(0x2518));
    return out;
}
