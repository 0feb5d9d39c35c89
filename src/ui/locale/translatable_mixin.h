#pragma once

#include "ui/locale/localization.h"
#include "ui/locale/localized_texts.h"

#include <QString>

#include <concepts>
#include <optional>
#include <type_traits>

// A text catalogue is an enum class of keys, numbered from 0 without gaps, with one lookup function beside it:
//
//     enum class ZGeneralStrings { appName, save, ... };
//     std::optional<ZLocalizedTexts> zCatalogueTexts(ZGeneralStrings key);
//
// The lookup (in the catalogue's .cpp) is a switch over every key without a default, so the compiler refuses a
// key without texts, and ZLocalizedTexts refuses a key without all 15 of them. It gives nothing for a value that
// is not a key.
template <typename Key>
concept ZCatalogueKey = std::is_enum_v<Key> && requires(Key key)
{
    {
        zCatalogueTexts(key)
        } -> std::same_as<std::optional<ZLocalizedTexts>>;
};

// What every key of a catalogue offers: tr, trArgs, tpArgs for the current locale, and en, its English text.
template <ZCatalogueKey Key>
struct ZTranslatableMixin {
    static QString tr(Key key)
    {
        return withTexts(key, [](ZTextMap map) { return ZLocalization::of().tr(map); });
    }

    static QString trArgs(Key key, const ZTextArgs &args)
    {
        return withTexts(key, [&args](ZTextMap map) { return ZLocalization::of().trArgs(map, args); });
    }

    static QString tpArgs(Key key, qint64 count, const ZTextArgs &args)
    {
        return withTexts(key, [&](ZTextMap map) { return ZLocalization::of().tpArgs(map, count, args); });
    }

    // The "en_US" text whatever the current locale.
    static QString en(Key key)
    {
        return withTexts(key, [](ZTextMap map) { return ZLocalization::en(map); });
    }

    // The number of keys (the catalogue's keys are 0 .. keyCount() - 1).
    static int keyCount()
    {
        static const int count = [] {
            int n = 0;
            while (zCatalogueTexts(static_cast<Key>(n)))
                ++n;
            return n;
        }();
        return count;
    }

private:
    template <typename F>
    static QString withTexts(Key key, F &&lookup)
    {
        const std::optional<ZLocalizedTexts> texts = zCatalogueTexts(key);
        return texts ? lookup(texts->map()) : QString();
    }
};

// Call forms for pages: tr(ZGeneralStrings::save). Inside a QObject subclass QObject::tr hides the free tr, so
// write ::tr(ZGeneralStrings::save) there (the compiler points it out).
template <ZCatalogueKey Key>
QString tr(Key key)
{
    return ZTranslatableMixin<Key>::tr(key);
}

template <ZCatalogueKey Key>
QString trArgs(Key key, const ZTextArgs &args)
{
    return ZTranslatableMixin<Key>::trArgs(key, args);
}

template <ZCatalogueKey Key>
QString tpArgs(Key key, qint64 count, const ZTextArgs &args)
{
    return ZTranslatableMixin<Key>::tpArgs(key, count, args);
}

template <ZCatalogueKey Key>
QString en(Key key)
{
    return ZTranslatableMixin<Key>::en(key);
}
