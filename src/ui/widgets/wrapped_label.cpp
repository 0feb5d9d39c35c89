#include "ui/widgets/wrapped_label.h"

ZWrappedLabel::ZWrappedLabel(QWidget *parent) : QLabel(parent) { setWordWrap(true); }

void ZWrappedLabel::checkKey() const
{
    Key key{text(), font(), contentsMargins(), margin(), indent(), alignment(), textFormat(), wordWrap()};
    if (key == _key)
        return;
    _key = std::move(key);
    _heights.clear();
    _sizeHint = {};
    _minimumSizeHint = {};
}

int ZWrappedLabel::heightForWidth(int width) const
{
    checkKey();
    const auto known = _heights.constFind(width);
    if (known != _heights.constEnd())
        return *known;
    const int height = QLabel::heightForWidth(width);
    _heights.insert(width, height);
    return height;
}

QSize ZWrappedLabel::sizeHint() const
{
    checkKey();
    if (!_sizeHint.isValid())
        _sizeHint = QLabel::sizeHint();
    return _sizeHint;
}

QSize ZWrappedLabel::minimumSizeHint() const
{
    checkKey();
    if (!_minimumSizeHint.isValid())
        _minimumSizeHint = QLabel::minimumSizeHint();
    return _minimumSizeHint;
}

#include "moc_wrapped_label.cpp"
