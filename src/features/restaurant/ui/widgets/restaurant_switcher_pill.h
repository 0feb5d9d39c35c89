#pragma once

#include <QAbstractButton>

class QLabel;

// The pill of the restaurant switcher: a card-coloured box (semicircular ends when compact, 16 px corners
// otherwise) holding the restaurant's name in bold, optionally a label line under it, and the unfold-more icon.
// Names are shown as plain text, cut with an ellipsis.
class RestaurantSwitcherPill : public QAbstractButton {
    Q_OBJECT

public:
    RestaurantSwitcherPill(bool compact, QWidget *parent = nullptr);

    // `label` empty: no label line.
    void setContent(const QString &name, const QString &label);
    QString name() const { return _nameText; }
    QString label() const { return _labelText; }
    bool hasLabelLine() const;
    bool isCompact() const { return _compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();
    void elide();

    bool _compact;
    bool _hovered = false;
    QString _nameText;
    QString _labelText;
    QLabel *_name;
    QLabel *_label;
    QLabel *_icon;
};
