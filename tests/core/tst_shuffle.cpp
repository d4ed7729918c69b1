#include "RandomSource.h"
#include "SeededRandom.h"

#include <QList>
#include <QTest>

#include <algorithm>
#include <array>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The classic mistake: a 7-bit draw taken modulo the bound, so the low values come up more often.
class SmallRangeRandom final : public RandomSource
{
public:
    explicit SmallRangeRandom(quint64 seed)
        : m_engine(seed)
    { }
    [[nodiscard]] quint64 bounded(quint64 bound) override { return (m_engine() & 0x7f) % bound; }

private:
    std::mt19937_64 m_engine;
};

// Chi-square statistics of many orders of a 25-card deck: which card comes first (25 outcomes)
// and the relative order of the first four cards (24 outcomes).
struct Uniformity
{
    // The 0.999 quantiles for 24 and 23 degrees of freedom.
    static constexpr double firstBound = 51.179;
    static constexpr double orderBound = 49.728;

    double first = 0;
    double order = 0;
    [[nodiscard]] bool passes() const { return first < firstBound && order < orderBound; }
    [[nodiscard]] QByteArray describe() const
    {
        return u"first %1 (< %2), order of four %3 (< %4)"_s.arg(first)
            .arg(firstBound)
            .arg(order)
            .arg(orderBound)
            .toUtf8();
    }
};

double chiSquare(const QList<int> &observed, int draws)
{
    const double expected = double(draws) / double(observed.size());
    double sum = 0;
    for (int seen : observed)
        sum += (seen - expected) * (seen - expected) / expected;
    return sum;
}

Uniformity measure(RandomSource &random, int draws)
{
    constexpr int cards = 25;
    QList<int> first(cards, 0);
    QList<int> order(24, 0);
    for (int draw = 0; draw < draws; ++draw) {
        QList<int> deck = identity(cards);
        shuffle(deck, random);
        ++first[deck.first()];
        std::array<int, 4> seen {};
        int found = 0;
        for (int card : deck) {
            if (card < 4)
                seen[size_t(found++)] = card;
        }
        // Lehmer code of the four: a number in [0, 24).
        int code = 0;
        for (size_t i = 0; i < 4; ++i) {
            int smallerLater = 0;
            for (size_t j = i + 1; j < 4; ++j)
                smallerLater += seen[j] < seen[i] ? 1 : 0;
            code = code * int(4 - i) + smallerLater;
        }
        ++order[code];
    }
    return { chiSquare(first, draws), chiSquare(order, draws) };
}

} // namespace

class TestShuffle : public QObject
{
    Q_OBJECT

private slots:
    void isUniform()
    {
        // Seeded, so the outcome is the same on every run.
        constexpr quint64 seed = 20260601;
        constexpr int draws = 24000;

        SeededRandom fair(seed);
        const Uniformity unbiased = measure(fair, draws);
        QVERIFY2(unbiased.passes(), unbiased.describe().constData());

        // The same measure catches a walk fed slightly loaded choices.
        SmallRangeRandom loaded(seed);
        const Uniformity biased = measure(loaded, draws);
        QVERIFY2(!biased.passes(), biased.describe().constData());
    }

    // Each draw is one card's place; a deck of one or none asks for nothing.
    void asksOneDrawPerPlace_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QList<quint64>>("bounds");
        QTest::addRow("none") << 0 << QList<quint64>();
        QTest::addRow("one") << 1 << QList<quint64>();
        QTest::addRow("two") << 2 << QList<quint64> { 2 };
        QTest::addRow("five") << 5 << QList<quint64> { 5, 4, 3, 2 };
    }

    void asksOneDrawPerPlace()
    {
        QFETCH(int, cards);
        QFETCH(QList<quint64>, bounds);
        SeededRandom random(1);
        QList<int> deck = identity(cards);
        shuffle(deck, random);
        QCOMPARE(random.bounds, bounds);
        QList<int> sorted = deck;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, identity(cards));
    }
};

QTEST_GUILESS_MAIN(TestShuffle)
#include "tst_shuffle.moc"
