/*
 * Builds one table's card and keeps its parts in step with the table, the code size, the card's
 * width and the current look. The constructor wires everything once; afterwards setTable and
 * setQrSize store the new value and pass it on to the preview. The shown label is derived:
 * _refreshLabel cuts it again through twoLineLabel when the table, the card's size or the font
 * metrics change. Menu choices and the delete button end in the two callbacks given at
 * construction, either of which may be empty.
 */
#include "features/qr_codes/ui/widgets/qr_table_card.h"
#include "ui/widgets/elided_text.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/widgets/qr_action_menu.h"
#include "features/qr_codes/ui/widgets/qr_table_preview.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

using enum ZQrCodesStrings;

namespace {

constexpr int kInset = 16;
// Both the buttons' fixed size and the label width computed in _refreshLabel rest on this value.
constexpr int kButtonSize = 40;

struct MenuEntry {
    QrTableAction action;
    const char *name;
    const char *icon;
    ZQrCodesStrings text;
};

// The order here is the order in the menu; `name` becomes the end of the action's object name.
constexpr MenuEntry kMenu[] = {
    {QrTableAction::rename, "rename", "edit", renameTable},
    {QrTableAction::showFeedbackPage, "showFeedbackPage", "open_in_new", showFeedbackPage},
    {QrTableAction::print, "print", "print", printQR},
    {QrTableAction::savePdf, "savePdf", "picture_as_pdf", saveQRAsPdf},
    {QrTableAction::saveImage, "saveImage", "image", downloadQR},
};

// The button has no parent yet; the card's layout adopts it.
QToolButton *iconButton(const char *objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    ZStyleVariant::set(button, ZStyleVariant::icon);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The preview takes its link from the member _table, since the parameter has been moved from by
// then; _table must therefore stay declared before _preview. `cache` is held by reference in the
// preview and must outlive the card.
QrTableCard::QrTableCard(TableModel table, double qrSize, ZTableQrImageCache &cache,
                         std::function<void(QrTableAction)> onAction, std::function<void()> onDelete, QWidget *parent)
    : QFrame(parent), _table(std::move(table)), _qrSize(qrSize), _onAction(std::move(onAction)),
      _onDelete(std::move(onDelete)), _label(new QLabel), _created(new QLabel),
      _menuButton(iconButton("qrTableMenuButton")), _deleteButton(iconButton("qrTableDeleteButton")),
      _preview(new QrTablePreview(_table.qrUrl(), qrSize, cache))
{
    setObjectName(QStringLiteral("qrTableCard"));
    ZStyleVariant::set(this, ZStyleVariant::card);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(14);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    _label->setObjectName(QStringLiteral("qrTableLabel"));
    _label->setTextFormat(Qt::PlainText);
    // The label's own text must not widen the card: the text is cut to the width the card has, not
    // the other way round.
    _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ZStyleVariant::setProperty(_label, ZStyleVariant::textStyleProperty, "titleMedium");
    QFont bold = _label->font();
    bold.setWeight(QFont::Bold);
    _label->setFont(bold);
    texts->addWidget(_label);
    _created->setObjectName(QStringLiteral("qrTableCreated"));
    _created->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_created, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_created, ZStyleVariant::toneProperty, "secondary");
    texts->addWidget(_created);
    texts->addStretch(1);
    top->addLayout(texts, 1);
    _menuButton->setIconSize(QSize(20, 20));
    _deleteButton->setIconSize(QSize(18, 18));
    // Replaces the plain icon variant that iconButton gave it.
    ZStyleVariant::set(_deleteButton, ZStyleVariant::surfaceIcon);
    top->addWidget(_menuButton, 0, Qt::AlignTop);
    top->addWidget(_deleteButton, 0, Qt::AlignTop);
    column->addLayout(top, 1);
    column->addWidget(_preview);

    // The 132 extra pixels are two insets of 16, the spacing of 14, the preview's two paddings of
    // 18, and 50 for the row of texts and buttons. A code size of 204.5 gives 205 + 132 = 337.
    setFixedHeight(int(std::ceil(_qrSize)) + extraHeight);
    connect(_menuButton, &QToolButton::clicked, this, &QrTableCard::_openMenu);
    connect(_deleteButton, &QToolButton::clicked, this, [this] {
        if (_onDelete)
            _onDelete();
    });
    // The constructor sets no icon, tool tip or date itself; they come from this binding, so the
    // widgets must exist before it.
    ZLook::bind(this, [this] { _applyLook(); });
    _refreshLabel();
}

QWidget *QrTableCard::preview() const { return _preview; }

// An equal table changes nothing. Otherwise _table is replaced first, because the link, the date
// and the label are all read from it.
void QrTableCard::setTable(TableModel table)
{
    if (table == _table)
        return;
    _table = std::move(table);
    _preview->setUrl(_table.qrUrl());
    _applyCreated();
    _refreshLabel();
}

// The card and the preview round the size up in the same way, so both grow by the same amount and
// the row above the code keeps its height.
void QrTableCard::setQrSize(double qrSize)
{
    if (qrSize == _qrSize)
        return;
    _qrSize = qrSize;
    _preview->setQrSize(qrSize);
    setFixedHeight(int(std::ceil(_qrSize)) + extraHeight);
}

// Finds the menu by the object name that _openMenu gives it; the two must match.
QMenu *QrTableCard::menu() const { return QrActionMenu::shown(this, QStringLiteral("qrTableMenu")); }

// Lays the text out only as far as the start of a second line, then elides everything from there
// as one line. The two lines come back joined by a line feed, so a label without word wrap shows
// exactly these lines. "A\nB\nC" in a wide card gives "A" and "B…".
QString QrTableCard::twoLineLabel(const QString &label, const QFont &font, int width)
{
    // A line break in the label ends its line there; beyond the second line the label is cut with an ellipsis.
    QString text = label;
    // Pairs go first; otherwise "\r\n" would turn into two breaks and leave an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar breakChar : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(breakChar, u'\n');
    // Without a width nothing can be cut: the text is returned with its breaks unified.
    if (width <= 0)
        return text;
    QString laidOut = text;
    // QTextLayout breaks at the line separator, not at a line feed. One character replaces one
    // character, so positions in the layout are also positions in `text`.
    laidOut.replace(u'\n', QChar(QChar::LineSeparator));
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QString first;
    int secondStart = -1;
    for (int index = 0;; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (index == 0) {
            first = text.mid(line.textStart(), line.textLength()).trimmed();
        } else {
            secondStart = line.textStart();
            break;
        }
    }
    layout.endLayout();
    // One line was enough. A trailing break is dropped here: "Bar\n" gives "Bar".
    if (secondStart < 0)
        return text.contains(u'\n') ? first : text;
    // The rest of the text goes on the second line, cut where it no longer fits or where another line would begin.
    const QString rest = text.mid(secondStart).trimmed();
    const qsizetype end = rest.indexOf(u'\n');
    const QFontMetrics metrics(font);
    if (rest.isEmpty())
        return first;
    if (end < 0)
        return first + u'\n' + ZElidedText::elideRight(metrics, rest, width);
    // A third line was asked for, so the ellipsis is added even if the second line fits.
    return first + u'\n' + ZElidedText::elideRight(metrics, rest.left(end).trimmed() + QChar(0x2026), width);
}

void QrTableCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    _refreshLabel();
}

// A new font changes where the label wraps, even at the same width.
void QrTableCard::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (ZLook::changesMetrics(event))
        _refreshLabel();
}

void QrTableCard::_refreshLabel()
{
    // The width left beside the two buttons.
    const int width = std::max(0, this->width() - 2 * kInset - 2 * kButtonSize - 2 * 8);
    _label->setText(twoLineLabel(_table.label(), _label->font(), width));
    // Assistive technology gets the whole label, not the cut one.
    _label->setAccessibleName(_table.label());
}

void QrTableCard::_applyLook()
{
    // The global function has to be named with `::`, since QObject's own tr would be found first
    // inside the class.
    _menuButton->setToolTip(::tr(qrActionsTooltip));
    _menuButton->setAccessibleName(::tr(qrActionsTooltip));
    _deleteButton->setToolTip(::tr(deleteTableTooltip));
    _deleteButton->setAccessibleName(::tr(deleteTableTooltip));
    _applyCreated();
    _menuButton->setIcon(ZIcons::icon(QStringLiteral("more_vert"), ZColors::textPrimary(this)));
    _deleteButton->setIcon(ZIcons::icon(QStringLiteral("delete_outline"), ZColors::error(this)));
}

// Runs for a new table and also for a new look, because the date's wording depends on the
// language.
void QrTableCard::_applyCreated()
{
    const QDate created = _table.createdAt().toDateTime().date();
    _created->setText(::trArgs(createdOnShortDate, ZLocalization::of().dateArgs(created)));
}

// The entries are built at each opening, so their texts follow the current language.
void QrTableCard::_openMenu()
{
    QList<QrActionMenu::Entry> entries;
    for (const MenuEntry &entry : kMenu) {
        // Copied for the lambda, which runs after this loop has ended.
        const QrTableAction chosen = entry.action;
        entries.append({QStringLiteral("qrTableAction-") + QString::fromLatin1(entry.name),
                        QString::fromLatin1(entry.icon), ::tr(entry.text), [this, chosen] {
                            if (_onAction)
                                _onAction(chosen);
                        }});
    }
    QrActionMenu::popup(this, _menuButton, QStringLiteral("qrTableMenu"), entries);
}

#include "moc_qr_table_card.cpp"
