#pragma once

#include "owner_texts.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the complaints of one category share, told in the owner's language: the themes their words name in the
// languages guests write (long waits, the bill, noise, small portions...), else a word that several of them use.
// Function words of those languages and the category's own names count for nothing. The quotes are folded in one at
// a time; only counts and one example per theme are kept.
namespace backend {

class ComplaintThemes {
public:
    explicit ComplaintThemes(std::string category);

    // One complaint's quote. Guests who wrote the same words each count.
    void add(const std::string &quote);
    std::size_t quotes() const { return _quotes; }

    // What two complaints or more share ("long waits and the bill", "“Kellnerin”"); empty when nothing is.
    std::string sharedTheme(OwnerLanguage language) const;
    // A quote that says the shared theme; the first quote when nothing is shared.
    const std::string &example() const;
    // "Service: long waits and the bill", or "3 guests raised service issues" when nothing is shared.
    std::string headline(OwnerLanguage language, std::int64_t guests) const;
    // How many complaints say it, the average rating and an example.
    std::string description(OwnerLanguage language, std::int64_t guests, double averageRating) const;

private:
    struct Count {
        int complaints = 0;
        std::string example;
        std::string writtenForm; // a word as the first guest wrote it
    };
    // The themes shared, best first: at most two themes of the lexicon, else one word.
    std::vector<std::pair<std::string, const Count *>> _shared(OwnerLanguage language) const;

    std::string _category;
    std::map<std::size_t, Count> _themes; // index into the lexicon
    std::map<std::string, Count> _words; // in lower case
    // What each distinct quote names (themes, then words), by the quote's hash: a quote many guests wrote is read once.
    struct Named {
        std::vector<std::size_t> themes;
        std::vector<std::pair<std::string, std::string>> words; // lower case, as written
    };
    std::map<std::size_t, Named> _named;
    std::string _firstQuote;
    std::size_t _quotes = 0;
};

} // namespace backend
