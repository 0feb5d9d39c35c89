#pragma once

#include <QString>

// A value compared in a table filter: text, a whole number, a floating-point number or a truth value. Numbers
// and truth values are written in PostgREST's literal form; text is sent as given (and percent-encoded).
class ZFilterValue {
public:
    ZFilterValue(const QString &text) : _text(text) {}
    ZFilterValue(const char *text) : _text(QString::fromUtf8(text)) {}
    ZFilterValue(bool value) : _text(value ? QStringLiteral("true") : QStringLiteral("false")) {}
    ZFilterValue(int value) : _text(QString::number(value)), _numeric(true) {}
    ZFilterValue(qint64 value) : _text(QString::number(value)), _numeric(true) {}
    ZFilterValue(double value) : _text(QString::number(value, 'g', 17)), _numeric(true) {}

    const QString &text() const { return _text; }
    bool isNumeric() const { return _numeric; }

private:
    QString _text;
    bool _numeric = false;
};
