#include "Theme.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <latch>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QStringList allStatements()
{
    QStringList all;
    for (const Theme &theme : Theme::allThemes())
        for (QStringView q : theme.questions())
            all << q.toString();
    return all;
}

QStringList printedIds()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { u"--print-ids"_s });
    if (!child.waitForFinished(60000))
        return {};
    return QString::fromLatin1(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Lower-case words without punctuation, for comparing texts by their content.
QStringList words(const QString &text)
{
    QStringList list = text.toLower().split(QRegularExpression(u"[^\\w’‑]+"_s), Qt::SkipEmptyParts);
    list.sort();
    return list;
}

int wordDifference(QStringList a, QStringList b)
{
    QStringList onlyA;
    QStringList onlyB;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    return int(std::max(onlyA.size(), onlyB.size()));
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: reading a theme's field must not be what builds the list behind our back.
    void builtOnFirstRead()
    {
        QVERIFY(!Theme::catalogueBuilt());
        const QList<Theme> &themes = Theme::allThemes();
        QVERIFY(Theme::catalogueBuilt());
        QCOMPARE(&Theme::allThemes(), &themes);
    }

    void concurrentFirstReadsSeeOneList()
    {
        // In a process of its own: in this one the catalogue is built already, so threads here
        // would only read it.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { u"--race-first-reads"_s });
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    }

    void catalogue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<int>("emojiCodePoints");
        QTest::addColumn<QString>("description");
        QTest::addColumn<NamedColor::Value>("color");
        QTest::addColumn<int>("count");
        QTest::addRow("1") << 0 << u"Flirty Starters"_s << u"\U0001F609"_s << 1
                           << u"Cheeky ice\u2011breakers with a spark."_s << NamedColor::Pink << 25;
        QTest::addRow("2") << 1 << u"Date Night"_s << u"\u2764\uFE0F"_s << 2
                           << u"Romantic prompts for sweet moments."_s << NamedColor::Red << 25;
        QTest::addRow("3") << 2 << u"Texting & DMs"_s << u"\U0001F4F1"_s << 1
                           << u"Crush texts, emojis, and late\u2011night chats."_s
                           << NamedColor::Teal << 25;
        QTest::addRow("4") << 3 << u"Party & Public"_s << u"\U0001F389"_s << 1
                           << u"Dance floors, city nights, bold (PG) moves."_s << NamedColor::Orange
                           << 25;
        QTest::addRow("5") << 4 << u"First Kisses & Firsts"_s << u"\U0001F48B"_s << 1
                           << u"First dates, first hugs, first kisses."_s << NamedColor::Purple
                           << 22;
        QTest::addRow("6") << 5 << u"Together Time"_s << u"\U0001F49E"_s << 1
                           << u"Cozy, wholesome moments for two."_s << NamedColor::Mint << 22;
        QTest::addRow("7") << 6 << u"Confessions"_s << u"\U0001F64A"_s << 1
                           << u"Secrets, close calls, and honest moments."_s << NamedColor::Red
                           << 25;
        QTest::addRow("8") << 7 << u"Travel Crushes"_s << u"\u2708\uFE0F"_s << 2
                           << u"Trips, adventures, and unforgettable memories."_s
                           << NamedColor::Blue << 25;
    }

    void catalogue()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, emoji);
        QFETCH(int, emojiCodePoints);
        QFETCH(QString, description);
        QFETCH(NamedColor::Value, color);
        QFETCH(int, count);
        QCOMPARE(Theme::allThemes().size(), 8);
        const Theme &theme = Theme::allThemes().at(index);
        QCOMPARE(theme.name(), name);
        QCOMPARE(theme.emoji(), emoji);
        QCOMPARE(theme.emoji().toUcs4().size(), emojiCodePoints);
        QCOMPARE(theme.description(), description);
        QCOMPARE(theme.color(), color);
        QCOMPARE(theme.questionCount(), count);
        QCOMPARE(int(theme.questions().size()), count);
    }

    void statementCount() { QCOMPARE(allStatements().size(), 194); }

    void samples_data()
    {
        QTest::addColumn<int>("deck");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        const QList<QStringList> firstThree = {
            { u"Never have I ever held eye contact across a room"_s,
                u"Never have I ever traded flirty texts all day"_s,
                u"Never have I ever asked someone out on the spot"_s },
            { u"Never have I ever cooked dinner together on a first date"_s,
                u"Never have I ever planned a picnic at sunset"_s,
                u"Never have I ever watched a movie and kept talking instead"_s },
            { u"Never have I ever used only emojis for a whole conversation"_s,
                u"Never have I ever changed a contact name to something cute"_s,
                u"Never have I ever sent a \u2018thinking of you\u2019 at random"_s },
            { u"Never have I ever shared a long kiss in the rain"_s,
                u"Never have I ever danced with someone until the DJ changed"_s,
                u"Never have I ever got a cab together after a party"_s },
            { u"Never have I ever had a first date that turned into hours"_s,
                u"Never have I ever had my first kiss in the rain"_s,
                u"Never have I ever had my first kiss under fireworks"_s },
            { u"Never have I ever had a phone\u2011free evening together"_s,
                u"Never have I ever swapped hoodies"_s,
                u"Never have I ever built a puzzle together"_s },
            { u"Never have I ever lied about having plans to avoid a date"_s,
                u"Never have I ever liked two people at the same time"_s,
                u"Never have I ever texted an ex I shouldn\u2019t have"_s },
            { u"Never have I ever had a holiday crush"_s,
                u"Never have I ever kissed under the stars on a trip"_s,
                u"Never have I ever stayed up until sunrise while traveling"_s },
        };
        for (int deck = 0; deck < firstThree.size(); ++deck)
            for (int position = 0; position < 3; ++position)
                QTest::addRow("deck %d #%d", deck + 1, position + 1)
                    << deck << position << firstThree[deck][position];
    }

    void samples()
    {
        QFETCH(int, deck);
        QFETCH(int, position);
        QFETCH(QString, text);
        const QStringView stored = Theme::allThemes().at(deck).questions()[size_t(position)];
        QCOMPARE(stored.toUtf8(), text.toUtf8());
    }

    void typographicTextsAreKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("U+2019") << u"Never have I ever kissed someone new on New Year\u2019s"_s;
        QTest::addRow("U+2011") << u"Never have I ever slow\u2011danced without music"_s;
    }

    void typographicTextsAreKept()
    {
        QFETCH(QString, text);
        QCOMPARE(allStatements().count(text), 1);
    }

    void typographicCharacterCounts_data()
    {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("statements");
        QTest::addRow("right single quotation mark") << QChar(0x2019) << 16;
        QTest::addRow("left single quotation mark") << QChar(0x2018) << 6;
        QTest::addRow("non-breaking hyphen") << QChar(0x2011) << 10;
    }

    void typographicCharacterCounts()
    {
        QFETCH(QChar, character);
        QFETCH(int, statements);
        const QStringList all = allStatements();
        QCOMPARE(std::count_if(all.begin(), all.end(),
                     [&](const QString &s) { return s.contains(character); }),
            statements);
    }

    void everyStatementIsWellFormed()
    {
        for (const QString &text : allStatements()) {
            const QByteArray what = text.toUtf8();
            QVERIFY2(text.startsWith(u"Never have I ever "_s), what);
            const qsizetype length = text.toUcs4().size();
            QVERIFY2(length >= 28 && length <= 81, what);
            QVERIFY2(!text.back().isPunct() && !text.back().isSpace(), what);
            QVERIFY2(!text.contains(u'\'') && !text.contains(u'"'), what);
            QVERIFY2(!text.contains(u"  "_s), what);
        }
    }

    void noStatementTwiceNorANearCopy()
    {
        const QStringList all = allStatements();
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        QList<QStringList> bodies;
        for (const QString &text : all)
            bodies << words(text.mid(18));
        for (int i = 0; i < all.size(); ++i)
            for (int j = i + 1; j < all.size(); ++j)
                QVERIFY2(wordDifference(bodies[i], bodies[j]) > 2,
                    qPrintable(all[i] + u" / "_s + all[j]));
    }

    void idsAreFreshEachRun()
    {
        QSet<QUuid> ids;
        for (const Theme &theme : Theme::allThemes()) {
            QVERIFY(!theme.id().isNull());
            ids.insert(theme.id());
        }
        QCOMPARE(ids.size(), 8);
        const QStringList first = printedIds();
        const QStringList second = printedIds();
        QCOMPARE(first.size(), 8);
        QCOMPARE(second.size(), 8);
        for (const QString &id : first) {
            QVERIFY(!second.contains(id));
            QVERIFY(!ids.contains(QUuid::fromString(id)));
        }
    }

    void questionsAreNotCopied()
    {
        const Theme &theme = Theme::allThemes().at(2);
        const QString third = theme.question(2);
        QCOMPARE(third, u"Never have I ever sent a \u2018thinking of you\u2019 at random"_s);
        QCOMPARE(third.constData(), theme.questions()[2].constData());
        QCOMPARE(theme.question(-1), QString());
        QCOMPARE(theme.question(theme.questionCount()), QString());
    }
};

// Threads let go at once into the first read of a catalogue nothing has built yet: all must get
// the one list of eight. Says what it saw on stderr and returns non-zero otherwise.
int raceFirstReads()
{
    QTextStream err(stderr);
    if (Theme::catalogueBuilt()) {
        err << "the catalogue was built before the threads started\n";
        return 1;
    }
    constexpr int count = 8;
    std::latch start(count);
    std::array<const QList<Theme> *, count> seen {};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&start, &seen, i] {
            start.arrive_and_wait();
            seen[size_t(i)] = &Theme::allThemes();
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const QSet<const QList<Theme> *> lists(seen.cbegin(), seen.cend());
    if (lists.size() != 1 || seen[0]->size() != 8) {
        err << lists.size() << " lists seen, the first of " << seen[0]->size() << " themes\n";
        return 1;
    }
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && QByteArrayView(argv[1]) == "--race-first-reads")
        return raceFirstReads();
    if (argc == 2 && QByteArrayView(argv[1]) == "--print-ids") {
        QTextStream out(stdout);
        for (const Theme &theme : Theme::allThemes())
            out << theme.id().toString(QUuid::WithoutBraces) << '\n';
        return 0;
    }
    TestTheme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_theme.moc"
