#pragma once

#include "ui/widgets/shaped_text.h"
#include "ui/widgets/wrapped_label.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QString>

// A word-wrapped plain-text label for text that comes from data (comments, names, AI texts): it wraps at word
// boundaries, and a word wider than the label breaks between two characters (whole grapheme clusters: an emoji
// sequence or a letter with its marks stays in one piece). Its minimum width never follows the text, so no word
// widens a page. fullText() keeps the text as given; the text shown carries zero-width break points inside the
// words that do not fit.
class ZWrapAnywhereLabel : public ZWrappedLabel {
    Q_OBJECT
public:
    explicit ZWrapAnywhereLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    // The same as setFullText, for callers that hold the label as what it is. A text given through QLabel::setText
    // is taken over as well, when the label is next laid out or painted.
    void setText(const QString &text) { setFullText(text); }
    QString fullText() const { return _fullText; }

    // `text` with a zero-width break point between the grapheme clusters of every word wider than `width` pixels in
    // `font`; the text as it is when every word fits.
    static QString breakable(const QString &text, const QFont &font, int width);
    // The least width a label of data text asks for: a few characters of its font, whatever its text.
    static int minimumTextWidth(const QFontMetrics &metrics);

    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textWidth(int width) const;
    void refresh();

    QString _fullText;
    // The text the label last showed itself.
    QString _shown;
    mutable QHash<int, int> _heights;
    mutable QFont _heightsFont;
    // The text broken for a width narrower than the one shown.
    mutable ZShapedText _narrower;
};
