#include "features/feedback/ui/widgets/feedback_card.h"

#include "features/feedback/ui/widgets/detail_pill.h"
#include "ui/widgets/elided_label.h"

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

// A feedback read again with other choices keeps the pills of the categories it still shows: a pill whose tone
// changed is told its new tone and label, a new category gets a pill, one no longer chosen loses its own.
TEST(FeedbackCard, AFeedbackReadAgainKeepsThePillsOfTheCategoriesItStillShows)
{
    const auto feedbackWith = [](Json tags, Json negativeTags) {
        return FeedbackModel::fromJson({{"id", "f"},
                                        {"restaurant_id", "r"},
                                        {"rating", 4},
                                        {"created_at", "2026-05-03T10:00:00Z"},
                                        {"tags", std::move(tags)},
                                        {"negative_tags", std::move(negativeTags)}});
    };
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *card = new FeedbackCard(feedbackWith({"food", "service"}, Json::array()), false, std::nullopt, &window);
    column->addWidget(card);
    window.show();
    const auto pillFor = [&](const QString &label) -> FeedbackDetailPill * {
        for (FeedbackDetailPill *pill : card->findChildren<FeedbackDetailPill *>()) {
            if (pill->fullText() == label)
                return pill;
        }
        return nullptr;
    };
    QPointer<FeedbackDetailPill> food = pillFor(QStringLiteral("+ Food"));
    QPointer<FeedbackDetailPill> service = pillFor(QStringLiteral("+ Service"));
    ASSERT_TRUE(food && service);
    const QColor positive = food->tone();

    card->setFeedback(feedbackWith({"food"}, {"drinks", "food"}));
    EXPECT_EQ(card->pillLabels(), (QStringList{"+/- Food", "- Drinks"}));
    ASSERT_TRUE(food) << "a pill that stays was made again";
    EXPECT_EQ(food->fullText(), QStringLiteral("+/- Food"));
    EXPECT_NE(food->tone(), positive);
    EXPECT_TRUE(service.isNull()) << "a pill of a category no longer chosen stays";
    FeedbackDetailPill *drinks = pillFor(QStringLiteral("- Drinks"));
    ASSERT_NE(drinks, nullptr);
    EXPECT_TRUE(drinks->isVisible());
    EXPECT_EQ(card->findChildren<FeedbackDetailPill *>().size(), 2);
}

// A card laid out first without room for its table's name (a new card's first layout, a window being made
// narrow) names the table in full once it has the room: the cut name does not keep its short width.
TEST(FeedbackCard, ATableNameCutOnceShowsInFullWhenTheCardHasTheRoomAgain)
{
    const FeedbackModel feedback = FeedbackModel::fromJson({{"id", "f"},
                                                            {"restaurant_id", "r"},
                                                            {"rating", 4},
                                                            {"created_at", "2026-05-03T10:00:00Z"},
                                                            {"tags", {"food"}}});
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *card = new FeedbackCard(feedback, false, QStringLiteral("Table 8"), &window);
    column->addWidget(card);
    const auto laidOutAt = [&](int width) {
        window.resize(width, 300);
        QCoreApplication::sendPostedEvents();
        column->activate();
        QCoreApplication::processEvents();
    };
    window.show();
    laidOutAt(120);
    auto *table = qobject_cast<ZElidedLabel *>(card->tableLabel());
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isElided()) << "the narrow card had room for the name";
    laidOutAt(400);
    EXPECT_FALSE(table->isElided()) << table->text().toStdString() << " at " << table->width() << " px";
    EXPECT_EQ(table->text(), QStringLiteral("Table 8"));
}

} // namespace
