#pragma once

#include <QString>

// The theme behind the biggest issue as the backend's AI names it: a headline (never empty), a description (may
// be empty), and whether the backend answered from its cache. Equal when all three fields are equal.
struct IssueTheme {
    QString headline;
    QString description;
    bool cached = false;

    friend bool operator==(const IssueTheme &, const IssueTheme &) = default;
};
