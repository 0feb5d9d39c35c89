#pragma once

#include <QFont>
#include <QPushButton>

#include <optional>

// A push button for a text from data (a table label, a saved filter's name): the text is shown as itself (an '&'
// marks no shortcut) and cut with an ellipsis to the width the button gets. It asks for the width of its whole text
// but needs hardly any, so a long name gives way before the controls beside it do; the tool tip shows a cut text.
class ZElidedButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZElidedButton(const QString &text = {}, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return _fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int textWidth(const QString &text) const;
    int fullTextWidth() const;
    void refresh();

    QString _fullText;
    // The part of the full text shown, before '&' is written for a button.
    QString _shown;
    // The width of the whole text in the font it was measured in: layouts ask for the size hint often, and a long
    // text costs much to measure.
    struct Measure {
        QFont font;
        int width = 0;
    };
    mutable std::optional<Measure> _fullWidth;
};
