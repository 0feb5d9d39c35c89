#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class ZButton;

// The foot of a list of the summary pages that is shown in part (highlights, topics): how many of how many entries
// are shown ("Showing 20 of 3000") and a "Show more" button that shows the next `step` entries as well, until every
// entry is shown; while every entry is shown the foot hides. `show` (count) shows the first `count` entries of the
// list. Object names: `objectName`, its count label "<objectName>Count", its button "<objectName>ShowMore".
class SummaryListInPart : public QWidget {
    Q_OBJECT
public:
    using Show = std::function<void(int count)>;

    SummaryListInPart(int step, Show show, const char *objectName, QWidget *parent = nullptr);

    int totalCount() const { return _total; }
    // The list now has `total` entries: its first `step` show, or with `keepShown` as many as showed before (at least
    // `step`, at most `total`).
    void setTotal(int total, bool keepShown);
    // Shows the next entries as well (what the button does).
    void showMore();

private:
    void showFirst(int count);
    void refreshCount();

    int _total = 0;
    int _step;
    Show _show;
    int _shown = 0;
    QLabel *_count;
    ZButton *_more;
};
