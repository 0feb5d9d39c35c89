/*
 * Turns the typed table count into a number once, in parse(), and lets valid() refuse what is out
 * of range while previewChipCount() pulls it into range instead.
 */
#include "features/onboarding/domain/table_count.h"

#include <algorithm>
#include <limits>

std::optional<qint64> OnboardingTableCount::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype position = 0;
    bool negative = false;
    if (position < trimmed.size() && (trimmed[position] == u'+' || trimmed[position] == u'-')) {
        negative = trimmed[position] == u'-';
        ++position;
    }
    if (position == trimmed.size())
        return std::nullopt;
    // Accumulated as a negative number, so that the smallest 64-bit value still fits.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; position < trimmed.size(); ++position) {
        const char16_t c = trimmed[position].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Checks before multiplying, since signed overflow is undefined. With value
        // -922337203685477580 a next digit 8 still fits and gives the lowest value, but for 9 the
        // limit becomes -922337203685477579 and the text is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<int> OnboardingTableCount::valid(const QString &text)
{
    const std::optional<qint64> number = parse(text);
    if (!number || *number < minCount || *number > maxCount)
        return std::nullopt;
    return static_cast<int>(*number);
}

int OnboardingTableCount::previewChipCount(const QString &text)
{
    const std::optional<qint64> number = parse(text);
    if (!number)
        return 0;
    // Zero and negative numbers still give one chip, though valid() refuses them: "-3" gives 1,
    // "20" gives 8.
    return static_cast<int>(std::clamp<qint64>(*number, 1, maxPreviewChips));
}
