#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"

#include <QList>
#include <QString>

#include <optional>

// A built-in starting point of the card designer. The five templates are fixed values of the program, never
// stored; a design made from one carries its id in `templateId`. "classic-safe" gives the built-in default design.
class ZQrCodeTemplate {
public:
    ZQrCodeTemplate(QString id, QString name, ZQrCodeDesign design);

    static const ZQrCodeTemplate &classicSafe();
    static const ZQrCodeTemplate &smoothBrand();
    static const ZQrCodeTemplate &dotsBistro();
    static const ZQrCodeTemplate &elegantTableTent();
    static const ZQrCodeTemplate &minimalSticker();
    // The five in the order the designer shows them.
    static const QList<ZQrCodeTemplate> &builtIn();
    // toDesign() of "classic-safe".
    static ZQrCodeDesign builtInDefaultDesign();

    // The design with `templateId` and `name` set to this template's; no id.
    ZQrCodeDesign toDesign() const;

    // The catalogue key of the template's name, and of the headline the designer puts in the place of the German
    // headline of the design (none for templates without one).
    ZQrCodesStrings nameKey() const;
    std::optional<ZQrCodesStrings> headlineKey() const;

    const QString &id() const { return _id; }
    const QString &name() const { return _name; }
    const ZQrCodeDesign &design() const { return _design; }

private:
    QString _id;
    QString _name;
    ZQrCodeDesign _design;
};
