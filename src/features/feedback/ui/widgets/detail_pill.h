#pragma once

#include <QColor>
#include <QLabel>

// A pill-shaped label: bordered in the tone colour (the theme's border colour without one), filled with the tone
// colour at `fillOpacity` (the panel surface without a tone), the text in `textColor` when given. One line when
// `singleLine` (the whole text in its tool tip), cut with an ellipsis when the pill is given less than its width;
// else wrapping. The text is always plain; small body text, weight 500, unless told otherwise.
class FeedbackDetailPill : public QLabel {
    Q_OBJECT
public:
    FeedbackDetailPill(const QString &text, QColor tone = {}, QColor textColor = {}, double fillOpacity = 0.0,
                       bool singleLine = true, QWidget *parent = nullptr);

    QColor tone() const { return _tone; }
    // The whole label (text() is what shows, cut when one line does not hold it).
    const QString &fullText() const { return _fullText; }
    // Shows another label (a language switch), cut to the width the pill is given as before.
    void setFullText(const QString &text);
    void setTextStyle(const char *textStyle, int weight);
    // Gives the pill another tone (none: the theme's border and panel colours), as the constructor takes it.
    void setTone(QColor tone, QColor textColor, double fillOpacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _applyStyle();
    void _elide();
    // How much wider the whole label is than what shows.
    int _cutWidth() const;

    QString _fullText;
    QColor _tone;
    QColor _textColor;
    double _fillOpacity;
    bool _singleLine;
    int _weight = 500;
};
