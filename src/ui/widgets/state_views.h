#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

// The views of one part of a page, one for each of its states (loading, failed, empty and the data; or the steps of
// a form), built once and kept: one is shown, the others are hidden and keep what they hold (texts typed, scroll
// positions, cards). A hidden view takes no room, so the part is as tall as the view shown (where a QStackedWidget
// is as tall as its tallest page).
//
//     auto *views = new ZStateViews;
//     QWidget *loading = views->add(buildSpinner());
//     QWidget *list = views->add(buildList(), 1);
//     ...
//     views->setCurrent(isLoading ? loading : list);   // on every state change
class ZStateViews : public QWidget {
    Q_OBJECT
public:
    explicit ZStateViews(QWidget *parent = nullptr);

    // Adds `view`, hidden, with the layout stretch `stretch`; returns it.
    template <typename View>
    View *add(View *view, int stretch = 0)
    {
        _add(view, stretch);
        return view;
    }

    // Shows `view` (one of those added) and hides the others; nothing changes when it is already the one shown.
    void setCurrent(QWidget *view);
    QWidget *current() const { return _current; }

private:
    void _add(QWidget *view, int stretch);

    QVBoxLayout *_layout;
    QList<QWidget *> _views;
    QWidget *_current = nullptr;
};
