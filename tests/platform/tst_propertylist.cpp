/*
 * Tests PropertyList's parse and serialize. Most cases put a value under one key of a dict root,
 * write it, read it back and compare it. Integer text that is not a plain in-range decimal is read
 * as a PlistRawValue, and serialize writes it back unchanged. Malformed, too deep, too large or
 * entity-declaring documents give no root and a non-empty error. Document types without entities
 * parse as usual, and a fixture file must survive a parse–serialize–parse cycle.
 */
#include "PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

class TestPropertyList : public QObject
{
    Q_OBJECT

private:
    // Wraps the value in a one-key map under "k", serializes it and parses it back; on a parse
    // failure it returns a string carrying the error, so the caller's comparison fails with that
    // message.
    static QVariant reparsed(const QVariant &value)
    {
        const auto result = PropertyList::parse(PropertyList::serialize({ { u"k"_s, value } }));
        // The root is checked before it is dereferenced, since a failed parse leaves it empty.
        if (!result.root)
            return QVariant(u"parse failed: "_s + result.error);
        return result.root->value(u"k"_s);
    }

    // The body becomes the only content of the plist element, after a UTF-8 XML declaration.
    static QByteArray document(const QByteArray &body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body
            + "\n</plist>\n";
    }

    // A dict root holding arrays nested this deep.
    static QByteArray nestedArrays(int depth)
    {
        // Counting the dict root, this gives depth + 1 levels: nestedArrays(63) is 64 levels and
        // nestedArrays(64) is 65.
        return document("<dict><key>k</key>" + QByteArray("<array>").repeated(depth)
            + QByteArray("</array>").repeated(depth) + "</dict>");
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        // Dates are built in UTC so that the comparison does not depend on the machine's time
        // zone.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s) {
            return QVariant(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC));
        };
        QTest::addRow("true") << QVariant(true);
        QTest::addRow("false") << QVariant(false);
        QTest::addRow("int64 max") << QVariant::fromValue(std::numeric_limits<qint64>::max());
        QTest::addRow("int64 min") << QVariant::fromValue(std::numeric_limits<qint64>::min());
        QTest::addRow("zero") << QVariant::fromValue<qint64>(0);
        QTest::addRow("date year 1") << utc(1, 1, 1, 0, 0, 0);
        QTest::addRow("date year 9999") << utc(9999, 12, 31, 23, 59, 59);
        QTest::addRow("date before 1970") << utc(1969, 12, 31, 23, 59, 59);
        QTest::addRow("date after 2069") << utc(2070, 1, 1, 0, 0, 1);
        QTest::addRow("date after 2106") << utc(2107, 6, 1, 12, 0, 0);
        QTest::addRow("leap day") << utc(2024, 2, 29, 23, 0, 0);
        QTest::addRow("real") << QVariant(-0.1);
        // Passes only if serialize writes enough digits to restore this exact double.
        QTest::addRow("smallest real") << QVariant(std::numeric_limits<double>::denorm_min());
        QTest::addRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        QTest::addRow("empty string") << QVariant(u""_s);
        QTest::addRow("typographic string")
            << QVariant(u"Never have I ever slow‑danced on New Year’s ‘twice’ 😉"_s);
        // Each markup character must be escaped for the string to come back as written.
        QTest::addRow("markup in string") << QVariant(u"<dict> & </plist> ]]> \"x\""_s);
        QTest::addRow("whitespace string") << QVariant(u"  two\n lines\t "_s);
        // XML readers turn "\r\n" and a lone "\r" into "\n", so these survive only if serialize
        // escapes them.
        QTest::addRow("carriage returns") << QVariant(u"a\r\nb\rc\r"_s);
        // The length is given explicitly: built from the literal alone, the array would stop at
        // the first NUL. Here it holds all 9 bytes.
        QTest::addRow("data") << QVariant(QByteArray("\0\x01\xfe\xff tail", 9));
        QTest::addRow("empty array") << QVariant(QVariantList {});
        QTest::addRow("string array") << QVariant(QVariantList { u"a"_s, u""_s, u"a"_s, u"‘b’"_s });
        // The integer is a qint64 because parsed integers come back as LongLong, and QVariant
        // comparison also checks types.
        QTest::addRow("mixed nested")
            << QVariant(QVariantList { QVariant(true), QVariant::fromValue<qint64>(3),
                   QVariantList { QVariantMap { { u"x"_s, 1.5 } } }, QVariantMap {} });
        // Keys need the same carriage-return escaping as string values.
        QTest::addRow("key with a carriage return")
            << QVariant(QVariantMap { { u"line\r"_s, true } });
        QTest::addRow("dict") << QVariant(
            QVariantMap { { u"a b"_s, u"c"_s }, { u"’"_s, QVariantList {} } });
    }

    void roundTrip()
    {
        QFETCH(QVariant, value);
        QCOMPARE(reparsed(value), value);
    }

    void notANumberRoundTrips()
    {
        // NaN never compares equal to itself, so it is checked by type and std::isnan rather than
        // in roundTrip.
        const QVariant back = reparsed(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(back.typeId(), QMetaType::Double);
        QVERIFY(std::isnan(back.toDouble()));
    }

    // Integers written by another tool: anything but a plain decimal in range is not a number.
    void integerText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isInteger");
        QTest::addColumn<qint64>("value");
        QTest::addRow("plain") << QByteArray("42") << true << qint64(42);
        QTest::addRow("negative") << QByteArray("-7") << true << qint64(-7);
        // Whitespace around the digits is accepted.
        QTest::addRow("spaces around") << QByteArray(" 5\n") << true << qint64(5);
        QTest::addRow("max") << QByteArray("9223372036854775807") << true
                             << std::numeric_limits<qint64>::max();
        QTest::addRow("min") << QByteArray("-9223372036854775808") << true
                             << std::numeric_limits<qint64>::min();
        // From here on, a row marked false keeps its text as a raw value; its qint64 column is
        // never read.
        QTest::addRow("leading zero") << QByteArray("010") << false << qint64(0);
        QTest::addRow("hex") << QByteArray("0x10") << false << qint64(0);
        QTest::addRow("2^64") << QByteArray("18446744073709551616") << false << qint64(0);
        // 2^63 is one above the qint64 maximum, so it is out of range even though it is a plain
        // decimal.
        QTest::addRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::addRow("below min") << QByteArray("-9223372036854775809") << false << qint64(0);
        QTest::addRow("trailing letters") << QByteArray("12abc") << false << qint64(0);
        QTest::addRow("plus sign") << QByteArray("+3") << false << qint64(0);
        QTest::addRow("exponent") << QByteArray("1e3") << false << qint64(0);
        QTest::addRow("empty") << QByteArray("") << false << qint64(0);
    }

    void integerText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, isInteger);
        QFETCH(qint64, value);
        const auto result = PropertyList::parse(
            document("<dict><key>k</key><integer>" + text + "</integer></dict>"));
        QVERIFY2(result.root, qPrintable(result.error));
        const QVariant v = result.root->value(u"k"_s);
        if (isInteger) {
            QCOMPARE(v.typeId(), QMetaType::LongLong);
            QCOMPARE(v.toLongLong(), value);
            return;
        }
        // Text that is not an integer does not fail the document; it becomes a PlistRawValue.
        QCOMPARE(v.metaType(), QMetaType::fromType<PlistRawValue>());
        // Kept as it was written, for the tool that wrote it.
        QVERIFY(PropertyList::serialize(*result.root).contains("<integer>" + text + "</integer>"));
    }

    void badDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("empty") << QByteArray();
        QTest::addRow("NUL bytes") << QByteArray(64, '\0');
        QTest::addRow("binary garbage")
            << QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01garbage", 20);
        QTest::addRow("plain text") << QByteArray("hasCompletedOnboarding = true\n");
        // chopped(10) removes the closing "\n</plist>\n", exactly 10 bytes, so the document ends
        // inside "<tr".
        QTest::addRow("truncated") << document("<dict><key>a</key><tr").chopped(10);
        QTest::addRow("root array") << document("<array><true/></array>");
        QTest::addRow("root string") << document("<string>x</string>");
        QTest::addRow("empty plist") << document("");
        QTest::addRow("two roots") << document("<dict/><dict/>");
        QTest::addRow("key without value") << document("<dict><key>a</key></dict>");
        QTest::addRow("value without key") << document("<dict><true/></dict>");
        QTest::addRow("unknown element") << document("<dict><key>a</key><uid>1</uid></dict>");
        QTest::addRow("text beside values") << document("<dict>words<key>a</key><true/></dict>");
        QTest::addRow("markup in a string")
            << document("<dict><key>a</key><string>x<b/>y</string></dict>");
        QTest::addRow("true with content") << document("<dict><key>a</key><true>no</true></dict>");
        // One level more than the 64 that depthLimitIsInclusive shows to be allowed.
        QTest::addRow("65 levels") << nestedArrays(64);
        QTest::addRow("100000 levels") << nestedArrays(100000);
        // 9 << 20 is 9 MiB of 'x', which puts the string alone over 8 MiB.
        QTest::addRow("over 8 MiB") << document(
            "<dict><key>big</key><string>" + QByteArray(9 << 20, 'x') + "</string></dict>");
        QTest::addRow("internal entity")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY e \"true\">]>\n"
                          "<plist><dict><key>k</key><string>&e;</string></dict></plist>");
        QTest::addRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n"
                          "<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n"
                          "<plist><dict><key>k</key><string>&e;</string></dict></plist>");
        // Declaring an entity is enough to be refused, even when nothing uses it.
        QTest::addRow("entity declared, never used")
            << QByteArray("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\" "
                          "[<!ENTITY e \"x\">]>\n<plist><dict/></plist>");
        QTest::addRow("parameter entity")
            << QByteArray("<!DOCTYPE plist [<!ENTITY % p \"x\">]>\n<plist><dict/></plist>");
        QTest::addRow("unparsed entity")
            << QByteArray("<!DOCTYPE plist [<!NOTATION n SYSTEM \"n\">"
                          "<!ENTITY e SYSTEM \"x\" NDATA n>]>\n<plist><dict/></plist>");
        // Each entity repeats the one before it sixteen times, so the text grows by a factor of
        // sixteen at every level.
        QTest::addRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n"
                          "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                          "]>\n<plist><dict><key>k</key><string>&d;&d;&d;&d;</string>"
                          "</dict></plist>");
    }

    void badDocument()
    {
        QFETCH(QByteArray, bytes);
        const auto result = PropertyList::parse(bytes);
        // A bad document must give both an empty root and a message.
        QVERIFY(!result.root);
        QVERIFY(!result.error.isEmpty());
    }

    // Only a document type that declares entities is refused.
    void documentTypeWithoutEntities_data()
    {
        QTest::addColumn<QByteArray>("doctype");
        QTest::addRow("the standard one")
            << QByteArray("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");
        QTest::addRow("name only") << QByteArray("<!DOCTYPE plist>");
        QTest::addRow("system id") << QByteArray("<!DOCTYPE plist SYSTEM \"plist.dtd\">");
        // The ENTITY text here sits inside an XML comment, so it declares nothing and must not
        // count.
        QTest::addRow("internal subset without entities")
            << QByteArray("<!DOCTYPE plist [<!ELEMENT plist ANY>\n"
                          "<!-- <!ENTITY e \"only in a comment\"> -->]>");
    }

    void documentTypeWithoutEntities()
    {
        QFETCH(QByteArray, doctype);
        const auto result = PropertyList::parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            + doctype + "\n<plist version=\"1.0\"><dict><key>k</key><true/></dict></plist>\n");
        QVERIFY2(result.root, qPrintable(result.error));
        QCOMPARE(*result.root, QVariantMap({ { u"k"_s, true } }));
    }

    void depthLimitIsInclusive()
    {
        // The root dict and 63 arrays inside it: 64 levels, the most a file may have.
        const auto result = PropertyList::parse(nestedArrays(63));
        QVERIFY2(result.root, qPrintable(result.error));
    }

    void fixtureSurvivesRewrite()
    {
        // QFINDTESTDATA resolves the fixture path relative to the test's source or build
        // directory.
        QFile file(QFINDTESTDATA("../fuzz/corpus/propertylist/unknown-values.plist"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto first = PropertyList::parse(file.readAll());
        QVERIFY2(first.root, qPrintable(first.error));
        // Fixes the fixture's top-level key count, so a fixture that loses keys fails here and not
        // later.
        QCOMPARE(first.root->size(), 10);
        const auto second = PropertyList::parse(PropertyList::serialize(*first.root));
        QVERIFY2(second.root, qPrintable(second.error));
        // Parsing what serialize wrote must give a map equal to the first parse.
        QCOMPARE(*second.root, *first.root);
        QCOMPARE(second.root->value(u"escaped & key"_s).toString(), u"a <tag> & ‘quotes’"_s);
        QCOMPARE(second.root->value(u"someData"_s).toByteArray(),
            QByteArray("\x00\x01\x02\xfd\xfe\xff", 6));
    }

    void controlCharactersStayReadable()
    {
        // XML cannot carry these; the file must stay readable rather than hold them.
        const QVariant back = reparsed(QVariant(u"bell\x07 nul\x01"_s));
        // Each character XML cannot carry becomes U+FFFD, and the value stays a string.
        QCOMPARE(back.typeId(), QMetaType::QString);
        QCOMPARE(back.toString(), u"bell\uFFFD nul\uFFFD"_s);
    }
};

// Builds main() on a QCoreApplication, since the tests need no GUI.
QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_propertylist.moc"
