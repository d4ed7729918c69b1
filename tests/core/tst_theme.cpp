/*
 * Checks the fixed list from Theme::allThemes: that each theme can be shown and is distinct from
 * the others, that the statements keep their count, sample texts, typography and shape, and that
 * no two are near copies. Two checks need a fresh process, so they relaunch this same executable
 * with a flag. main handles those flags before any test runs: one prints the theme ids, the other
 * has several threads read the list at once and prints what each saw. With no flag, main runs the
 * test object.
 */
#include "Theme.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <latch>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Shared by the child mode, which starts this many threads, and by builtOnceOnFirstRead, which
// expects one output line per thread, so the two always agree.
constexpr int readers = 8;

// Flattens every theme's questions in theme order into owned strings; the count, typography, shape
// and duplicate tests all walk this list.
QStringList allStatements()
{
    QStringList all;
    for (const Theme &theme : Theme::allThemes())
        for (QStringView q : theme.questions())
            all << q.toString();
    return all;
}

// Each call starts a new process, so the ids come from a list built from scratch. A child that
// does not finish within 60 seconds yields an empty list, which then fails the size check of 8.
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
    // Splits on runs of characters that are neither word characters, U+2019 nor U+2011, so a word
    // like shouldn’t or phone‑free stays whole. The result is sorted because std::set_difference
    // needs sorted input.
    QStringList list = text.toLower().split(QRegularExpression(u"[^\\w’‑]+"_s), Qt::SkipEmptyParts);
    list.sort();
    return list;
}

// Both lists must be sorted, as words() leaves them. Repeated words count separately: [a, a, b]
// against [a, b, c] leaves [a] and [c], giving 1. The larger side is returned, so swapping a
// single word for another counts as 1.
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
    // In a fresh process, threads that ask for the list at the same moment all get one list,
    // built once: the same instance and the same ids.
    void builtOnceOnFirstRead()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { u"--read-at-once"_s });
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        // The child prints one line per reader: the list's address, then each theme's id.
        const QStringList reads
            = QString::fromLatin1(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // One line per thread, and a set of size 1 means every thread saw the same address and the
        // same ids. Splitting on spaces gives the address plus 8 ids.
        QCOMPARE(reads.size(), readers);
        QCOMPARE(QSet<QString>(reads.begin(), reads.end()).size(), 1);
        QCOMPARE(reads.first().split(u' ').size(), 1 + 8);
    }

    // Per theme, what showing it needs: a name and a line under it, a deck to open, and an emoji
    // that draws in colour, which for a character whose default is text takes U+FE0F after it.
    void everyThemeCanBeShown_data()
    {
        QTest::addColumn<int>("index");
        const QList<Theme> &themes = Theme::allThemes();
        // Each row carries only an index and takes the theme's name as its label.
        for (int i = 0; i < themes.size(); ++i)
            QTest::addRow("%s", qPrintable(themes.at(i).name())) << i;
    }

    void everyThemeCanBeShown()
    {
        QFETCH(int, index);
        const Theme &theme = Theme::allThemes().at(index);
        QVERIFY(!theme.name().trimmed().isEmpty());
        QVERIFY(!theme.description().trimmed().isEmpty());
        QVERIFY(theme.questionCount() > 0);
        QCOMPARE(int(theme.questions().size()), theme.questionCount());

        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, theme.emoji());
        int clusters = 0;
        // toNextBoundary returns -1 once no boundary is left, so exactly one boundary after the
        // start means one grapheme cluster, whatever its number of code points.
        while (graphemes.toNextBoundary() != -1)
            ++clusters;
        QCOMPARE(clusters, 1);
        // QCOMPARE leaves the test on failure, so a single cluster is assured here and first() has
        // an element.
        const QList<uint> codePoints = theme.emoji().toUcs4();
        // Below the emoji blocks of the supplementary planes, the default presentation is text.
        if (codePoints.first() < 0x1F000)
            QVERIFY2(codePoints.size() == 2 && codePoints.at(1) == 0xFE0F,
                qPrintable(u"U+%1 without U+FE0F"_s.arg(codePoints.first(), 4, 16, QChar(u'0'))));
    }

    // The list is told apart at a glance: no two themes share a name, an emoji or a line, and
    // neighbouring cards never share a colour.
    void themesAreToldApart()
    {
        const QList<Theme> &themes = Theme::allThemes();
        // The same count of 8 is expected by idsAreFreshEachRun and by the child's line in
        // builtOnceOnFirstRead.
        QCOMPARE(themes.size(), 8);
        QSet<QString> names, emoji, descriptions;
        for (qsizetype i = 0; i < themes.size(); ++i) {
            const Theme &theme = themes.at(i);
            names.insert(theme.name());
            emoji.insert(theme.emoji());
            descriptions.insert(theme.description());
            // Only adjacent themes are compared, so one colour may recur further down the list.
            if (i > 0)
                QVERIFY2(theme.color() != themes.at(i - 1).color(), qPrintable(theme.name()));
        }
        QCOMPARE(names.size(), themes.size());
        QCOMPARE(emoji.size(), themes.size());
        QCOMPARE(descriptions.size(), themes.size());
    }

    // The product's decks: the package's descriptions state this count.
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
        // Decks and positions are indexes into allThemes and into each theme's questions, so a
        // reordering shows up here as a text mismatch.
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
        // Exactly once across all decks: a text stored with U+2019 or U+2011 replaced by ASCII
        // would not match.
        QCOMPARE(allStatements().count(text), 1);
    }

    // Quotation marks open with U+2018 after a space and close with U+2019 before a space or the
    // end; any other U+2019 is an apostrophe between letters. A hyphen is the non-breaking U+2011
    // between letters, so a card never breaks a line inside a word.
    void typography()
    {
        for (const QString &text : allStatements()) {
            const QByteArray what = text.toUtf8();
            // The ASCII hyphen is banned outright; only U+2011 may join words.
            QVERIFY2(!text.contains(u'-'), what);
            // Tracks an unclosed U+2018. Nesting fails, as does a closer with nothing open. In
            // "sent a ‘thinking of you’ at random", ‘ follows a space and opens, and ’ is followed
            // by a space and closes.
            bool open = false;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                const bool letterBefore = i > 0 && text.at(i - 1).isLetter();
                const bool letterAfter = i + 1 < text.size() && text.at(i + 1).isLetter();
                const bool spaceOrEndAfter = i + 1 == text.size() || text.at(i + 1).isSpace();
                if (c == QChar(0x2011)) {
                    QVERIFY2(letterBefore && letterAfter, what);
                } else if (c == QChar(0x2018)) {
                    QVERIFY2(!open && i > 0 && text.at(i - 1).isSpace(), what);
                    open = true;
                } else if (c == QChar(0x2019) && !(letterBefore && letterAfter)) {
                    QVERIFY2(open && spaceOrEndAfter, what);
                    open = false;
                }
            }
            // A quote still open at the end of the text fails.
            QVERIFY2(!open, what);
        }
    }

    void everyStatementIsWellFormed()
    {
        for (const QString &text : allStatements()) {
            const QByteArray what = text.toUtf8();
            QVERIFY2(text.startsWith(u"Never have I ever "_s), what);
            // Counted in code points, so a character outside the BMP counts as one. The
            // 18-character lead-in leaves 10 to 63 characters for the rest.
            const qsizetype length = text.toUcs4().size();
            QVERIFY2(length >= 28 && length <= 81, what);
            // back() is reached only when startsWith passed, so the text is not empty. A closing
            // U+2019 counts as punctuation here, so no statement may end on a quote.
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
        // mid(18) drops the lead-in and its trailing space, so the shared opening adds nothing to
        // the comparison.
        for (const QString &text : all)
            bodies << words(text.mid(18));
        // Every pair is compared once: 194 statements give 18721 pairs. "had my first kiss in the
        // rain" against "had my first kiss under fireworks" leaves [in, rain, the] and [fireworks,
        // under], so the difference is 3, which is above 2 and passes.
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
        // Ids must be non-null and distinct within this process before they are compared across
        // runs.
        QCOMPARE(ids.size(), 8);
        const QStringList first = printedIds();
        const QStringList second = printedIds();
        QCOMPARE(first.size(), 8);
        QCOMPARE(second.size(), 8);
        // Only the first child's ids are checked against both the second child and this process.
        for (const QString &id : first) {
            QVERIFY(!second.contains(id));
            QVERIFY(!ids.contains(QUuid::fromString(id)));
        }
    }

    void questionsAreNotCopied()
    {
        const Theme &theme = Theme::allThemes().at(2);
        // The third question of the third theme, a text that holds both U+2018 and U+2019.
        const QString third = theme.question(2);
        QCOMPARE(third, u"Never have I ever sent a \u2018thinking of you\u2019 at random"_s);
        // Equal data pointers mean question() returns a string over the same buffer that
        // questions() views, not a copy.
        QCOMPARE(third.constData(), theme.questions()[2].constData());
        // Indexes below zero or at the count return a null string rather than failing.
        QCOMPARE(theme.question(-1), QString());
        QCOMPARE(theme.question(theme.questionCount()), QString());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Only an exact single argument selects a child mode, so any other arguments go on to QTest.
    if (argc == 2 && QByteArrayView(argv[1]) == "--print-ids") {
        QTextStream out(stdout);
        for (const Theme &theme : Theme::allThemes())
            out << theme.id().toString(QUuid::WithoutBraces) << '\n';
        return 0;
    }
    if (argc == 2 && QByteArrayView(argv[1]) == "--read-at-once") {
        // Each reader's view of the list: where it is, then each theme's id.
        std::array<QString, readers> seen;
        // The latch releases all threads only once each has arrived, so their first calls to
        // allThemes race on first construction.
        std::latch start(readers);
        std::vector<std::thread> threads;
        for (QString &view : seen) {
            // Each thread writes only its own element of seen, and the joins below finish every
            // write before printing.
            threads.emplace_back([&start, &view] {
                start.arrive_and_wait();
                const QList<Theme> &themes = Theme::allThemes();
                // The list's address as a number, so matching lines mean one shared instance.
                view = QString::number(quintptr(&themes));
                for (const Theme &theme : themes)
                    view += u' ' + theme.id().toString(QUuid::WithoutBraces);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QTextStream out(stdout);
        for (const QString &view : seen)
            out << view << '\n';
        return 0;
    }
    // Reached only without a child flag: the test slots run here and may relaunch this same
    // executable.
    TestTheme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_theme.moc"
