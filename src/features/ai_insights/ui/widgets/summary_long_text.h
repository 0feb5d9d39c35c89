#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVBoxLayout;
class ZButton;
class ZWrapAnywhereLabel;

// A text of the summary pages that may be of any length (AI texts, labels): the first part of it, at most
// `previewLength` characters, in a wrapping plain-text label (a word wider than the label breaks between grapheme
// clusters); when more follows, a "Show more" button below adds the next part of that length in a label of its
// own, until the whole text is shown. Whatever the text, no layout of the widget handles more than one part at a
// time, and its width never follows the text. A new text is shown on the labels there are (a label whose part stays
// keeps its selection). Object names: the first label carries `objectName`, the labels added later
// "<objectName>More", the button "<objectName>ShowMore".
class SummaryLongText : public QWidget {
    Q_OBJECT
public:
    // A few paragraphs: a weekly summary as the AI writes it shows in full, and a part of any shape (a single word
    // included) is laid out well within a frame's budget.
    static constexpr qsizetype kPreviewLength = 1500;

    SummaryLongText(const QString &text, const char *objectName, const char *style,
                    qsizetype previewLength = kPreviewLength, QWidget *parent = nullptr);

    QString fullText() const { return _text; }
    // Shows `text` instead: its first part, or with `keepShown` at least as much of it as was shown.
    void setText(const QString &text, bool keepShown);
    // Text selection with the mouse in every label, those added later included.
    void setSelectable(bool selectable);
    // Adds the next part (what the button does).
    void showMore();

    // The first part of `text` of at most `length` characters (as partLength cuts it), followed by "…" when more of
    // the text follows: for the places that show a text on one line or in a few lines only.
    static QString leading(const QString &text, qsizetype length);
    // The length of the part of `text` that starts at `from` and holds at most `length` characters: it ends at a
    // line-break opportunity (after a blank, for instance) inside its last fifth when there is one, else between two
    // grapheme clusters.
    static qsizetype partLength(const QString &text, qsizetype from, qsizetype length);

private:
    // Shows the parts of the text, from the first on, until at least `length` characters show.
    void showParts(qsizetype length);

    QString _text;
    QString _objectName;
    const char *_style;
    qsizetype _partLength;
    qsizetype _shown = 0;
    bool _selectable = false;
    QVBoxLayout *_column;
    // One label per part shown, in order.
    QList<ZWrapAnywhereLabel *> _parts;
    ZWrapAnywhereLabel *_first = nullptr;
    ZButton *_more = nullptr;
};
