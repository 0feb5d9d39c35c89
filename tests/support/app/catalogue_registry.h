#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One catalogue seen without its key type: its name, its number of keys and the texts of the key at an index.
struct ZCatalogueInfo {
    QString name;
    int keyCount = 0;
    std::function<std::optional<ZLocalizedTexts>(int)> texts;

    template <ZCatalogueKey Key>
    static ZCatalogueInfo of(QString name)
    {
        return {std::move(name), ZTranslatableMixin<Key>::keyCount(),
                [](int index) { return zCatalogueTexts(static_cast<Key>(index)); }};
    }
};

// Every text catalogue of the program, for the checks that each of them is complete and consistent. A new
// catalogue is added to the list in catalogue_registry.cpp.
class ZCatalogueRegistry {
public:
    static const QList<ZCatalogueInfo> &catalogues();
};
