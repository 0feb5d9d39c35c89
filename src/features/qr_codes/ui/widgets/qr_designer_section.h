#pragma once

#include <QFrame>

class QToolButton;
class QVBoxLayout;
class QWidget;

// An expandable tile of the designer's options panel: a header with the title and a chevron, and the content
// below it while expanded. Expanded it is tinted with the soft primary colour and outlined in the primary colour;
// collapsed it sits on the panel surface with the border colour; corners of radius 6.
class ZQrDesignerSection : public QFrame {
    Q_OBJECT
public:
    explicit ZQrDesignerSection(const QString &objectName, bool initiallyExpanded, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    bool isExpanded() const { return _expanded; }
    void setExpanded(bool expanded);
    QVBoxLayout *contentLayout() const { return _contentLayout; }
    QToolButton *header() const { return _header; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _refreshHeader();

    bool _expanded;
    QToolButton *_header;
    QWidget *_content;
    QVBoxLayout *_contentLayout;
};
