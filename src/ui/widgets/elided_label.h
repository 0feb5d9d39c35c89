#pragma once

#include <QFont>
#include <QLabel>

#include <optional>

// A one-line plain-text label that cuts its text with an ellipsis when it is wider than the space it gets. text()
// keeps the full text; the tool tip shows it while it is cut.
class ZElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return _fullText; }
    bool isElided() const { return _elided; }

    // The size of the full text, whatever the label shows now: a label that was cut for a narrow width asks for
    // its whole width again, and a layout that gives it room shows it whole.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    QString _fullText;
    bool _elided = false;
    // What the shown text was elided for: a resize or style change that leaves all three alone changes nothing.
    struct Elision {
        QString text;
        int width = -1;
        QFont font;
    };
    std::optional<Elision> _elidedFor;
};
