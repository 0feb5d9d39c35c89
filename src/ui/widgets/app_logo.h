#pragma once

#include <QWidget>

#include <array>

// The application logo (the resource :/assets/app/app_icon.png), drawn `logoSize` logical pixels square and
// clipped to a rectangle whose corners are arcs of `cornerRadius`.
class ZAppLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *kResourcePath = ":/assets/app/app_icon.png";
    // The sizes the console's pages draw the logo at: prepared at the primary screen's pixel ratio when the first
    // logo is built. Another size (or ratio) is prepared when first painted, from the icon read again.
    static constexpr std::array kPreparedSizes{28, 32, 48, 72, 96};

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
