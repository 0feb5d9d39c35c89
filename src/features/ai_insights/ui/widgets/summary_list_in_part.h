#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class ZButton;

// The foot of a list of the summary pages that is shown in part (highlights, topics): how many of how many entries
// are shown ("Showing 20 of 3000") and a "Show more" button that adds the next `step` entries, until every entry is
// shown; then the foot hides. It adds the first `step` entries itself when it is made. Entries are added by
// `add` (from, to): the entries at those positions, `to` excluded. Object names: `objectName`, its count label
// "<objectName>Count", its button "<objectName>ShowMore".
class SummaryListInPart : public QWidget {
    Q_OBJECT
public:
    using Add = std::function<void(int from, int to)>;

    SummaryListInPart(int total, int step, Add add, const char *objectName, QWidget *parent = nullptr);

    int shownCount() const { return _shown; }
    int totalCount() const { return _total; }
    // Adds the next entries (what the button does).
    void showMore();

private:
    void refreshCount();

    int _total;
    int _step;
    Add _add;
    int _shown = 0;
    QLabel *_count;
    ZButton *_more;
};
