#pragma once

#include <QLocale>
#include <QString>

// A locale as this program compares it: a language code and an optional country code, nothing else. QLocale is
// not used for this, since it fills in a country of its own ("pt" becomes pt_BR), and "pt" alone must stay "pt".
class ZAppLocale {
public:
    ZAppLocale() = default;
    explicit ZAppLocale(QString languageCode, QString countryCode = {});

    const QString &languageCode() const { return _languageCode; }
    const QString &countryCode() const { return _countryCode; }

    // "en-US", or "de" for a locale without a country: the form that is stored, sent and compared.
    QString tag() const;
    // "en_US": the key of a text inside a catalogue.
    QString catalogueTag() const;
    // The matching QLocale, for number formats and Qt's own texts.
    QLocale toQLocale() const;

    friend bool operator==(const ZAppLocale &, const ZAppLocale &) = default;

private:
    QString _languageCode;
    QString _countryCode;
};
