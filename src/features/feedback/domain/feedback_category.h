#pragma once

#include <QList>
#include <QString>

#include <optional>

// What a guest rates: in this declaration order everywhere (lists of categories, the dashboard's statistics).
enum class FeedbackCategory {
    food,
    drinks,
    service,
    atmosphere,
    value,
};

// Lookups between categories and their ids ("food", "drinks", "service", "atmosphere", "value"), the form the
// backend stores and the feed's address carries.
struct FeedbackCategoryX {
    // The category whose id equals `id` exactly (case-sensitive), or none.
    static std::optional<FeedbackCategory> fromId(const QString &id);
    static QString id(FeedbackCategory category);
    // The five categories in canonical order.
    static const QList<FeedbackCategory> &all();
};
