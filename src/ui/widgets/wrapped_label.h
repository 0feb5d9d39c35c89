#pragma once

#include "ui/widgets/shaped_text.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

// A word-wrapped label that remembers its size hints and its height for each width it was asked about, as long as
// its text, font and text placement stay the same. Nested layouts ask a wrapped label for its height at many
// widths, again and again, while a window is first shown, and style sheets make it forget its hints; each answer
// lays the whole text out anew, and with a font of many typographic features that dominated the time to the first
// paint of the account pages. A plain text is measured as the toolkit's label measures it, from one shaping of the
// text for all widths.
class ZWrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZWrappedLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    struct Key {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool wordWrap = false;
        QSize minimumSize;
        int maximumWidth = 0;
        bool operator==(const Key &) const = default;
    };
    // Forgets what was remembered when the text, font or placement changed since.
    void checkKey() const;
    // Whether the label shows a plain text that sizeForWidth measures as the toolkit's label does.
    bool measuresItself() const;
    // The size the label takes at `width` (-1: the width it prefers); the toolkit's label's own computation.
    QSize sizeForWidth(int width) const;

    mutable Key _key;
    mutable QHash<int, int> _heights;
    mutable QSize _sizeHint;
    mutable QSize _minimumSizeHint;
    mutable ZShapedText _shaped;
};
