#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <memory>

class QTextLayout;

// A plain text shaped once for one font and measured at any width as QFontMetrics::boundingRect(0, 0, width,
// height, flags, text) measures it. Font metrics lay the whole text out anew for every rectangle asked about, and
// shaping the text is most of that work: a label that layouts ask for its size and its height at many widths
// shapes its text once here and only breaks it into lines again for each width. The shaped texts of a thread are
// bounded together (kCharactersKept): past that, those measured longest ago let their shaping go and shape their
// text again when next measured.
class ZShapedText {
public:
    static constexpr qsizetype kCharactersKept = 200'000;

    ZShapedText();
    ~ZShapedText();
    ZShapedText(const ZShapedText &) = delete;
    ZShapedText &operator=(const ZShapedText &) = delete;

    // Whether boundingRect measures `text` with `flags` as the font metrics do: a text without mnemonics
    // (Qt::TextShowMnemonic, Qt::TextHideMnemonic), length variants or justified lines.
    static bool handles(const QString &text, int flags);

    // The rectangle that `text` in `font` takes within (0, 0, width, height) with `flags` (alignment and text flags
    // as for QFontMetrics::boundingRect); `text` and `flags` must be handled (see handles()).
    QRect boundingRect(const QFont &font, int width, int height, int flags, const QString &text);

    // The characters of the texts of this thread kept shaped.
    static qsizetype charactersKept();

private:
    // Prepares the layout of `text` in `font` with the flags that change how it is shaped or broken.
    void prepare(const QFont &font, int flags, const QString &text);
    // Marks this text as measured last, and lets the shaping of the ones measured longest ago go past the bound.
    void keep();
    void release();
    void unlink();

    QString _text;
    QFont _font;
    int _shapingFlags = -1;
    bool _empty = true;
    std::unique_ptr<QTextLayout> _layout;
    // The shaped texts of this thread, measured last first.
    ZShapedText *_newer = nullptr;
    ZShapedText *_older = nullptr;
    bool _listed = false;
};
