#pragma once

#include "features/restaurant/domain/restaurant_model.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// The restaurant switcher's bottom sheet: a modal panel anchored to the bottom of the window over a dimmed
// backdrop, with a drag handle, the heading "Restaurant", one entry per restaurant (the current one checked) and
// "Add restaurant" last. It is at most 72 % of the window's height; beyond that the list scrolls. A click on the
// backdrop or Escape dismisses it. It never runs an event loop of its own: choosing an entry emits its signal and
// closes the sheet, which deletes itself afterwards.
class RestaurantSwitcherSheet : public QFrame {
    Q_OBJECT

public:
    static constexpr double maxHeightFactor = 0.72;

    RestaurantSwitcherSheet(QWidget *window, QList<RestaurantModel> restaurants, QString currentId);
    ~RestaurantSwitcherSheet() override;

    // Shows the sheet over its window.
    void open();
    // Closes without a choice (emits closed).
    void dismiss();
    bool isOpen() const { return _open; }
    QWidget *panel() const { return _panel; }

Q_SIGNALS:
    void restaurantChosen(const QString &id);
    void addRestaurantChosen();
    // Once, after every kind of closing, before the sheet deletes itself.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void close(std::function<void()> afterClose);
    void place();
    // `primaryIcon`: the icon in the primary colour, else in the secondary text colour.
    QWidget *buildEntry(const QString &icon, bool primaryIcon, const QString &title, bool emphasised);

    QPointer<QWidget> _window;
    QFrame *_panel;
    QLabel *_heading = nullptr;
    QScrollArea *_scroll;
    QVBoxLayout *_list;
    bool _open = false;
    bool _closing = false;
};
