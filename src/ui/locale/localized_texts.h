#pragma once

#include <array>
#include <cstddef>
#include <span>

// One entry of a text map: a catalogue tag ("de_DE", "en", ...) and its UTF-8 text. A null text is an entry that
// holds no text.
struct ZTextEntry {
    const char *tag;
    const char *text;
};

// A text map in its declared order, as the lookup reads it.
using ZTextMap = std::span<const ZTextEntry>;

// The 15 texts of one catalogue key, in the order of ZLocalization::supportedLanguages(). The constructor takes
// exactly one text per locale and runs at compile time, so a missing, null or empty text does not compile.
class ZLocalizedTexts {
public:
    static constexpr std::size_t localeCount = 15;
    static constexpr std::array<const char *, localeCount> catalogueTags = {
        "cs_CZ", "da_DK", "nl_NL", "en_GB", "en_US", "fr_FR", "de_DE", "el_GR",
        "it_IT", "pl_PL", "pt_PT", "pt_BR", "ru_RU", "es_ES", "sv_SE"};

    consteval ZLocalizedTexts(const char *cs_CZ, const char *da_DK, const char *nl_NL, const char *en_GB,
                              const char *en_US, const char *fr_FR, const char *de_DE, const char *el_GR,
                              const char *it_IT, const char *pl_PL, const char *pt_PT, const char *pt_BR,
                              const char *ru_RU, const char *es_ES, const char *sv_SE)
        : _entries{}
    {
        const std::array<const char *, localeCount> texts = {cs_CZ, da_DK, nl_NL, en_GB, en_US, fr_FR, de_DE, el_GR,
                                                             it_IT, pl_PL, pt_PT, pt_BR, ru_RU, es_ES, sv_SE};
        for (std::size_t i = 0; i < localeCount; ++i) {
            if (texts[i] == nullptr || texts[i][0] == '\0')
                throw "every locale needs a non-empty text";
            _entries[i] = ZTextEntry{catalogueTags[i], texts[i]};
        }
    }

    constexpr ZTextMap map() const { return _entries; }
    // The text of the locale at this position of the supported list.
    constexpr const char *text(std::size_t localeIndex) const { return _entries[localeIndex].text; }

private:
    std::array<ZTextEntry, localeCount> _entries;
};
