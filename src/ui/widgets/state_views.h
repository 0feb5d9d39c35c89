#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

// The views of one part of a page, one for each of its states (loading, failed, empty and the data; or the steps of
// a form), built once and kept: one is shown, the others are hidden and keep what they hold (texts typed, scroll
// positions, cards). A hidden view takes no room, so the part is as tall as the view shown (where a QStackedWidget
// is as tall as its tallest page). A view fills the room the part has, or stands at the top of it at its own height
// with the rest of the room empty below it.
//
// A focus inside the view that is hidden moves into the view shown (its first widget that takes the focus by Tab,
// else the views themselves), so that it stays in the page rather than leaving for the window's next widget.
//
//     auto *views = new ZStateViews;
//     QWidget *loading = views->add(buildSpinner());
//     QWidget *empty = views->add(buildEmptyCard(), ZStateViews::Placement::top);
//     ...
//     views->setCurrent(isLoading ? loading : empty);   // on every state change
class ZStateViews : public QWidget {
    Q_OBJECT
public:
    enum class Placement {
        // The view takes all the room the part has.
        fill,
        // The view stands at the top of the room at its own height.
        top
    };

    explicit ZStateViews(QWidget *parent = nullptr);

    // Adds `view`, hidden, placed by `placement`; returns it.
    template <typename View>
    View *add(View *view, Placement placement = Placement::fill)
    {
        _add(view, placement);
        return view;
    }

    // Shows `view` (one of those added) and hides the others; nothing changes when it is already the one shown.
    void setCurrent(QWidget *view);
    QWidget *current() const { return _current; }

private:
    struct Entry {
        QWidget *view;
        Placement placement;
    };

    void _add(QWidget *view, Placement placement);

    QVBoxLayout *_layout;
    QList<Entry> _views;
    QWidget *_current = nullptr;
};
