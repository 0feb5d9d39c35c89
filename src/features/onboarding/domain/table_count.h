#pragma once

#include <QString>

#include <optional>

// How the wizard reads the number of tables typed by the owner. The text, trimmed, is a whole number when it is
// an optional sign followed by ASCII decimal digits only, and fits in 64 bits; anything else is no number.
class OnboardingTableCount {
public:
    static constexpr int minCount = 1;
    static constexpr int maxCount = 50;
    static constexpr int maxPreviewChips = 8;

    static std::optional<qint64> parse(const QString &text);
    // A count the wizard creates tables for: a whole number from minCount to maxCount.
    static std::optional<int> valid(const QString &text);
    // How many preview chips follow the text: none for no number, else the number kept within 1..maxPreviewChips.
    static int previewChipCount(const QString &text);
};
