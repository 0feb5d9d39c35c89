#pragma once

#include <QWidget>

// The application logo (the resource :/assets/app/app_icon.png), drawn `logoSize` logical pixels square and
// clipped to a rectangle whose corners are arcs of `cornerRadius`.
class ZAppLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *kResourcePath = ":/assets/app/app_icon.png";

    explicit ZAppLogo(int logoSize = 48, qreal cornerRadius = 12, QWidget *parent = nullptr);

    int logoSize() const { return _logoSize; }
    qreal cornerRadius() const { return _cornerRadius; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _logoSize;
    qreal _cornerRadius;
};
