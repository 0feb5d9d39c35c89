/*
 * Holds the licence texts and lays them out as a scrolling list under a fixed header. The
 * constructor walks the table from components() once and turns each entry into a panel of four
 * labels, so the entries stay as they were built; the title, tooltip and arrow icon are set
 * separately in the ZLook callback. The page knows nothing of routing: its arrow emits
 * backRequested, and whoever opened the page must react to it.
 */
#include "features/settings/ui/pages/settings_licenses_page.h"

#include "features/settings/ui/locale/settings_strings.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/content_constraint.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kMitTerms =
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
    "documentation files (the \"Software\"), to deal in the Software without restriction, including without "
    "limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the "
    "Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
    "conditions:\n\nThe above copyright notice and this permission notice shall be included in all copies or "
    "substantial portions of the Software.\n\nTHE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, "
    "EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, "
    "DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN "
    "CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.";

// The numbered conditions are parted by single line breaks and the paragraphs by double ones; the
// plain text label shows them as they stand.
const char *const kBsd2Terms =
    "Redistribution and use in source and binary forms, with or without modification, are permitted provided that "
    "the following conditions are met:\n\n1. Redistributions of source code must retain the above copyright notice, "
    "this list of conditions and the following disclaimer.\n2. Redistributions in binary form must reproduce the "
    "above copyright notice, this list of conditions and the following disclaimer in the documentation and/or other "
    "materials provided with the distribution.\n\nTHIS SOFTWARE IS PROVIDED BY THE AUTHOR \"AS IS\" AND ANY EXPRESS "
    "OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR "
    "A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR ANY DIRECT, INDIRECT, "
    "INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF "
    "SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON "
    "ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) "
    "ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.";

// Puts the version wording and the address into the standard notice. The version goes into the
// middle of a sentence that ends right after it, so it may be more than a number: "3" gives
// "version 3.", and "2.1 or (at your option) any later version" gives that whole phrase followed
// by the full stop. Both values are filled in by one arg call, so a percent sign in the first
// could not be taken for a place of the second.
QString lgplTerms(const char *version, const char *address)
{
    return QStringLiteral("This library is free software; you can redistribute it and/or modify it under the terms "
                          "of the GNU Lesser General Public License as published by the Free Software Foundation, "
                          "version %1. It is distributed in the hope that it will be useful, but WITHOUT ANY "
                          "WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A "
                          "PARTICULAR PURPOSE. The full licence text: %2")
        .arg(QString::fromLatin1(version), QString::fromLatin1(address));
}

QString apacheTerms()
{
    return QStringLiteral("Licensed under the Apache License, Version 2.0. You may not use this file except in "
                          "compliance with the License. Unless required by applicable law or agreed to in writing, "
                          "software distributed under the License is distributed on an \"AS IS\" BASIS, WITHOUT "
                          "WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied. The full licence text: "
                          "https://www.apache.org/licenses/LICENSE-2.0");
}

} // namespace

QList<SettingsLicensesPage::Component> SettingsLicensesPage::components()
{
    return {
        {QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), QStringLiteral("LGPL-3.0-only"),
         QStringLiteral("Copyright (C) The Qt Company Ltd. and other contributors."),
         lgplTerms("3", "https://www.gnu.org/licenses/lgpl-3.0.html")},
        {QStringLiteral("QCoro"), QStringLiteral("MIT"), QStringLiteral("Copyright (c) 2021-2022 Daniel Vrátil"),
         QString::fromLatin1(kMitTerms)},
        {QStringLiteral("JSON for Modern C++ (nlohmann-json)"), QStringLiteral("MIT"),
         QStringLiteral("Copyright (c) 2013-2022 Niels Lohmann"), QString::fromLatin1(kMitTerms)},
        {QStringLiteral("libqrencode"), QStringLiteral("LGPL-2.1-or-later"),
         QStringLiteral("Copyright (C) 2006-2017 Kentaro Fukuchi"),
         lgplTerms("2.1 or (at your option) any later version",
                   "https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html")},
        {QStringLiteral("QtKeychain"), QStringLiteral("BSD-2-Clause"),
         QStringLiteral("Copyright (c) 2011-2015 Frank Osterfeld and contributors"), QString::fromLatin1(kBsd2Terms)},
        {QStringLiteral("OpenSSL"), QStringLiteral("Apache-2.0"),
         QStringLiteral("Copyright (c) 1998-2024 The OpenSSL Project Authors"), apacheTerms()},
        {QStringLiteral("Inter (font)"), QStringLiteral("OFL-1.1"),
         QStringLiteral("Copyright (c) 2016-2022 The Inter Project Authors"),
         QStringLiteral("This Font Software is licensed under the SIL Open Font License, Version 1.1. It is provided "
                        "\"AS IS\", without warranty of any kind. The full licence text: https://openfontlicense.org")},
        {QStringLiteral("Material Icons (font)"), QStringLiteral("Apache-2.0"),
         QStringLiteral("Copyright (c) 2014-2020 Material Design Authors"), apacheTerms()},
    };
}

// Header and list are built here once. The two members are created without a parent and get one
// when the header row takes them.
SettingsLicensesPage::SettingsLicensesPage(QWidget *parent)
    : QWidget(parent), _back(new QToolButton), _title(new QLabel)
{
    setObjectName(QStringLiteral("settingsLicensesPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 24, 12);
    headerRow->setSpacing(8);
    _back->setObjectName(QStringLiteral("settingsLicensesBackButton"));
    ZStyleVariant::set(_back, ZStyleVariant::icon);
    _back->setIconSize(QSize(24, 24));
    // Signal joined to signal: the click is passed on as backRequested, and the checked flag that
    // clicked carries is dropped. The page neither hides nor deletes itself.
    connect(_back, &QToolButton::clicked, this, &SettingsLicensesPage::backRequested);
    headerRow->addWidget(_back);
    _title->setObjectName(QStringLiteral("settingsLicensesTitle"));
    _title->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "headlineSmall");
    // The stretch gives the title all spare width, which keeps the arrow at the leading edge.
    headerRow->addWidget(_title, 1);
    layout->addWidget(header);

    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 24);
    column->setSpacing(12);
    // The list returned by components() lives until the loop ends, so the reference is valid in
    // the body; the labels take their strings from it there.
    for (const Component &component : components()) {
        auto *entry = new QFrame;
        entry->setObjectName(QStringLiteral("settingsLicense"));
        entry->setAttribute(Qt::WA_StyledBackground);
        ZStyleVariant::set(entry, ZStyleVariant::panel);
        auto *entryColumn = new QVBoxLayout(entry);
        entryColumn->setContentsMargins(18, 16, 18, 16);
        entryColumn->setSpacing(6);
        // Adds one wrapping label to the entry at hand. A null tone leaves the tone property
        // unset, as for the name. Plain text means the addresses in the terms are no links, so the
        // text is made selectable for copying them.
        const auto addText = [entryColumn](const QString &text, const char *style, const char *tone) {
            auto *label = new QLabel(text);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
            if (tone)
                ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, tone);
            entryColumn->addWidget(label);
        };
        addText(component.name, "titleMedium", nullptr);
        addText(component.licence, "labelLarge", "primary");
        addText(component.copyright, "bodySmall", "secondary");
        addText(component.terms, "bodySmall", "secondary");
        column->addWidget(entry);
    }
    // Takes up the height left over when the entries are shorter than the view, so they stay
    // together at the top instead of being spread out.
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    // Lets the content follow the width of the view, so the labels wrap to it. This matters
    // because the horizontal scroll bar is switched off below: content wider than the view could
    // not be reached by a bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(
        new ZContentConstraint(list, ZContentConstraint::kSettingsWidth, Qt::AlignTop | Qt::AlignLeading));
    // The scroll area sits below the header and not around it, so the back arrow stays in reach
    // however far the list is scrolled.
    layout->addWidget(scroll, 1);

    // The arrow's colour is read from ZColors when the callback runs, so the icon is made here
    // with the texts and not once in the constructor.
    ZLook::bind(this, [this] {
        _title->setText(::tr(ZSettingsStrings::licenses));
        _back->setToolTip(::tr(ZGeneralStrings::back));
        _back->setIcon(ZIcons::icon(QStringLiteral("arrow_back"), ZColors::textPrimary(this)));
    });
}

#include "moc_settings_licenses_page.cpp"
