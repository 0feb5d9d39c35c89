#pragma once

#include "database.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The texts the local backend writes for an owner to read (issue themes, weekly summaries), in the languages the
// console offers. The owner's language is the `language` of their settings ("de-DE", "pt_BR", "fr"...); English when
// they have none or one the console does not offer.
namespace backend {

enum class OwnerLanguage {
    en,
    de,
    fr,
    es,
    it,
    nl,
    pt,
    sv,
    da,
    cs,
    pl,
    ru,
    el
};
inline constexpr std::size_t kOwnerLanguageCount = 13;

// One text per owner language, in the order of OwnerLanguage.
using OwnerText = std::array<const char *, kOwnerLanguageCount>;

// Noun forms after a number: one, few (2 to 4 where the language sets them apart) and many.
struct CountedNoun {
    const char *one;
    const char *few;
    const char *many;
};

struct OwnerTexts {
    const char *code; // "en", "de"...
    const char *colon; // between a category and what is said of it: ": ", in French " : "
    const char *andWord; // " and "
    const char *openQuote;
    const char *closeQuote;
    char decimalMark;
    bool lowerCaseCategories; // category names inside a sentence start in lower case (not so in German)
    std::array<const char *, 5> categories; // in the order of kCategories
    // Patterns; {n}, {m}, {cat}, {Cat}, {avg}, {quote}, {guests}, {complaints}, {list}, {theme} are filled in.
    const char *plainHeadline; // a theme nobody could name
    const char *themeDescription;
    const char *plainDescription;
    const char *summaryOpening;
    const char *mostDiscussed;
    const char *mostComplained;
    const char *problemWithTheme;
    const char *problemWithQuote;
    const char *strength;
    CountedNoun guests;
    CountedNoun complaints;
};

OwnerLanguage ownerLanguageFromTag(const std::string &tag);
// The language of the restaurant's owner.
OwnerLanguage restaurantOwnerLanguage(Database &db, const std::string &restaurantId);
const OwnerTexts &ownerTexts(OwnerLanguage language);

// The category's name as the console shows it ("Service", "Bedienung"... as the owner's language has it).
std::string categoryName(OwnerLanguage language, const std::string &category);
// The name as it stands inside a sentence.
std::string categoryNameInText(OwnerLanguage language, const std::string &category);
const char *countedNoun(OwnerLanguage language, const CountedNoun &noun, std::int64_t count);
// The figure with one decimal in the language's form ("3.5", "3,5").
std::string decimalText(OwnerLanguage language, double value);
// "a", "a and b", "a, b and c"
std::string joinedList(OwnerLanguage language, const std::vector<std::string> &items);
// The pattern with each {name} replaced by its value.
std::string filledText(std::string pattern, const std::vector<std::pair<std::string, std::string>> &values);
// The text in lower case, as Unicode defines it without regard to a language.
std::string lowerCaseText(const std::string &text);

} // namespace backend
