/*
 * Paints a rating as a row of five square stars, with the filled ones first; the raw rating is
 * kept and limited only when stars are counted.
 */
#include "features/feedback/ui/widgets/star_rating.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"

#include <QPainter>

#include <algorithm>

FeedbackStarRating::FeedbackStarRating(qint64 rating, int starSize, QWidget *parent)
    : QWidget(parent), _rating(rating), _starSize(starSize)
{
    setObjectName(QStringLiteral("feedbackStarRating"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("%1 / 5").arg(rating));
}

void FeedbackStarRating::setRating(qint64 rating)
{
    // An unchanged rating causes no repaint. A changed one needs no new layout, as the size
    // depends on the star size alone.
    if (rating == _rating)
        return;
    _rating = rating;
    setAccessibleName(QStringLiteral("%1 / 5").arg(rating));
    update();
}

// Clamped before narrowing to int, so a huge value cannot wrap: 7 gives 5 and -2 gives 0.
int FeedbackStarRating::filledCount() const { return int(std::clamp<qint64>(_rating, 0, 5)); }

QSize FeedbackStarRating::sizeHint() const { return QSize(_starSize * 5, _starSize); }

void FeedbackStarRating::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor color = ZColors::primary(this);
    // Rendered at the screen's pixel ratio to stay sharp. With rating 3 and size 16, filled stars
    // land at x = 0, 16 and 32, outlined ones at 48 and 64.
    const QPixmap filled = ZIcons::pixmap(QStringLiteral("star"), color, _starSize, devicePixelRatioF());
    const QPixmap outlined = ZIcons::pixmap(QStringLiteral("star_outline"), color, _starSize, devicePixelRatioF());
    for (int i = 0; i < 5; ++i)
        painter.drawPixmap(i * _starSize, 0, i < filledCount() ? filled : outlined);
}

#include "moc_star_rating.cpp"
