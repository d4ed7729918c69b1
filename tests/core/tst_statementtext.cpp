/*
 * Table-driven checks of statementBody: each row pairs an input text with the body it must return,
 * and the one test slot compares the two.
 */
#include "StatementText.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestStatementText : public QObject
{
    Q_OBJECT

private slots:
    void statementBody_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        // The rows expect the lead-in to match regardless of case and only at the very start;
        // whitespace after it and at the end is dropped, while other characters, such as the comma
        // below, stay in the body.
        QTest::addRow("plain") << u"Never have I ever held hands under the table"_s
                               << u"held hands under the table"_s;
        QTest::addRow("capitals and spaces")
            << u"NEVER HAVE I EVER    danced on a table   "_s << u"danced on a table"_s;
        QTest::addRow("mixed case") << u"nEvEr HaVe I eVeR sung"_s << u"sung"_s;
        QTest::addRow("comma after the lead-in")
            << u"Never have I ever, honestly, lied"_s << u", honestly, lied"_s;
        // When only whitespace follows the lead-in, the rows expect the whole text back unchanged
        // rather than an empty body.
        QTest::addRow("lead-in alone") << u"Never have I ever"_s << u"Never have I ever"_s;
        QTest::addRow("lead-in and spaces")
            << u"Never have I ever   "_s << u"Never have I ever   "_s;
        QTest::addRow("lead-in and newlines")
            << u"Never have I ever\n\t\r\n"_s << u"Never have I ever\n\t\r\n"_s;
        // No word boundary is required after the lead-in: its 17 characters go even when a word
        // runs on, leaving "lasting love".
        QTest::addRow("runs on into a word")
            << u"Never have I everlasting love"_s << u"lasting love"_s;
        QTest::addRow("space before the lead-in")
            << u" Never have I ever kissed"_s << u" Never have I ever kissed"_s;
        QTest::addRow("no lead-in") << u"  I have never kissed  "_s << u"  I have never kissed  "_s;
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("lead-in cut short") << u"Never have I eve"_s << u"Never have I eve"_s;
        QTest::addRow("newlines around the rest")
            << u"Never have I ever\n  swapped hoodies\n"_s << u"swapped hoodies"_s;
        // Whitespace means Unicode whitespace: no-break, ideographic, thin and line-separator
        // characters are dropped like spaces, while a non-breaking hyphen, typographic quotes and
        // an emoji count as content.
        QTest::addRow("non-breaking space after the lead-in")
            << u"Never have I ever\u00A0held eye contact"_s << u"held eye contact"_s;
        QTest::addRow("ideographic and thin spaces")
            << u"Never have I ever\u3000\u2009kissed\u2028"_s << u"kissed"_s;
        QTest::addRow("non-breaking hyphen kept")
            << u"Never have I ever slow\u2011danced"_s << u"slow\u2011danced"_s;
        QTest::addRow("typographic quotes kept")
            << u"Never have I ever sent a \u2018thinking of you\u2019"_s
            << u"sent a \u2018thinking of you\u2019"_s;
        QTest::addRow("emoji right after the lead-in")
            << u"Never have I ever\U0001F609 winked"_s << u"\U0001F609 winked"_s;
        // The mark belongs to the lead-in's last letter, so it goes with it.
        QTest::addRow("combining mark on the lead-in")
            << u"Never have I ever\u0301 sung"_s << u"sung"_s;
        // A mark inside the lead-in breaks the match, so the text comes back as written.
        QTest::addRow("combining mark inside the lead-in")
            << u"Never have I e\u0301ver sung"_s << u"Never have I e\u0301ver sung"_s;
        QTest::addRow("combining mark on the rest")
            << u"Never have I ever e\u0301te\u0301"_s << u"e\u0301te\u0301"_s;
        // Lower-casing İ makes two characters; the 17 are counted on the text as written.
        QTest::addRow("dotted capital I")
            << u"Never have \u0130 ever x"_s << u"Never have \u0130 ever x"_s;
        QTest::addRow("capital sharp s elsewhere")
            << u"Never have I ever \u1E9Ee"_s << u"\u1E9Ee"_s;
    }

    void statementBody()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        // The global scope is named because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::statementBody(text), body);
    }
};

QTEST_GUILESS_MAIN(TestStatementText)
#include "tst_statementtext.moc"
