#pragma once

#include <QLabel>

// A word-wrapped plain-text label of at most a given number of lines; the last line shown ends in an ellipsis when
// more text follows. A word wider than the label breaks anywhere (as in ZWrapAnywhereLabel), and the label's
// minimum width never follows its text. fullText() keeps the whole text.
class ZClampedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZClampedLabel(const QString &text = {}, int maximumLines = 1, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return _fullText; }
    void setMaximumLines(int lines);
    int maximumLines() const { return _lines; }

    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    QString _fullText;
    int _lines;
};
