#pragma once

#include <QObject>

class QScrollArea;
class QScrollBar;

// Brings a scroll area whose content is built again back to where the owner had it. The new content is laid out
// over several turns and is shorter until then, which would clamp the position (and a list redrawn after a
// deletion would jump to the top): until the content reaches `value` again the view shows as far down as it goes,
// and once it does, it stands at `value`. A later restore of the same area replaces this one; the owner scrolling
// ends it.
//
//     const int kept = ZScrollRestore::position(scroll);   // before the content is replaced
//     ... replace the content ...
//     ZScrollRestore::restore(scroll, kept);
class ZScrollRestore : public QObject {
    Q_OBJECT
public:
    static void restore(QScrollArea *scroll, int value);
    // Where the area stands, or is being brought back to.
    static int position(QScrollArea *scroll);

private:
    ZScrollRestore(QScrollBar *bar, int value);

    int _value;
    bool _done = false;
};
