#include "features/feedback/ui/widgets/feedback_card.h"

#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::json;

class FeedbackCardSwitch : public ::testing::Test {
protected:
    void TearDown() override { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
};

// A card shown before a language switch names its categories and its age in the new language, as a card built after
// the switch does, and stays the same card.
TEST_F(FeedbackCardSwitch, PillsAndAgeFollowALanguageSwitchWhileShown)
{
    const ZInstant twoDaysAgo = ZInstant::nowUtc().addMicroseconds(-(2 * 86'400 + 60) * qint64(1'000'000));
    const Json row{{"id", "f"},
                   {"restaurant_id", "r"},
                   {"rating", 4},
                   {"created_at", twoDaysAgo.toIso8601String().toStdString()},
                   {"tags", {"food"}},
                   {"negative_tags", {"drinks"}},
                   {"ai_analysis", {{"categories", {{"service", {{"mentioned", true}}}}}}}};
    const FeedbackModel feedback = FeedbackModel::fromJson(row);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    QPointer<FeedbackCard> card = new FeedbackCard(feedback, false, QStringLiteral("Table 5"), &window);
    column->addWidget(card);
    window.show();
    EXPECT_EQ(card->pillLabels(), (QStringList{"+ Food", "- Drinks", "Service"}));
    EXPECT_EQ(card->ageLabel()->text(), QStringLiteral("2d ago"));

    for (const auto &[tag, pills, age] :
         {std::tuple{"de-DE", QStringList{"+ Essen", "- Getränke", "Service"}, QStringLiteral("vor 2 Tg.")},
          std::tuple{"ru-RU", QStringList{"+ Еда", "- Напитки", "Обслуживание"}, QStringLiteral("2 дн. назад")}}) {
        ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QString::fromLatin1(tag)));
        ASSERT_FALSE(card.isNull()) << tag;
        EXPECT_EQ(card->pillLabels(), pills) << tag;
        EXPECT_EQ(card->ageLabel()->text(), age) << tag;
        FeedbackCard fresh(feedback, false, QStringLiteral("Table 5"));
        EXPECT_EQ(card->pillLabels(), fresh.pillLabels()) << tag;
    }
}

} // namespace
