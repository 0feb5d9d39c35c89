/*
 * Keeps a wanted scroll position alive as a child object of the scroll bar until the range is long
 * enough for it.
 */
#include "ui/widgets/scroll_restore.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

ZScrollRestore *pending(QScrollBar *bar) { return bar->findChild<ZScrollRestore *>({}, Qt::FindDirectChildrenOnly); }

} // namespace

ZScrollRestore::ZScrollRestore(QScrollBar *bar, int value) : QObject(bar), _value(value)
{
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (_done)
            return;
        // With 500 wanted and a maximum of 300 the bar stops at 300; once the maximum is 600 it
        // reaches 500 and the waiting ends.
        bar->setValue(_value);
        if (maximum >= _value) {
            _done = true;
            deleteLater();
        }
    });
    // This signal comes from the user's scrolling, not from setValue, so the restore does not end
    // itself.
    connect(bar, &QScrollBar::actionTriggered, this, [this] {
        _done = true;
        deleteLater();
    });
}

void ZScrollRestore::restore(QScrollArea *scroll, int value)
{
    if (!scroll)
        return;
    QScrollBar *bar = scroll->verticalScrollBar();
    if (ZScrollRestore *previous = pending(bar)) {
        previous->_done = true;
        delete previous;
    }
    bar->setValue(value);
    if (bar->maximum() < value)
        new ZScrollRestore(bar, value);
}

int ZScrollRestore::position(QScrollArea *scroll)
{
    if (!scroll)
        return 0;
    QScrollBar *bar = scroll->verticalScrollBar();
    const ZScrollRestore *restoring = pending(bar);
    // A finished restore stays a child until the event loop deletes it, hence the test of _done.
    return restoring && !restoring->_done ? restoring->_value : bar->value();
}

#include "moc_scroll_restore.cpp"
