/*
 * Builds a collapsible box whose header button flips one flag, and that flag decides the chevron,
 * the colours and whether the content is visible. A click goes through setExpanded, which keeps
 * these three in step. Callers fill the box through the content layout made in the constructor.
 */
#include "features/qr_codes/ui/widgets/qr_designer_section.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

ZQrDesignerSection::ZQrDesignerSection(const QString &objectName, bool initiallyExpanded, QWidget *parent)
    : QFrame(parent), _expanded(initiallyExpanded), _header(new QToolButton(this)), _content(new QWidget(this)),
      _contentLayout(new QVBoxLayout(_content))
{
    setObjectName(objectName);
    _header->setObjectName(objectName + QStringLiteral("Header"));
    _header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Mirrors only the button, so its icon lands to the right of the text.
    _header->setLayoutDirection(Qt::RightToLeft);
    _header->setAutoRaise(true);
    _header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _header->setMinimumHeight(44);
    _header->setIconSize(QSize(20, 20));
    QFont font = _header->font();
    font.setWeight(QFont::DemiBold);
    _header->setFont(font);
    _contentLayout->setContentsMargins(14, 0, 14, 14);
    _contentLayout->setSpacing(10);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(_header);
    layout->addWidget(_content);
    connect(_header, &QToolButton::clicked, this, [this] { setExpanded(!_expanded); });
    // Set directly, because setExpanded returns early when asked for the state the flag already
    // holds.
    _content->setVisible(_expanded);
    ZLook::bind(this, [this] { _refreshHeader(); });
}

void ZQrDesignerSection::setTitle(const QString &title) { _header->setText(title); }

QString ZQrDesignerSection::title() const { return _header->text(); }

void ZQrDesignerSection::setExpanded(bool expanded)
{
    if (expanded == _expanded)
        return;
    _expanded = expanded;
    _content->setVisible(expanded);
    _refreshHeader();
    // The outline and fill depend on the flag, so the frame itself must be repainted too.
    update();
}

void ZQrDesignerSection::_refreshHeader()
{
    _header->setIcon(ZIcons::icon(_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                  ZColors::textSecondary(this)));
}

void ZQrDesignerSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path; in a box 100 wide the path runs from 0.5 to 99.5, so
    // the stroke covers whole pixels and is not cut at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(_expanded ? ZColors::primary(this) : ZColors::border(this), 1));
    painter.setBrush(_expanded ? ZColors::primarySoft(this) : ZColors::panelSurface(this));
    painter.drawRoundedRect(box, 6, 6);
}

#include "moc_qr_designer_section.cpp"
