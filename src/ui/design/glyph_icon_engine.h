#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

// Paints one glyph of the icon font at whatever size Qt asks for, so icons stay sharp at every scale. The normal
// colour serves the off state; the active colour (when valid) the on state and the selected mode, as checkable
// navigation entries need. Disabled icons are the normal colour at 38 %.
class ZGlyphIconEngine : public QIconEngine {
public:
    ZGlyphIconEngine(QString family, QString glyph, QColor color, QColor activeColor = {});

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine *clone() const override;
    QString key() const override;
    QString iconName() override;

    QColor colorFor(QIcon::Mode mode, QIcon::State state) const;

private:
    QString _family;
    QString _glyph;
    QColor _color;
    QColor _activeColor;
};
