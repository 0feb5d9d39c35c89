#pragma once

#include <QLabel>

// A plain-text label that wraps its text and shows at most `lines` lines of it; when more would follow, the last
// line shown ends in an ellipsis. fullText() keeps the whole text.
class ZClampedLabel : public QLabel {
    Q_OBJECT
public:
    ZClampedLabel(const QString &text, int lines, QWidget *parent = nullptr);

    const QString &fullText() const { return _full; }
    int heightForWidth(int width) const override;

    // The first `lines` lines of `text` wrapped at `width` in `font`, the last one cut with an ellipsis when more
    // follows.
    static QString clampedText(const QString &text, const QFont &font, int width, int lines);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString _full;
    int _lines;
};
