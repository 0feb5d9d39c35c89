/*
 * Draws a glyph as text in a square font size and picks its colour from the icon's mode and state.
 * Both pixmap methods end in paint(), which works in the units of the rectangle it is given, so
 * scaledPixmap hands it device pixels.
 */
#include "ui/design/glyph_icon_engine.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

ZGlyphIconEngine::ZGlyphIconEngine(QString family, QString glyph, QColor color, QColor activeColor)
    : _family(std::move(family)), _glyph(std::move(glyph)), _color(std::move(color)),
      _activeColor(std::move(activeColor))
{}

QColor ZGlyphIconEngine::colorFor(QIcon::Mode mode, QIcon::State state) const
{
    const bool active = _activeColor.isValid() && (state == QIcon::On || mode == QIcon::Selected);
    QColor color = active ? _activeColor : _color;
    // The factor applies to whichever colour was chosen, so a disabled icon that is on keeps the
    // active colour: alpha 0.5 becomes 0.19.
    if (mode == QIcon::Disabled)
        color.setAlphaF(color.alphaF() * 0.38f);
    return color;
}

void ZGlyphIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const int edge = std::min(rect.width(), rect.height());
    if (edge <= 0)
        return;
    QFont font(_family);
    font.setPixelSize(edge);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(font);
    painter->setPen(colorFor(mode, state));
    painter->drawText(rect, Qt::AlignCenter, _glyph);
    painter->restore();
}

QPixmap ZGlyphIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap ZGlyphIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    const QSize device = size * scale;
    if (device.isEmpty())
        return {};
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), device), mode, state);
    }
    // Set after painting, since a ratio set earlier would scale the painter a second time: 24 at
    // 1.25 is painted as 30 by 30 pixels, then counts as 24 logical ones.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIconEngine *ZGlyphIconEngine::clone() const { return new ZGlyphIconEngine(_family, _glyph, _color, _activeColor); }

QString ZGlyphIconEngine::key() const { return QStringLiteral("ZGlyphIconEngine"); }

QString ZGlyphIconEngine::iconName() { return _glyph; }
