#pragma once

#include <QList>
#include <QtGlobal>

// The records of a list answer that could be read, and how many of its rows could not.
template <typename T>
struct ZRowList {
    QList<T> rows;
    int skipped = 0;

    // Every row the answer held, read or not.
    qsizetype received() const { return rows.size() + skipped; }

    friend bool operator==(const ZRowList &, const ZRowList &) = default;
};
