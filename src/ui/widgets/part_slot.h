#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <memory>

// The place of a part of a card or page that shows in some of its states only, made once and kept for the states
// that show it again. While it shows, the part sits in the slot, with the slot's margins around it (the spacing
// that goes with the part); while it does not, the slot takes no room and the part waits off the widget tree, so
// that nothing finds it or lays it out, with its state (texts, connections) as it was. Parts of one card show side
// by side in any mix (a heading, a list, a notice below it); views of which one shows at a time are ZStateViews.
class ZPartSlot : public QWidget {
    Q_OBJECT
public:
    explicit ZPartSlot(QWidget *part, QMargins margins = {}, Qt::Alignment alignment = {}, QWidget *parent = nullptr);
    ~ZPartSlot() override;

    void setShown(bool shown);
    bool isShown() const { return _shown; }
    QWidget *part() const { return _part; }

private:
    QPointer<QWidget> _part;
    Qt::Alignment _alignment;
    // Holds the part while it does not show.
    std::unique_ptr<QWidget> _aside;
    bool _shown = true;
};
