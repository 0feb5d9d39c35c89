/*
 * Builds and paints the brand side of the account pages. The constructor lays out the parts once
 * and gives the text widgets style properties instead of fonts or colours; the heading and the
 * paragraph get their words through the locale binding and the two setters. Both routes end in
 * applyTexts(), which picks between a text set by the page and the default of the current locale.
 * The background is drawn by paintEvent(), behind the child widgets.
 */
#include "features/authentication/ui/widgets/auth_hero_panel.h"

#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/auth_hero_point.h"
#include "ui/design/colors.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/app_logo.h"
#include "ui/widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

AuthHeroPanel::AuthHeroPanel(QWidget *parent)
    : QWidget(parent), _titleLabel(new ZWrappedLabel(this)), _descriptionLabel(new ZWrappedLabel(this))
{
    setObjectName(QStringLiteral("authHeroPanel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 36, 40, 36);
    layout->setSpacing(0);

    auto *brand = new QHBoxLayout;
    brand->setSpacing(14);
    brand->addWidget(new ZAppLogo(48, 12, this));
    // The product's name is the same in every locale.
    auto *appName = new QLabel(en(ZGeneralStrings::appName), this);
    appName->setObjectName(QStringLiteral("authHeroAppName"));
    appName->setTextFormat(Qt::PlainText);
    appName->setProperty(ZStyleVariant::textStyleProperty, "titleLarge");
    appName->setProperty(ZStyleVariant::toneProperty, "onBrand");
    appName->setProperty(ZStyleVariant::emphasisProperty, "bold");
    brand->addWidget(appName, 1);
    layout->addLayout(brand);
    layout->addSpacing(40);
    // This stretch and the one at the end have the same factor, so they share the spare height
    // equally and centre the block between them. The fixed 40 pixels beside each are the gap that
    // remains when the panel is short: with 100 pixels to spare, each gap grows to 90.
    layout->addStretch(1);

    _titleLabel->setObjectName(QStringLiteral("authHeroTitle"));
    _titleLabel->setProperty(ZStyleVariant::textStyleProperty, "displaySmall");
    _titleLabel->setProperty(ZStyleVariant::toneProperty, "onBrand");
    _titleLabel->setProperty(ZStyleVariant::emphasisProperty, "bold");
    _descriptionLabel->setObjectName(QStringLiteral("authHeroDescription"));
    _descriptionLabel->setProperty(ZStyleVariant::textStyleProperty, "bodyLarge");
    _descriptionLabel->setProperty(ZStyleVariant::toneProperty, "onBrandSecondary");
    // As plain text, markup in a heading passed by a page appears literally, where QLabel's
    // default mode would try to detect and render it.
    for (QLabel *label : {_titleLabel, _descriptionLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    layout->addWidget(_titleLabel);
    layout->addSpacing(16);
    layout->addWidget(_descriptionLabel);
    layout->addSpacing(32);

    auto *liveFeedback = new AuthHeroPoint(this);
    liveFeedback->setObjectName(QStringLiteral("authHeroPointLiveFeedback"));
    auto *clarity = new AuthHeroPoint(this);
    clarity->setObjectName(QStringLiteral("authHeroPointOperationalClarity"));
    layout->addWidget(liveFeedback);
    layout->addSpacing(20);
    layout->addWidget(clarity);
    layout->addSpacing(40);
    layout->addStretch(1);

    // The two points are locals, so the lambda captures their pointers; as children of the panel
    // they live as long as it does. applyTexts() belongs here too because the defaults depend on
    // the locale, and it keeps the texts set by a page.
    ZLocaleState::bindTexts(this, [this, liveFeedback, clarity] {
        using enum ZAuthenticationStrings;
        liveFeedback->setTexts(::tr(heroLiveFeedbackTitle), ::tr(heroLiveFeedbackSubtitle));
        clarity->setTexts(::tr(heroOperationalClarityTitle), ::tr(heroOperationalClaritySubtitle));
        applyTexts();
    });
}

void AuthHeroPanel::setTitle(const std::optional<QString> &title)
{
    _title = title;
    applyTexts();
}

void AuthHeroPanel::setDescription(const std::optional<QString> &description)
{
    _description = description;
    applyTexts();
}

QString AuthHeroPanel::titleText() const { return _titleLabel->text(); }

QString AuthHeroPanel::descriptionText() const { return _descriptionLabel->text(); }

// Falls back to the default only for an unset optional. A set but empty string counts as a text
// and leaves the label blank.
void AuthHeroPanel::applyTexts()
{
    _titleLabel->setText(_title.value_or(::tr(ZAuthenticationStrings::heroDefaultTitle)));
    _descriptionLabel->setText(_description.value_or(::tr(ZAuthenticationStrings::heroDefaultDescription)));
}

void AuthHeroPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient is rebuilt from the current size on each paint, so it runs from corner to
    // corner after a resize as well. The pixels outside the rounded path are left untouched here.
    const QRectF box = rect();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, ZColors::brandStart());
    gradient.setColorAt(1, ZColors::brandEnd());
    QPainterPath path;
    path.addRoundedRect(box, kCornerRadius, kCornerRadius);
    painter.fillPath(path, gradient);
}

#include "moc_auth_hero_panel.cpp"
