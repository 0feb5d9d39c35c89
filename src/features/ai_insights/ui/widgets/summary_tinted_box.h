#pragma once

#include <QColor>
#include <QFrame>

#include <functional>

// A box with rounded corners (16 pixels) on a colour read when it paints: the soft primary of the theme, or a
// fixed colour at some opacity. Its layout holds the content.
class SummaryTintedBox : public QFrame {
    Q_OBJECT
public:
    using Color = std::function<QColor(const QWidget *context)>;

    explicit SummaryTintedBox(Color color, QWidget *parent = nullptr);
    // The primary-soft box of the banner and the topic tiles.
    static Color primarySoft();
    // `color` at `opacity` (0 to 1).
    static Color tint(QColor color, double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Color _color;
};
