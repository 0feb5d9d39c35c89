#pragma once

#include <QWidget>

// Five stars in the primary colour, as many filled as the rating (the rest outlined), as wide as their content.
class FeedbackStarRating : public QWidget {
    Q_OBJECT
public:
    FeedbackStarRating(qint64 rating, int starSize, QWidget *parent = nullptr);

    qint64 rating() const { return _rating; }
    void setRating(qint64 rating);
    // How many stars are drawn filled.
    int filledCount() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 _rating;
    int _starSize;
};
